/*
 * Shows the server's connections in a read-only grid. The constructor builds a data set, a table
 * model over eight fixed columns and a proxy that colours rows by status, and FormCreate then
 * loads the rows from the broker once. Colunas and Titulos are matched by position, and the proxy
 * relies on status being column 0 and the version being column 4.
 */
#include "client/shell/MonitorConexaoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/DataSetTableModel.h"
#include "client/shell/Guarda.h"
#include "client/shell/gvFormIntegrator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTableView>

namespace vosk::shell {

namespace {

// Field names in display order; the i-th entry goes with Titulos[i].
const char *const Colunas[] = {
    "Status", "ID", "Computador", "EnderecoIP", "Version", "Usuario", "DataEntrada", "DataSaida"};

struct Coluna
{
    const char *titulo;
    int caracteres;
};

// Each width is a count of average characters: with a 7-pixel average, Computador gets 7 × 20 + 12
// = 152 pixels.
const Coluna Titulos[] = {{"*", 3}, {"ID", 5}, {"Computador", 20}, {"Endereço IP", 15},
    {"Versão", 9}, {"Usuário", 20}, {"Entrada", 18}, {"Saída", 17}};

QIcon quadrado(const QColor &cor)
{
    // The temporary QPainter draws the border with its default pen and is destroyed at the end of
    // its statement, which ends the painting before the pixmap goes into the icon.
    QPixmap p(12, 12);
    p.fill(cor);
    QPainter(&p).drawRect(0, 0, 11, 11);
    return QIcon(p);
}

// The status column as its square, the text in the status's colour.
class ModeloConexoes : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The status comes from column 0 of the same row for every cell, so the whole row takes
        // its colour. Column 0 shows only the square, not the number.
        const int status
            = QIdentityProxyModel::data(index.siblingAtColumn(0), Qt::DisplayRole).toInt();
        if (role == Qt::ForegroundRole)
            return CorDaConexao(status);
        if (index.column() == 0 && role == Qt::DecorationRole)
            return quadrado(CorDaConexao(status));
        if (index.column() == 0 && role == Qt::DisplayRole)
            return QVariant();
        if (index.column() == 4 && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Sections past the eight captions fall back to the source model's header.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < 8)
            return QString::fromUtf8(Titulos[section].titulo);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

QColor CorDaConexao(int status)
{
    switch (status) {
    case 0:
        return Qt::blue;
    case 1:
        return Qt::darkGreen;
    case 2:
        return Qt::gray;
    default:
        return Qt::red;
    }
}

TMonitorConexaoForm::TMonitorConexaoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    gvFormIntegrator->Titulo = QStringLiteral("Monitor de Conexões");
    mmiEditar->menuAction()->setVisible(false); // no menu
    cdsConexao = new data::ClientDataSet(this);
    cdsConexao->setObjectName(QStringLiteral("cdsConexao"));
    auto *modelo = new data::DataSetTableModel(cdsConexao, this);
    modelo->somenteLeitura = true;
    QStringList nomes;
    for (const char *c : Colunas)
        nomes << QString::fromLatin1(c);
    modelo->setColunas(nomes);
    auto *proxy = new ModeloConexoes(this);
    proxy->setSourceModel(modelo);
    gridTodos = new QTableView(this);
    gridTodos->setObjectName(QStringLiteral("gridTodos"));
    gridTodos->setModel(proxy);
    gridTodos->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridTodos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridTodos->verticalHeader()->hide();
    for (int i = 0; i < 8; ++i)
        gridTodos->setColumnWidth(
            i, gridTodos->fontMetrics().averageCharWidth() * Titulos[i].caracteres + 12);
    Corpo()->addWidget(gridTodos);

    // the legend of the colours, in the title band
    auto *legenda = qobject_cast<QHBoxLayout *>(PnlTitulo->layout());
    // Four square-and-caption pairs with white text are appended to the title band's horizontal
    // layout, in the colours CorDaConexao gives the rows.
    for (const auto &[status, texto] : {std::pair {0, "Conectado"}, {1, "Autenticado"},
             {2, "Desconectado"}, {3, "Conexão Perdida"}}) {
        auto *icone = new QLabel(PnlTitulo);
        icone->setPixmap(quadrado(CorDaConexao(status)).pixmap(12, 12));
        auto *rotulo = new QLabel(QString::fromUtf8(texto), PnlTitulo);
        rotulo->setStyleSheet(QStringLiteral("color: white;"));
        legenda->addWidget(icone);
        legenda->addWidget(rotulo);
    }
    resize(800, 400);
}

void TMonitorConexaoForm::FormCreate()
{
    TChildForm::FormCreate();
    // The load, the index and the move to the first row run inside Guardar, after the base class's
    // own FormCreate.
    Guardar([this] {
        cdsConexao->setData(m_broker.GetConexao());
        cdsConexao->addIndex(
            {QStringLiteral("DTEntrada"), QStringLiteral("DataEntrada"), QString(), true, false});
        cdsConexao->setIndexName(QStringLiteral("DTEntrada"));
        cdsConexao->first();
    });
}

} // namespace vosk::shell
