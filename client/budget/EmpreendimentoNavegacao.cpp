// The undertaking window's pages: how they are built, the navigation menu, and what turning to
// a page does.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

// One entry per notebook page: the tab's object name, its caption, and its caption in the
// navigation menu.
struct Pagina
{
    const char *nome;
    const char *titulo; // the tab
    const char *menu; // the navigation menu's caption
};

// The position in this array is the page index everywhere. montarPaginas adds the tabs in this
// order, montarNavegacao stores the position in each action's data, and
// nbkEmpreendimentoPageChanged tests fixed numbers (4 work, 5 work sheet, 9 B.D.I., 12 local
// administration, 13 freight). Reordering the entries therefore changes what those numbers mean.
// Only the first nine menu captions carry an "&" digit, matching the Ctrl+1 to Ctrl+9 shortcuts.
const Pagina Paginas[] = {
    {"pagEmpreendimento", "Empreendimento", "&1 - Empreendimento"},
    {"pagServicoEmp", "Serviços do Empreendimento", "&2 - Serviços do Empreendimento"},
    {"pagInsumoEmp", "Insumos do Empreendimento", "&3 - Insumos do Empreendimento"},
    {"pagCronogramaEmp", "Cronograma do Empreendimento", "&4 - Cronograma do Empreendimento"},
    {"pagObra", "Obra", "&5 - Obra"},
    {"pagPlanilhaOrcamentaria", "Planilha da Obra", "&6 - Planilha da Obra"},
    {"pagServicoObra", "Serviços da Obra", "&7 - Serviços da Obra"},
    {"pagInsumoObra", "Insumos da Obra", "&8 - Insumos da Obra"},
    {"pagCronogramaObra", "Cronograma da Obra", "&9 - Cronograma da Obra"},
    {"pagBDI", "B.D.I.", "10 - Planilha de B.D.I."},
    {"pagEncargoSocialHorista", "Encargos Sociais Horistas",
        "11 - Planilha de Encargos Sociais Horistas"},
    {"pagEncargoSocialMensalista", "Encargos Sociais Mensalistas",
        "12 - Planilha de Encargos Sociais Mensalistas"},
    {"pagAdminLocal01", "Administração Local", "13 - Planilha de Administração Local"},
    {"pagFrete", "Frete", "14 - Planilha de Cálculo do Frete"},
};

// Returns a tool button owned by pai, with its object name, UTF-8 text and tooltip set; the caller
// puts it in a layout.
QToolButton *botao(QWidget *pai, const char *nome, const char *texto, const char *dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(QString::fromUtf8(dica));
    return b;
}

} // namespace

// Each Paginas entry gets one empty QWidget tab, also appended to paginas, so paginas.at(i) is tab
// i. Only pages 0, 4 and 5 get their contents here, and 0 must come before 4 because dtsObra is
// created there. The currentChanged connection is made after the tabs are added, so the
// currentChanged(0) that QTabWidget emits for its first tab does not reach the handler.
void TEmpreendimentoForm::montarPaginas()
{
    nbkEmpreendimento = new QTabWidget(this);
    nbkEmpreendimento->setObjectName(QStringLiteral("nbkEmpreendimento"));
    Corpo()->addWidget(nbkEmpreendimento);
    for (const Pagina &p : Paginas) {
        auto *w = new QWidget(nbkEmpreendimento);
        w->setObjectName(QLatin1String(p.nome));
        nbkEmpreendimento->addTab(w, QString::fromUtf8(p.titulo));
        paginas.append(w);
    }
    montarPaginaEmpreendimento(paginas.at(0));
    montarPaginaObra(paginas.at(4));
    montarPaginaPlanilha(paginas.at(5));
    connect(nbkEmpreendimento, &QTabWidget::currentChanged, this, [this](int indice) {
        shell::Guardar([this, indice] { nbkEmpreendimentoPageChanged(indice); });
    });
}

