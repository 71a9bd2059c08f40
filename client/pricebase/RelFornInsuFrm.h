#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/DBFrm.h"

#include <QHash>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::pricebase {

class TFindInsumoGrupoForm;

// "Relação Fornecedor/Insumo": who supplies what. Page "P/ Fornecedor" lists the suppliers;
// "Editar Insumos" shows one supplier's inputs (cdsCadastro over dspFornecedorInsumo), which
// "Adicionar Insumos" fills from the group picker and "Remover Insumo" empties. Page
// "P/ Insumo" shows one input with its suppliers (dspInsumoFornecedor), their catalogue items
// and prices. Every row posted or deleted is saved at once, in a transaction of its own.
class TRelFornInsuForm : public shell::TDBForm
{
    Q_OBJECT
public:
    explicit TRelFornInsuForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    bool ModoEdicao() const { return m_modoEdicao; }

    // The inputs window and the where-used list, when the main window provides them: they
    // change the input (true when it was saved) and list the services using it.
    void DefinirAcoesInsumo(std::function<bool(const ChaveItem &)> alterar,
        std::function<void(const ChaveItem &)> exibir);

    void btnEditarInsumosClick();
    void btnExibirFornecedorClick();
    void btnAdicionarInsumosClick();
    void btnRemoverInsumoClick();
    void edtLocalizarInsumoChange(const QString &texto);
    void gridFornecedorInsumoCodigoInsumo(); // "Código*" cell button
    // "Código Forn." cell button of either page: an item of the supplier's own list.
    void dbxFIndInsumoFornecedor1CustomDlg(bool paginaInsumo);
    void btnLocalizarInsumoClick();
    // Shows this input and its suppliers on the second page.
    void MostrarInsumo(const ChaveItem &insumo);
    void btnAlterarInsumoClick();
    void btnExibirServicosClick();
    void btnSalvarClick();
    void btnDesfazerClick();
    void pgcFornInsuChange();

    void dtsCadastroStateChange() override;
    bool HaAlteracoesPendentes() const override;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<bool(const ChaveItem &)> alterarInsumo;
    std::function<void(const ChaveItem &)> exibirServicos;
    QTabWidget *pgcFornInsu = nullptr;
    QWidget *tabFornecedor = nullptr;
    QWidget *tabInsumo = nullptr;
    // page "P/ Fornecedor"
    QStackedWidget *pilhaFornecedor = nullptr; // the list, or the supplier's inputs
    data::ClientDataSet *cdsFornecedor = nullptr; // the supplier list
    widgets::DBGrid *gridFornecedor = nullptr;
    QPushButton *btnEditarInsumos = nullptr;
    QLabel *lblFornecedor = nullptr; // the supplier whose inputs are shown
    QLineEdit *edtLocalizarInsumo = nullptr;
    widgets::DBGrid *gridFornecedorInsumo = nullptr;
    QPushButton *btnAdicionarInsumos = nullptr;
    QPushButton *btnExibirFornecedor = nullptr;
    QPushButton *btnRemoverInsumo = nullptr;
    // page "P/ Insumo"
    data::ClientDataSet *cdsInsumo = nullptr; // the input shown (dspFindInsumo)
    data::ClientDataSet *cdsInsumoFornecedor = nullptr; // its suppliers
    QLabel *lblInsumo = nullptr;
    widgets::DBGrid *gridInsumoFornecedor = nullptr;
    QPushButton *btnLocalizarInsumo = nullptr;
    QPushButton *btnAlterarInsumo = nullptr;
    QPushButton *btnExibirServicos = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnDesfazer = nullptr;
    void montarPaginaFornecedor();
    void montarPaginaInsumo();
    void salvarLinha(data::ClientDataSet &ds); // the pending change, in its own transaction
    int fornecedorAtual() const;
    struct DadosInsumo
    {
        QString descricaoColeta, unidadeColeta, unidade;
        double fator = 0;
    };
    DadosInsumo lerInsumo(const ChaveItem &insumo); // the last one read is kept
    ChaveItem insumoMostrado() const;
    std::optional<ChaveItem> escolherInsumo();
    bool editandoFornecedorDoInsumo() const;
    bool perguntarSalvarInsumo(); // false: cancelled
    void mostrarDadosInsumo();
    void montarListaNomes();

    QString m_fontePadrao;
    bool m_modoEdicao = false;
    bool m_trocandoNome = false;
    ChaveItem m_ultimoLido;
    DadosInsumo m_dadosUltimo;
    QHash<qint64, QString> m_nomes; // supplier names by code
    shell::TDBFindForm *m_findInsumo = nullptr;
    shell::TDBFindForm *m_findItemFornecedor = nullptr;
    QString m_linhaItemFornecedor; // the row whose criteria the item search keeps
};

} // namespace vosk::pricebase
