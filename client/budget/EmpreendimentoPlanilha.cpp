// The budget sheet's commands in the undertaking window: insert and delete rows, indent,
// outdent, move, collapse and expand, and the keys of the grid. The numbers come from the
// numbering engine (calc/NumeracaoItens); this file moves them into the rows.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"

#include <QKeyEvent>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

const QString CodigoLinha = QStringLiteral("orca_nr_codigo");
const QString NumeroLinha = QStringLiteral("orca_nr_item");

// Returns -1 when the sheet is empty, so no field is read from a dataset that has no current row.
int codigoAtual(const data::ClientDataSet &orc)
{
    return orc.isEmpty() ? -1 : int(orc.fieldByName(CodigoLinha)->asInteger());
}

// A row counts as a group when its orca_in_item is "G". An empty sheet gives false.
bool grupoAtual(const data::ClientDataSet &orc)
{
    return !orc.isEmpty()
        && orc.fieldByName(QStringLiteral("orca_in_item"))->asString() == QLatin1String("G");
}

} // namespace

// A new row, numbered by the engine (the current row's number when it is not the last one, the
// rows after it shifted), posted at once as a group with value kind "V".
void TEmpreendimentoForm::InserirItem()
{
    // The buttons are refreshed only when InserirLinha reports that a row went in.
    if (m_doc->InserirLinha())
        AtualizarBotoesPlanilha();
}

void TEmpreendimentoForm::ExcluirItem()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    const bool grupo = grupoAtual(orc);
    // A group gets the question that warns its subitems go with it. Any other row gets the plain
    // delete question.
    const QString pergunta = grupo
        ? QStringLiteral("Se o grupo de itens atual for excluido todos os SubItens também serão, "
                         "deseja continuar? ")
        : QStringLiteral("Deseja realemente excluir o item atual?");
    if (Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) != BotaoSim)
        return;
    // Ends any pending edit before LerPlanilha reads the sheet, so the command works on the row as
    // posted.
    orc.checkBrowseMode();
    // The wait dialog stays open until the method returns, which covers the apply and the button
    // update.
    shell::EsperaAberta espera;
    m_doc->AplicarPlanilha(budget::ExcluirItem(LerPlanilha(orc), codigoAtual(orc)));
    AtualizarBotoesPlanilha();
}

void TEmpreendimentoForm::btnLeftClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty())
        return;
    orc.checkBrowseMode();
    // The code is taken before the renumbering. The callback finds the row again by this code, and
    // makes it a group only when IrParaLinha finds it.
    const int codigo = codigoAtual(orc);
    // The outdented row becomes a group: no source, code, unit, quantities or prices.
    m_doc->AplicarPlanilha(VoltarNivel(LerPlanilha(orc), codigo), [this, &orc, codigo] {
        if (IrParaLinha(orc, codigo))
            m_doc->TornarGrupo();
    });
    AtualizarBotoesPlanilha();
}

void TEmpreendimentoForm::btnRightClick()
{
    moverLinha(&AvancarNivel);
}

void TEmpreendimentoForm::btnUpClick()
{
    moverLinha(&SubirItem);
}

void TEmpreendimentoForm::btnDownClick()
{
    moverLinha(&BaixarItem);
}

// Indent, up and down share this path. Each numbering command gets the sheet as read plus the
// current row's code, and AplicarPlanilha writes the result it returns.
void TEmpreendimentoForm::moverLinha(ComandoNumeracao comando)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty())
        return;
    orc.checkBrowseMode();
    m_doc->AplicarPlanilha(comando(LerPlanilha(orc), codigoAtual(orc)));
    AtualizarBotoesPlanilha();
}

// A command's result written, the totals and the buttons following.
void TEmpreendimentoForm::aplicarPlanilha(const ResultadoPlanilha &resultado)
{
    m_doc->AplicarPlanilha(resultado);
    AtualizarBotoesPlanilha();
}

void TEmpreendimentoForm::AlternarGrupoAtual()
{
    m_doc->AlternarGrupoAtual();
}

bool TEmpreendimentoForm::gridPlanilhaKeyDown(QKeyEvent *event)
{
    const int tecla = event->key();
    // The keypad flag is dropped, so keypad plus, minus and arrows match as unmodified keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool consulta = SomenteConsulta();
    // F4 and F5 act only in the service-code column of an editable sheet. F4 searches services
    // ('S') and F5 searches inputs ('I').
    if (mods == Qt::NoModifier && (tecla == Qt::Key_F4 || tecla == Qt::Key_F5)
        && gridPlanilha->campoAtual().compare(QLatin1String("serv_nr_codigo"), Qt::CaseInsensitive)
            == 0
        && !consulta) {
        LocalizarItem(tecla == Qt::Key_F4 ? u'S' : u'I');
        return true;
    }
    if (mods == Qt::NoModifier && tecla == Qt::Key_Insert && !consulta) {
        InserirItem();
        return true;
    }
    // Plus or minus in the indentation column toggles the current group. This does not check the
    // read-only mode.
    if (mods == Qt::NoModifier && (tecla == Qt::Key_Plus || tecla == Qt::Key_Minus)
        && gridPlanilha->campoAtual().compare(
               QLatin1String("orca_in_identacao"), Qt::CaseInsensitive)
            == 0) {
        AlternarGrupoAtual();
        return true;
    }
    // The remaining commands need Ctrl alone on an editable sheet. Returning false leaves the key
    // to the grid.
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

void TEmpreendimentoForm::AtualizarBotoesPlanilha()
{
    // Without btnLeft there are no sheet buttons to set yet.
    if (!btnLeft)
        return;
    const data::ClientDataSet &orc = *c.cdsOrcamento;
    const bool pode = orc.active() && !orc.isEmpty() && !SomenteConsulta();
    // The level comes from the item number. For example, a level-1 row can move right but not
    // left, and a level-4 row can move left but not right.
    const int nivel = pode ? NivelItem(orc.fieldByName(NumeroLinha)->asString()) : 0;
    btnLeft->setEnabled(pode && nivel > 1);
    btnRight->setEnabled(pode && nivel < 4);
    btnUp->setEnabled(pode);
    btnDown->setEnabled(pode);
    // This button may be absent. When present it also needs an open work and a grid that accepts
    // edits.
    if (btnInsereItensComplementares) {
        btnInsereItensComplementares->setEnabled(orc.active() && ObraAtual() != 0
            && !SomenteConsulta() && !gridPlanilha->somenteLeitura());
    }
    atualizarEditabilidade();
}

} // namespace vosk::budget