// The undertaking's page: a record view over cdsCadastro, an insert-work button, the grid of works
// over c.cdsObra, and a totals label. dtsObra is created here and is also the source of rvpObra on
// the work's page.
void TEmpreendimentoForm::montarPaginaEmpreendimento(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    dtsEmpreendimento = new widgets::DataSource(cdsCadastro, this);
    dtsEmpreendimento->setObjectName(QStringLiteral("dtsEmpreendimento"));
    rvpEmpreendimento = new widgets::DBRecordView(dtsEmpreendimento, pagina);
    rvpEmpreendimento->setObjectName(QStringLiteral("rvpEmpreendimento"));
    rvpEmpreendimento->setManterControles(true); // every open shows the same fields
    rvpEmpreendimento->setAlturaDoConteudo(true);
    rvpEmpreendimento->setCampos({QStringLiteral("empr_nr_codigo"),
        QStringLiteral("empr_tx_descricao"), QStringLiteral("empr_nm_responsavel"),
        QStringLiteral("empr_nr_codigo_empresa"), QStringLiteral("empr_in_bdi"),
        QStringLiteral("empr_pr_bdi"), QStringLiteral("empr_in_encargo_social"),
        QStringLiteral("empr_pr_encargo_social"), QStringLiteral("empr_in_encargo_social2"),
        QStringLiteral("empr_pr_encargo_social2"), QStringLiteral("empr_tx_observacao")});
    // The company code field shows the name (empr_tx_nome) of the cdsEmpresa row whose
    // empr_nr_codigo matches.
    rvpEmpreendimento->setLookupCampo(QStringLiteral("empr_nr_codigo_empresa"), cdsEmpresa,
        QStringLiteral("empr_nr_codigo"), QStringLiteral("empr_tx_nome"));
    layout->addWidget(rvpEmpreendimento);
    dtsObra = new widgets::DataSource(c.cdsObra, this);
    dtsObra->setObjectName(QStringLiteral("dtsObra"));
    auto *barra = new QHBoxLayout;
    auto *btnInserirObra1
        = botao(pagina, "btnInserirObra1", "Inserir Obra", "Insere uma nova obra");
    barra->addWidget(btnInserirObra1);
    barra->addStretch();
    layout->addLayout(barra);
    gridObras = new widgets::DBGrid(dtsObra, pagina);
    gridObras->setObjectName(QStringLiteral("gridObras"));
    // The code, cost and total columns are marked ro; the two money columns use the "##,##0.00"
    // format.
    gridObras->setLayoutColunas(QStringLiteral(
        "obra_nr_codigo 5 \"Obra\" ro; obra_tx_descricao 40 \"Descrição da Obra\"; "
        "obra_tx_municipio 20 \"Município\"; obra_vl_custo_direto 14 \"Custo Direto\" ro "
        "fmt \"##,##0.00\"; obra_vl_faturamento 14 \"Valor Total\" ro fmt \"##,##0.00\""));
    // The record above takes the room it needs; the works keep at least four rows in view.
    gridObras->setMinimumHeight(gridObras->horizontalHeader()->sizeHint().height()
        + 4 * gridObras->verticalHeader()->defaultSectionSize() + 2 * gridObras->frameWidth());
    // Stretch factor 1 gives the grid all the page's spare height, while the record view above
    // keeps its content height.
    layout->addWidget(gridObras, 1);
    lblTotaisEmpreendimento = new QLabel(pagina);
    lblTotaisEmpreendimento->setObjectName(QStringLiteral("lblTotaisEmpreendimento"));
    layout->addWidget(lblTotaisEmpreendimento);
    connect(btnInserirObra1, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnInserirObra1Click(); }); });
    // Double-clicking a work opens page 5, the sheet of the work the grid stands on.
    connect(gridObras, &QAbstractItemView::doubleClicked, this, [this] { MostrarPagina(5); });
    connect(gridObras, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, shell::BotaoOk); });
}

