// The budget sheet's page: its grid and buttons, what turning to it does, the sheet's commands
// and keys (insert, delete, outdent, indent, move, collapse), the works menu. The numbers come
// from the numbering engine (calc/NumeracaoItens); the document writes them into the rows.

#include "client/budget/paginas/PaginaPlanilha.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/PlanilhasOrcamento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/comandos/ComandoCalcular.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/PaginaObra.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Acoes.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

// Returns -1 for an empty sheet, otherwise the current row's code, which the numbering commands
// use to find the row.
int codigoAtual(const data::ClientDataSet &orc)
{
    return orc.isEmpty()
        ? -1
        : int(orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger());
}

// A row is a group only when its item kind is exactly "G"; an empty sheet has no group row.
bool grupoAtual(const data::ClientDataSet &orc)
{
    return !orc.isEmpty()
        && orc.fieldByName(tb_empreendimento_obra_orca::orca_in_item)->asString()
        == QLatin1String("G");
}

// Field names are compared without regard to case, and a null field never matches.
bool ehCampo(const data::Field *campo, const QString &nome)
{
    return campo && campo->fieldName().compare(nome, Qt::CaseInsensitive) == 0;
}

// The check box drawn in column 0 of a group row: checked while the group is collapsed.
QPixmap caixaMarcacao(const QWidget *grade, bool marcada)
{
    QStyle *estilo = grade->style();
    // The pixmap is a square sized by the style's check-box indicator width, so it matches the
    // grid's platform look.
    const int lado = estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grade);
    QPixmap imagem(lado, lado);
    // The pixmap is filled transparent so the cell's own background shows around the box.
    imagem.fill(Qt::transparent);
    QStyleOptionButton opcao;
    opcao.rect = QRect(0, 0, lado, lado);
    opcao.state = QStyle::State_Enabled | (marcada ? QStyle::State_On : QStyle::State_Off);
    QPainter pintor(&imagem);
    estilo->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opcao, &pintor, grade);
    return imagem;
}

// Builds the work's label: its code as displayed, then " - ", then its description. It serves both
// the sheet's title and each entry of the works menu.
QString legendaObra(const data::ClientDataSet &obra)
{
    return obra.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->displayText()
        + QStringLiteral(" - ")
        + obra.fieldByName(tb_empreendimento_obra::obra_tx_descricao)->asString();
}

} // namespace

PaginaPlanilha::PaginaPlanilha(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::Planilha, "pagPlanilhaOrcamentaria", ambiente)
{
    // The layout is installed first because montarBarra and montarGrade reach it through layout();
    // building them before this line would give them a null layout.
    auto *layout = new QVBoxLayout(this);
    montarBarra();
    montarGrade();
    montarPropriedades();
    lblTotaisObra = new QLabel(this);
    lblTotaisObra->setObjectName(QStringLiteral("lblTotaisObra"));
    layout->addWidget(lblTotaisObra);
    QHBoxLayout *calculo
        = BarraDeCalculo(layout, "btnCalcularEmpreendimento3", "btnReimportServico5",
            "Efetua a Reimportação de Serviços e Insumos do Empreendimento", "btnIndice4");
    // Inserted before the bar's last widget instead of appended at the end.
    calculo->insertWidget(calculo->count() - 1,
        BotaoDeComando(
            comando::ExportarExcel, "btnExcel", "Excel", "Exporta a planilha atual para o Excel"));
    // Hidden: the work page's "Análise" is the one shown.
    BotaoDeComando(comando::Analisar, "btnAnalise1", "Análise", "Análisar proposta")->hide();
    montarVisoes();
    montarItensComplementares();
    // The totals label is refreshed each time the document finishes a totals calculation.
    connect(&Documento(), &DocumentoEmpreendimento::totaisCalculados, this,
        [this] { atualizarTotaisMostrados(); });
    AplicarModoExibicao(u'S');
}

