// Sheet commands that place rows into a group: a row moved into another group, several services
// of the price base inserted at once at the end of a group; and a service of the service search
// opened in the services window.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/DlgSelItemOrcaFrm.h"
#include "client/budget/DlgSelServicoFrm.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoOk;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

const QString CodigoLinha = QStringLiteral("orca_nr_codigo");

QString texto(const data::ClientDataSet &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo))->asString();
}

int codigoAtual(const data::ClientDataSet &orc)
{
    return orc.isEmpty() ? -1 : int(orc.fieldByName(CodigoLinha)->asInteger());
}

// The group rows of levels 1 to 3 the sheet shows, in order.
QList<GrupoEscolha> gruposMostrados(data::ClientDataSet &orc)
{
    QList<GrupoEscolha> grupos;
    for (int r = 0; r < orc.recordCount(); ++r) {
        orc.withRecord(r, [&] {
            const QString numero = texto(orc, "orca_nr_item");
            if (texto(orc, "orca_in_item") == QLatin1String("G") && NivelItem(numero) <= 3)
                grupos.append({numero, texto(orc, "orca_tx_descricao")});
        });
    }
    return grupos;
}

// Whether the group row of that code is collapsed (the cursor moves).
bool GrupoRecolhido(data::ClientDataSet &orc, int idGrupo)
{
    const bool filtrado = orc.filtered();
    orc.setFiltered(false);
    const bool recolhido = orc.locate(CodigoLinha, {qint64(idGrupo)})
        && texto(orc, "orca_in_identacao") == QLatin1String("+");
    orc.setFiltered(filtrado);
    return recolhido;
}

} // namespace

void TEmpreendimentoForm::montarSubitens()
{
    QBoxLayout *barra = BarraDoBotao(paginas.at(5), "btnLeft");
    btnMoveSubItens = BotaoDaPagina(
        paginas.at(5), "btnMoveSubItens", "Mover", "Move SubItens Para Outros Grupos");
    btnInserirServicos = BotaoDaPagina(paginas.at(5), "btnInserirServicos", "Serviços",
        "Insere vários serviços ao mesmo tempo na sua planilha");
    if (barra) {
        barra->insertWidget(barra->indexOf(btnDown) + 1, btnInserirServicos);
        barra->insertWidget(barra->indexOf(btnDown) + 1, btnMoveSubItens);
    }
    connect(btnMoveSubItens, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnMoveSubItensClick(); }); });
    connect(btnInserirServicos, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnInserirServicosClick(); }); });
}

// "Abrir Serviço" in the service search: the found service in the services window.
void TEmpreendimentoForm::prepararAbrirServico()
{
    auto *abrir = new QPushButton(QStringLiteral("Abrir Serviço"), FindServico);
    abrir->setObjectName(QStringLiteral("btnAbrirServico"));
    if (auto *botoes = qobject_cast<QBoxLayout *>(FindServico->btnOK->parentWidget()->layout()))
        botoes->insertWidget(botoes->indexOf(FindServico->btnOK), abrir);
    connect(abrir, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { AbrirServicoLocalizado(); }); });
}

// The current row goes into another group (chosen in a tree of the groups shown) as its last
// sub-item, hidden when that group is collapsed; the sheet is numbered again.
void TEmpreendimentoForm::btnMoveSubItensClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    orc.checkBrowseMode();
    TDlgSelItemOrcaForm dialogo(gruposMostrados(orc), this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const QString numeroGrupo = dialogo.ItemEscolhido();
    const int id = codigoAtual(orc);
    const Planilha linhas = LerPlanilha(orc);
    int idGrupo = -1;
    for (const LinhaPlanilha &l : linhas) {
        if (l.numero == numeroGrupo)
            idGrupo = l.id;
    }
    if (idGrupo < 0 || idGrupo == id)
        return;
    const bool recolhido = GrupoRecolhido(orc, idGrupo);
    IrParaLinha(orc, id);
    ResultadoPlanilha r = MoverParaGrupo(linhas, id, idGrupo, recolhido);
    // A collapsed group hides the moved row: the cursor goes to the group.
    r.idAtual = recolhido ? idGrupo : id;
    aplicarPlanilha(r);
}

