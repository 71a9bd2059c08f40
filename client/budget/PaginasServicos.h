#pragma once

class QLabel;
class QTabWidget;

namespace vosk::widgets {
class DBGrid;
class DBRecordView;
} // namespace vosk::widgets

namespace vosk::budget {

// The widgets of the services and inputs pages.
struct PaginasServicos
{
    QTabWidget *tabServicos = nullptr; // "Relação de Serviços", "Composição de Preço"
    widgets::DBGrid *gridServico = nullptr;
    widgets::DBRecordView *rvpServico = nullptr;
    QTabWidget *pgcComposicao = nullptr; // "Composição", "Resumo de Insumos"
    widgets::DBGrid *gridComposicao = nullptr;
    widgets::DBGrid *gridComposicaoResumo = nullptr;
    QLabel *lblTotaisServico = nullptr;
    widgets::DBGrid *gridInsumoEmp = nullptr;
    widgets::DBGrid *gridServicoObra = nullptr;
    widgets::DBGrid *gridInsumoObra = nullptr;
};

} // namespace vosk::budget
