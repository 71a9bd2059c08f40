/*
 * Builds the multi-select input picker from three datasets: a group tree over cdsGrupoInsumo, a
 * grid of the chosen group's inputs over cdsFindInsumoGrupo, and an in-memory cdsInsumoSelecionado
 * that collects the picks. Moving in the tree reloads the inputs grid for the new group and for
 * the default source read in FormCreate. "Adicionar" copies each marked row into the selection
 * unless the same source and code is already there or in the target dataset. ShowModal runs a
 * local event loop that terminar ends, so OK, Cancela and closing the window all report through
 * m_resultado.
 */
#include "client/pricebase/FindInsumoGrupoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/pricebase/ComumColeta.h"
#include "client/pricebase/GruposInsumo.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace vosk::pricebase {

namespace {

const QString Fonte = tb_fonte::font_sg_fonte;
const QString Codigo = tb_insumo::insu_nr_codigo;
const QString Descricao = tb_insumo::insu_tx_descricao;
const QString Unidade = tb_insumo::insu_sg_unidade;
// Both grids use this layout, so the selection shows the same four columns as the list it was
// picked from: field name, width, caption and, for the code, a six-digit display format.
const QString LayoutInsumos
    = QStringLiteral("%1 8 \"Fonte\"; %2 8 \"Código\" fmt \"000000\"; %3 50 \"Descrição\"; "
                     "%4 6 \"Unid.\"")
          .arg(Fonte, Codigo, Descricao, Unidade);

} // namespace

TFindInsumoGrupoForm::TFindInsumoGrupoForm(
    data::ConnectionBroker &broker, data::ClientDataSet *alvo, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
    , m_alvo(alvo)
{
    setObjectName(QStringLiteral("FindInsumoGrupoForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Insumos por Grupo");
    setWindowFlag(Qt::Dialog);
    cdsGrupoInsumo = CriarListaGrupos(broker, this);
    // The reload runs through shell::Guardar, as the "Adicionar" and "&Remover" handlers below do.
    cdsGrupoInsumo->AfterScroll = [this](data::ClientDataSet &) {
        shell::Guardar([this] { cdsGrupoInsumoAfterScroll(); });
    };
    treeGrupoInsumo = CriarArvoreGrupos(cdsGrupoInsumo, this);

    cdsFindInsumoGrupo = new data::ClientDataSet(this);
    cdsFindInsumoGrupo->setObjectName(QStringLiteral("cdsFindInsumoGrupo"));
    cdsFindInsumoGrupo->setRemoteServer(&broker);
    cdsFindInsumoGrupo->setProviderName(QStringLiteral("dspFindInsumoGrupo"));
    gridInsumos = new widgets::DBGrid(new widgets::DataSource(cdsFindInsumoGrupo, this), this);
    gridInsumos->setObjectName(QStringLiteral("gridInsumos"));
    // Lets several rows be marked at once; btnAdicionarClick reads them back with LinhasMarcadas.
    MarcacaoMultipla(gridInsumos);
    gridInsumos->setLayoutColunas(LayoutInsumos);

    cdsInsumoSelecionado = new data::ClientDataSet(this);
    cdsInsumoSelecionado->setObjectName(QStringLiteral("cdsInsumoSelecionado"));
    // This dataset has no provider, so its rows exist only in memory; it holds the same four
    // fields the inputs grid shows.
    cdsInsumoSelecionado->addField(Fonte, packet::FieldType::String, 8);
    cdsInsumoSelecionado->addField(Codigo, packet::FieldType::Integer);
    cdsInsumoSelecionado->addField(Descricao, packet::FieldType::String, 250);
    cdsInsumoSelecionado->addField(Unidade, packet::FieldType::String, 8);
    // The rows are never applied to a server, so no change log is kept for them.
    cdsInsumoSelecionado->logChanges = false;
    cdsInsumoSelecionado->createDataSet();
    gridSelecionados
        = new widgets::DBGrid(new widgets::DataSource(cdsInsumoSelecionado, this), this);
    gridSelecionados->setObjectName(QStringLiteral("gridSelecionados"));
    shell::AparenciaGrade(gridSelecionados);
    gridSelecionados->setSomenteLeitura(true);
    gridSelecionados->setSelecaoLinha(true);
    gridSelecionados->setLayoutColunas(LayoutInsumos);

    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover = new QPushButton(QStringLiteral("&Remover"), this);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));

    auto *divisao = new QSplitter(this);
    divisao->addWidget(treeGrupoInsumo);
    divisao->addWidget(gridInsumos);
    // The inputs grid gets twice the tree's share of the width.
    divisao->setStretchFactor(1, 2);
    auto *meio = new QHBoxLayout;
    meio->addWidget(btnAdicionar);
    meio->addWidget(btnRemover);
    meio->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    // The tree and inputs split gets 3 parts of the height and the selection grid 2.
    Corpo()->addWidget(divisao, 3);
    Corpo()->addLayout(meio);
    Corpo()->addWidget(gridSelecionados, 2);
    Corpo()->addLayout(botoes);
    resize(800, 560);

    connect(btnAdicionar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnAdicionarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnRemoverClick(); }); });
    // OK and Cancela only set the result, hide the form and stop the loop, so they are not wrapped
    // in Guardar.
    connect(btnOK, &QPushButton::clicked, this, [this] { terminar(mrOk); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { terminar(mrCancel); });
}

