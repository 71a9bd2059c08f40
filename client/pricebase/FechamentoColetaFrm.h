#pragma once

#include "client/pricebase/FechamentoColeta.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/pricebase/calc/FiltroFechamento.h"
#include "client/shell/ChildFrm.h"

#include <QHash>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::widgets {
class DataSource;
class DBGrid;
} // namespace vosk::widgets

namespace vosk::reports {
class TRptAnaliseColetaForm;
}

namespace vosk::pricebase {

// What "Exibir Histórico" hands to the collection history window of one input.
struct PedidoHistorico
{
    ChaveItem insumo;
    QString descricao;
    double fator = 1; // the input's conversion factor
    int fornecedor = 0; // the supplier to stress (forn_nr_codigo of the price row)
    Periodo periodo;
    QString textoPeriodo;
    QString sql; // every supplier's quote of the input in the period
};

// "Fechamento da Coleta": the price of every input of the default source decided for the open
// period. The grid shows the previous, calculated and adopted prices with the variation and
// the quotes' statistics; the user filters it, types or copies the adopted prices, saves them,
// runs the collection calculation again, prints the analysis, and closes the collection: the
// adopted prices and the equipment hourly costs of the period in one server transaction.
class TFechamentoColetaForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TFechamentoColetaForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TFechamentoColetaForm() override;

    // Opens the collection history window modally (without it the button stays disabled);
    // shows a window the closing opens (the analysis report) beside it (without it, on its own).
    void DefinirAbrirHistorico(std::function<void(const PedidoHistorico &)> abrir)
    {
        AbrirHistorico = std::move(abrir);
    }
    void DefinirMostrarJanela(std::function<void(QWidget *)> mostrar)
    {
        MostrarJanela = std::move(mostrar);
    }

    Periodo PeriodoAberto() const { return m_aberto; }
    QString FontePadrao() const { return m_fonte; }
    // What the filter panel holds now.
    CriteriosFechamento Criterios() const;

    void btnSalvarClick();
    void btnFecharClick();
    void btnAtualizarClick();
    reports::TRptAnaliseColetaForm *btnImprimirClick();
    void btnHistoricoClick();
    void gridFonteInsumoPrecoDblClick();
    void AplicarFiltroFechamento();
    // "Salvar Alterações" is enabled exactly when this holds.
    bool HaAlteracoes() const;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<void(const PedidoHistorico &)> AbrirHistorico;
    std::function<void(QWidget *)> MostrarJanela;
    data::ClientDataSet *cdsFonteInsumo = nullptr; // dspFonteInsumo of the default source
    data::ClientDataSet *cdsFonteInsumoPreco = nullptr; // dspFonteInsumoPreco, open period
    widgets::DataSource *dtsFonteInsumoPreco = nullptr;
    widgets::DBGrid *gridFonteInsumoPreco = nullptr;
    QLabel *lblPeriodo = nullptr; // "Período: março/2024-1"
    QLineEdit *edtBuscaCodigo = nullptr; // "Busca por Código"
    QLineEdit *edtBuscaDescricao = nullptr; // "Busca por Descrição"
    QCheckBox *chkGrupo = nullptr; // "Filtrar por Grupo de Insumo"
    QComboBox *cmbGrupo = nullptr; // the groups' tree descriptions, the code as data
    QCheckBox *chkVariacao = nullptr; // "Filtrar por % de Variação"
    QComboBox *cmbCondicao = nullptr; // "Igual" ... with "=" ... as data
    QLineEdit *edtVariacao = nullptr; // the single value
    QLineEdit *edtVariacao1 = nullptr; // the interval's two values
    QLineEdit *edtVariacao2 = nullptr;
    QCheckBox *chkStatus = nullptr; // "Filtrar por Status"
    QComboBox *cmbStatus = nullptr; // "M" or "P" as data
    QPushButton *btnHistorico = nullptr; // "Exibir Histórico"
    QPushButton *btnSalvar = nullptr; // "Salvar Alterações"
    QPushButton *btnFechar = nullptr; // "Fechar Coleta"
    QPushButton *btnAtualizar = nullptr; // "Atualizar Preços"
    QPushButton *btnImprimir = nullptr; // "Imprimir Análise"
    QPushButton *btnFecharTela = nullptr; // "Fechar Tela"
    struct DadosInsumo
    {
        QString descricao;
        QString unidade;
        int grupo = 0;
        double fator = 0;
        QString cestaBasica;
    };

    void criarControles();
    QWidget *criarFiltros();
    QWidget *criarBotoes();
    void criarCampos();
    void calcularCampos(data::ClientDataSet &ds);
    void lerDados();
    void lerInsumos();
    void atualizarBotoes();
    void aoEscolherCondicao();
    void buscar(const QString &campo, const QString &texto);
    void alternarMestre();

    data::ConnectionBroker &m_broker;
    FechamentoColeta m_fechamento;
    QString m_fonte;
    Periodo m_aberto;
    QHash<int, DadosInsumo> m_insumos; // by code, for the calculated fields
};

} // namespace vosk::pricebase
