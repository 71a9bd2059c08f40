/*
 * Builds the collection-closing window: a grid of the open period's price rows for the configured
 * source, a search row, a filter panel and the action buttons. FormCreate reads the input groups
 * and the configuration (source and open period), then lerDados opens both datasets. lerInsumos
 * refills the per-code cache m_insumos before the price rows open, because calcularCampos fills
 * the calculated columns from it. The master-flag toggle edits cdsFonteInsumo and the cache, while
 * adopted prices are edited in cdsFonteInsumoPreco. FechamentoColeta saves both datasets, or saves
 * them and closes the collection. Every dataset signal re-evaluates which buttons are enabled, and
 * user actions run inside shell::Guardar.
 */
#include "client/pricebase/FechamentoColetaFrm.h"

#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ColetaPrecos.h"
#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/DadosJanelas.h"
#include "client/pricebase/ListaMarcavel.h"
#include "client/pricebase/calc/AnaliseColeta.h"
#include "client/reports/RptAnaliseColetaFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbFornecedor.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "core/Erro.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace vosk::pricebase {

using data::ClientDataSet;
using data::Field;
using packet::FieldType;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

const QString Codigo = tb_insumo::insu_nr_codigo;
const QString Descricao = QStringLiteral("DescricaoInsumo");
const QString Adotado = tb_insumo_preco::inpr_vl_adotado;
const QString Previsto = tb_insumo_preco::inpr_vl_previsto;
// Not taken from the table constants, unlike its neighbours. It names the previous-price column
// that the grid layout also spells out literally.
const QString Anterior = QStringLiteral("inpr_vl_custo_anterior");
const QString Coleta = tb_insumo_preco::inpr_in_coleta;
// This is the calculated "*" column fed from the inputs' permanent flag. It is not the stored "#"
// column (inpr_in_cesta_basica), which is edited in the grid itself.
const QString Mestre = QStringLiteral("CestaBasica");

// These colours are shared by the legend and the cell colouring, so the two always match.
const QColor Marinho(0, 0, 128);
const QColor Verde(0, 128, 0);

// The condition list of the variation filter: caption and the condition it stands for.
const std::pair<const char *, const char *> Condicoes[] = {
    {"Igual", "="},
    {"Diferente", "<>"},
    {"Maior ou Igual", ">="},
    {"Menor ou Igual", "<="},
    {"Dentro do Intervalo (Inclusive)", "INTERVALO1"},
    {"Fora do Intervalo (Inclusive)", "INTERVALO2"},
};

// Field names as the server sends them may differ in case from ours.
bool MesmoCampo(const QString &a, const QString &b)
{
    // Used wherever a grid column or current field name is compared with one of the constants
    // above.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int Inteiro(const packet::Value &v)
{
    // Goes through the value's text, so a value that isn't numeric becomes 0, as QString::toInt
    // returns.
    return packet::toText(v).toInt();
}

double Valor(const ClientDataSet &ds, const QString &campo)
{
    // Dereferences the field unchecked, so the field name must exist in the dataset.
    return ds.fieldByName(campo)->asFloat();
}

QPushButton *Botao(const char *texto, const char *nome)
{
    auto *b = new QPushButton(QString::fromUtf8(texto));
    b->setObjectName(QLatin1String(nome));
    return b;
}

QLineEdit *CampoVariacao(const char *nome)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    e->setMaximumWidth(70);
    return e;
}

} // namespace

