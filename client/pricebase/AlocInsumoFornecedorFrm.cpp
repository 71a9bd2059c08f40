/*
 * Builds the many-to-many allocation screen. A splitter holds the input-group tree, the grid of
 * the current group's inputs, and the supplier grid with a name search and a label listing the
 * marked names. Moving in the group list reloads cdsInsumo through cdsGrupoInsumoAfterScroll.
 * Marks in either grid are that grid's row selection. btnRenovarClick reopens groups and suppliers
 * and is also the first load, called from FormCreate. btnAlocarClick gathers the marked rows of
 * both grids and passes supplier codes and input keys to AlocarInsumosFornecedores in a single
 * call.
 */
#include "client/pricebase/AlocInsumoFornecedorFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/pricebase/ComumColeta.h"
#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/GruposInsumo.h"
#include "client/pricebase/ManutencaoColeta.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbFornecedor.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace vosk::pricebase {

namespace {

// Group code column. It is read from the group list and hidden in the input grid when the input
// query returns it.
const QString Grupo = tb_grupo_insumo::gpin_nr_codigo;

} // namespace

TAlocInsumoFornecedorForm::TAlocInsumoFornecedorForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("AlocInsumoFornecedorForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Alocação Múltipla de Insumos/Fornecedores");
    cdsGrupoInsumo = CriarListaGrupos(broker, this);
    // Every move in the group list reloads the inputs. The handler returns early while the list is
    // closed or empty.
    cdsGrupoInsumo->AfterScroll = [this](data::ClientDataSet &) {
        shell::Guardar([this] { cdsGrupoInsumoAfterScroll(); });
    };
    treeGrupoInsumo = CriarArvoreGrupos(cdsGrupoInsumo, this);

    // cdsInsumo reads SQL through dspSQL, and its command text is replaced for each group.
    cdsInsumo = new data::ClientDataSet(this);
    cdsInsumo->setObjectName(QStringLiteral("cdsInsumo"));
    cdsInsumo->setRemoteServer(&broker);
    cdsInsumo->setProviderName(QStringLiteral("dspSQL"));
    gridInsumo = new widgets::DBGrid(new widgets::DataSource(cdsInsumo, this), this);
    gridInsumo->setObjectName(QStringLiteral("gridInsumo"));
    MarcacaoMultipla(gridInsumo);
    gridInsumo->setLayoutColunas(QStringLiteral("%1 8 \"Fonte\"; %2 8 \"Código\" fmt \"000000\"; "
                                                "%3 50 \"Descrição do Insumo\"; %4 6 \"Unid.\"")
                                     .arg(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo,
                                         tb_insumo::insu_tx_descricao, tb_insumo::insu_sg_unidade));

    // No remote server is set here; AbrirListaFornecedores is given the broker when the supplier
    // list is opened.
    cdsFornecedor = new data::ClientDataSet(this);
    cdsFornecedor->setObjectName(QStringLiteral("cdsFornecedor"));
    gridFornecedor = new widgets::DBGrid(new widgets::DataSource(cdsFornecedor, this), this);
    gridFornecedor->setObjectName(QStringLiteral("gridFornecedor"));
    MarcacaoMultipla(gridFornecedor);
    gridFornecedor->setLayoutColunas(
        QStringLiteral("%1 7 \"Código\" fmt \"00000\"; %2 40 \"Fornecedor\"; %3 18 \"C.N.P.J.\"")
            .arg(tb_fornecedor::forn_nr_codigo, tb_fornecedor::forn_tx_fantasia,
                tb_fornecedor::forn_nr_cnpj_cpf));

    lblGrupo = new QLabel(QStringLiteral("GRUPO DE ORIGEM: "), this);
    lblGrupo->setObjectName(QStringLiteral("lblGrupo"));
    lblFornecedores = new QLabel(this);
    lblFornecedores->setObjectName(QStringLiteral("lblFornecedores"));
    lblFornecedores->setWordWrap(true);
    edtNome = new QLineEdit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    btnAlocar = new QPushButton(QStringLiteral("Alocar Insumos"), this);
    btnAlocar->setObjectName(QStringLiteral("btnAlocar"));
    btnRenovar = new QPushButton(QStringLiteral("Renovar Dados"), this);
    btnRenovar->setObjectName(QStringLiteral("btnRenovar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar Tela"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto *insumos = new QWidget(this);
    auto *colunaInsumos = new QVBoxLayout(insumos);
    colunaInsumos->setContentsMargins(0, 0, 0, 0);
    colunaInsumos->addWidget(lblGrupo);
    colunaInsumos->addWidget(gridInsumo, 1);
    auto *fornecedores = new QWidget(this);
    auto *colunaFornecedores = new QVBoxLayout(fornecedores);
    colunaFornecedores->setContentsMargins(0, 0, 0, 0);
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Nome do Fornecedor"), fornecedores));
    busca->addWidget(edtNome, 1);
    colunaFornecedores->addLayout(busca);
    colunaFornecedores->addWidget(gridFornecedor, 1);
    colunaFornecedores->addWidget(lblFornecedores);
    // Places tree, inputs and suppliers side by side. The two grids share the extra width equally
    // (stretch 2 each), while the tree gets none of it.
    auto *divisao = new QSplitter(this);
    divisao->addWidget(treeGrupoInsumo);
    divisao->addWidget(insumos);
    divisao->addWidget(fornecedores);
    divisao->setStretchFactor(1, 2);
    divisao->setStretchFactor(2, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAlocar);
    botoes->addWidget(btnRenovar);
    botoes->addWidget(btnFechar);
    Corpo()->addWidget(divisao, 1);
    Corpo()->addLayout(botoes);

    connect(btnAlocar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnAlocarClick(); }); });
    connect(btnRenovar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnRenovarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    // textEdited fires only on typing, not on programmatic changes. When LocalizarInicio returns
    // true for the typed text, the grid scrolls to its current row.
    connect(edtNome, &QLineEdit::textEdited, this, [this](const QString &texto) {
        shell::Guardar([&] {
            if (LocalizarInicio(*cdsFornecedor, tb_fornecedor::forn_tx_fantasia, texto))
                gridFornecedor->scrollTo(gridFornecedor->currentIndex());
        });
    });
}

