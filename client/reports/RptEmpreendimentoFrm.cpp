/*
 * Builds the window that gathers the undertaking's report options: a code box with a search button
 * and the undertaking's description, a tab of undertaking reports, a tab of per-work reports, and
 * the reference month, order and year. Leaving the code box, or choosing an undertaking in the
 * search, runs carregarEmpreendimento. It reopens cdsEmpreendimentos and, when a row comes back,
 * fills the description, the works grid and the period; carregarFontes then fills the price
 * sources. The other handlers read cdsEmpreendimentos through codigoEmpreendimento, which gives -1
 * while nothing is loaded. Each report's options start disabled and follow its checkbox through
 * ligarOpcoes, which the constructor calls only after both tabs exist.
 */
#include "client/reports/RptEmpreendimentoFrm.h"

#include "client/reports/ConsultasEmpreendimento.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/reports/calc/TextosRelatorio.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"
#include "core/Formatos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::reports {

namespace {

// Index 0 is January; the month combo stores index + 1 as each item's data.
const char *const Meses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
    "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};

// Creates any control whose constructor takes a text and a parent, and gives it the object name
// nome.
template<class Controle> Controle *criar(const char *nome, const QString &texto, QWidget *pai)
{
    auto *c = new Controle(texto, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QCheckBox *caixa(const char *nome, const char *texto, QWidget *pai)
{
    // The literals are UTF-8, so accented captions such as "Orçamentária" keep their letters.
    return criar<QCheckBox>(nome, QString::fromUtf8(texto), pai);
}

QRadioButton *opcao(const char *nome, const char *texto, QWidget *pai)
{
    return criar<QRadioButton>(nome, QString::fromUtf8(texto), pai);
}

// The options a report box enables and disables with its own checked state.
void controlar(QCheckBox *relatorio, std::initializer_list<QWidget *> opcoes)
{
    // Copied out of the initializer_list, whose array ends with the call, so the lambda can hold
    // the widgets by value.
    const std::vector<QWidget *> lista(opcoes);
    for (QWidget *o : lista)
        o->setEnabled(false);
    // clicked comes from a click, not from setChecked, so a box checked in code leaves its options
    // as they are.
    QObject::connect(relatorio, &QCheckBox::clicked, relatorio, [lista](bool marcado) {
        for (QWidget *o : lista)
            o->setEnabled(marcado);
    });
}

// A row of controls in a box of its own.
QGroupBox *grupo(const QString &titulo, std::initializer_list<QWidget *> controles, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    for (QWidget *c : controles)
        l->addWidget(c);
    // The stretch keeps the controls packed to the left.
    l->addStretch();
    return g;
}

// A tab's page that scrolls on a small screen rather than push the window past it.
QScrollArea *rolavel(QWidget *pagina)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The page is sized to the area, and scrolls only when the area is smaller than the page's
    // minimum size.
    area->setWidgetResizable(true);
    area->setWidget(pagina);
    return area;
}

} // namespace

TRptEmpreendimentoForm::TRptEmpreendimentoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Relatórios do Empreendimento"), broker, parent)
{
    // This window's buttons have names of their own.
    dxButton2->setObjectName(QStringLiteral("btnVisualizar"));
    btnResponder->setObjectName(QStringLiteral("btnFechar"));
    // Both datasets start without SQL; carregarEmpreendimento and carregarObras set the command
    // text before each open.
    PrepararLista(cdsEmpreendimentos, broker, QString());
    PrepararLista(cdsObras, broker, QString());

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    // The box accepts digits only, up to nine, or nothing at all.
    edtCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edtCodigo));
    btnLocalizar = new QToolButton(this);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    btnLocalizar->setText(QStringLiteral("..."));
    // Because the button takes no focus, clicking "..." leaves the focus in the code box, and the
    // click does not fire editingFinished on the way.
    btnLocalizar->setFocusPolicy(Qt::NoFocus);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setReadOnly(true);
    // Read-only and skipped by Tab; only carregarEmpreendimento writes it.
    edtDescricao->setFocusPolicy(Qt::NoFocus);
    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    topo->addWidget(new QLabel(QStringLiteral("Descrição do Empreendimento"), this), 0, 2);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCodigo);
    codigo->addWidget(btnLocalizar);
    topo->addLayout(codigo, 1, 0);
    topo->addWidget(edtDescricao, 1, 2);
    // Column 1 stays empty between the code and the description; column 2 takes the spare width.
    topo->setColumnStretch(2, 1);
    painelParametros()->addLayout(topo);

    pgcEmprObra = new QTabWidget(this);
    pgcEmprObra->setObjectName(QStringLiteral("pgcEmprObra"));
    pgcEmprObra->addTab(rolavel(criarAbaEmpreendimento()), QStringLiteral("Por Empreendimento"));
    pgcEmprObra->addTab(rolavel(criarAbaObra()), QStringLiteral("Por Obra"));
    // Stretch 1 gives the tabs the height the other rows leave.
    painelParametros()->addWidget(pgcEmprObra, 1);

    dbxMes = new QComboBox(this);
    dbxMes->setObjectName(QStringLiteral("dbxMes"));
    for (int m = 0; m < 12; ++m)
        dbxMes->addItem(QString::fromUtf8(Meses[m]), m + 1);
    edtOrdem = new QLineEdit(this);
    edtOrdem->setObjectName(QStringLiteral("edtOrdem"));
    // Order: up to three digits, in a narrow box.
    edtOrdem->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edtOrdem));
    edtOrdem->setMaximumWidth(40);
    edtAno = new QSpinBox(this);
    edtAno->setObjectName(QStringLiteral("edtAno"));
    // QSpinBox keeps values within 1950..2100, so a loaded year outside that range is clamped to
    // the nearer end.
    edtAno->setRange(1950, 2100);
    edtAno->setValue(QDate::currentDate().year());
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Mês de Referência"), this));
    periodo->addWidget(dbxMes);
    periodo->addWidget(edtOrdem);
    periodo->addWidget(new QLabel(QStringLiteral("Ano"), this));
    periodo->addWidget(edtAno);
    periodo->addStretch();
    painelParametros()->addLayout(periodo);

    // This must follow the tab builders, because it connects and disables widgets they create.
    ligarOpcoes();

    DBFindForm = new shell::TDBFindForm(broker, this);
    DBFindForm->setObjectName(QStringLiteral("DBFindForm"));
    shell::ConfiguracaoPesquisa empreendimentos;
    empreendimentos.campoInicial = tb_empreendimento::empr_tx_descricao;
    empreendimentos.alturaLinhaPercentual = 100;
    // The undertaking search gets its SQL here. The service search gets its SQL on each "+" click,
    // from the loaded undertaking.
    empreendimentos.sql = consultas::LocalizarEmpreendimentos();
    DBFindForm->configurar(empreendimentos);
    FindServicoForm = new shell::TDBFindForm(broker, this);
    FindServicoForm->setObjectName(QStringLiteral("FindServicoForm"));
    FindServicoForm->definirTitulo(QStringLiteral("Localização de Serviços"));
    shell::ConfiguracaoPesquisa servicos;
    servicos.campoInicial = tb_servico::serv_tx_descricao;
    servicos.alturaLinhaPercentual = 100;
    FindServicoForm->configurar(servicos);

    // editingFinished fires on Return or when the box loses focus; both handlers run through
    // shell::Guardar.
    connect(edtCodigo, &QLineEdit::editingFinished, this,
        [this] { shell::Guardar([this] { edtCodigoExit(); }); });
    connect(btnLocalizar, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnLocalizarClick(); }); });
}

