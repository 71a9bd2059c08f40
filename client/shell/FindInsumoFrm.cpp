/*
 * Input search dialog built on TDBFindForm. The base's criteria page is moved into a first tab,
 * and a second tab pairs a read-only tree of input groups with a grid of the inputs of the group
 * selected. The group dataset opens only when the second tab is first shown. Each scroll in it
 * reloads the input list for that group and keeps the list's current sort. The current tab decides
 * which dataset the confirmed choice comes from. Both pages share one code format.
 */
#include "client/shell/FindInsumoFrm.h"

#include "client/shell/RotulosPesquisa.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Guarda.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vosk::shell {

namespace {

// The group code field name serves as the tree's ID field, as the group dataset's index and as the
// column that ties each listed input to its group.
const QString Grupo = tb_grupo_insumo::gpin_nr_codigo;

} // namespace

TFindInsumoForm::TFindInsumoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBFindForm(broker, parent)
{
    setObjectName(QStringLiteral("FindInsumoForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Localização de Insumo");
    ConfiguracaoPesquisa config;
    config.sql = SqlPesquisaInsumos();
    // Column widths in order, the two date fields hidden, and the shared input captions.
    config.largurasColunas = {QStringLiteral("70"), QStringLiteral("60"), QStringLiteral("380"),
        QStringLiteral("65"), QStringLiteral("65")};
    config.camposInvisiveis = {tb_insumo::insu_dt_ult_revisao, tb_insumo::insu_dt_cadastro};
    config.rotulosCampos = RotulosPesquisaInsumo;
    configurar(config);

    cdsGrupoInsumo = new data::ClientDataSet(this);
    cdsGrupoInsumo->setObjectName(QStringLiteral("cdsGrupoInsumo"));
    cdsGrupoInsumo->setRemoteServer(&broker);
    cdsGrupoInsumo->setProviderName(QStringLiteral("dspGrupoInsumo"));
    cdsGrupoInsumo->setIndexFieldNames(Grupo);
    // Wrapped in Guardar, so a failed reload shows a message instead of leaving the scroll
    // handler.
    cdsGrupoInsumo->AfterScroll
        = [this](data::ClientDataSet &) { Guardar([this] { cdsGrupoInsumoAfterScroll(); }); };
    cdsFindInsumoGrupo = new data::ClientDataSet(this);
    cdsFindInsumoGrupo->setObjectName(QStringLiteral("cdsFindInsumoGrupo"));
    cdsFindInsumoGrupo->setRemoteServer(&broker);
    cdsFindInsumoGrupo->setProviderName(QStringLiteral("dspSQL"));

    treeGrupoInsumo = new TDBTreeView(this);
    treeGrupoInsumo->setObjectName(QStringLiteral("treeGrupoInsumo"));
    treeGrupoInsumo->setReadOnly(true);
    // Each group hangs under the group named by gpin_nr_codigo_pai and is labelled with its
    // description.
    treeGrupoInsumo->setBuildMethod(TBuildMethod::bmRaw);
    treeGrupoInsumo->setIDField(Grupo);
    treeGrupoInsumo->setParentIDField(tb_grupo_insumo::gpin_nr_codigo_pai);
    treeGrupoInsumo->setDisplayField(tb_grupo_insumo::gpin_tx_descricao);
    QStyle *estilo = QApplication::style();
    // Indexed by treeGrupoInsumoGetImageIndex: 0 open folder, 1 an empty icon, 2 closed folder, 3
    // file.
    treeGrupoInsumo->Images = {estilo->standardIcon(QStyle::SP_DirOpenIcon), QIcon(),
        estilo->standardIcon(QStyle::SP_DirClosedIcon), estilo->standardIcon(QStyle::SP_FileIcon)};
    treeGrupoInsumo->OnGetImageIndex = [this](TDBTreeView &, QTreeWidgetItem *no, bool sel) {
        return treeGrupoInsumoGetImageIndex(no, sel);
    };
    treeGrupoInsumo->setDataSet(cdsGrupoInsumo);

    auto *fonteInsumos = new widgets::DataSource(cdsFindInsumoGrupo, this);
    gridInsumos = new widgets::DBGrid(fonteInsumos, this);
    gridInsumos->setObjectName(QStringLiteral("gridInsumos"));
    AparenciaGrade(gridInsumos);
    gridInsumos->setSomenteLeitura(true);
    gridInsumos->setSelecaoLinha(true);
    gridInsumos->setAlturaLinhaPercentual(180);
    // Source, code, description and unit columns; a double-click confirms the row.
    gridInsumos->setLayoutColunas(
        QStringLiteral("%1 10 \"Fonte\"; %2 8 \"Código\"; %3 51 \"Descrição\"; %4 8 \"Unid.\"")
            .arg(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo, tb_insumo::insu_tx_descricao,
                tb_insumo::insu_sg_unidade));
    connect(gridInsumos, &widgets::DBGrid::doubleClicked, this, [this] { gridInsumosDblClick(); });

    // the criteria and the result on the first page, the groups on the second
    pgcFindInsumo = new QTabWidget(this);
    pgcFindInsumo->setObjectName(QStringLiteral("pgcFindInsumo"));
    tabArgumento = new QWidget;
    tabArgumento->setObjectName(QStringLiteral("tabArgumento"));
    auto *argumento = new QVBoxLayout(tabArgumento);
    argumento->setContentsMargins(0, 0, 0, 0);
    // The criteria page leaves Corpo's layout for the first tab; the tab widget then takes
    // position 0 with stretch 1.
    Corpo()->removeWidget(paginaCriterios());
    argumento->addWidget(paginaCriterios());
    tabGrupo = new QWidget;
    tabGrupo->setObjectName(QStringLiteral("tabGrupo"));
    auto *divisao = new QSplitter(tabGrupo);
    divisao->addWidget(treeGrupoInsumo);
    divisao->addWidget(gridInsumos);
    divisao->setStretchFactor(1, 2);
    auto *grupo = new QHBoxLayout(tabGrupo);
    grupo->addWidget(divisao);
    pgcFindInsumo->addTab(tabArgumento, QStringLiteral("P/ Argumento"));
    pgcFindInsumo->addTab(tabGrupo, QStringLiteral("P/ Grupo"));
    Corpo()->insertWidget(0, pgcFindInsumo, 1);
    connect(pgcFindInsumo, &QTabWidget::currentChanged, this,
        [this] { Guardar([this] { pgcFindInsumoChange(); }); });
}

bool TFindInsumoForm::paginaGrupo() const
{
    return pgcFindInsumo->currentWidget() == tabGrupo;
}

void TFindInsumoForm::FormShow()
{
    TChildForm::FormShow();
    if (!paginaGrupo() && caixaArgumento()->isEnabled())
        caixaArgumento()->setFocus();
}

void TFindInsumoForm::pgcFindInsumoChange()
{
    // Opens only the first time; later switches reuse the loaded groups.
    if (paginaGrupo() && !cdsGrupoInsumo->active())
        cdsGrupoInsumo->open();
}

// The group's inputs, in the order the user chose for the list.
void TFindInsumoForm::cdsGrupoInsumoAfterScroll()
{
    if (!cdsGrupoInsumo->active() || cdsGrupoInsumo->isEmpty())
        return;
    const qint64 grupo = cdsGrupoInsumo->fieldByName(Grupo)->asInteger();
    const bool listaVazia = !cdsFindInsumoGrupo->active() || cdsFindInsumoGrupo->isEmpty();
    // Skips the query when the list's current row already belongs to this group, e.g. after
    // scrolling away and back. An empty list always reloads.
    if (!listaVazia && cdsFindInsumoGrupo->fieldByName(Grupo)->asInteger() == grupo)
        return;
    // The index name is kept before closing and cleared before the open, then rebuilt after it.
    // The name's first four characters mark the direction and the rest is the field:
    // "DES_insu_tx_descricao" gives a descending index on insu_tx_descricao. Any other prefix
    // sorts ascending.
    const QString indice = cdsFindInsumoGrupo->indexName();
    cdsFindInsumoGrupo->close();
    cdsFindInsumoGrupo->setCommandText(SqlInsumosDoGrupo());
    cdsFindInsumoGrupo->setParam(QStringLiteral("grupo"), grupo);
    cdsFindInsumoGrupo->setIndexName(QString());
    cdsFindInsumoGrupo->open();
    // Falls back to description order when the name is too short or names a field the new result
    // lacks.
    if (indice.size() > 4 && cdsFindInsumoGrupo->findField(indice.mid(4))) {
        cdsFindInsumoGrupo->addIndex(
            indice, indice.mid(4), indice.startsWith(QLatin1String("DES_")));
        cdsFindInsumoGrupo->setIndexName(indice);
    } else {
        cdsFindInsumoGrupo->setIndexFieldNames(tb_insumo::insu_tx_descricao);
    }
    // Hides the group column and formats the code as on the criteria page.
    if (data::Field *f = cdsFindInsumoGrupo->findField(Grupo))
        f->visible = false;
    if (data::Field *f = cdsFindInsumoGrupo->findField(tb_insumo::insu_nr_codigo))
        f->displayFormat = formatoCodigo();
}

QString TFindInsumoForm::formatoCodigo() const
{
    // base() may be null, and an empty format counts as none; both fall back to "000000".
    const data::Field *f = base() ? base()->findField(tb_insumo::insu_nr_codigo) : nullptr;
    return f && !f->displayFormat.isEmpty() ? f->displayFormat : QStringLiteral("000000");
}

// The code shows as on the group page, whichever page the user looks at.
QString TFindInsumoForm::formatoPadrao(const QString &campo) const
{
    // Matches the field name case-insensitively; every other field gets no default format.
    return campo.compare(tb_insumo::insu_nr_codigo, Qt::CaseInsensitive) == 0 ? formatoCodigo()
                                                                              : QString();
}

int TFindInsumoForm::treeGrupoInsumoGetImageIndex(QTreeWidgetItem *no, bool selecionado)
{
    // A selected node shows the open folder; otherwise groups with children show the closed folder
    // and leaves the file icon. Index 1 is never returned.
    if (selecionado)
        return 0;
    return no->childCount() > 0 ? 2 : 3;
}

void TFindInsumoForm::gridInsumosDblClick()
{
    // Confirms only when the list has a row.
    if (cdsFindInsumoGrupo->active() && !cdsFindInsumoGrupo->isEmpty())
        BtnOKClick();
}

// The nearest row in the order of the chosen field.
void TFindInsumoForm::posicionarNoTexto(const QString &texto)
{
    data::ClientDataSet &achado = achados();
    // findNearest needs an index order, so without index fields nothing moves.
    if (!achado.active() || achado.isEmpty() || achado.indexFields().isEmpty())
        return;
    try {
        // Searches with the text as the single key value for the first index field.
        achado.findNearest({texto});
    } catch (...) {
        // a text that can't be compared with the field finds nothing
    }
}

data::ClientDataSet *TFindInsumoForm::conjuntoEscolhido() const
{
    // The group page hands back the group list, every other page the criteria results.
    return paginaGrupo() ? cdsFindInsumoGrupo : &achados();
}

} // namespace vosk::shell
