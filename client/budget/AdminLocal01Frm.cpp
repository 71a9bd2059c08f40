/*
 * Adds to the management-team sheet model a command that appends a level-1 group "ENCARGOS
 * COMPLEMENTARES" and, under it, a row of kind "E" priced with transport and meals for the team's
 * hours. The command builds these rows through the base form's InserirItem and Movimentar, so
 * their numbering and group totals follow the same rules as typed rows. The command is enabled
 * only while editing and when PodeAlterarModelo allows it. The team's hours come from the sheet's
 * rows. The two input prices come from the closed period in Config(), and a missing input counts
 * as 0.
 */
#include "client/budget/AdminLocal01Frm.h"

#include "client/budget/calc/EncargosComplementares.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/tabelas/TbAdminLocal.h"

#include <QAction>
#include <QToolBar>

namespace vosk::budget {

namespace {

// Level of the current row, read from its item number.
int nivelAtual(const data::ClientDataSet &ds)
{
    return NivelItem(ds.fieldByName(tb_admin_local::adlc_nr_item)->asString());
}

} // namespace

TAdminLocal01Form::TAdminLocal01Form(data::ConnectionBroker &broker, QWidget *parent)
    : TAdminLocalForm(broker, QStringLiteral("dspAdminLocal01"),
        QStringLiteral("Modelo de Planilha da Equipe Dirigente"),
        QStringLiteral("AdminLocal01Form"), parent)
{
    actEncCompl = new QAction(QStringLiteral("Enc. Compl."), this);
    actEncCompl->setObjectName(QStringLiteral("actEncCompl"));
    // Disabled at first; dtsCadastroStateChange enables it once the window leaves navigation.
    actEncCompl->setEnabled(false);
    tbrEditar->addAction(actEncCompl);
    shell::LigarAcao(actEncCompl, this, [this] { actEncComplExecute(); });
}

void TAdminLocal01Form::dtsCadastroStateChange()
{
    // The base class updates its own actions first, then this one follows the same mode.
    TAdminLocalForm::dtsCadastroStateChange();
    if (actEncCompl)
        actEncCompl->setEnabled(
            ModoCadastro != Modo::Navegando && PodeAlterarModelo(Config(), true));
}

double TAdminLocal01Form::CalcularHorasEquipe() const
{
    return CalcularHorasEquipeModelo(LerLinhas());
}

// The current row takes quantity 1, term 1 and, as unit cost, transport and meals for the
// team's working days.
void TAdminLocal01Form::CalcularEncargosComplementares()
{
    const ConfigModelo &c = Config();
    const auto preco = [&](const QString &fonte, int codigo) {
        // An input with no price at the closed period counts as 0, so the charges come out lower
        // instead of failing.
        const std::optional<InsumoModelo> i = LerInsumoModelo(broker(), fonte, codigo, c.fechado);
        return i ? i->preco : 0.0;
    };
    const EncargosComplementaresModelo e
        = CalcularEncargosComplementaresModelo(CalcularHorasEquipe(),
            preco(c.fonteTransporte, c.codigoTransporte), preco(c.fonteRefeicao, c.codigoRefeicao));
    data::ClientDataSet &ds = *cdsCadastro;
    // Editing starts only from Browse; a row already being inserted or edited is written in that
    // state.
    if (ds.state() == data::DataSetState::Browse)
        ds.edit();
    ds.fieldByName(tb_admin_local::adlc_qn_quantidade)->setAsFloat(1);
    ds.fieldByName(tb_admin_local::adlc_nr_prazo)->setAsFloat(1);
    data::GravarArredondado(*ds.fieldByName(tb_admin_local::adlc_vl_unitario), e.total);
    // The post runs cdsCadastroBeforePost, which computes 1 x e.total x 1 = e.total as the row's
    // total, and then AfterPost re-totals the groups.
    ds.post();
}

// "Enc. Compl.": a group "ENCARGOS COMPLEMENTARES" at level 1 after the last row, and under it
// the row of kind "E" with the charges.
void TAdminLocal01Form::actEncComplExecute()
{
    if (ModoCadastro == Modo::Navegando)
        return;
    data::ClientDataSet &ds = *cdsCadastro;
    ds.checkBrowseMode();
    // The new group goes after the last row; an empty sheet takes it as its first row.
    if (!ds.isEmpty())
        ds.last();
    // InserirItem posts any pending edit and gives the new row kind "V"; only its description is
    // set here.
    InserirItem();
    ds.edit();
    ds.fieldByName(tb_admin_local::adlc_tx_descricao)
        ->setAsString(QStringLiteral("ENCARGOS COMPLEMENTARES"));
    ds.post();
    // The group is lowered one level at a time until it reaches level 1 (for example 3 to 2 to 1).
    // A move that leaves the level unchanged was refused, so the loop stops instead of repeating
    // it forever.
    for (int nivel = nivelAtual(ds); nivel > 1; nivel = nivelAtual(ds)) {
        Movimentar(&VoltarNivel);
        if (nivelAtual(ds) == nivel)
            break; // refused, with its warning
    }
    // Kept because the group may stay above level 1 when a move was refused.
    const int nivelGrupo = nivelAtual(ds);
    InserirItem();
    ds.edit();
    ds.fieldByName(tb_admin_local::adlc_tx_descricao)
        ->setAsString(QStringLiteral("Encargos complementares da equipe dirigente"));
    ds.fieldByName(tb_admin_local::adlc_sg_unidade)->setAsString(QStringLiteral("un"));
    ds.fieldByName(tb_admin_local::adlc_in_tipo_valor)->setAsString(QStringLiteral("E"));
    ds.post();
    // The charges row must be deeper than the group to fall under it. For example, a group at 1
    // and a new row at 1 moves the row to 2.
    if (nivelGrupo >= nivelAtual(ds))
        Movimentar(&AvancarNivel);
    // Priced last, once the row has its unit, so the BeforePost total applies to it.
    CalcularEncargosComplementares();
}

} // namespace vosk::budget