TRptEmpreendimentoForm::~TRptEmpreendimentoForm() = default;

// Each row holds a report checkbox and the options ligarOpcoes ties to it. The layouts move the
// widgets from aba into their group boxes, so the two sheet radio buttons, as siblings there,
// exclude only each other.
QWidget *TRptEmpreendimentoForm::criarAbaEmpreendimento()
{
    auto *aba = new QWidget(this);
    auto *l = new QVBoxLayout(aba);

    chkEmprResumoPlanilhas = caixa("chkEmprResumoPlanilhas", "Resumo do Empreendimento", aba);
    chkShowBDI3 = caixa("chkShowBDI3", "BDI", aba);
    chkShowData3 = caixa("chkShowData3", "Data da Proposta", aba);
    chkShowPedidoConvenio3 = caixa("chkShowPedidoConvenio3", "Ped. Convênio", aba);
    chkImprimirResponsavel3 = caixa("chkImprimirResponsavel3", "Responsável", aba);
    l->addWidget(grupo(QString(),
        {chkEmprResumoPlanilhas, chkShowBDI3, chkShowData3, chkShowPedidoConvenio3,
            chkImprimirResponsavel3},
        aba));

    chkEmprPlanilhaOrcamentaria
        = caixa("chkEmprPlanilhaOrcamentaria", "Planilha Orçamentária", aba);
    rdbPlanilhaVenda = opcao("rdbPlanilhaVenda", "Planilha de Venda", aba);
    rdbPlanilhaCusto = opcao("rdbPlanilhaCusto", "Planilha de Custo", aba);
    // The sale sheet is the default, though it stays disabled until Planilha Orçamentária is
    // checked.
    rdbPlanilhaVenda->setChecked(true);
    chkShowBDI1 = caixa("chkShowBDI1", "BDI", aba);
    chkShowData1 = caixa("chkShowData1", "Data da Proposta", aba);
    chkShowPedidoConvenio1 = caixa("chkShowPedidoConvenio1", "Ped. Convênio", aba);
    chkImprimirResponsavel1 = caixa("chkImprimirResponsavel1", "Responsável", aba);
    l->addWidget(grupo(QString(),
        {chkEmprPlanilhaOrcamentaria, rdbPlanilhaVenda, rdbPlanilhaCusto, chkShowBDI1, chkShowData1,
            chkShowPedidoConvenio1, chkImprimirResponsavel1},
        aba));

    auto *servicos = new QGroupBox(QStringLiteral(" Relação de Serviços/Composição "), aba);
    chkEmprRelacaoServicosSintetico
        = caixa("chkEmprRelacaoServicosSintetico", "Relação de Serviços", servicos);
    chkEmprRelacaoServicosAnalitico
        = caixa("chkEmprRelacaoServicosAnalitico", "Relação de Composições", servicos);
    rdbEmprRelacaoServicosTodos = opcao("rdbEmprRelacaoServicosTodos", "Todas", servicos);
    rdbEmprRelacaoServicosSelecao = opcao("rdbEmprRelacaoServicosSelecao", "Seleção", servicos);
    // "Todas" is the default; "Seleção" enables the lists through ligarOpcoes.
    rdbEmprRelacaoServicosTodos->setChecked(true);
    lstEmprCompSelFontes = new QListWidget(servicos);
    lstEmprCompSelFontes->setObjectName(QStringLiteral("lstEmprCompSelFontes"));
    btnEmprRelacaoServicosAdd = criar<QPushButton>("btnEmprRelacaoServicosAdd", "+", servicos);
    btnEmprRelacaoServicosAddRemove
        = criar<QPushButton>("btnEmprRelacaoServicosAddRemove", "-", servicos);
    lstEmprCompSel = new QListWidget(servicos);
    lstEmprCompSel->setObjectName(QStringLiteral("lstEmprCompSel"));
    auto *gs = new QGridLayout(servicos);
    gs->addWidget(chkEmprRelacaoServicosSintetico, 0, 0);
    gs->addWidget(chkEmprRelacaoServicosAnalitico, 1, 0);
    gs->addWidget(rdbEmprRelacaoServicosTodos, 2, 0);
    gs->addWidget(rdbEmprRelacaoServicosSelecao, 3, 0);
    // The sources list spans the four rows beside the checkboxes; the chosen services list sits to
    // the right of the "+" and "-" buttons.
    gs->addWidget(lstEmprCompSelFontes, 0, 1, 4, 1);
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(btnEmprRelacaoServicosAdd);
    botoes->addWidget(btnEmprRelacaoServicosAddRemove);
    botoes->addStretch();
    gs->addLayout(botoes, 0, 2, 4, 1);
    gs->addWidget(lstEmprCompSel, 0, 3, 4, 1);
    l->addWidget(servicos);

    chkEmprCurvaABCInsumo = caixa("chkEmprCurvaABCInsumo", "Curva ABC de Insumos", aba);
    chkEmprCurvaABCServico = caixa("chkEmprCurvaABCServico", "Curva ABC de Serviços", aba);
    l->addWidget(
        grupo(QStringLiteral(" Curva ABC "), {chkEmprCurvaABCInsumo, chkEmprCurvaABCServico}, aba));

    chkEmprCronograma = caixa("chkEmprCronograma", "Cronograma Físico-Financeiro", aba);
    // The level choices sit in a widget of their own, so as auto-exclusive radio buttons they form
    // one set inside the group box.
    auto *niveis = new QWidget(aba);
    auto *ln = new QHBoxLayout(niveis);
    ln->setContentsMargins(0, 0, 0, 0);
    rdbCronObraEmpr = opcao("rdbCronObraEmpr", "Obra", niveis);
    rdbCronItemEmpr = opcao("rdbCronItemEmpr", "Item", niveis);
    rdbCronSubItemEmpr = opcao("rdbCronSubItemEmpr", "SubItem", niveis);
    rdbCronObraEmpr->setChecked(true);
    for (QRadioButton *r : {rdbCronObraEmpr, rdbCronItemEmpr, rdbCronSubItemEmpr})
        ln->addWidget(r);
    chkShowBDI2 = caixa("chkShowBDI2", "B.D.I.", aba);
    chkShowData2 = caixa("chkShowData2", "Data da Proposta", aba);
    chkImprimirResponsavel2 = caixa("chkImprimirResponsavel2", "Responsável", aba);
    l->addWidget(grupo(QString(),
        {chkEmprCronograma, niveis, chkShowBDI2, chkShowData2, chkImprimirResponsavel2}, aba));

    chkEmprInsumos = caixa("chkEmprInsumos", "Relação de Insumos", aba);
    chkPrecoInsumo = caixa("chkPrecoInsumo", "Imprimir Preço", aba);
    // Price printing starts checked, though disabled until Relação de Insumos is checked.
    chkPrecoInsumo->setChecked(true);
    l->addWidget(grupo(QString(), {chkEmprInsumos, chkPrecoInsumo}, aba));

    chkPlanilhaBDI = caixa("chkPlanilhaBDI", "B.D.I.", aba);
    chkPlanilhaEncargoSocial = caixa("chkPlanilhaEncargoSocial", "Horista", aba);
    chkPlanilhaEncargoSocial2 = caixa("chkPlanilhaEncargoSocial2", "Mensalista", aba);
    auto *encargo = new QLabel(QStringLiteral("Encargo Social:"), aba);
    chkAdminLocal01 = caixa("chkAdminLocal01", "Equi. Dirigente", aba);
    chkAdminLocal02 = caixa("chkAdminLocal02", "Manu. Cant.", aba);
    chkAdminLocal03 = caixa("chkAdminLocal03", "Apoio à Prod.", aba);
    chkEncComplCustoDireto = caixa("chkEncComplCustoDireto", "Custo Direto", aba);
    chkEncComplCustoIndireto = caixa("chkEncComplCustoIndireto", "Custo Indireto", aba);
    // Three group boxes side by side, below the reports above them.
    auto *linha = new QHBoxLayout;
    linha->addWidget(grupo(QStringLiteral(" Demonstrativos "),
        {chkPlanilhaBDI, encargo, chkPlanilhaEncargoSocial, chkPlanilhaEncargoSocial2}, aba));
    linha->addWidget(grupo(QStringLiteral(" Administração Local "),
        {chkAdminLocal01, chkAdminLocal02, chkAdminLocal03}, aba));
    linha->addWidget(grupo(QStringLiteral(" Encargos Complementares "),
        {chkEncComplCustoDireto, chkEncComplCustoIndireto}, aba));
    l->addLayout(linha);
    l->addStretch();
    return aba;
}