void PaginaPlanilha::montarBarra()
{
    auto *barra = new QHBoxLayout;
    LblTituloPlanilha = new QLabel(this);
    LblTituloPlanilha->setObjectName(QStringLiteral("LblTituloPlanilha"));
    btnComboObra1 = Botao("btnComboObra1", "Obras", "Escolhe a obra");
    pupObra = new QMenu(this);
    pupObra->setObjectName(QStringLiteral("pupObra"));
    btnComboObra1->setMenu(pupObra);
    btnComboObra1->setPopupMode(QToolButton::InstantPopup);
    QToolButton *anterior = Botao("btnPrevObra2", "<", "Muda para a Obra Anterior");
    QToolButton *proxima = Botao("btnNextObra2", ">", "Muda para a Obra Posterior");
    btnLeft = Botao("btnLeft", "←", "Retorna um nível");
    btnRight = Botao("btnRight", "→", "Avança um nível");
    btnUp = Botao("btnUp", "↑", "Sobe SubItens");
    btnDown = Botao("btnDown", "↓", "Desce SubItens");
    btnInsereItensComplementares = Botao("btnInsereItensComplementares", "Itens Complementares",
        "Insere itens complementares na planilha orçamentária");
    btnMoveSubItens = Botao("btnMoveSubItens", "Mover", "Move SubItens Para Outros Grupos");
    btnInserirServicos = Botao(
        "btnInserirServicos", "Serviços", "Insere vários serviços ao mesmo tempo na sua planilha");
    QToolButton *exibir
        = Botao("btnExibirCustoVenda", "Exibir", "Exibe planilha de custo/venda ou Edição Rápida");
    btnProriedadeItem
        = Botao("btnProriedadeItem", "Propriedade", "Propriedade do subitem selecionado");
    // The order of this list is the left-to-right order on the bar.
    for (QToolButton *b : {btnComboObra1, anterior, proxima, btnLeft, btnRight, btnUp, btnDown,
             btnInsereItensComplementares, btnMoveSubItens, btnInserirServicos, exibir,
             btnProriedadeItem}) {
        barra->addWidget(b);
    }
    barra->addWidget(BotaoDeComando(
        comando::ImportarItens, "btnImportObra3", "Importar", "Importa Obra ou Itens"));
    barra->addWidget(LblTituloPlanilha, 1);
    // The cast reaches the QVBoxLayout installed by the constructor.
    qobject_cast<QVBoxLayout *>(layout())->addLayout(barra);

    // Binds a button to a member handler, with each click run through Guardar; for example btnUp
    // runs btnUpClick.
    const auto ligar = [this](QToolButton *b, void (PaginaPlanilha::*handler)()) {
        connect(b, &QToolButton::clicked, this,
            [this, handler] { shell::Guardar([this, handler] { (this->*handler)(); }); });
    };
    ligar(btnLeft, &PaginaPlanilha::btnLeftClick);
    ligar(btnRight, &PaginaPlanilha::btnRightClick);
    ligar(btnUp, &PaginaPlanilha::btnUpClick);
    ligar(btnDown, &PaginaPlanilha::btnDownClick);
    ligar(btnMoveSubItens, &PaginaPlanilha::btnMoveSubItensClick);
    ligar(btnInserirServicos, &PaginaPlanilha::btnInserirServicosClick);
    ligar(btnProriedadeItem, &PaginaPlanilha::btnProriedadeItemClick);
    connect(anterior, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { MudarDeObra(Ambiente(), -1); }); });
    connect(proxima, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { MudarDeObra(Ambiente(), 1); }); });
}

