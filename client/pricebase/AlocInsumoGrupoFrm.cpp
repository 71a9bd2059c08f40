/*
 * Moves inputs from one group to another. An origin tree and a destination tree each sit on their
 * own copy of the group list, above and below a markable grid of the origin group's active inputs.
 * Choosing an origin node sets m_origem and rereads the inputs through listarInsumos; choosing a
 * destination only sets m_destino. btnAlocarClick sends the marked inputs to AlocarInsumosEmGrupo,
 * rereads the origin list and moves the cursor to the key SeguinteAoUltimoMovido returns from the
 * order before the move. FormCreate loads both trees and resets both choices to 0, meaning none.
 */
#include "client/pricebase/AlocInsumoGrupoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/ListaMarcavel.h"
#include "client/pricebase/ManutencaoColeta.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vosk::pricebase {

namespace {

const QString Codigo = tb_insumo::insu_nr_codigo;
const QString Descricao = tb_insumo::insu_tx_descricao;
const QString PrefixoOrigem = QStringLiteral("GRUPO DE ORIGEM: ");
const QString PrefixoDestino = QStringLiteral("GRUPO DE DESTINO: ");

// Raised, bold panel label used as the heading of each tree. It is created without a parent and
// adopted by the form when added to the layout.
QLabel *Painel(const QString &texto, const char *nome)
{
    auto *l = new QLabel(texto);
    l->setObjectName(QLatin1String(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TAlocInsumoGrupoForm::TAlocInsumoGrupoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("AlocInsumoGrupoForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Alocação de Insumos em Grupos");
    // Two datasets on the same provider, so the two trees do not share one dataset.
    for (auto **ds : {&cdsGrupoOrigem, &cdsGrupoDestino}) {
        *ds = new data::ClientDataSet(this);
        (*ds)->setRemoteServer(&m_broker);
        (*ds)->setProviderName(QStringLiteral("dspGrupoInsumo"));
    }
    cdsInsumo = new data::ClientDataSet(this);
    cdsInsumo->setObjectName(QStringLiteral("cdsInsumo"));
    // cdsInsumo has no remote server; listarInsumos fills it with setData from m_broker.Select.
    dtsInsumo = new widgets::DataSource(cdsInsumo, this);

    lblOrigem = Painel(PrefixoOrigem, "lblOrigem");
    treeOrigem = criarArvore("treeOrigem");
    connect(treeOrigem, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *no) { aoEscolherOrigem(no); });
    gridInsumo = new widgets::DBGrid(dtsInsumo);
    gridInsumo->setObjectName(QStringLiteral("gridInsumo"));
    PrepararListaMarcavel(*gridInsumo);
    lblDestino = Painel(PrefixoDestino, "lblDestino");
    treeDestino = criarArvore("treeDestino");
    connect(treeDestino, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *no) { aoEscolherDestino(no); });

    btnAlocar = new QPushButton(QStringLiteral("Alocar Insumos"));
    btnAlocar->setObjectName(QStringLiteral("btnAlocar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar Tela"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnAlocar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnAlocarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    auto *origem = new QHBoxLayout;
    origem->addWidget(treeOrigem, 1);
    origem->addWidget(gridInsumo, 2);
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(new QLabel(QStringLiteral("  Selecione os Insumos acima e em qual grupo você "
                                               "quer realocá-los abaixo e clique em aqui =>")));
    acoes->addWidget(btnAlocar);
    acoes->addStretch();
    acoes->addWidget(btnFechar);
    Corpo()->addWidget(lblOrigem);
    Corpo()->addLayout(origem, 2);
    Corpo()->addLayout(acoes);
    Corpo()->addWidget(lblDestino);
    Corpo()->addWidget(treeDestino, 1);
}

shell::TDBTreeView *TAlocInsumoGrupoForm::criarArvore(const char *nome)
{
    auto *arvore = new shell::TDBTreeView;
    arvore->setObjectName(QLatin1String(nome));
    arvore->setIDField(tb_grupo_insumo::gpin_nr_codigo);
    arvore->setParentIDField(tb_grupo_insumo::gpin_nr_codigo_pai);
    arvore->setDisplayField(tb_grupo_insumo::gpin_tx_descricao);
    arvore->setRootID(0);
    arvore->setReadOnly(true);
    const QStyle *estilo = QApplication::style();
    arvore->Images = {estilo->standardIcon(QStyle::SP_DriveHDIcon),
        estilo->standardIcon(QStyle::SP_DirIcon), estilo->standardIcon(QStyle::SP_FileIcon)};
    // Icon index into Images: 0 for a top node (no parent), 1 for a node with children, 2 for a
    // leaf.
    arvore->OnGetImageIndex = [](shell::TDBTreeView &, QTreeWidgetItem *no, bool) {
        if (!no->parent())
            return 0;
        return no->childCount() > 0 ? 1 : 2;
    };
    // A node's children are sorted by their text each time it is expanded.
    connect(arvore, &QTreeWidget::itemExpanded, arvore,
        [](QTreeWidgetItem *no) { no->sortChildren(0, Qt::AscendingOrder); });
    return arvore;
}

void TAlocInsumoGrupoForm::FormCreate()
{
    TChildForm::FormCreate();
    shell::Guardar([this] {
        shell::EsperaAberta espera;
        cdsGrupoOrigem->open();
        cdsGrupoOrigem->setIndexFieldNames(tb_grupo_insumo::gpin_tx_estrutura);
        cdsGrupoDestino->open();
        treeOrigem->setDataSet(cdsGrupoOrigem);
        treeDestino->setDataSet(cdsGrupoDestino);
        for (shell::TDBTreeView *t : {treeOrigem, treeDestino})
            t->sortItems(0, Qt::AscendingOrder);
        // Nothing chosen yet: the list waits for the origin group.
        treeOrigem->setCurrentItem(nullptr);
        treeDestino->setCurrentItem(nullptr);
        cdsInsumo->close();
        // Clearing the current items emits currentItemChanged with null, which both handlers
        // ignore. So the chosen codes and labels are reset here by hand.
        m_origem = m_destino = 0;
        lblOrigem->setText(PrefixoOrigem);
        lblDestino->setText(PrefixoDestino);
    });
}

void TAlocInsumoGrupoForm::aoEscolherOrigem(QTreeWidgetItem *no)
{
    if (!no)
        return;
    // The node's id is the group code, the field set with setIDField in criarArvore.
    m_origem = int(shell::TDBTreeView::idDoNo(no));
    lblOrigem->setText(PrefixoOrigem + no->text(0));
    shell::Guardar([this] { listarInsumos(); });
}

void TAlocInsumoGrupoForm::aoEscolherDestino(QTreeWidgetItem *no)
{
    if (!no)
        return;
    // Choosing a destination reads nothing; the code is only checked when inputs are moved.
    m_destino = int(shell::TDBTreeView::idDoNo(no));
    lblDestino->setText(PrefixoDestino + no->text(0));
}

void TAlocInsumoGrupoForm::listarInsumos()
{
    // The sort the user chose by a column title survives the new reading.
    const QString indice = cdsInsumo->active() ? cdsInsumo->indexName() : QString();
    const QString campos = cdsInsumo->active() ? cdsInsumo->indexFieldNames() : QString();
    // setData replaces all rows; the index name and index fields were read before this call.
    cdsInsumo->setData(m_broker.Select(SqlInsumosAtivosDoGrupo(m_origem)));
    // Columns are laid out only on the first load. The last column, the group code, has width 0.
    if (gridInsumo->colunas().isEmpty())
        gridInsumo->setLayoutColunas(
            QStringLiteral("%1 8 \"Fonte\"; %2 8 \"Código\" fmt \"000000\"; %3 60 \"Descrição\"; "
                           "%4 6 \"Unid.\"; %5 0")
                .arg(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo,
                    tb_insumo::insu_tx_descricao, tb_insumo::insu_sg_unidade,
                    tb_grupo_insumo::gpin_nr_codigo));
    // A named index is reused when the new data still has it. Otherwise the field-name order is
    // applied again, falling back to the description on the first load.
    if (!indice.isEmpty() && cdsInsumo->hasIndex(indice))
        cdsInsumo->setIndexName(indice);
    else
        cdsInsumo->setIndexFieldNames(campos.isEmpty() ? Descricao : campos);
    // Puts the cursor on the first row in that order.
    cdsInsumo->first();
}

QList<ChaveItem> TAlocInsumoGrupoForm::Marcados() const
{
    return ItensMarcados(*gridInsumo, Codigo);
}

void TAlocInsumoGrupoForm::btnAlocarClick()
{
    const QList<ChaveItem> marcados = Marcados();
    if (marcados.isEmpty())
        return;
    // 0 is the value FormCreate sets before any destination node is chosen.
    if (m_destino == 0) {
        shell::Mensagem(QStringLiteral("Escolha o grupo de destino dos insumos."),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
        return;
    }
    // Captures every row, not only the marked ones, in the grid's current order before the move.
    // SeguinteAoUltimoMovido can then look for a neighbour of the moved inputs in the order the
    // user saw, which the reread list no longer shows.
    QList<ChaveItem> lista;
    const data::Field *fonte = cdsInsumo->fieldByName(tb_fonte::font_sg_fonte);
    const data::Field *codigo = cdsInsumo->fieldByName(Codigo);
    for (int linha = 0; linha < cdsInsumo->recordCount(); ++linha)
        lista.append({packet::toText(cdsInsumo->valueAt(linha, fonte)).trimmed(),
            packet::toText(cdsInsumo->valueAt(linha, codigo)).toInt()});
    AlocarInsumosEmGrupo(m_broker, m_destino, marcados);
    // Marks are dropped before the origin list is read again.
    gridInsumo->clearSelection();
    listarInsumos();
    // When a key comes back, the cursor is placed on it by source and code. Otherwise it stays on
    // the first row set by listarInsumos.
    if (const std::optional<ChaveItem> seguinte = SeguinteAoUltimoMovido(lista, marcados))
        cdsInsumo->locate(QString(tb_fonte::font_sg_fonte) + u';' + tb_insumo::insu_nr_codigo,
            {seguinte->fonte, qint64(seguinte->codigo)});
}

} // namespace vosk::pricebase