QWidget *TRptEmpreendimentoForm::criarAbaObra()
{
    auto *aba = new QWidget(this);
    auto *l = new QVBoxLayout(aba);
    // Three columns; carregarObras adds one row per work.
    gridObras = new QTableWidget(0, 3, aba);
    gridObras->setObjectName(QStringLiteral("gridObras"));
    gridObras->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Descrição da Obra"), QStringLiteral("Valor")});
    gridObras->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole rows are selected. Several works can be picked with Ctrl and Shift, and carregarObras
    // starts with all of them selected.
    gridObras->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridObras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridObras->setAlternatingRowColors(true);
    gridObras->verticalHeader()->hide();
    // The description column takes the spare width.
    gridObras->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    l->addWidget(gridObras, 1);

    chkObraPlanilhaOrcamentaria
        = caixa("chkObraPlanilhaOrcamentaria", "Planilha Orçamentária", aba);
    rdbPlanilhaVendaObra = opcao("rdbPlanilhaVendaObra", "Planilha de Venda", aba);
    rdbPlanilhaCustoObra = opcao("rdbPlanilhaCustoObra", "Planilha de Custo", aba);
    rdbPlanilhaVendaObra->setChecked(true);
    chkShowBDI1Obra = caixa("chkShowBDI1Obra", "B.D.I.", aba);
    chkShowData1Obra = caixa("chkShowData1Obra", "Data da Proposta", aba);
    chkShowPedidoConvenio1Obra = caixa("chkShowPedidoConvenio1Obra", "Pedido Convênio", aba);
    l->addWidget(grupo(QString(),
        {chkObraPlanilhaOrcamentaria, rdbPlanilhaVendaObra, rdbPlanilhaCustoObra, chkShowBDI1Obra,
            chkShowData1Obra, chkShowPedidoConvenio1Obra},
        aba));

    chkObraInsumos = caixa("chkObraInsumos", "Relação de Insumos", aba);
    chkPrecoInsumoEmpr = caixa("chkPrecoInsumoEmpr", "Imprimir Preço", aba);
    chkPrecoInsumoEmpr->setChecked(true);
    l->addWidget(grupo(QString(), {chkObraInsumos, chkPrecoInsumoEmpr}, aba));

    chkObraCronograma = caixa("chkObraCronograma", "Cronograma Físico-Financeiro", aba);
    auto *niveis = new QWidget(aba);
    auto *ln = new QHBoxLayout(niveis);
    ln->setContentsMargins(0, 0, 0, 0);
    // A work's schedule has two levels, Item and SubItem; the undertaking's adds Obra.
    rdbCronItemObra = opcao("rdbCronItemObra", "Item", niveis);
    rdbCronSubItemObra = opcao("rdbCronSubItemObra", "SubItem", niveis);
    rdbCronItemObra->setChecked(true);
    ln->addWidget(rdbCronItemObra);
    ln->addWidget(rdbCronSubItemObra);
    chkShowBDI2Obra = caixa("chkShowBDI2Obra", "B.D.I.", aba);
    chkShowData2Obra = caixa("chkShowData2Obra", "Data da Proposta", aba);
    l->addWidget(
        grupo(QString(), {chkObraCronograma, niveis, chkShowBDI2Obra, chkShowData2Obra}, aba));

    chkObraRelacaoServicosSintetico
        = caixa("chkObraRelacaoServicosSintetico", "Relação de Serviços", aba);
    chkObraRelacaoServicosAnalitico
        = caixa("chkObraRelacaoServicosAnalitico", "Relação de Composições", aba);
    chkObraCurvaABCInsumo = caixa("chkObraCurvaABCInsumo", "Curva ABC de Insumos", aba);
    chkObraCurvaABCServico = caixa("chkObraCurvaABCServico", "Curva ABC de Serviços", aba);
    auto *linha = new QHBoxLayout;
    linha->addWidget(grupo(QStringLiteral(" Relação de Serviços/Composição "),
        {chkObraRelacaoServicosSintetico, chkObraRelacaoServicosAnalitico}, aba));
    linha->addWidget(
        grupo(QStringLiteral(" Curva ABC "), {chkObraCurvaABCInsumo, chkObraCurvaABCServico}, aba));
    l->addLayout(linha);
    return aba;
}

