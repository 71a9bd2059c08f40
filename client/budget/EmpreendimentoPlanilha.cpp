// The budget sheet's commands in the undertaking window: insert and delete rows, indent,
// outdent, move, collapse and expand, and the keys of the grid. The numbers come from the
// numbering engine (calc/NumeracaoItens); this file moves them into the rows.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/EspelhoOrcamento.h"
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

int codigoAtual(const data::ClientDataSet &orc)
{
    return orc.isEmpty() ? -1 : int(orc.fieldByName(CodigoLinha)->asInteger());
}

bool grupoAtual(const data::ClientDataSet &orc)
{
    return !orc.isEmpty()
        && orc.fieldByName(QStringLiteral("orca_in_item"))->asString() == QLatin1String("G");
}

} // namespace

void TEmpreendimentoForm::aplicarPlanilha(const ResultadoPlanilha &resultado)
{
    if (!resultado.aviso.isEmpty()) {
        Mensagem(resultado.aviso, TipoMensagem::Aviso, BotaoOk);
        return;
    }
    {
        Bandeira ajustando(AjustandoPlanilha);
        AplicarPlanilha(*c.cdsOrcamento, resultado);
    }
    aposComandoPlanilha();
}

// After a command: the sheet's totals (unless values are omitted) and the buttons.
void TEmpreendimentoForm::aposComandoPlanilha()
{
    if (!Escondervalores1->isChecked())
        CalcularTotaisPlanilha(false);
    AtualizarBotoesPlanilha();
}

// A new row, numbered by the engine (the current row's number when it is not the last one, the
// rows after it shifted), posted at once as a group with value kind "V".
void TEmpreendimentoForm::InserirItem()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (!orc.active() || ObraAtual() == 0 || SomenteConsulta())
        return;
    orc.checkBrowseMode();
    const Planilha linhas = LerPlanilha(orc);
    const int novo = MaiorCodigoLinha(orc) + 1;
    ResultadoPlanilha r
        = budget::InserirItem(linhas, codigoAtual(orc), {QString(), true, false, novo});
    if (!r.aviso.isEmpty()) {
        Mensagem(r.aviso, TipoMensagem::Aviso, BotaoOk);
        return;
    }
    QString numero;
    for (const LinhaPlanilha &l : std::as_const(r.linhas)) {
        if (l.id == novo)
            numero = l.numero;
    }
    {
        Bandeira ajustando(AjustandoPlanilha);
        ResultadoPlanilha existentes = r;
        existentes.idAtual = -1;
        AplicarPlanilha(orc, existentes);
        orc.append();
        const auto definir = [&orc](const char *campo, const packet::Value &v) {
            orc.fieldByName(QLatin1String(campo))->setValue(v);
        };
        definir(
            "empr_nr_codigo", cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
        definir("obra_nr_codigo", qint64(ObraAtual()));
        definir("orca_nr_codigo", qint64(novo));
        definir("orca_nr_item", numero);
        definir("orca_in_item", QStringLiteral("G"));
        definir("orca_in_identacao", QStringLiteral("-"));
        definir("orca_in_tipo_valor", QStringLiteral("V"));
        orc.post();
    }
    IrParaLinha(orc, novo);
    const int i = IndiceObra(m_orcamento, ObraAtual());
    if (i >= 0)
        GuardarLinha(m_orcamento.obras[i], LerLinhaOrcamento(orc));
    AtualizarBotoesPlanilha();
}

void TEmpreendimentoForm::ExcluirItem()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    const bool grupo = grupoAtual(orc);
    const QString pergunta = grupo
        ? QStringLiteral("Se o grupo de itens atual for excluido todos os SubItens também serão, "
                         "deseja continuar? ")
        : QStringLiteral("Deseja realemente excluir o item atual?");
    if (Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) != BotaoSim)
        return;
    orc.checkBrowseMode();
    shell::EsperaAberta espera;
    const ResultadoPlanilha r = budget::ExcluirItem(LerPlanilha(orc), codigoAtual(orc));
    {
        Bandeira excluindo(ExcluindoGrupo);
        aplicarPlanilha(r);
    }
}