TFechamentoColetaForm::TFechamentoColetaForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
    , m_fechamento(broker)
{
    setObjectName(QStringLiteral("FechamentoColetaForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Fechamento da Coleta");
    cdsFonteInsumo = new ClientDataSet(this);
    cdsFonteInsumo->setObjectName(QStringLiteral("cdsFonteInsumo"));
    cdsFonteInsumo->setRemoteServer(&m_broker);
    cdsFonteInsumo->setProviderName(QStringLiteral("dspFonteInsumo"));
    cdsFonteInsumoPreco = new ClientDataSet(this);
    cdsFonteInsumoPreco->setObjectName(QStringLiteral("cdsFonteInsumoPreco"));
    cdsFonteInsumoPreco->setRemoteServer(&m_broker);
    cdsFonteInsumoPreco->setProviderName(QStringLiteral("dspFonteInsumoPreco"));
    criarCampos();
    criarControles();
}

TFechamentoColetaForm::~TFechamentoColetaForm() = default;

void TFechamentoColetaForm::criarCampos()
{
    // Calculated fields hold no stored data; OnCalcFields fills them for each row, from the cache.
    auto calculado = [this](const QString &nome, FieldType tipo, int tamanho = 0) {
        return cdsFonteInsumoPreco->addField(nome, tipo, tamanho, data::FieldKind::Calculated);
    };
    calculado(Mestre, FieldType::String, 1);
    calculado(Descricao, FieldType::String, 100);
    calculado(QStringLiteral("Unidade"), FieldType::String, 10);
    // Only the variation gets a display format here. Price formats come from the grid layout.
    calculado(QStringLiteral("Variacao"), FieldType::Float)->displayFormat
        = QStringLiteral("##,##0.00");
    calculado(QStringLiteral("Grupo"), FieldType::Integer);
    calculado(QStringLiteral("Fator"), FieldType::Float);
    cdsFonteInsumoPreco->OnCalcFields = [this](ClientDataSet &ds) { calcularCampos(ds); };
    // Any state, record, cursor or data change re-evaluates the buttons. For example, typing an
    // adopted price puts the dataset in Edit, which enables Salvar.
    for (auto *ds : {cdsFonteInsumo, cdsFonteInsumoPreco}) {
        connect(ds, &ClientDataSet::stateChanged, this, [this] { atualizarBotoes(); });
        connect(ds, &ClientDataSet::recordChanged, this, [this] { atualizarBotoes(); });
        connect(ds, &ClientDataSet::currentChanged, this, [this] { atualizarBotoes(); });
        connect(ds, &ClientDataSet::dataSetChanged, this, [this] { atualizarBotoes(); });
    }
}

void TFechamentoColetaForm::criarControles()
{
    lblPeriodo = new QLabel(QStringLiteral("Período:"));
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    QFont negrito = lblPeriodo->font();
    negrito.setBold(true);
    lblPeriodo->setFont(negrito);

    auto *legenda = new QHBoxLayout;
    legenda->setSpacing(12); // the window keeps its controls close; legends need a gap
    legenda->addWidget(Legenda(QStringLiteral("Coletado"), QColor(), Qt::black));
    legenda->addWidget(Legenda(QStringLiteral("Sem preço"), QColor(), Qt::red));
    legenda->addWidget(Legenda(QStringLiteral("Indexado"), QColor(), Marinho));
    legenda->addWidget(Legenda(QStringLiteral("Adotado pelo usuário"), QColor(), Verde));
    legenda->addWidget(Legenda(QStringLiteral("* - Mestre Permanente"), QColor(), Qt::black));
    legenda->addWidget(Legenda(QStringLiteral("# - Mestre no Período"), QColor(), Qt::black));
    legenda->addStretch();

    edtBuscaCodigo = new QLineEdit;
    edtBuscaCodigo->setObjectName(QStringLiteral("edtBuscaCodigo"));
    edtBuscaDescricao = new QLineEdit;
    edtBuscaDescricao->setObjectName(QStringLiteral("edtBuscaDescricao"));
    // Each keystroke moves to the first row whose code starts with the text typed so far, and any
    // error is reported by Guardar.
    connect(edtBuscaCodigo, &QLineEdit::textEdited, this,
        [this](const QString &t) { shell::Guardar([this, t] { buscar(Codigo, t); }); });
    connect(edtBuscaDescricao, &QLineEdit::textEdited, this,
        [this](const QString &t) { shell::Guardar([this, t] { buscar(Descricao, t); }); });
    auto *buscas = new QHBoxLayout;
    buscas->addWidget(new QLabel(QStringLiteral("Busca por Código")));
    buscas->addWidget(edtBuscaCodigo);
    buscas->addWidget(new QLabel(QStringLiteral("Busca por Descrição")));
    buscas->addWidget(edtBuscaDescricao, 1);

    dtsFonteInsumoPreco = new widgets::DataSource(cdsFonteInsumoPreco, this);
    gridFonteInsumoPreco = new widgets::DBGrid(dtsFonteInsumoPreco);
    gridFonteInsumoPreco->setObjectName(QStringLiteral("gridFonteInsumoPreco"));
    // The placeholders %1 to %9 are filled in argument order. Columns marked ro are read-only,
    // which leaves only "#" and Prç Adotado editable in place; "*" is changed by the click and
    // space handlers below.
    gridFonteInsumoPreco->setLayoutColunas(
        QStringLiteral("CestaBasica 2 \"*\" ro check; %1 2 \"#\" check; %2 6 \"Fonte\" ro; "
                       "%3 6 \"Código\" ro; DescricaoInsumo 40 \"Descrição do Insumo\" ro; "
                       "Unidade 6 \"Unidade\" ro; "
                       "inpr_vl_custo_anterior 11 \"Prç Anterior\" ro fmt \"##,##0.00\"; "
                       "%4 11 \"Prç Calculado\" ro fmt \"##,##0.00\"; "
                       "%5 11 \"Prç Adotado\" fmt \"##,##0.00\"; "
                       "Variacao 9 \"Variação\" ro fmt \"##,##0.00\"; "
                       "%6 11 \"Desvio Padrão\" ro fmt \"##,##0.00\"; "
                       "%7 11 \"Média Aritimética\" ro fmt \"##,##0.00\"; "
                       "%8 11 \"Limite Inferior\" ro fmt \"##,##0.00\"; "
                       "%9 11 \"Limite Superior\" ro fmt \"##,##0.00\"")
            .arg(tb_insumo_preco::inpr_in_cesta_basica, tb_fonte::font_sg_fonte,
                tb_insumo::insu_nr_codigo, tb_insumo_preco::inpr_vl_previsto,
                tb_insumo_preco::inpr_vl_adotado, tb_insumo_preco::inpr_vl_desvio_padrao,
                tb_insumo_preco::inpr_vl_media_aritimetica,
                tb_insumo_preco::inpr_vl_limite_inferior,
                tb_insumo_preco::inpr_vl_limite_superior));
    // The colour depends only on the current row's values. Selected cells keep the selection
    // style, and a collected row keeps the default text colour.
    gridFonteInsumoPreco->OnCalcCellColors
        = [this](Field *, bool selecionada, widgets::EstiloCelula &e) {
              if (selecionada)
                  return;
              // The row's adopted price, its forecast price and its trimmed collection flag choose
              // one of the four legend colours.
              switch (CorDaLinhaFechamento(Valor(*cdsFonteInsumoPreco, Adotado),
                  Valor(*cdsFonteInsumoPreco, Previsto),
                  cdsFonteInsumoPreco->fieldByName(Coleta)->asString().trimmed())) {
              case CorFechamento::AdotadoPeloUsuario:
                  e.texto = Verde;
                  break;
              case CorFechamento::SemPreco:
                  e.texto = Qt::red;
                  break;
              case CorFechamento::Indexado:
                  e.texto = Marinho;
                  break;
              case CorFechamento::Coletado:
                  break;
              }
          };
    connect(gridFonteInsumoPreco, &QAbstractItemView::doubleClicked, this,
        [this] { shell::Guardar([this] { gridFonteInsumoPrecoDblClick(); }); });
    // Because "*" is read-only, a click on any cell of that column is what toggles the permanent
    // master flag.
    connect(gridFonteInsumoPreco, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        const Field *f = gridFonteInsumoPreco->campoDaColuna(i.column());
        if (f && MesmoCampo(f->fieldName(), Mestre))
            shell::Guardar([this] { alternarMestre(); });
    });
    // Returning true consumes the space key, so the grid does no further handling of it; other
    // keys go on to the grid.
    gridFonteInsumoPreco->OnKeyDown = [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_Space || !MesmoCampo(gridFonteInsumoPreco->campoAtual(), Mestre))
            return false;
        shell::Guardar([this] { alternarMestre(); });
        return true;
    };
    // Clicking the code or description header jumps to the matching search box.
    connect(
        gridFonteInsumoPreco, &widgets::DBGrid::tituloClicado, this, [this](const QString &campo) {
            if (MesmoCampo(campo, Codigo))
                edtBuscaCodigo->setFocus();
            else if (MesmoCampo(campo, Descricao))
                edtBuscaDescricao->setFocus();
        });
    connect(gridFonteInsumoPreco, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, shell::BotaoOk); });

    Corpo()->addWidget(lblPeriodo);
    Corpo()->addLayout(legenda);
    Corpo()->addLayout(buscas);
    Corpo()->addWidget(gridFonteInsumoPreco, 1);
    Corpo()->addWidget(criarFiltros());
    Corpo()->addWidget(criarBotoes());
    // This runs with the datasets still closed, so Salvar, Fechar and Imprimir start disabled.
    atualizarBotoes();
}