// The options start disabled and follow their report's box; the composition selection follows
// "Seleção"; the work sheet's BDI follows the sheet kind.
void TRptEmpreendimentoForm::ligarOpcoes()
{
    controlar(chkEmprResumoPlanilhas,
        {chkShowBDI3, chkShowData3, chkShowPedidoConvenio3, chkImprimirResponsavel3});
    controlar(chkEmprPlanilhaOrcamentaria,
        {rdbPlanilhaVenda, rdbPlanilhaCusto, chkShowBDI1, chkShowData1, chkShowPedidoConvenio1,
            chkImprimirResponsavel1});
    // Todas and Seleção follow the composition report, not the services report.
    controlar(chkEmprRelacaoServicosAnalitico,
        {rdbEmprRelacaoServicosTodos, rdbEmprRelacaoServicosSelecao});
    controlar(chkEmprCronograma,
        {rdbCronObraEmpr, rdbCronItemEmpr, rdbCronSubItemEmpr, chkShowBDI2, chkShowData2,
            chkImprimirResponsavel2});
    controlar(chkEmprInsumos, {chkPrecoInsumo});
    controlar(chkObraPlanilhaOrcamentaria,
        {rdbPlanilhaVendaObra, rdbPlanilhaCustoObra, chkShowBDI1Obra, chkShowData1Obra,
            chkShowPedidoConvenio1Obra});
    controlar(chkObraInsumos, {chkPrecoInsumoEmpr});
    controlar(chkObraCronograma, {chkShowBDI2Obra, chkShowData2Obra});

    // The selection widgets start disabled; only selecao turns them on.
    for (QWidget *w : std::initializer_list<QWidget *> {lstEmprCompSelFontes, lstEmprCompSel,
             btnEmprRelacaoServicosAdd, btnEmprRelacaoServicosAddRemove})
        w->setEnabled(false);
    const auto selecao = [this] {
        // Seleção counts only while it is enabled, which is while Relação de Composições is
        // checked. Unchecking that box leaves Seleção checked but disabled, so s is false.
        const bool s = rdbEmprRelacaoServicosSelecao->isChecked()
            && rdbEmprRelacaoServicosSelecao->isEnabled();
        btnEmprRelacaoServicosAdd->setEnabled(s);
        btnEmprRelacaoServicosAddRemove->setEnabled(s);
        lstEmprCompSel->setEnabled(s);
        // Sources can be picked only while no service is chosen; with one entry in lstEmprCompSel
        // the sources list stays off.
        lstEmprCompSelFontes->setEnabled(s && lstEmprCompSel->count() == 0);
    };
    // Connected after controlar's slot on the same signal, so when selecao runs the radio buttons
    // already have their new enabled state.
    connect(chkEmprRelacaoServicosAnalitico, &QCheckBox::clicked, this, selecao);
    connect(rdbEmprRelacaoServicosTodos, &QRadioButton::clicked, this, selecao);
    connect(rdbEmprRelacaoServicosSelecao, &QRadioButton::clicked, this, selecao);
    connect(btnEmprRelacaoServicosAdd, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnEmprRelacaoServicosAddClick(); }); });
    connect(btnEmprRelacaoServicosAddRemove, &QPushButton::clicked, this,
        &TRptEmpreendimentoForm::btnEmprRelacaoServicosAddRemoveClick);

    // The cost sheet of a work prints no BDI.
    connect(rdbPlanilhaCustoObra, &QRadioButton::clicked, this, [this] {
        // Unchecked before it is disabled, so the disabled box does not stay checked.
        chkShowBDI1Obra->setChecked(false);
        chkShowBDI1Obra->setEnabled(false);
    });
    connect(rdbPlanilhaVendaObra, &QRadioButton::clicked, this,
        [this] { chkShowBDI1Obra->setEnabled(true); });
}

