#pragma once

#include "client/budget/paginas/Pagina.h"

#include <memory>

class QAction;
class QLabel;

namespace vosk::widgets {
class DataSource;
}

namespace vosk::budget {

class ComandosEstrutura;

// "Administração Local": one of the undertaking's three local-administration sheets at a time,
// chosen under its entry of the navigation menu ("Equipe Dirigente", "Manutenção de Canteiro",
// "Equipamentos de Apoio à Produção"; the page alone shows the sheet last chosen, sheet 1 the
// first time). The outline commands, a row's input or service by its search (labour only in
// hours or months), the sheet's total in the footer.
class PaginaAdminLocal : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaAdminLocal(AmbienteEmpreendimento &ambiente);
    ~PaginaAdminLocal() override;

    bool Entrar() override;

    // A sheet chosen in the navigation menu: shown and prepared.
    void MostrarAdminLocal(int numero);

private:
    void PrepararAdminLocal(int numero);
    void InserirItemAdminLocal();
    void dbxInsumoDlgAdminLocalCustomDlg();
    void mostrarTotal();

    widgets::DataSource *dtsEmpreendimentoAdminLocal = nullptr;
    widgets::DBGrid *gridAdminLocal = nullptr;
    QLabel *lblAdminLocal = nullptr;
    QLabel *txtTotalAdminLocal = nullptr; // "Valor Total"
    std::unique_ptr<ComandosEstrutura> m_estrutura;
    QList<QAction *> acoesAdminLocal; // "Voltar", "Avançar", "Subir Item", "Baixar Item"
};

} // namespace vosk::budget