void TFindInsumoGrupoForm::FormCreate()
{
    TChildForm::FormCreate();
    shell::Guardar([this] {
        // The default source is read before the group list opens, so the first inputs query
        // already carries it.
        m_fontePadrao = LerConfigColeta(m_broker).fontePadrao;
        cdsGrupoInsumo->open();
    });
}

int TFindInsumoGrupoForm::ShowModal()
{
    // Reset on each show, so a loop ended any other way than through terminar(mrOk) reports
    // mrCancel.
    m_resultado = mrCancel;
    ExibirModal(*this, m_laco);
    return m_resultado;
}

void TFindInsumoGrupoForm::terminar(int resultado)
{
    m_resultado = resultado;
    // When no modal loop is running m_laco is null and the form is only hidden.
    hide();
    if (m_laco)
        m_laco->quit();
}

void TFindInsumoGrupoForm::closeEvent(QCloseEvent *event)
{
    // Closing the window counts as "Cancela"; the close itself still goes ahead.
    event->accept();
    terminar(mrCancel);
}

// The group's inputs of the default source, in the record order.
void TFindInsumoGrupoForm::cdsGrupoInsumoAfterScroll()
{
    // A closed or empty group list leaves the inputs grid as it is.
    if (!cdsGrupoInsumo->active() || cdsGrupoInsumo->isEmpty())
        return;
    // The dataset is closed first so the new group code and source take effect when it reopens.
    cdsFindInsumoGrupo->close();
    cdsFindInsumoGrupo->setIndexName(QString());
    cdsFindInsumoGrupo->setParam(tb_grupo_insumo::gpin_nr_codigo,
        cdsGrupoInsumo->fieldByName(tb_grupo_insumo::gpin_nr_codigo)->asInteger());
    cdsFindInsumoGrupo->setParam(tb_fonte::font_sg_fonte, m_fontePadrao);
    cdsFindInsumoGrupo->open();
}

bool TFindInsumoGrupoForm::jaEscolhido(const QString &fonte, qint64 codigo) const
{
    // Both the selection under construction and the target are searched; m_alvo is a QPointer, so
    // a target already destroyed is null and skipped, as is an inactive one.
    for (data::ClientDataSet *ds : {cdsInsumoSelecionado, m_alvo.data()}) {
        if (!ds || !ds->active())
            continue;
        const data::Field *f = ds->fieldByName(Fonte);
        const data::Field *c = ds->fieldByName(Codigo);
        for (int i = 0; i < ds->recordCount(); ++i) {
            // Values are compared as text, the code through QString::number: code 42 matches a
            // stored "42" of the same source. Every row is scanned for each marked input.
            if (packet::toText(ds->valueAt(i, f)) == fonte
                && packet::toText(ds->valueAt(i, c)) == QString::number(codigo))
                return true;
        }
    }
    return false;
}

void TFindInsumoGrupoForm::btnAdicionarClick()
{
    // Each marked row is handled on its own: with three rows marked and one of them already
    // chosen, the warning appears once and the other two are added.
    for (const int linha : LinhasMarcadas(gridInsumos)) {
        const auto valor = [&](const QString &campo) {
            return cdsFindInsumoGrupo->valueAt(linha, cdsFindInsumoGrupo->fieldByName(campo));
        };
        const QString fonte = packet::toText(valor(Fonte));
        // The code is read as text and converted; a value that is not a number becomes 0.
        const qint64 codigo = packet::toText(valor(Codigo)).toLongLong();
        if (jaEscolhido(fonte, codigo)) {
            shell::Mensagem(QStringLiteral("Insumo já selecionado, favor selecionar outro."),
                shell::TipoMensagem::Aviso, shell::BotaoOk);
            // Skipping instead of returning keeps adding the remaining marked rows.
            continue;
        }
        cdsInsumoSelecionado->append();
        cdsInsumoSelecionado->fieldByName(Fonte)->setAsString(fonte);
        cdsInsumoSelecionado->fieldByName(Codigo)->setAsInteger(codigo);
        cdsInsumoSelecionado->fieldByName(Descricao)->setValue(valor(Descricao));
        cdsInsumoSelecionado->fieldByName(Unidade)->setValue(valor(Unidade));
        cdsInsumoSelecionado->post();
    }
}

void TFindInsumoGrupoForm::btnRemoverClick()
{
    // Removes the current row of gridSelecionados; the emptiness check keeps the delete from
    // running on a dataset with no rows.
    if (!cdsInsumoSelecionado->isEmpty())
        cdsInsumoSelecionado->deleteRecord();
}

} // namespace vosk::pricebase