// The work's page: insert, previous and next buttons over a record view of dtsObra. The previous
// and next buttons run the same handlers as btnPrevObra2 and btnNextObra2 on the sheet's page.
void TEmpreendimentoForm::montarPaginaObra(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *barra = new QHBoxLayout;
    btnInserirObra2 = botao(pagina, "btnInserirObra2", "Inserir Obra", "Insere uma nova obra");
    btnPrevObra1 = botao(pagina, "btnPrevObra1", "<", "Muda para a Obra Anterior");
    btnNextObra1 = botao(pagina, "btnNextObra1", ">", "Muda para a Obra Posterior");
    for (QToolButton *b : {btnInserirObra2, btnPrevObra1, btnNextObra1})
        barra->addWidget(b);
    barra->addStretch();
    layout->addLayout(barra);
    rvpObra = new widgets::DBRecordView(dtsObra, pagina);
    rvpObra->setObjectName(QStringLiteral("rvpObra"));
    rvpObra->setManterControles(true);
    rvpObra->setAlturaDoConteudo(true);
    rvpObra->setMemoCampo(QStringLiteral("obra_tx_observacao")); // notes kept as bytes
    rvpObra->setCampos({QStringLiteral("obra_nr_codigo"), QStringLiteral("obra_tx_descricao"),
        QStringLiteral("obra_tx_endereco"), QStringLiteral("obra_tx_bairro"),
        QStringLiteral("obra_tx_municipio"), QStringLiteral("obra_sg_estado"),
        QStringLiteral("obra_nr_fator_multiplicador"), QStringLiteral("obra_vl_area_construida"),
        QStringLiteral("obra_tx_observacao")});
    layout->addWidget(rvpObra, 1);
    connect(btnInserirObra2, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnInserirObra2Click(); }); });
    connect(btnPrevObra1, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnPrevObraClick(); }); });
    connect(btnNextObra1, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnNextObraClick(); }); });
}