void TAlocInsumoFornecedorForm::FormCreate()
{
    TChildForm::FormCreate();
    // The first load is the same as pressing "Renovar Dados".
    shell::Guardar([this] { btnRenovarClick(); });
}

void TAlocInsumoFornecedorForm::btnRenovarClick()
{
    shell::EsperaAberta espera;
    // Closing before opening makes the group list be read again even when it is already open.
    cdsGrupoInsumo->close();
    cdsGrupoInsumo->open();
    AbrirListaFornecedores(*cdsFornecedor, m_broker);
    // the marks live in the grid's selection: a new list starts without them
    connect(gridFornecedor->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TAlocInsumoFornecedorForm::marcacaoFornecedoresChange, Qt::UniqueConnection);
    // The connect above is made on every refresh, so it follows whatever selection model the grid
    // has then; Qt::UniqueConnection keeps repeats on the same model from calling the slot twice.
    // The slot is then called directly because clearSelection emits nothing when nothing was
    // selected, and the label must still be reset.
    gridFornecedor->clearSelection();
    marcacaoFornecedoresChange();
}

// The group's active inputs of the default source, in the order chosen before.
void TAlocInsumoFornecedorForm::cdsGrupoInsumoAfterScroll()
{
    if (!cdsGrupoInsumo->active() || cdsGrupoInsumo->isEmpty())
        return;
    // The group code is read first, from the current row of the group list.
    const qint64 grupo = cdsGrupoInsumo->fieldByName(Grupo)->asInteger();
    // The index in use is remembered by name. It is cleared before the new query opens and rebuilt
    // afterwards, so the user's sort survives the change of group.
    const QString indice = cdsInsumo->indexName();
    cdsInsumo->close();
    cdsInsumo->setIndexName(QString());
    cdsInsumo->setCommandText(SqlInsumosAtivosDoGrupo(grupo));
    cdsInsumo->open();
    // Index names here are a four-character prefix followed by a field name. The index is rebuilt
    // only when the new data has that field, descending when the prefix is "DES_". For example,
    // "DES_" plus the description column sorts descriptions from Z to A. A name of four characters
    // or fewer is dropped.
    if (indice.size() > 4 && cdsInsumo->findField(indice.mid(4))) {
        cdsInsumo->addIndex(indice, indice.mid(4), indice.startsWith(QLatin1String("DES_")));
        cdsInsumo->setIndexName(indice);
    }
    // Uses findField, not fieldByName, because the group column may be absent from the query's
    // result.
    if (data::Field *f = cdsInsumo->findField(Grupo))
        f->visible = false;
    lblGrupo->setText(QStringLiteral("GRUPO DE ORIGEM: ")
        + cdsGrupoInsumo->fieldByName(tb_grupo_insumo::gpin_tx_descricao)->asString());
}

void TAlocInsumoFornecedorForm::marcacaoFornecedoresChange()
{
    QString nomes;
    if (cdsFornecedor->active()) {
        const data::Field *nome = cdsFornecedor->fieldByName(tb_fornecedor::forn_tx_fantasia);
        // Each marked name gets ", " after it, so two marks read "A, B, ". With no marks, or a
        // closed list, the label is emptied.
        for (const int linha : LinhasMarcadas(gridFornecedor))
            nomes += packet::toText(cdsFornecedor->valueAt(linha, nome)) + QStringLiteral(", ");
    }
    lblFornecedores->setText(nomes);
}

void TAlocInsumoFornecedorForm::btnAlocarClick()
{
    if (!cdsInsumo->active() || !cdsFornecedor->active())
        return;
    QList<int> fornecedores;
    const data::Field *codigo = cdsFornecedor->fieldByName(tb_fornecedor::forn_nr_codigo);
    for (const int linha : LinhasMarcadas(gridFornecedor))
        fornecedores << packet::toText(cdsFornecedor->valueAt(linha, codigo)).toInt();
    QList<ChaveItem> insumos;
    const data::Field *fonte = cdsInsumo->fieldByName(tb_fonte::font_sg_fonte);
    const data::Field *insumo = cdsInsumo->fieldByName(tb_insumo::insu_nr_codigo);
    for (const int linha : LinhasMarcadas(gridInsumo))
        insumos << ChaveItem {packet::toText(cdsInsumo->valueAt(linha, fonte)),
            packet::toText(cdsInsumo->valueAt(linha, insumo)).toInt()};
    // Nothing is sent, and no message is shown, unless at least one supplier and one input are
    // marked.
    if (fornecedores.isEmpty() || insumos.isEmpty())
        return;
    shell::EsperaAberta espera;
    // The marks are left in place after the call, so pressing again sends the same lists.
    AlocarInsumosFornecedores(m_broker, fornecedores, insumos);
}

} // namespace vosk::pricebase
