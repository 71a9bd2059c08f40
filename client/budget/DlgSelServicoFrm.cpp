/*
 * Builds a two-pane chooser of price-base services: the group tree on the left and, on the right,
 * the current group's services in a multi-select table, both filled by queries through the
 * connection broker. Abrir loads the groups, positions on one and then loads its services once.
 * After that, each change of current group reloads the table. Selection changes maintain m_ordem,
 * the table rows in the order they were picked, which Escolhidos turns into ServicoEscolhido
 * values read back from the table's cells.
 */
#include "client/budget/DlgSelServicoFrm.h"

#include "client/budget/PesquisaEmpreendimento.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/Guarda.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbServico.h"
#include "packet/Packet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vosk::budget {

namespace {

// The value of a result column by name (the server gives the names in its own case).
QString coluna(const packet::Table &d, qsizetype linha, QLatin1String nome)
{
    // A missing column yields an empty string instead of failing, so its cells show blank.
    const int i = d.indexOf(nome);
    return i < 0 ? QString() : packet::toText(d.value(linha, i));
}

} // namespace

TDlgSelServicoForm::TDlgSelServicoForm(data::ConnectionBroker &broker, QWidget *parent)
    : QDialog(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("DlgSelServicoForm"));
    setWindowTitle(QStringLiteral("Seleção de Serviços"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Selecione os serviços a inserir na planilha"), this));
    auto *divisor = new QSplitter(this);
    treeGrupos = new QTreeWidget(divisor);
    treeGrupos->setObjectName(QStringLiteral("treeGrupos"));
    treeGrupos->setHeaderHidden(true);
    gridServicos = new QTableWidget(0, 4, divisor);
    gridServicos->setObjectName(QStringLiteral("gridServicos"));
    gridServicos->setHorizontalHeaderLabels({QStringLiteral("Fonte"), QStringLiteral("Código"),
        QStringLiteral("Descrição"), QStringLiteral("Unid.")});
    gridServicos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // MultiSelection makes each click toggle a row without modifier keys, so services are picked
    // one by one.
    gridServicos->setSelectionMode(QAbstractItemView::MultiSelection);
    gridServicos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridServicos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Index 1 is the table pane, which takes the larger share when the dialog widens.
    divisor->setStretchFactor(1, 2);
    layout->addWidget(divisor, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // This is skipped while Abrir rebuilds and positions the tree, so the services are loaded once
    // at the end rather than on each current-item change. Loads driven by the user run inside
    // shell::Guardar.
    connect(treeGrupos, &QTreeWidget::currentItemChanged, this, [this] {
        if (!Carregando)
            shell::Guardar([this] { CarregarServicos(); });
    });
    connect(gridServicos->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { selecaoMudou(); });
    resize(820, 480);
}

void TDlgSelServicoForm::Abrir(const QString &inicioDescricao)
{
    // Clearing the tree and setting its current item both fire currentItemChanged, hence the flag.
    // If no group matches, CarregarServicos loads for whatever item is current, or leaves the
    // table empty when none is.
    Carregando = true;
    AbrirGrupos();
    PosicionarGrupo(inicioDescricao);
    Carregando = false;
    CarregarServicos();
}

void TDlgSelServicoForm::AbrirGrupos()
{
    const packet::Table d = m_broker.Select(SqlGruposServico());
    treeGrupos->clear();
    QHash<int, QTreeWidgetItem *> nos;
    // Parents are attached in a second pass, so a child row may come before its parent row in the
    // result.
    QList<std::pair<int, QTreeWidgetItem *>> filhos;
    for (qsizetype linha = 0; linha < d.rowCount(); ++linha) {
        const int codigo = coluna(d, linha, tb_grupo_servico::gpsv_nr_codigo).toInt();
        auto *no = new QTreeWidgetItem({coluna(d, linha, tb_grupo_servico::gpsv_tx_descricao)});
        no->setData(0, Qt::UserRole, codigo);
        nos.insert(codigo, no);
        filhos.append({coluna(d, linha, tb_grupo_servico::gpsv_nr_codigo_pai).toInt(), no});
    }
    for (const auto &[pai, no] : filhos) {
        // A parent code found among no rows, or a group naming itself as parent, makes a top-level
        // node. With a repeated code, the later row is the one children attach to.
        if (QTreeWidgetItem *p = nos.value(pai); p && p != no)
            p->addChild(no);
        else
            treeGrupos->addTopLevelItem(no);
    }
}

bool TDlgSelServicoForm::PosicionarGrupo(const QString &inicioDescricao)
{
    const QString texto = inicioDescricao.trimmed();
    if (texto.isEmpty())
        return false;
    // The iterator walks parents before their children, so a matching parent wins over any
    // matching child beneath it.
    for (QTreeWidgetItemIterator it(treeGrupos); *it; ++it) {
        if ((*it)->text(0).startsWith(texto, Qt::CaseInsensitive)) {
            treeGrupos->setCurrentItem(*it);
            (*it)->setExpanded(true);
            return true;
        }
    }
    return false;
}

void TDlgSelServicoForm::CarregarServicos()
{
    // The blocked selection model keeps selecaoMudou from running while the rows are dropped and
    // refilled. m_ordem is cleared by hand instead, matching the now empty selection.
    const QSignalBlocker quieto(gridServicos->selectionModel());
    gridServicos->setRowCount(0);
    m_ordem.clear();
    const QTreeWidgetItem *no = treeGrupos->currentItem();
    if (!no)
        return;
    const packet::Table d = m_broker.Select(SqlServicosDoGrupo(no->data(0, Qt::UserRole).toInt()));
    gridServicos->setRowCount(int(d.rowCount()));
    for (int r = 0; r < int(d.rowCount()); ++r) {
        // The column order matches both the headers and the indices Escolhidos reads: 0 source, 1
        // code, 2 description, 3 unit.
        const QLatin1String campos[] = {tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo,
            tb_servico::serv_tx_descricao, tb_servico::serv_sg_unidade};
        for (int c = 0; c < 4; ++c)
            gridServicos->setItem(r, c, new QTableWidgetItem(coluna(d, r, campos[c])));
    }
}

void TDlgSelServicoForm::selecaoMudou()
{
    QList<int> selecionadas;
    for (const QModelIndex &i : gridServicos->selectionModel()->selectedRows())
        selecionadas.append(i.row());
    // Rows no longer selected are removed first, then new ones appended, so earlier picks keep
    // their place. Picking rows 5, then 2, then 7, then unpicking 2 gives [5, 7].
    m_ordem.removeIf([&](int r) { return !selecionadas.contains(r); });
    for (int r : std::as_const(selecionadas)) {
        if (!m_ordem.contains(r))
            m_ordem.append(r);
    }
}

QList<ServicoEscolhido> TDlgSelServicoForm::Escolhidos() const
{
    QList<ServicoEscolhido> escolhidos;
    for (int r : m_ordem) {
        // Cells are read back as text, and the code goes through toInt, which gives 0 for a code
        // that is not numeric.
        const auto t = [&](int c) { return gridServicos->item(r, c)->text(); };
        escolhidos.append({t(0), t(1).toInt(), t(2), t(3)});
    }
    return escolhidos;
}

} // namespace vosk::budget