// The sheet's page: a toolbar (work menu, previous and next work, level and move buttons, and the
// title stretched to fill the rest), the sheet grid over c.cdsOrcamento, and the work's totals.
// The complementary items button is later placed right after btnDown in this same toolbar, found
// through btnLeft's object name. Those names and this single row layout must therefore stay.
void TEmpreendimentoForm::montarPaginaPlanilha(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *barra = new QHBoxLayout;
    LblTituloPlanilha = new QLabel(pagina);
    LblTituloPlanilha->setObjectName(QStringLiteral("LblTituloPlanilha"));
    btnComboObra1 = botao(pagina, "btnComboObra1", "Obras", "Escolhe a obra");
    pupObra = new QMenu(this);
    pupObra->setObjectName(QStringLiteral("pupObra"));
    btnComboObra1->setMenu(pupObra);
    btnComboObra1->setPopupMode(QToolButton::InstantPopup);
    btnPrevObra2 = botao(pagina, "btnPrevObra2", "<", "Muda para a Obra Anterior");
    btnNextObra2 = botao(pagina, "btnNextObra2", ">", "Muda para a Obra Posterior");
    btnLeft = botao(pagina, "btnLeft", "←", "Retorna um nível");
    btnRight = botao(pagina, "btnRight", "→", "Avança um nível");
    btnUp = botao(pagina, "btnUp", "↑", "Sobe SubItens");
    btnDown = botao(pagina, "btnDown", "↓", "Desce SubItens");
    for (QToolButton *b :
        {btnComboObra1, btnPrevObra2, btnNextObra2, btnLeft, btnRight, btnUp, btnDown}) {
        barra->addWidget(b);
    }
    barra->addWidget(LblTituloPlanilha, 1);
    layout->addLayout(barra);
    dtsOrcamento = new widgets::DataSource(c.cdsOrcamento, this);
    dtsOrcamento->setObjectName(QStringLiteral("dtsOrcamento"));
    gridPlanilha = new widgets::DBGrid(dtsOrcamento, pagina);
    gridPlanilha->setObjectName(QStringLiteral("gridPlanilha"));
    gridPlanilha->ordenarPeloTitulo = false;
    gridPlanilha->setLayoutColunas(QStringLiteral(
        "orca_in_identacao 2 \"\" ro; orca_nr_item 12 \"Nº Item\" ro; font_sg_fonte 8 \"Fonte\"; "
        "orca_in_serv_insu 2 \"\" ro; serv_nr_codigo 8 \"Ser/Ins\" botao; "
        "orca_tx_descricao 50 \"Descrição do Serviço\"; orca_sg_unidade 6 \"Unid.\"; "
        "orca_qn_quantidade_unico 10 \"Quant.\" fmt \"##,##0.00##\"; "
        "orca_vl_preco_custo 12 \"Custo Unit.\" fmt \"##,##0.00\"; "
        "orca_vl_total_custo_unico 14 \"Valor de Custo\" ro fmt \"##,##0.00\"; "
        "orca_pr_item 8 \"(%)\" ro fmt \"##0.00\""));
    // tratado starts false, so the grid handles the key itself unless gridPlanilhaKeyDown ran and
    // returned true.
    gridPlanilha->OnKeyDown = [this](QKeyEvent *e) {
        bool tratado = false;
        shell::Guardar([&] { tratado = gridPlanilhaKeyDown(e); });
        return tratado;
    };
    // Colours depend only on the row, so every cell of a row looks the same. A group row ("G")
    // gets a background by its level, 1 to 3, and bold text only at level 1; deeper groups keep
    // the default background. For an item row the tests run in order. Quantity at or below zero
    // gives blue, even when the cost is also zero; otherwise a zero unit cost gives red; otherwise
    // value kind "V" or empty gives black, and any other kind gives dark green.
    gridPlanilha->OnCalcCellColors = [this](data::Field *, bool, widgets::EstiloCelula &estilo) {
        const data::ClientDataSet &d = *c.cdsOrcamento;
        const auto campo = [&d](const char *nome) { return d.fieldByName(QLatin1String(nome)); };
        if (campo("orca_in_item")->asString() == QLatin1String("G")) {
            const int nivel = NivelItem(campo("orca_nr_item")->asString());
            const quint32 cores[] = {15132364, 15856098, 16382450};
            if (nivel >= 1 && nivel <= 3)
                estilo.fundo = widgets::corBGR(cores[nivel - 1]);
            estilo.negrito = nivel == 1;
            return;
        }
        estilo.fundo = Qt::white;
        if (campo("orca_qn_quantidade_unico")->asFloat() <= 0)
            estilo.texto = Qt::blue;
        else if (campo("orca_vl_preco_custo")->asFloat() == 0)
            estilo.texto = Qt::red;
        else if (campo("orca_in_tipo_valor")->asString() == QLatin1String("V")
            || campo("orca_in_tipo_valor")->asString().isEmpty())
            estilo.texto = Qt::black;
        else
            estilo.texto = Qt::darkGreen;
    };
    layout->addWidget(gridPlanilha, 1);
    lblTotaisObra = new QLabel(pagina);
    lblTotaisObra->setObjectName(QStringLiteral("lblTotaisObra"));
    layout->addWidget(lblTotaisObra);

    // Connects a button to a member handler through a member-function pointer, run inside
    // shell::Guardar like the other handlers here.
    const auto ligar = [this](QToolButton *b, void (TEmpreendimentoForm::*handler)()) {
        connect(b, &QToolButton::clicked, this,
            [this, handler] { shell::Guardar([this, handler] { (this->*handler)(); }); });
    };
    ligar(btnLeft, &TEmpreendimentoForm::btnLeftClick);
    ligar(btnRight, &TEmpreendimentoForm::btnRightClick);
    ligar(btnUp, &TEmpreendimentoForm::btnUpClick);
    ligar(btnDown, &TEmpreendimentoForm::btnDownClick);
    ligar(btnPrevObra2, &TEmpreendimentoForm::btnPrevObraClick);
    ligar(btnNextObra2, &TEmpreendimentoForm::btnNextObraClick);
    // The grid reports the field of the clicked button column; only serv_nr_codigo is declared
    // with "botao" in the layout above.
    connect(gridPlanilha, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        shell::Guardar([this, campo] { gridPlanilhaBotaoClicado(campo); });
    });
    connect(gridPlanilha, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, shell::BotaoOk); });
    // Every data change in the sheet's source refreshes the totals shown.
    connect(dtsOrcamento, &widgets::DataSource::dataChanged, this,
        [this] { atualizarTotaisMostrados(); });
}