void TEmpreendimentoForm::btnInserirServicosClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    orc.checkBrowseMode();
    TDlgSelServicoForm dialogo(broker(), this);
    dialogo.Carregando = true;
    dialogo.AbrirGrupos();
    // The chooser starts on the service group named like the row's first-level group.
    const QString primeiro = texto(orc, "orca_nr_item").left(2) + QStringLiteral("000000000");
    QString descricao;
    {
        const int id = codigoAtual(orc);
        if (orc.locate(QStringLiteral("orca_nr_item"), {primeiro}))
            descricao = texto(orc, "orca_tx_descricao");
        IrParaLinha(orc, id);
    }
    dialogo.PosicionarGrupo(descricao);
    dialogo.Carregando = false;
    dialogo.CarregarServicos();
    if (dialogo.exec() != QDialog::Accepted)
        return;
    InserirServicos(dialogo.Escolhidos());
}

// Each service becomes a row priced as a typed code (a free row with its description and unit,
// cost 0, when the undertaking's period has no price for it), then every new row goes to the end
// of the current row's group in the order chosen, hidden when the group is collapsed.
void TEmpreendimentoForm::InserirServicos(const QList<ServicoEscolhido> &servicos)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (servicos.isEmpty() || orc.isEmpty() || SomenteConsulta())
        return;
    orc.checkBrowseMode();
    const int atual = codigoAtual(orc);
    Planilha linhas = OrdenarPlanilha(LerPlanilha(orc));
    int posicao = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].id == atual)
            posicao = i;
    }
    while (posicao >= 0 && !linhas[posicao].grupo)
        --posicao;
    if (posicao < 0)
        return;
    const int idGrupo = linhas[posicao].id;
    const QString numeroGrupo = linhas[posicao].numero;
    const bool recolhido = GrupoRecolhido(orc, idGrupo);
    IrParaLinha(orc, atual);
    if (NivelItem(numeroGrupo) >= 4) {
        Mensagem(QStringLiteral("A planilha orçamentária suporta apenas 4 níveis de identação."),
            TipoMensagem::Aviso, BotaoOk);
        return;
    }

    shell::EsperaAberta espera;
    QList<int> novas;
    int codigo = MaiorCodigoLinha(orc);
    for (const ServicoEscolhido &s : servicos) {
        novas.append(++codigo);
        orc.append();
        const auto definir = [&orc](const char *campo, const packet::Value &v) {
            orc.fieldByName(QLatin1String(campo))->setValue(v);
        };
        definir(
            "empr_nr_codigo", cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
        definir("obra_nr_codigo", qint64(ObraAtual()));
        definir("orca_nr_codigo", qint64(codigo));
        definir("orca_nr_item", NumeroMovidoParaGrupo(numeroGrupo));
        definir("orca_in_item", QStringLiteral("I"));
        definir("orca_in_tipo_valor", QStringLiteral("V"));
        definir("orca_in_serv_insu", QStringLiteral("S"));
        definir("font_sg_fonte", s.fonte);
        definir("serv_nr_codigo", qint64(s.codigo)); // the sheet prices it
        if (texto(orc, "orca_tx_descricao").isEmpty()) {
            for (const char *campo : {"font_sg_fonte", "serv_nr_codigo", "orca_in_serv_insu"})
                orc.fieldByName(QLatin1String(campo))->clear();
            definir("orca_tx_descricao", s.descricao);
            definir("orca_sg_unidade", s.unidade);
            definir("orca_vl_preco_custo", 0.0);
        }
        orc.post();
    }
    ResultadoPlanilha r {LerPlanilha(orc), QString(), -1};
    for (int id : std::as_const(novas)) {
        r = MoverParaGrupo(r.linhas, id, idGrupo, recolhido);
        if (!r.aviso.isEmpty())
            break;
    }
    r.idAtual = recolhido ? atual : novas.constLast();
    aplicarPlanilha(r);
}

// The service the search dialog shows, opened in the services window; the search closes.
void TEmpreendimentoForm::AbrirServicoLocalizado()
{
    data::ClientDataSet &achado = *FindServico->cdsFind;
    if (!achado.active() || achado.isEmpty())
        return;
    const QString fonte = texto(achado, "font_sg_fonte");
    const int codigo = int(achado.fieldByName(QStringLiteral("serv_nr_codigo"))->asInteger());
    FindServico->BtnCancelaClick();
    if (abrirServicoExterno)
        abrirServicoExterno(fonte, codigo);
}

} // namespace vosk::budget
