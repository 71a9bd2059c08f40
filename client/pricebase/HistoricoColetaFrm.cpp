/*
 * Shows one input's collected quotes for a period in a read-only grid, one row per quote, in a
 * window shown modally. The constructor builds an in-memory data set with supplier code, trade
 * name, price and collection date, and binds a grid to it. Carregar refills that data set from
 * LerHistoricoColeta and stores which supplier's rows are drawn in bold. Executar then waits in a
 * modal loop until closeEvent hides the window and quits that loop. Carregar must run before
 * Executar for the grid to have rows; the window can be loaded and shown again.
 */
#include "client/pricebase/HistoricoColetaFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/pricebase/ColetaPrecos.h"
#include "client/pricebase/ComumColeta.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFornecedor.h"
#include "client/tabelas/TbFornecedorInsumoPreco.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "core/Decimal.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vosk::pricebase {

namespace {

// The supplier code column is looked up by this name both when rows are filled and when cells are
// coloured.
const QString Fornecedor = tb_fornecedor::forn_nr_codigo;

} // namespace

THistoricoColetaForm::THistoricoColetaForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("HistoricoColetaForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Histórico de Coleta");
    setWindowFlag(Qt::Dialog);
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setReadOnly(true);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setReadOnly(true);
    lblPeriodo = new QLabel(this);
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    auto *cabecalho = new QFormLayout;
    cabecalho->addRow(QStringLiteral("Código"), edtCodigo);
    cabecalho->addRow(QStringLiteral("Descrição"), edtDescricao);
    cabecalho->addRow(QStringLiteral("Período"), lblPeriodo);

    cdsHistorico = new data::ClientDataSet(this);
    cdsHistorico->setObjectName(QStringLiteral("cdsHistorico"));
    // The columns are declared here and exist only in this client data set, since it has no
    // provider; createDataSet below must come after every addField.
    cdsHistorico->addField(Fornecedor, packet::FieldType::Integer)->displayLabel
        = QStringLiteral("Código");
    cdsHistorico->addField(tb_fornecedor::forn_tx_fantasia, packet::FieldType::String, 50)
        ->displayLabel
        = QStringLiteral("Fornecedor");
    cdsHistorico
        ->addField(QStringLiteral("preco_coletado"), packet::FieldType::Numeric, 0,
            data::FieldKind::Data, 4)
        ->displayLabel
        = QStringLiteral("Preço Coletado");
    cdsHistorico->addField(tb_fornecedor_insumo_preco::frip_dt_coleta, packet::FieldType::DateTime)
        ->displayLabel
        = QStringLiteral("Data da Coleta");
    cdsHistorico->createDataSet();
    gridHistorico = new widgets::DBGrid(new widgets::DataSource(cdsHistorico, this), this);
    gridHistorico->setObjectName(QStringLiteral("gridHistorico"));
    shell::AparenciaGrade(gridHistorico);
    gridHistorico->setSomenteLeitura(true);
    gridHistorico->setSelecaoLinha(true);
    // Each column spec is name, width, caption and an optional format. For example, code 42 shows
    // as 00042, and the date shows with seconds.
    gridHistorico->setLayoutColunas(
        QStringLiteral("%1 8 \"Código\" fmt \"00000\"; %2 40 \"Fornecedor\"; "
                       "preco_coletado 14 \"Preço Coletado\" fmt \"##,##0.00\"; "
                       "%3 20 \"Data da Coleta\" fmt \"dd/mm/yyyy hh:nn:ss\"")
            .arg(tb_fornecedor::forn_nr_codigo, tb_fornecedor::forn_tx_fantasia,
                tb_fornecedor_insumo_preco::frip_dt_coleta));
    // Cells are bolded row by row: the row's supplier code is compared with m_destaque. m_destaque
    // starts at -1 and is set by Carregar.
    gridHistorico->OnCalcCellColors = [this](data::Field *, bool, widgets::EstiloCelula &estilo) {
        estilo.negrito = cdsHistorico->fieldByName(Fornecedor)->asInteger() == m_destaque;
    };

    // Its click closes the window, which runs closeEvent and ends the modal wait.
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    Corpo()->addLayout(cabecalho);
    Corpo()->addWidget(gridHistorico, 1);
    Corpo()->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    resize(640, 360);
}

// Fills the header fields, remembers the supplier to stress, then replaces every row with the
// history read for the input and period. fatorInsumo is passed on to LerHistoricoColeta.
void THistoricoColetaForm::Carregar(const ChaveItem &insumo, const QString &descricao,
    const Periodo &periodo, double fatorInsumo, int fornecedorDestaque)
{
    edtCodigo->setText(TextoItem(insumo));
    edtDescricao->setText(descricao);
    lblPeriodo->setText(TextoPeriodoColeta(periodo));
    m_destaque = fornecedorDestaque;
    // Emptied first, so loading a second input does not pile its rows onto the first's.
    cdsHistorico->emptyDataSet();
    for (const LinhaHistorico &l : LerHistoricoColeta(m_broker, insumo, periodo, fatorInsumo)) {
        cdsHistorico->append();
        cdsHistorico->fieldByName(Fornecedor)->setAsInteger(l.fornecedor);
        cdsHistorico->fieldByName(tb_fornecedor::forn_tx_fantasia)->setAsString(l.fantasia);
        // The price arrives as a double and is stored as a Decimal, matching the numeric column
        // declared with a 4 in the constructor.
        cdsHistorico->fieldByName(QStringLiteral("preco_coletado"))
            ->setAsDecimal(Decimal::fromDouble(l.precoColetado, 4));
        cdsHistorico->fieldByName(tb_fornecedor_insumo_preco::frip_dt_coleta)
            ->setAsDateTime(l.data);
        cdsHistorico->post();
    }
    // Moves back to the first row after the appends, so the grid opens at the top.
    cdsHistorico->first();
}

void THistoricoColetaForm::Executar()
{
    // m_laco is handed to ExibirModal; closeEvent quits it when it is set, which ends the modal
    // wait.
    ExibirModal(*this, m_laco);
}

void THistoricoColetaForm::btnOKClick()
{
    close();
}

void THistoricoColetaForm::closeEvent(QCloseEvent *event)
{
    // The close is accepted, and the window is hidden, not left to Qt's default close handling.
    event->accept();
    hide();
    // m_laco is null when the window was never shown through Executar, so the check avoids
    // quitting a loop that does not exist.
    if (m_laco)
        m_laco->quit();
}

} // namespace vosk::pricebase