QWidget *TFechamentoColetaForm::criarFiltros()
{
    auto *painel = new QGroupBox;
    auto *grade = new QGridLayout(painel);
    chkGrupo = new QCheckBox(QStringLiteral("Filtrar por Grupo de Insumo"));
    chkGrupo->setObjectName(QStringLiteral("chkGrupo"));
    cmbGrupo = new QComboBox;
    cmbGrupo->setObjectName(QStringLiteral("cmbGrupo"));
    chkVariacao = new QCheckBox(QStringLiteral("Filtrar por % de Variação"));
    chkVariacao->setObjectName(QStringLiteral("chkVariacao"));
    cmbCondicao = new QComboBox;
    cmbCondicao->setObjectName(QStringLiteral("cmbCondicao"));
    // Each item carries its condition code as item data, and Criterios reads that code back.
    for (const auto &[texto, condicao] : Condicoes)
        cmbCondicao->addItem(QString::fromUtf8(texto), QString::fromLatin1(condicao));
    // The filter starts on "Maior ou Igual".
    cmbCondicao->setCurrentIndex(cmbCondicao->findData(QStringLiteral(">=")));
    edtVariacao = CampoVariacao("edtVariacao");
    edtVariacao1 = CampoVariacao("edtVariacao1");
    edtVariacao2 = CampoVariacao("edtVariacao2");
    chkStatus = new QCheckBox(QStringLiteral("Filtrar por Status"));
    chkStatus->setObjectName(QStringLiteral("chkStatus"));
    cmbStatus = new QComboBox;
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    cmbStatus->addItem(QStringLiteral("Insumos Mestes Permanente"), QStringLiteral("M"));
    cmbStatus->addItem(QStringLiteral("Insumos Mestres do Período"), QStringLiteral("P"));

    grade->addWidget(chkGrupo, 0, 0);
    grade->addWidget(cmbGrupo, 0, 1, 1, 4);
    grade->addWidget(chkVariacao, 1, 0);
    grade->addWidget(cmbCondicao, 1, 1);
    grade->addWidget(edtVariacao, 1, 2);
    grade->addWidget(edtVariacao1, 1, 3);
    grade->addWidget(edtVariacao2, 1, 4);
    grade->addWidget(chkStatus, 2, 0);
    grade->addWidget(cmbStatus, 2, 1);
    grade->setColumnStretch(5, 1);
    // Runs before any signal is connected, so setting the default values here filters nothing.
    aoEscolherCondicao();

    // Ticking a box or choosing a group or status applies the whole filter again from the current
    // controls.
    auto filtrar = [this] { shell::Guardar([this] { AplicarFiltroFechamento(); }); };
    for (QCheckBox *c : {chkGrupo, chkVariacao, chkStatus})
        connect(c, &QCheckBox::toggled, this, filtrar);
    for (QComboBox *c : {cmbGrupo, cmbStatus})
        connect(c, &QComboBox::activated, this, filtrar);
    // The visible value boxes and their defaults are switched before filtering, so the filter
    // reads the new condition's values.
    connect(cmbCondicao, &QComboBox::activated, this, [this] {
        aoEscolherCondicao();
        shell::Guardar([this] { AplicarFiltroFechamento(); });
    });
    // A value is read once typed (Enter or leaving the field): a half-typed "-" is no error.
    for (QLineEdit *e : {edtVariacao, edtVariacao1, edtVariacao2})
        connect(e, &QLineEdit::editingFinished, this, filtrar);
    return painel;
}

