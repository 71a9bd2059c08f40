#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/pricebase/calc/ColetaManual.h"
#include "client/shell/ChildFrm.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::widgets {
class DBGrid;
class DataSource;
} // namespace vosk::widgets

namespace vosk::pricebase {

// "Coleta de Preços por Fornecedor": the prices of the open period typed supplier by supplier.
// The supplier list on top; under it the supplier's inputs (its relation) with the previous
// price and the quote of the period, edited in a working copy. "Salvar" writes what the user
// changed (those quotes become manual, the others keep their type) and runs the collection
// calculation, in one transaction; "Desfazer" reads the supplier again.
class TColetaPrecoFornecedorForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TColetaPrecoFornecedorForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // Today, for the collection date (the clock by default; tests fix it).
    void DefinirRelogio(std::function<QDateTime()> relogio) { agora = std::move(relogio); }

    const Periodo &periodoAberto() const { return m_aberto; }
    bool HaAlteracoes() const;

    void CarregarFornecedor();
    void btnSalvarClick();
    void btnDesfazerClick();
    void btnFecharClick();

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    data::ClientDataSet *cdsFornecedor = nullptr; // the supplier list
    data::ClientDataSet *cdsColeta = nullptr; // the working copy of the supplier's rows
    widgets::DBGrid *gridFornecedor = nullptr;
    widgets::DBGrid *gridColeta = nullptr;
    QLineEdit *edtBuscaCodigo = nullptr; // suppliers: "Busca por Código"
    QLineEdit *edtBuscaNome = nullptr; // "Busca por Nome"
    QLineEdit *edtBuscaCnpj = nullptr; // "Busca por C.N.P.J."
    QLineEdit *edtBuscaInsumo = nullptr; // inputs: "Busca por Código"
    QLineEdit *edtBuscaDescricao = nullptr; // "Busca pela Descrição do Insumo"
    QLabel *lblPeriodo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnDesfazer = nullptr;
    QPushButton *btnFechar = nullptr;
    void montarTela();
    void atualizarBotoes();
    int fornecedorAtual() const;
    void aoEditar();
    void aoGravar();
    bool perguntarAoSair(); // false: stay

    data::ConnectionBroker &m_broker;
    widgets::DataSource *m_dtsColeta = nullptr;
    Periodo m_aberto;
    DataCorrenteColeta m_data;
    QHash<ChaveItem, PrecoArmazenado> m_armazenados;
    QSet<ChaveItem> m_alteradas; // rows the user posted since the supplier was loaded
    bool m_carregando = false;
    bool m_alterado = false;
    bool m_linhaNova = false; // moved to another row since the date column was last entered
    int m_carregado = -1; // the supplier whose rows are shown
};

} // namespace vosk::pricebase