void PaginaPlanilha::montarGrade()
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    dtsOrcamento = new widgets::DataSource(&orc, this);
    dtsOrcamento->setObjectName(QStringLiteral("dtsOrcamento"));
    gridPlanilha = new widgets::DBGrid(dtsOrcamento, this);
    gridPlanilha->setObjectName(QStringLiteral("gridPlanilha"));
    gridPlanilha->ordenarPeloTitulo = false;
    gridPlanilha->enterProximaColuna = true;
    // tratado is captured by reference and returned, so the grid handles the key itself whenever
    // gridPlanilhaKeyDown does not claim it.
    gridPlanilha->OnKeyDown = [this](QKeyEvent *e) {
        bool tratado = false;
        shell::Guardar([&] { tratado = gridPlanilhaKeyDown(e); });
        return tratado;
    };
    // Group rows by level, items by what they lack; column 0 shows a check box on group rows
    // only (checked: collapsed).
    const QPixmap marcada = caixaMarcacao(gridPlanilha, true);
    // Both pixmaps are drawn once here and captured by value, not redrawn for each cell.
    const QPixmap desmarcada = caixaMarcacao(gridPlanilha, false);
    gridPlanilha->OnCalcCellColors = [&orc, marcada, desmarcada](
                                         data::Field *campo, bool, widgets::EstiloCelula &estilo) {
        const bool grupo = orc.fieldByName(tb_empreendimento_obra_orca::orca_in_item)->asString()
            == QLatin1String("G");
        if (grupo) {
            const int nivel
                = NivelItem(orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)->asString());
            // There are three BGR backgrounds, one for each of group levels 1 to 3. A deeper group
            // keeps the default background, and only level 1 is bold.
            const quint32 cores[] = {15132364, 15856098, 16382450};
            if (nivel >= 1 && nivel <= 3)
                estilo.fundo = widgets::corBGR(cores[nivel - 1]);
            estilo.negrito = nivel == 1;
        } else {
            estilo.fundo = Qt::white;
            const QString tipo
                = orc.fieldByName(tb_empreendimento_obra_orca::orca_in_tipo_valor)->asString();
            // The first match wins. A quantity of zero or less gives blue, a zero cost price gives
            // red, value kind "V" or empty gives black, and any other kind gives dark green. For
            // example, quantity 2 and cost 0 is red even with kind "V".
            if (orc.fieldByName(tb_empreendimento_obra_orca::orca_qn_quantidade_unico)->asFloat()
                <= 0)
                estilo.texto = Qt::blue;
            else if (orc.fieldByName(tb_empreendimento_obra_orca::orca_vl_preco_custo)->asFloat()
                == 0)
                estilo.texto = Qt::red;
            else if (tipo == QLatin1String("V") || tipo.isEmpty())
                estilo.texto = Qt::black;
            else
                estilo.texto = Qt::darkGreen;
        }
        // Only the indentation column goes on: its text is hidden on every row. Item rows show
        // nothing there, and a group shows the checked box when the field holds "+".
        if (!ehCampo(campo, tb_empreendimento_obra_orca::orca_in_identacao))
            return;
        estilo.ocultarTexto = true;
        if (grupo)
            estilo.imagem = campo->asString() == QLatin1String("+") ? marcada : desmarcada;
    };
    // Whether a cell can be edited is decided by PodeEditarCelula from the field's name alone.
    gridPlanilha->OnPodeEditar
        = [this](data::Field *campo) { return PodeEditarCelula(campo->fieldName()); };
    qobject_cast<QVBoxLayout *>(layout())->addWidget(gridPlanilha, 1);
    connect(gridPlanilha, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        shell::Guardar([this, campo] { gridPlanilhaBotaoClicado(campo); });
    });
    // A press on any cell is passed with its index to chkIdentacaoMouseDown under Guardar.
    connect(gridPlanilha, &QAbstractItemView::pressed, this, [this](const QModelIndex &indice) {
        shell::Guardar([this, indice] { chkIdentacaoMouseDown(indice); });
    });
    connect(gridPlanilha, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, shell::BotaoOk); });
    // Every data change through the grid's source refreshes the totals label.
    connect(dtsOrcamento, &widgets::DataSource::dataChanged, this,
        [this] { atualizarTotaisMostrados(); });
    // The buttons follow the current work and row (a bulk change that walks them quietly, the
    // save, tells them once at its end), and a change of the rows shown or of the row's state.
    const auto botoes = [this] { AtualizarBotoesPlanilha(); };
    connect(Documento().Conjuntos().cdsObra, &data::ClientDataSet::currentChanged, this, botoes);
    connect(&orc, &data::ClientDataSet::currentChanged, this, botoes);
    // Rows written with the views still (a calculation writes thousands) leave the buttons to
    // the dataSetChanged that ends the stillness.
    const auto editabilidade = [this, &orc] {
        // While controls are disabled the check is skipped; the dataSetChanged that re-enables
        // them runs it once.
        if (!orc.controlsDisabled())
            atualizarEditabilidade();
    };
    connect(&orc, &data::ClientDataSet::dataSetChanged, this, editabilidade);
    connect(&orc, &data::ClientDataSet::stateChanged, this, editabilidade);
}

// Turned to: a sheet belongs to a work (the work's page inserts the first one); the question
// when the BDI sheet changed since the last calculation; the title; a first row for an empty
// sheet; the cursor on the description of the first group, else on the source.
bool PaginaPlanilha::Entrar()
{
    AmbienteEmpreendimento &a = Ambiente();
    DocumentoEmpreendimento &d = Documento();
    // With no current work the page refuses entry. A consultation user stays where they are, and
    // any other user is sent to the work page.
    if (d.ObraAtual() == 0) {
        if (!SomenteConsulta())
            a.MostrarPagina(IdPagina::Obra);
        return false;
    }
    // The question is asked only while BDI is pending and the user can edit. Answering No still
    // enters the sheet, without calculating.
    if (d.BDIPendente() && !SomenteConsulta()
        && Mensagem(QStringLiteral("Antes de entrar na planilha de orçamento é necessário "
                                   "recalcular o BDI, deseja efetuar agora?"),
               TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
            == BotaoSim) {
        // The calculation as it stands: with the options only while they are asked for.
        Calculo(a).CalcularEmpreendimento();
    }
    LblTituloPlanilha->setText(legendaObra(*d.Conjuntos().cdsObra));
    data::ClientDataSet &orc = *d.Conjuntos().cdsOrcamento;
    // An empty sheet gets a first row only for a user who can edit; a consultation user sees it
    // empty.
    if (orc.isEmpty() && !SomenteConsulta())
        InserirItem();
    gridPlanilha->setFocus();
    // The current row is matched by exact text "01000000000", not by level, so any other first row
    // puts the cursor on the source column.
    const bool primeira = !orc.isEmpty()
        && orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)->asString()
            == QLatin1String("01000000000");
    gridPlanilha->setCampoAtual(
        primeira ? tb_empreendimento_obra_orca::orca_tx_descricao : tb_fonte::font_sg_fonte);
    return true;
}