// Needs mmiEditar and tbrEditar to exist already. Each page gets one checkable action whose data
// is the page index, which nbkEmpreendimentoPageChanged uses to check the current page.
void TEmpreendimentoForm::montarNavegacao()
{
    mmiNavegacao = new QMenu(QStringLiteral("&Navegação"), this);
    mmiNavegacao->setObjectName(QStringLiteral("mmiNavegacao"));
    for (int i = 0; i < int(std::size(Paginas)); ++i) {
        QAction *a = mmiNavegacao->addAction(QString::fromUtf8(Paginas[i].menu));
        a->setCheckable(true);
        a->setData(i);
        if (i < 9) {
            // For i from 0 to 8, Qt::Key_1 + i gives Key_1 to Key_9, so Ctrl+1 opens page 0 and
            // Ctrl+9 opens page 8. The action is added to the form with
            // WidgetWithChildrenShortcut, so the shortcut fires only while focus is inside this
            // window.
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this,
            [this, i] { shell::Guardar([this, i] { MostrarPagina(i); }); });
        acoesNavegacao.append(a);
    }
    mmiEditar->addMenu(mmiNavegacao);
    // The quick-edit toggle is only created and checkable here; no slot is connected to it in this
    // function.
    Escondervalores1 = new QAction(QStringLiteral("Omitir valores (edição rápida)"), this);
    Escondervalores1->setObjectName(QStringLiteral("Escondervalores1"));
    Escondervalores1->setCheckable(true);
    mmiEditar->addAction(Escondervalores1);
    actCalcular = new QAction(QStringLiteral("Calcular Totais"), this);
    actCalcular->setObjectName(QStringLiteral("actCalcular"));
    actCalcular->setToolTip(QStringLiteral("Calcula os totais de todas as obras"));
    mmiEditar->addAction(actCalcular);
    tbrEditar->addAction(actCalcular);
    auto *navegar = new QToolButton(this);
    navegar->setObjectName(QStringLiteral("btnNavegacao"));
    navegar->setText(QStringLiteral("Navegar"));
    navegar->setMenu(mmiNavegacao);
    navegar->setPopupMode(QToolButton::InstantPopup);
    tbrEditar->addWidget(navegar);
    // The toolbar and menu command computes the totals through CalcularTotaisPlanilha(true).
    shell::LigarAcao(actCalcular, this, [this] { CalcularTotaisPlanilha(true); });
}