QWidget *TFechamentoColetaForm::criarBotoes()
{
    auto *painel = new QWidget;
    auto *linha = new QHBoxLayout(painel);
    btnHistorico = Botao("Exibir Histórico", "btnHistorico");
    btnSalvar = Botao("Salvar Alterações", "btnSalvar");
    btnFechar = Botao("Fechar Coleta", "btnFechar");
    btnAtualizar = Botao("Atualizar Preços", "btnAtualizar");
    btnImprimir = Botao("Imprimir Análise", "btnImprimir");
    btnFecharTela = Botao("Fechar Tela", "btnFecharTela");
    connect(btnHistorico, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnHistoricoClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnSalvarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnFecharClick(); }); });
    connect(btnAtualizar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnAtualizarClick(); }); });
    connect(btnImprimir, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnImprimirClick(); }); });
    // Goes through closeEvent, so unsaved changes are asked about there.
    connect(btnFecharTela, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton *b :
        {btnHistorico, btnSalvar, btnFechar, btnAtualizar, btnImprimir, btnFecharTela})
        linha->addWidget(b);
    return painel;
}

void TFechamentoColetaForm::FormCreate()
{
    // The base form is set up before the server reads start.
    TChildForm::FormCreate();
    shell::Guardar([this] {
        shell::EsperaAberta espera;
        const packet::Table grupos = m_broker.Select(SqlGruposInsumoPorCaminho());
        // Column 1 is the group's caption and column 0 its code, stored as item data for
        // Criterios.
        for (qsizetype g = 0; g < grupos.rowCount(); ++g)
            cmbGrupo->addItem(packet::toText(grupos.value(g, 1)), Inteiro(grupos.value(g, 0)));
        const packet::Table config = m_broker.Select(SqlConfigFechamento());
        // Without a configuration row nothing is opened, so the datasets stay closed and the
        // buttons stay disabled.
        if (config.rowCount() == 0)
            throw Erro(QStringLiteral("A configuração do sistema não foi encontrada."));
        m_fonte = packet::toText(config.value(0, 0)).trimmed();
        // The open period comes from configuration columns 1 to 3.
        m_aberto = {
            Inteiro(config.value(0, 1)), Inteiro(config.value(0, 2)), Inteiro(config.value(0, 3))};
        lblPeriodo->setText(QStringLiteral("Período: ") + TextoPeriodo(m_aberto));
        // Must follow the assignments above, because the query parameters are taken from m_fonte
        // and m_aberto.
        lerDados();
    });
}