qint64 TRptEmpreendimentoForm::codigoEmpreendimento() const
{
    // -1 means no undertaking: the dataset is closed, or the last load found no row.
    if (!cdsEmpreendimentos.active() || cdsEmpreendimentos.isEmpty())
        return -1;
    return cdsEmpreendimentos.fieldByName(tb_empreendimento::empr_nr_codigo)->asInteger();
}

void TRptEmpreendimentoForm::AbrirEmpreendimento(qint64 codigo)
{
    // Takes the same path as leaving the code box.
    edtCodigo->setText(QString::number(codigo));
    shell::Guardar([this] { edtCodigoExit(); });
}

// Leaving the code box: the undertaking of the code typed, its works, period and sources. An
// empty box changes nothing; the code is read as a number, never pasted as typed.
void TRptEmpreendimentoForm::edtCodigoExit()
{
    const QString texto = edtCodigo->text().trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    // The validator admits digits only; ok still guards any text that does not parse.
    const qint64 codigo = texto.toLongLong(&ok);
    if (!ok) {
        shell::Mensagem(QStringLiteral("O código do empreendimento deve ser um número."),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
        return;
    }
    // A missing undertaking shows afterwards through codigoEmpreendimento, because
    // carregarEmpreendimento leaves the dataset open but empty.
    carregarEmpreendimento(codigo);
    if (codigoEmpreendimento() < 0) {
        // Clears what belonged to the previous undertaking; the code box keeps the text as typed.
        edtDescricao->clear();
        gridObras->setRowCount(0);
        lstEmprCompSelFontes->clear();
        shell::Mensagem(QStringLiteral("Empreendimento %1 não encontrado.").arg(texto),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
        return;
    }
    carregarFontes(codigo);
}

void TRptEmpreendimentoForm::btnLocalizarClick()
{
    // Executar returns false when the search closes without a choice, and nothing changes then.
    if (!DBFindForm->Executar())
        return;
    const qint64 codigo
        = DBFindForm->resultado().fieldByName(tb_empreendimento::empr_nr_codigo)->asInteger();
    edtCodigo->setText(QString::number(codigo));
    carregarEmpreendimento(codigo);
    carregarFontes(codigo);
}

void TRptEmpreendimentoForm::carregarEmpreendimento(qint64 codigo)
{
    // Closed before the command text changes, then reopened with the query for this code and its
    // period.
    cdsEmpreendimentos.close();
    cdsEmpreendimentos.setCommandText(consultas::EmpreendimentoComPeriodo(codigo));
    cdsEmpreendimentos.open();
    // With no row, the code, description, works and period keep their previous values; callers
    // detect this through codigoEmpreendimento.
    if (cdsEmpreendimentos.isEmpty())
        return;
    // Padded to five digits: 42 shows as "00042". setText does not fire editingFinished, so this
    // does not reload.
    edtCodigo->setText(QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0')));
    edtDescricao->setText(
        cdsEmpreendimentos.fieldByName(tb_empreendimento::empr_tx_descricao)->asString());
    carregarObras(codigo);
    const auto inteiro = [this](const QString &campo) {
        return int(cdsEmpreendimentos.fieldByName(campo)->asInteger());
    };
    edtAno->setValue(inteiro(tb_periodo::peri_nr_ano));
    // Months 1..12 map to indexes 0..11. Values outside are clamped, so month 0 selects January
    // and month 13 selects December.
    dbxMes->setCurrentIndex(std::clamp(inteiro(tb_periodo::peri_nr_mes) - 1, 0, 11));
    // The order is shown without padding.
    edtOrdem->setText(QString::number(inteiro(tb_periodo::peri_nr_ordem)));
}

// The works of the undertaking, every one selected.
void TRptEmpreendimentoForm::carregarObras(qint64 codigo)
{
    cdsObras.close();
    cdsObras.setCommandText(consultas::ObrasMarcadas(codigo));
    cdsObras.open();
    // Rows from any earlier undertaking are dropped first.
    gridObras->setRowCount(0);
    int linha = 0;
    // linha counts rows as the dataset cursor moves.
    for (cdsObras.first(); !cdsObras.eof(); cdsObras.next(), ++linha) {
        gridObras->insertRow(linha);
        const auto celula = [&](int coluna, const QString &texto, Qt::Alignment a) {
            auto *item = new QTableWidgetItem(texto);
            item->setTextAlignment(a | Qt::AlignVCenter);
            gridObras->setItem(linha, coluna, item);
        };
        const qint64 obra
            = cdsObras.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger();
        // Codes show with two digits, so 7 shows as "07". The plain number is also stored under
        // Qt::UserRole of that cell.
        celula(0, QStringLiteral("%1").arg(obra, 2, 10, QLatin1Char('0')), Qt::AlignLeft);
        gridObras->item(linha, 0)->setData(Qt::UserRole, obra);
        celula(1, cdsObras.fieldByName(tb_empreendimento_obra::obra_tx_descricao)->asString(),
            Qt::AlignLeft);
        // The value is read as a decimal and shown with two places, right-aligned.
        celula(2,
            formatarDecimal(
                cdsObras.fieldByName(tb_empreendimento_obra::obra_vl_faturamento)->asDecimal(),
                QStringLiteral("##,##0.00")),
            Qt::AlignRight);
    }
    // Every work starts selected.
    gridObras->selectAll();
}

// The price sources of the undertaking's services, unchecked.
void TRptEmpreendimentoForm::carregarFontes(qint64 codigo)
{
    // A local dataset: the sources are copied into the list, and the dataset goes away when the
    // method returns.
    data::ClientDataSet fontes;
    PrepararLista(fontes, broker(), consultas::FontesServicos(codigo));
    fontes.open();
    lstEmprCompSelFontes->clear();
    for (fontes.first(); !fontes.eof(); fontes.next()) {
        // Only the first column is kept, trimmed.
        auto *item
            = new QListWidgetItem(fontes.field(0)->asString().trimmed(), lstEmprCompSelFontes);
        // Checkable but unchecked, so no source is selected at first.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// "+": a service of the undertaking chosen in the search, added once. The search offers this
// undertaking's services only: another's would print nothing here.
void TRptEmpreendimentoForm::btnEmprRelacaoServicosAddClick()
{
    const qint64 codigo = codigoEmpreendimento();
    // With no undertaking loaded the search is skipped, but habilitarSelecao below still runs.
    if (codigo >= 0) {
        const QString sql = consultas::LocalizarServicos(codigo);
        shell::ConfiguracaoPesquisa config = FindServicoForm->configuracao();
        // Both the structure SQL and the query SQL are set to this undertaking's services.
        // prepararDeNovo then runs on the new configuration.
        config.sqlEstrutura = {sql};
        config.sql = {sql};
        FindServicoForm->configurar(config);
        FindServicoForm->prepararDeNovo();
        if (FindServicoForm->Executar()) {
            const data::ClientDataSet &s = FindServicoForm->resultado();
            // An entry joins the service code and its source's trimmed abbreviation through
            // CodigoComFonte.
            const QString entrada
                = CodigoComFonte(s.fieldByName(tb_servico::serv_nr_codigo)->asInteger(),
                    s.fieldByName(tb_fonte::font_sg_fonte)->asString().trimmed());
            // An entry already listed with exactly this text is not added again.
            if (lstEmprCompSel->findItems(entrada, Qt::MatchExactly).isEmpty())
                lstEmprCompSel->addItem(entrada);
        }
    }
    habilitarSelecao();
}

void TRptEmpreendimentoForm::btnEmprRelacaoServicosAddRemoveClick()
{
    // With no current item nothing is removed. takeItem hands the item back out of the list, and
    // it is deleted here.
    if (QListWidgetItem *item = lstEmprCompSel->currentItem())
        delete lstEmprCompSel->takeItem(lstEmprCompSel->row(item));
    habilitarSelecao();
}

// A selection is by sources or by services: the sources only while no service is chosen.
void TRptEmpreendimentoForm::habilitarSelecao()
{
    // Called after each add or remove, so removing the last chosen service turns the sources list
    // back on.
    lstEmprCompSelFontes->setEnabled(lstEmprCompSel->count() == 0);
}

} // namespace vosk::reports
