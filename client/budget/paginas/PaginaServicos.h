#pragma once

#include "client/budget/paginas/Pagina.h"

class QComboBox;
class QLabel;
class QTabWidget;

namespace vosk::widgets {
class DBGrid;
class DBRecordView;
} // namespace vosk::widgets

namespace vosk::budget {

// "Serviços do Empreendimento": the undertaking's services, and a service's price composition
// (its record with the standard, its composition edited, its summary of inputs, its totals).
// The composition grid and the summary take the layouts the standard and an auxiliary service
// steer; a composition row's code is searched at the reference period.
class PaginaServicos : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaServicos(AmbienteEmpreendimento &ambiente);

    bool Entrar() override;

    // The current service's composition shown (its tab).
    void MostrarComposicao();

private:
    void montarLista();
    void montarComposicao();
    void mostrarTotais();
    void pgcComposicaoChange();
    void dbxPadraoEnter();
    void dbxPadraoExit();
    void dbxInsumoServicoCustomDlg();

    QTabWidget *tabServicos = nullptr; // "Relação de Serviços", "Composição de Preço"
    widgets::DBGrid *gridServico = nullptr;
    widgets::DBRecordView *rvpServico = nullptr;
    QTabWidget *pgcComposicao = nullptr; // "Composição", "Resumo de Insumos"
    widgets::DBGrid *gridComposicao = nullptr;
    widgets::DBGrid *gridComposicaoResumo = nullptr;
    QLabel *lblTotaisServico = nullptr;
    QComboBox *dbxPadrao = nullptr; // "D.N.E.R." D, "Custo Unitário" U
    QString m_padraoLembrado;
    QString m_layoutComposicao, m_layoutResumo;
};

} // namespace vosk::budget