void PaginaPlanilha::AtualizarAcoes()
{
    const bool consulta = SomenteConsulta();
    dtsOrcamento->setAutoEdit(!consulta);
    gridPlanilha->setSomenteLeitura(consulta);
    // These arrows are only disabled here, for consultation; otherwise AtualizarBotoesPlanilha
    // sets their state.
    for (QToolButton *b : {btnLeft, btnRight, btnUp, btnDown}) {
        if (consulta)
            b->setEnabled(false);
    }
    // Calculating needs both an editing role and an open document.
    actCalcular->setEnabled(!consulta && Documento().Aberto());
    atualizarEditabilidade();
    // Totals are shown only for an open document; a closed one leaves the label as it was.
    if (Documento().Aberto())
        atualizarTotaisMostrados();
}

void PaginaPlanilha::Atualizar()
{
    MontarMenuObras();
}

// --- the works menu

void PaginaPlanilha::MontarMenuObras()
{
    // The menu is cleared each time so removed or renamed works drop out. A closed works set
    // leaves the menu empty.
    pupObra->clear();
    data::ClientDataSet &o = *Documento().Conjuntos().cdsObra;
    if (!o.active())
        return;
    for (int r = 0; r < o.recordCount(); ++r) {
        // withRecord visits row r. The code is copied into a local so each action's lambda keeps
        // its own work, not the cursor's.
        o.withRecord(r, [&] {
            const int codigo
                = int(o.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger());
            QAction *a = pupObra->addAction(legendaObra(o));
            a->setData(codigo);
            connect(a, &QAction::triggered, this,
                [this, codigo] { shell::Guardar([this, codigo] { SelecionarObraMenu(codigo); }); });
        });
    }
}

void PaginaPlanilha::SelecionarObraMenu(int obra)
{
    data::ClientDataSet &obras = *Documento().Conjuntos().cdsObra;
    // Pending edits on the works are settled first; then the work with this code is located and
    // the current page is shown again for it.
    obras.checkBrowseMode();
    obras.locate(tb_empreendimento_obra::obra_nr_codigo, {qint64(obra)});
    Ambiente().MostrarPagina(Ambiente().PaginaAtual());
}

// --- the sheet's commands

// A command's result written, the totals and the buttons following.
void PaginaPlanilha::aplicarPlanilha(const ResultadoPlanilha &resultado)
{
    // Writing the result can renumber and move rows, so the buttons are recomputed after it, for
    // example the level arrows of the row now current.
    Documento().Planilhas().AplicarPlanilha(resultado);
    AtualizarBotoesPlanilha();
}

// A new row, numbered by the engine (the current row's number when it is not the last one, the
// rows after it shifted), posted at once as a group with value kind "V".
void PaginaPlanilha::InserirItem()
{
    // The buttons are refreshed only when InserirLinha reports that a row was added.
    if (Documento().Planilhas().InserirLinha())
        AtualizarBotoesPlanilha();
}

void PaginaPlanilha::ExcluirItem()
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    // Returns without doing anything for an empty sheet or for the consultation role.
    if (orc.isEmpty() || SomenteConsulta())
        return;
    // For a group, the question warns that all its subitems are deleted with it.
    const QString pergunta = grupoAtual(orc)
        ? QStringLiteral("Se o grupo de itens atual for excluido todos os SubItens também serão, "
                         "deseja continuar? ")
        : QStringLiteral("Deseja realemente excluir o item atual?");
    if (Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) != BotaoSim)
        return;
    // Pending edits are posted before the sheet is read, so LerPlanilha sees the typed values.
    orc.checkBrowseMode();
    // The wait dialog stays open for this object's lifetime, which covers both the deletion and
    // the write.
    shell::EsperaAberta espera;
    aplicarPlanilha(budget::ExcluirItem(LerPlanilha(orc), codigoAtual(orc)));
}