// Enter in the undertaking's notes goes on to the work's page, and in the work's notes to its
// sheet; with Shift or Ctrl it breaks the line.
bool TEmpreendimentoForm::FormKeyDown(QWidget *controle, QKeyEvent *tecla)
{
    // Only plain Return or Enter is taken. With Shift or Ctrl, false leaves the key to the
    // control, which breaks the line.
    if ((tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        || (tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return false;
    int pagina = -1;
    // The key's target is compared with the editors of the two notes fields: the undertaking's
    // notes lead to page 4 (work), the work's notes to page 5 (sheet). Returning true consumes the
    // key.
    if (controle == rvpEmpreendimento->controle(QStringLiteral("empr_tx_observacao")))
        pagina = 4;
    else if (controle == rvpObra->controle(QStringLiteral("obra_tx_observacao")))
        pagina = 5;
    if (pagina < 0)
        return false;
    shell::Guardar([this, pagina] { MostrarPagina(pagina); });
    return true;
}

void TEmpreendimentoForm::MostrarPagina(int indice)
{
    // setCurrentIndex to the index already shown emits no currentChanged, so the page's entry
    // steps are run directly to repeat them.
    if (nbkEmpreendimento->currentIndex() == indice)
        nbkEmpreendimentoPageChanged(indice);
    else
        nbkEmpreendimento->setCurrentIndex(indice);
}

// A new undertaking is saved before any page but the first is used.
bool TEmpreendimentoForm::ExigirSalvarNovo()
{
    // Only an undertaking still in insert state needs saving; any other state lets the page open.
    if (cdsCadastro->state() != data::DataSetState::Insert)
        return true;
    if (Mensagem(QStringLiteral("Para que você continue trabalhando no seu novo empreendimento é "
                                "necessário salvá-lo agora, deseja continuar?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        == BotaoSim) {
        // A save that did not happen (a warning, a refusal) leaves the new undertaking on the
        // first page, still pending.
        try {
            actSalvarExecute();
        } catch (...) {
            // On an exception the notebook returns to page 0 with signals blocked, so the page
            // handler is not re-entered, and the exception goes on to the caller.
            const QSignalBlocker quieto(nbkEmpreendimento);
            nbkEmpreendimento->setCurrentIndex(0);
            throw;
        }
        // The save can return without posting; if the record is still in insert, control falls
        // through to the refusal below.
        if (cdsCadastro->state() != data::DataSetState::Insert)
            return true;
    }
    // Answering No, or a save that left the record in insert, puts the notebook back on page 0
    // quietly, and false stops the page's entry steps.
    const QSignalBlocker quieto(nbkEmpreendimento);
    nbkEmpreendimento->setCurrentIndex(0);
    return false;
}

// Marks the page's navigation action as checked. Page 0, or a closed or empty record, only
// refreshes the totals. Any other page first requires a new undertaking to be saved, then runs
// that page's own steps.
void TEmpreendimentoForm::nbkEmpreendimentoPageChanged(int indice)
{
    for (QAction *a : std::as_const(acoesNavegacao))
        a->setChecked(a->data().toInt() == indice);
    if (indice == 0 || !cdsCadastro->active() || cdsCadastro->isEmpty()) {
        atualizarTotaisMostrados();
        return;
    }
    if (!ExigirSalvarNovo())
        return;
    if (indice == 9)
        EntrarPaginaBDI();
    // Page 10 asks for charge sheet 1 and page 11 for sheet 2; a refusal stops here, without
    // refreshing the totals.
    if ((indice == 10 || indice == 11) && !EntrarPaginaEncargos(indice - 9))
        return;
    // Opening the work's page with no work, when editing is allowed, inserts one at once.
    if (indice == 4 && ObraAtual() == 0 && !SomenteConsulta())
        btnInserirObra2Click();
    if (indice == 3 || indice == 8)
        MostrarCronograma(indice);
    if (indice == 5) {
        if (ObraAtual() == 0) {
            // A sheet belongs to a work: the work's page inserts the first one.
            if (!SomenteConsulta())
                MostrarPagina(4);
            return;
        }
        // When a work exists, the sheet's title becomes "code - description" of the current work,
        // and an empty sheet that may be edited gets its first row.
        PerguntarRecalculoBDI();
        LblTituloPlanilha->setText(
            c.cdsObra->fieldByName(QStringLiteral("obra_nr_codigo"))->displayText()
            + QStringLiteral(" - ")
            + c.cdsObra->fieldByName(QStringLiteral("obra_tx_descricao"))->asString());
        if (c.cdsOrcamento->isEmpty() && !SomenteConsulta())
            InserirItem();
        gridPlanilha->setFocus();
        // After the insert, the current row decides the column: item number "01000000000" puts the
        // cursor on the description, any other number on the source column.
        const bool primeira = !c.cdsOrcamento->isEmpty()
            && c.cdsOrcamento->fieldByName(QStringLiteral("orca_nr_item"))->asString()
                == QLatin1String("01000000000");
        gridPlanilha->setCampoAtual(
            primeira ? QStringLiteral("orca_tx_descricao") : QStringLiteral("font_sg_fonte"));
    }
    // The local administration page opens the document's sheet number, or sheet 1 when that number
    // is zero or below.
    if (indice == 12)
        PrepararAdminLocal(m_doc->NumeroAdminLocal() > 0 ? m_doc->NumeroAdminLocal() : 1);
    if (indice == 13)
        PrepararPlanilhaFrete();
    atualizarTotaisMostrados();
}

} // namespace vosk::budget