void TEmpreendimentoForm::btnLeftClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty())
        return;
    orc.checkBrowseMode();
    const int codigo = codigoAtual(orc);
    const ResultadoPlanilha r = VoltarNivel(LerPlanilha(orc), codigo);
    if (!r.aviso.isEmpty()) {
        Mensagem(r.aviso, TipoMensagem::Aviso, BotaoOk);
        return;
    }
    {
        Bandeira processando(Processando);
        AplicarPlanilha(orc, r);
        // The outdented row becomes a group: no source, code, unit, quantities or prices.
        if (IrParaLinha(orc, codigo) && !grupoAtual(orc)) {
            orc.edit();
            for (const char *campo : {"font_sg_fonte", "orca_in_serv_insu", "serv_nr_codigo",
                     "orca_sg_unidade", "orca_qn_quantidade_unico", "orca_qn_quantidade",
                     "orca_vl_preco_custo", "orca_vl_preco_venda", "orca_vl_total_custo_unico",
                     "orca_vl_total_venda_unico", "orca_vl_total_custo", "orca_vl_total_venda"}) {
                orc.fieldByName(QLatin1String(campo))->clear();
            }
            orc.fieldByName(QStringLiteral("orca_in_item"))->setAsString(QStringLiteral("G"));
            orc.fieldByName(QStringLiteral("orca_in_identacao"))->setAsString(QStringLiteral("-"));
            orc.post();
        }
    }
    aposComandoPlanilha();
}

void TEmpreendimentoForm::btnRightClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty())
        return;
    orc.checkBrowseMode();
    const ResultadoPlanilha r = AvancarNivel(LerPlanilha(orc), codigoAtual(orc));
    Bandeira processando(Processando);
    aplicarPlanilha(r);
}

void TEmpreendimentoForm::btnUpClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty())
        return;
    orc.checkBrowseMode();
    const ResultadoPlanilha r = SubirItem(LerPlanilha(orc), codigoAtual(orc));
    Bandeira processando(Processando);
    aplicarPlanilha(r);
}

void TEmpreendimentoForm::btnDownClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty())
        return;
    orc.checkBrowseMode();
    const ResultadoPlanilha r = BaixarItem(LerPlanilha(orc), codigoAtual(orc));
    Bandeira processando(Processando);
    aplicarPlanilha(r);
}

// A group row collapses ('+', its block hidden) or expands ('-').
void TEmpreendimentoForm::AlternarGrupoAtual()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (!grupoAtual(orc))
        return;
    orc.checkBrowseMode();
    const bool recolher
        = orc.fieldByName(QStringLiteral("orca_in_identacao"))->asString() != QLatin1String("+");
    Bandeira ajustando(AjustandoPlanilha);
    AlternarGrupo(orc, codigoAtual(orc), recolher);
}

bool TEmpreendimentoForm::gridPlanilhaKeyDown(QKeyEvent *event)
{
    const int tecla = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool consulta = SomenteConsulta();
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
    if (mods == Qt::NoModifier && (tecla == Qt::Key_Plus || tecla == Qt::Key_Minus)
        && gridPlanilha->campoAtual().compare(
               QLatin1String("orca_in_identacao"), Qt::CaseInsensitive)
            == 0) {
        AlternarGrupoAtual();
        return true;
    }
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
    if (!btnLeft)
        return;
    const data::ClientDataSet &orc = *c.cdsOrcamento;
    const bool pode = orc.active() && !orc.isEmpty() && !SomenteConsulta();
    const int nivel = pode ? NivelItem(orc.fieldByName(NumeroLinha)->asString()) : 0;
    btnLeft->setEnabled(pode && nivel > 1);
    btnRight->setEnabled(pode && nivel < 4);
    btnUp->setEnabled(pode);
    btnDown->setEnabled(pode);
    if (btnInsereItensComplementares) {
        btnInsereItensComplementares->setEnabled(orc.active() && ObraAtual() != 0
            && !SomenteConsulta() && !gridPlanilha->somenteLeitura());
    }
    atualizarEditabilidade();
}

} // namespace vosk::budget