void PaginaPlanilha::btnLeftClick()
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    if (orc.isEmpty())
        return;
    orc.checkBrowseMode();
    // The code is taken before the write so the same row can be found again after renumbering.
    const int codigo = codigoAtual(orc);
    // The outdented row becomes a group: no source, code, unit, quantities or prices.
    Documento().Planilhas().AplicarPlanilha(
        VoltarNivel(LerPlanilha(orc), codigo), [this, &orc, codigo] {
            if (IrParaLinha(orc, codigo))
                Documento().Planilhas().TornarGrupo();
        });
    AtualizarBotoesPlanilha();
}

void PaginaPlanilha::btnRightClick()
{
    // Indent, up and down share moverLinha, and each command takes the sheet and the current row's
    // code.
    moverLinha(&AvancarNivel);
}

void PaginaPlanilha::btnUpClick()
{
    moverLinha(&SubirItem);
}

void PaginaPlanilha::btnDownClick()
{
    moverLinha(&BaixarItem);
}

void PaginaPlanilha::moverLinha(ComandoNumeracao comando)
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    if (orc.isEmpty())
        return;
    orc.checkBrowseMode();
    // Each command works on a fresh read of the sheet taken after posting; for example btnUpClick
    // passes SubirItem the current code.
    aplicarPlanilha(comando(LerPlanilha(orc), codigoAtual(orc)));
}

// A group row collapses ('+', its block hidden) or expands ('-').
void PaginaPlanilha::AlternarGrupoAtual()
{
    Documento().Planilhas().AlternarGrupoAtual();
}

bool PaginaPlanilha::gridPlanilhaKeyDown(QKeyEvent *event)
{
    const int tecla = event->key();
    // The keypad flag is dropped, so keypad +, - and Insert act like the main keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool consulta = SomenteConsulta();
    // F4 searches services ('S') and F5 searches inputs ('I'), but only in the service code column
    // and never for consultation.
    if (mods == Qt::NoModifier && (tecla == Qt::Key_F4 || tecla == Qt::Key_F5)
        && gridPlanilha->campoAtual().compare(tb_servico::serv_nr_codigo, Qt::CaseInsensitive) == 0
        && !consulta) {
        LocalizarItem(tecla == Qt::Key_F4 ? u'S' : u'I');
        return true;
    }
    if (mods == Qt::NoModifier && tecla == Qt::Key_Insert && !consulta) {
        InserirItem();
        return true;
    }
    // + and - toggle the group only in the indentation column, and this check has no consultation
    // test.
    if (mods == Qt::NoModifier && (tecla == Qt::Key_Plus || tecla == Qt::Key_Minus)
        && gridPlanilha->campoAtual().compare(
               tb_empreendimento_obra_orca::orca_in_identacao, Qt::CaseInsensitive)
            == 0) {
        AlternarGrupoAtual();
        return true;
    }
    // Past this point only Ctrl alone is taken, and a consultation user gets none of these
    // shortcuts.
    if (mods != Qt::ControlModifier || consulta)
        return false;
    switch (tecla) {
    case Qt::Key_Delete:
        ExcluirItem();
        return true;
    case Qt::Key_Left:
        btnLeftClick();
        return true;
    case Qt::Key_Right:
        btnRightClick();
        return true;
    case Qt::Key_Up:
        btnUpClick();
        return true;
    case Qt::Key_Down:
        btnDownClick();
        return true;
    default:
        return false;
    }
}

void PaginaPlanilha::AtualizarBotoesPlanilha()
{
    const data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    const bool pode = orc.active() && !orc.isEmpty() && !SomenteConsulta();
    // The level comes from the item number. For example, level 1 disables left, level 4 disables
    // right, and levels 2 to 3 enable both.
    const int nivel = pode
        ? NivelItem(orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)->asString())
        : 0;
    btnLeft->setEnabled(pode && nivel > 1);
    btnRight->setEnabled(pode && nivel < 4);
    btnUp->setEnabled(pode);
    btnDown->setEnabled(pode);
    // The complementary-items button also needs a current work and a grid that is not read-only.
    btnInsereItensComplementares->setEnabled(orc.active() && Documento().ObraAtual() != 0
        && !SomenteConsulta() && !gridPlanilha->somenteLeitura());
    // Cell editability is recomputed each time the buttons are.
    atualizarEditabilidade();
}

} // namespace vosk::budget