void TFechamentoColetaForm::lerInsumos()
{
    // Closing first makes open run the query again with the new parameter.
    cdsFonteInsumo->close();
    cdsFonteInsumo->setParam(QStringLiteral("FONT_SG_FONTE"), m_fonte);
    cdsFonteInsumo->open();
    cdsFonteInsumo->setIndexFieldNames(Codigo);
    // The cache is rebuilt from scratch, so a reload drops flags toggled but not saved. Each code
    // keeps its description, unit, group, conversion factor and trimmed permanent flag.
    m_insumos.clear();
    for (cdsFonteInsumo->first(); !cdsFonteInsumo->eof(); cdsFonteInsumo->next()) {
        auto campo = [this](QLatin1String nome) { return cdsFonteInsumo->fieldByName(nome); };
        m_insumos.insert(int(campo(tb_insumo::insu_nr_codigo)->asInteger()),
            {campo(tb_insumo::insu_tx_descricao)->asString(),
                campo(tb_insumo::insu_sg_unidade)->asString(),
                int(campo(tb_grupo_insumo::gpin_nr_codigo)->asInteger()),
                campo(tb_insumo::insu_vl_fator_conversao)->asFloat(),
                campo(tb_insumo::insu_in_cesta_basica)->asString().trimmed()});
    }
}

void TFechamentoColetaForm::lerDados()
{
    lerInsumos();
    // The user's filter is saved before close and restored after open, so a reload keeps the grid
    // filtered the same way.
    const QString filtro = cdsFonteInsumoPreco->filter();
    const bool filtrado = cdsFonteInsumoPreco->filtered();
    cdsFonteInsumoPreco->close();
    cdsFonteInsumoPreco->setParam(QStringLiteral("FONT_SG_FONTE"), m_fonte);
    cdsFonteInsumoPreco->setParam(QStringLiteral("PERI_NR_ANO"), qint64(m_aberto.ano));
    cdsFonteInsumoPreco->setParam(QStringLiteral("PERI_NR_MES"), qint64(m_aberto.mes));
    cdsFonteInsumoPreco->setParam(QStringLiteral("PERI_NR_ORDEM"), qint64(m_aberto.ordem));
    cdsFonteInsumoPreco->open();
    cdsFonteInsumoPreco->setFilter(filtro);
    cdsFonteInsumoPreco->setFiltered(filtrado);
    atualizarBotoes();
}

void TFechamentoColetaForm::calcularCampos(ClientDataSet &ds)
{
    // A code missing from the cache yields a default record: blank texts, and "N" for the master
    // column.
    const DadosInsumo i = m_insumos.value(int(ds.fieldByName(Codigo)->asInteger()));
    // The flag was trimmed when cached, so only an exact "S" marks a permanent master.
    ds.fieldByName(Mestre)->setAsString(
        i.cestaBasica == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"));
    ds.fieldByName(Descricao)->setAsString(i.descricao);
    ds.fieldByName(QStringLiteral("Unidade"))->setAsString(i.unidade);
    ds.fieldByName(QStringLiteral("Grupo"))->setAsInteger(i.grupo);
    data::GravarArredondado(*ds.fieldByName(QStringLiteral("Fator")), i.fator);
    // When VariacaoFechamento gives no value, the variation cell is cleared and shows blank.
    const std::optional<double> v
        = VariacaoFechamento(Valor(ds, Anterior), Valor(ds, Adotado), Valor(ds, Previsto));
    Field *variacao = ds.fieldByName(QStringLiteral("Variacao"));
    if (v)
        data::GravarArredondado(*variacao, *v);
    else
        variacao->clear();
}

bool TFechamentoColetaForm::HaAlteracoes() const
{
    // Closed datasets are skipped, so before FormCreate has loaded anything this returns false.
    for (const ClientDataSet *ds : {cdsFonteInsumo, cdsFonteInsumoPreco}) {
        if (!ds->active())
            continue;
        // An edit not yet posted counts as a change, as well as posted but unapplied rows.
        if (ds->state() == data::DataSetState::Edit || ds->state() == data::DataSetState::Insert
            || ds->changeCount() > 0)
            return true;
    }
    return false;
}

void TFechamentoColetaForm::atualizarBotoes()
{
    // Dataset signals can fire before criarBotoes has created the buttons.
    if (!btnSalvar)
        return;
    btnSalvar->setEnabled(HaAlteracoes());
    const bool linha = cdsFonteInsumoPreco->active() && !cdsFonteInsumoPreco->isEmpty();
    // History needs a handler, a current row, collection flag "A" and a forecast price above 0.
    btnHistorico->setEnabled(AbrirHistorico && linha
        && cdsFonteInsumoPreco->fieldByName(Coleta)->asString().trimmed() == QLatin1String("A")
        && Valor(*cdsFonteInsumoPreco, Previsto) > 0);
    btnFechar->setEnabled(cdsFonteInsumoPreco->active());
    btnImprimir->setEnabled(cdsFonteInsumoPreco->active());
}

void TFechamentoColetaForm::buscar(const QString &campo, const QString &texto)
{
    BuscarPorPrefixo(*cdsFonteInsumoPreco, campo, texto);
}

void TFechamentoColetaForm::alternarMestre()
{
    // With no row there is nothing to toggle, so a click on an empty grid is ignored.
    if (!cdsFonteInsumoPreco->active() || cdsFonteInsumoPreco->isEmpty())
        return;
    const qint64 codigo = cdsFonteInsumoPreco->fieldByName(Codigo)->asInteger();
    // The permanent flag lives in the source's input dataset, found by the row's code. A missing
    // input raises an error that Guardar reports.
    if (!cdsFonteInsumo->locate(Codigo, {codigo}))
        throw Erro(QStringLiteral("O insumo %1 não está no cadastro da fonte %2.")
                       .arg(QString::number(codigo), m_fonte));
    Field *flag = cdsFonteInsumo->fieldByName(tb_insumo::insu_in_cesta_basica);
    // Any value other than "S", including blank, becomes "S".
    const QString novo = flag->asString().trimmed() == QLatin1String("S") ? QStringLiteral("N")
                                                                          : QStringLiteral("S");
    // The change is only posted locally. It stays pending, enabling Salvar, until SalvarAlteracoes
    // applies it.
    cdsFonteInsumo->edit();
    flag->setAsString(novo);
    cdsFonteInsumo->post();
    // The cache is updated and the calculated fields are recomputed, so "*" shows the new flag
    // without reloading.
    m_insumos[int(codigo)].cestaBasica = novo;
    cdsFonteInsumoPreco->invalidarCalculados();
    atualizarBotoes();
}

void TFechamentoColetaForm::gridFonteInsumoPrecoDblClick()
{
    const QString campo = gridFonteInsumoPreco->campoAtual();
    // Only a double-click on the forecast or previous price copies that value into the adopted
    // price.
    if ((!MesmoCampo(campo, Previsto) && !MesmoCampo(campo, Anterior))
        || cdsFonteInsumoPreco->isEmpty())
        return;
    const packet::Value valor = cdsFonteInsumoPreco->fieldByName(campo)->value();
    // The edit is left open. Saving or closing the collection posts it through checkBrowseMode.
    cdsFonteInsumoPreco->edit();
    cdsFonteInsumoPreco->fieldByName(Adotado)->setValue(valor);
}

CriteriosFechamento TFechamentoColetaForm::Criterios() const
{
    CriteriosFechamento c;
    c.porGrupo = chkGrupo->isChecked();
    // With no groups loaded the index is -1, and the group fields keep their defaults.
    if (cmbGrupo->currentIndex() >= 0) {
        c.grupo = cmbGrupo->currentData().toInt();
        c.textoGrupo = cmbGrupo->currentText();
    }
    c.porVariacao = chkVariacao->isChecked();
    c.condicao = cmbCondicao->currentData().toString();
    c.valor = edtVariacao->text();
    c.valor1 = edtVariacao1->text();
    c.valor2 = edtVariacao2->text();
    c.porStatus = chkStatus->isChecked();
    c.status = cmbStatus->currentData().toString();
    return c;
}

void TFechamentoColetaForm::aoEscolherCondicao()
{
    // ValoresPadraoVariacao may fill the value boxes for the chosen condition. The two interval
    // conditions show the pair of boxes, and the others show the single box.
    CriteriosFechamento c = Criterios();
    ValoresPadraoVariacao(c);
    const bool intervalo = CondicaoDeIntervalo(c.condicao);
    edtVariacao->setVisible(!intervalo);
    edtVariacao1->setVisible(intervalo);
    edtVariacao2->setVisible(intervalo);
    edtVariacao->setText(c.valor);
    edtVariacao1->setText(c.valor1);
    edtVariacao2->setText(c.valor2);
}

void TFechamentoColetaForm::AplicarFiltroFechamento()
{
    // Before the rows are read there is nothing to filter.
    if (!cdsFonteInsumoPreco->active())
        return;
    const QString filtro = MontarFiltroFechamento(Criterios()).grade;
    // When no criterion is active the filter text is empty, and filtering is switched off.
    if (filtro.isEmpty()) {
        cdsFonteInsumoPreco->setFiltered(false);
        return;
    }
    // The filter is set again only when its text changed or filtering was off, which avoids
    // filtering the rows again for nothing.
    if (filtro != cdsFonteInsumoPreco->filter() || !cdsFonteInsumoPreco->filtered()) {
        cdsFonteInsumoPreco->setFilter(filtro);
        cdsFonteInsumoPreco->setFiltered(true);
    }
}

void TFechamentoColetaForm::btnSalvarClick()
{
    try {
        // Only Erro is caught here; any other exception goes to Guardar. After a refusal both
        // datasets keep their changes, so Salvar stays enabled.
        m_fechamento.SalvarAlteracoes(*cdsFonteInsumo, *cdsFonteInsumoPreco);
    } catch (const Erro &e) {
        Mensagem(FechamentoColeta::MensagemErroNaoEsperado, TipoMensagem::Erro, shell::BotaoOk);
        Mensagem(e.mensagem(), TipoMensagem::Erro, shell::BotaoOk);
    }
    atualizarBotoes();
}

void TFechamentoColetaForm::btnFecharClick()
{
    // Either "No" leaves everything untouched.
    if (Mensagem(FechamentoColeta::PrimeiraPergunta(m_aberto), TipoMensagem::Confirmacao,
            shell::BotaoSim | shell::BotaoNao)
        != shell::BotaoSim)
        return;
    if (Mensagem(FechamentoColeta::SegundaPergunta(m_aberto), TipoMensagem::Confirmacao,
            shell::BotaoSim | shell::BotaoNao)
        != shell::BotaoSim)
        return;
    ResultadoFechamento r;
    {
        shell::EsperaAberta espera;
        m_fechamento.AoProgredir = [](const ProgressoFechamento &p) {
            shell::MostrarProgresso(p.texto, p.posicao, p.total);
        };
        r = m_fechamento.Fechar(*cdsFonteInsumo, *cdsFonteInsumoPreco, m_fonte, m_aberto);
    }
    // The saved rows keep their place; the cursor goes back to the first row.
    cdsFonteInsumoPreco->first();
    atualizarBotoes();
    // The warnings for equipment left unchanged are joined one per line into a single message.
    if (!r.avisos.isEmpty())
        Mensagem(r.avisos.join(u'\n'), TipoMensagem::Aviso, shell::BotaoOk);
    shell::Informar(FechamentoColeta::AvisoConcluido(m_aberto));
}

void TFechamentoColetaForm::btnAtualizarClick()
{
    if (HaAlteracoes()) {
        // The calculation reads the prices again: what the user typed is saved first, or
        // dropped when the user says so.
        const int r = Mensagem(FechamentoColeta::PerguntaAlteracoesNaoSalvas,
            TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao | shell::BotaoCancelar);
        if (r == shell::BotaoCancelar)
            return;
        // A failed save throws out here, before the calculation runs.
        if (r == shell::BotaoSim)
            m_fechamento.SalvarAlteracoes(*cdsFonteInsumo, *cdsFonteInsumoPreco);
    }
    // Religar's destructor enables the button again on every exit, including exceptions from
    // Calcular or lerDados.
    btnAtualizar->setEnabled(false);
    struct Religar
    {
        QPushButton *b;
        ~Religar() { b->setEnabled(true); }
    } religar {btnAtualizar};
    shell::EsperaAberta espera;
    shell::MostrarProgresso(QStringLiteral("Calculando os preços da coleta..."), 0, 0);
    ColetaManual(m_broker).Calcular();
    shell::MostrarProgresso(QStringLiteral("Lendo os preços calculados..."), 0, 0);
    // Reopening replaces any edits not saved and keeps the user's filter.
    lerDados();
}

reports::TRptAnaliseColetaForm *TFechamentoColetaForm::btnImprimirClick()
{
    // The filter is built from the same criteria as the grid, so the report matches what is shown.
    const FiltroFechamento filtro = MontarFiltroFechamento(Criterios());
    // the window goes with a preparation that fails
    auto relatorio = std::make_unique<reports::TRptAnaliseColetaForm>(m_broker);
    // Once the window is shown it deletes itself on close. Until then unique_ptr owns it and
    // deletes it if Preparar throws.
    relatorio->setAttribute(Qt::WA_DeleteOnClose);
    {
        shell::EsperaAberta espera;
        relatorio->Preparar(filtro.relatorio, filtro.descricao);
    }
    reports::TRptAnaliseColetaForm *pronto = relatorio.release();
    // MostrarJanela lets the host place the window, and without it the window is shown on its own.
    if (MostrarJanela)
        MostrarJanela(pronto);
    else
        pronto->show();
    return pronto;
}

void TFechamentoColetaForm::btnHistoricoClick()
{
    // Without a handler or a row, the click does nothing.
    if (!AbrirHistorico || cdsFonteInsumoPreco->isEmpty())
        return;
    PedidoHistorico p;
    p.insumo = {m_fonte, int(cdsFonteInsumoPreco->fieldByName(Codigo)->asInteger())};
    p.descricao = cdsFonteInsumoPreco->fieldByName(Descricao)->asString();
    p.fator = Valor(*cdsFonteInsumoPreco, QStringLiteral("Fator"));
    p.fornecedor
        = int(cdsFonteInsumoPreco->fieldByName(tb_fornecedor::forn_nr_codigo)->asInteger());
    p.periodo = m_aberto;
    p.textoPeriodo = TextoPeriodo(m_aberto);
    // The quote query covers this source, this input and the open period.
    p.sql = SqlCotacoesDoInsumo(m_fonte, p.insumo.codigo, m_aberto);
    AbrirHistorico(p);
}

void TFechamentoColetaForm::closeEvent(QCloseEvent *event)
{
    if (HaAlteracoes()) {
        const int r = Mensagem(FechamentoColeta::PerguntaAlteracoesNaoSalvas,
            TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao | shell::BotaoCancelar);
        // Cancelar, or a save that Guardar reports as failed, keeps the window open. Não closes it
        // and drops the changes.
        if (r == shell::BotaoCancelar || (r == shell::BotaoSim && !shell::Guardar([this] {
                m_fechamento.SalvarAlteracoes(*cdsFonteInsumo, *cdsFonteInsumoPreco);
            }))) {
            event->ignore();
            return;
        }
    }
    TChildForm::closeEvent(event);
}

} // namespace vosk::pricebase
