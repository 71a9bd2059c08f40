// Rows placed into the budget sheet: a code found by F4 or F5, a row moved into another group,
// several services of the price base inserted at once, the complementary items (local
// administration, complementary charges, freight) appended through the sheet's own insert,
// outdent, indent and post; and a row edited in place through the description's dialog and the
// group's check box.

#include "client/budget/paginas/PaginaPlanilha.h"

#include "client/budget/DlgDescricaoItemFrm.h"
#include "client/budget/DlgSelItemOrcaFrm.h"
#include "client/budget/DlgSelServicoFrm.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/PesquisasEmpreendimento.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoOk;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

QString texto(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asString();
}

int codigoAtual(const data::ClientDataSet &orc)
{
    return orc.isEmpty()
        ? -1
        : int(orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger());
}

int nivelAtual(const data::ClientDataSet &orc)
{
    return NivelItem(texto(orc, tb_empreendimento_obra_orca::orca_nr_item));
}

void definir(data::ClientDataSet &ds, const QString &campo, const packet::Value &v)
{
    ds.fieldByName(campo)->setValue(v);
}

// The group rows of levels 1 to 3 the sheet shows, in order.
QList<GrupoEscolha> gruposMostrados(data::ClientDataSet &orc)
{
    QList<GrupoEscolha> grupos;
    for (int r = 0; r < orc.recordCount(); ++r) {
        orc.withRecord(r, [&] {
            const QString numero = texto(orc, tb_empreendimento_obra_orca::orca_nr_item);
            if (texto(orc, tb_empreendimento_obra_orca::orca_in_item) == QLatin1String("G")
                && NivelItem(numero) <= 3)
                grupos.append({numero, texto(orc, tb_empreendimento_obra_orca::orca_tx_descricao)});
        });
    }
    return grupos;
}

// The rows of the three local-administration sheets: value kind, description and the
// undertaking's field holding the sheet's total.
struct FolhaAdminLocal
{
    const char *tipo;
    const char *descricao;
    QLatin1String total;
};

const FolhaAdminLocal &folhaAdminLocal(int folha)
{
    static const FolhaAdminLocal folhas[] = {
        {"1", "Equipe Dirigente", tb_empreendimento::empr_vl_admin_local_01},
        {"2", "Manutenção do Canteiro", tb_empreendimento::empr_vl_admin_local_02},
        {"3", "Equipamentos de Apoio à Produção", tb_empreendimento::empr_vl_admin_local_03},
    };
    return folhas[folha - 1];
}

} // namespace

// F4 (services) and F5 (inputs): the search at the reference period; the chosen item's source
// and code go into the row (which prices it), the cursor to the code column. Cancelled, the
// cursor goes to the source column.
void PaginaPlanilha::LocalizarItem(QChar tipo)
{
    DocumentoEmpreendimento &d = Documento();
    data::ClientDataSet &orc = *d.Conjuntos().cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    PesquisasEmpreendimento &p = Ambiente().Pesquisas();
    const bool servico = tipo == u'S';
    const std::optional<PesquisasEmpreendimento::Escolha> escolha = servico
        ? p.EscolherServico(d.Periodo(), d.Firebird())
        : p.EscolherInsumo(d.Periodo(), d.Firebird());
    if (!escolha) {
        gridPlanilha->setCampoAtual(tb_fonte::font_sg_fonte);
        return;
    }
    if (orc.state() == data::DataSetState::Browse)
        orc.edit();
    orc.fieldByName(tb_empreendimento_obra_orca::orca_in_serv_insu)->setAsString(QString(tipo));
    orc.fieldByName(tb_fonte::font_sg_fonte)->setAsString(escolha->fonte);
    orc.fieldByName(tb_servico::serv_nr_codigo)->setValue(qint64(escolha->codigo));
    gridPlanilha->setCampoAtual(tb_servico::serv_nr_codigo);
}

// --- a row into another group, several services

// Whether the group row of that code is collapsed (the cursor moves).
bool PaginaPlanilha::GrupoRecolhido(int idGrupo)
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    const bool filtrado = orc.filtered();
    orc.setFiltered(false);
    const bool recolhido
        = orc.locate(tb_empreendimento_obra_orca::orca_nr_codigo, {qint64(idGrupo)})
        && texto(orc, tb_empreendimento_obra_orca::orca_in_identacao) == QLatin1String("+");
    orc.setFiltered(filtrado);
    return recolhido;
}

// The current row goes into another group (chosen in a tree of the groups shown) as its last
// sub-item, hidden when that group is collapsed; the sheet is numbered again.
void PaginaPlanilha::btnMoveSubItensClick()
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    orc.checkBrowseMode();
    TDlgSelItemOrcaForm dialogo(gruposMostrados(orc), Ambiente().Janela());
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
    const bool recolhido = GrupoRecolhido(idGrupo);
    IrParaLinha(orc, id);
    ResultadoPlanilha r = MoverParaGrupo(linhas, id, idGrupo, recolhido);
    // A collapsed group hides the moved row: the cursor goes to the group.
    r.idAtual = recolhido ? idGrupo : id;
    aplicarPlanilha(r);
}

void PaginaPlanilha::btnInserirServicosClick()
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    orc.checkBrowseMode();
    // The chooser starts on the service group named like the row's first-level group.
    const QString primeiro = texto(orc, tb_empreendimento_obra_orca::orca_nr_item).left(2)
        + QStringLiteral("000000000");
    QString descricao;
    {
        const int id = codigoAtual(orc);
        if (orc.locate(tb_empreendimento_obra_orca::orca_nr_item, {primeiro}))
            descricao = texto(orc, tb_empreendimento_obra_orca::orca_tx_descricao);
        IrParaLinha(orc, id);
    }
    TDlgSelServicoForm dialogo(Documento().Broker(), Ambiente().Janela());
    dialogo.Abrir(descricao);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    InserirServicos(dialogo.Escolhidos());
}

// Each service becomes a row priced as a typed code (a free row with its description and unit,
// cost 0, when the undertaking's period has no price for it), then every new row goes to the end
// of the current row's group in the order chosen, hidden when the group is collapsed.
void PaginaPlanilha::InserirServicos(const QList<ServicoEscolhido> &servicos)
{
    DocumentoEmpreendimento &d = Documento();
    data::ClientDataSet &orc = *d.Conjuntos().cdsOrcamento;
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
    const bool recolhido = GrupoRecolhido(idGrupo);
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
        codigo = CodigoLinhaSeguinte(codigo);
        novas.append(codigo);
        orc.append();
        definir(orc, tb_empreendimento::empr_nr_codigo,
            d.Cadastro().fieldByName(tb_empreendimento::empr_nr_codigo)->value());
        definir(orc, tb_empreendimento_obra::obra_nr_codigo, qint64(d.ObraAtual()));
        definir(orc, tb_empreendimento_obra_orca::orca_nr_codigo, qint64(codigo));
        definir(orc, tb_empreendimento_obra_orca::orca_nr_item, NumeroMovidoParaGrupo(numeroGrupo));
        definir(orc, tb_empreendimento_obra_orca::orca_in_item, QStringLiteral("I"));
        definir(orc, tb_empreendimento_obra_orca::orca_in_tipo_valor, QStringLiteral("V"));
        definir(orc, tb_empreendimento_obra_orca::orca_in_serv_insu, QStringLiteral("S"));
        definir(orc, tb_fonte::font_sg_fonte, s.fonte);
        definir(orc, tb_servico::serv_nr_codigo, qint64(s.codigo)); // the sheet prices it
        if (texto(orc, tb_empreendimento_obra_orca::orca_tx_descricao).isEmpty()) {
            for (QLatin1String campo : {tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo,
                     tb_empreendimento_obra_orca::orca_in_serv_insu})
                orc.fieldByName(campo)->clear();
            definir(orc, tb_empreendimento_obra_orca::orca_tx_descricao, s.descricao);
            definir(orc, tb_empreendimento_obra_orca::orca_sg_unidade, s.unidade);
            definir(orc, tb_empreendimento_obra_orca::orca_vl_preco_custo, 0.0);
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

// --- the complementary items

void PaginaPlanilha::montarItensComplementares()
{
    auto *menu = new QMenu(btnInsereItensComplementares);
    menu->setObjectName(QStringLiteral("pupItenComplementares"));
    const auto entrada
        = [this, menu](const char *nome, const char *texto, const std::function<void()> &f) {
              QAction *a = menu->addAction(QString::fromUtf8(texto));
              a->setObjectName(QLatin1String(nome));
              connect(a, &QAction::triggered, this, [f] { shell::Guardar(f); });
          };
    entrada("mniInsereAdminLocal", "Administração Local", [this] { mniInsereAdminLocalClick(); });
    entrada("mniInsereEquipeDirigente", "   - Equipe Dirigente",
        [this] { mniInsereFolhaAdminLocalClick(1); });
    entrada("mniInsereManutencaoCanteiro", "   - Manutenção do Canteiro",
        [this] { mniInsereFolhaAdminLocalClick(2); });
    entrada("mniInsereApoioProducao", "   - Equipamentos de Apoio à Produção",
        [this] { mniInsereFolhaAdminLocalClick(3); });
    menu->addSeparator();
    entrada("mniInsereEncargosComplementares", "Encargos Complementares",
        [this] { mniInsereEncargosComplementaresClick(); });
    menu->addSeparator();
    entrada("mniInsereFrete", "Frete", [this] { mniInsereFreteClick(); });
    // A click drops the menu down (btnInsereItensComplementaresClick).
    btnInsereItensComplementares->setMenu(menu);
    btnInsereItensComplementares->setPopupMode(QToolButton::InstantPopup);
}

// The sheet's insert command on the row it stands on; false when it added nothing.
bool PaginaPlanilha::inserirLinha()
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    const int antes = MaiorCodigoLinha(orc);
    InserirItem();
    return MaiorCodigoLinha(orc) > antes && codigoAtual(orc) > antes;
}

// A group after the last row of the work, outdented to level 1; its level, 0 when none was added.
int PaginaPlanilha::inserirGrupoNoFim(const QString &descricao)
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    orc.checkBrowseMode();
    orc.last();
    if (!inserirLinha())
        return 0;
    orc.edit();
    definir(orc, tb_empreendimento_obra_orca::orca_tx_descricao, descricao);
    orc.post();
    while (nivelAtual(orc) > 1) {
        const int antes = nivelAtual(orc);
        btnLeftClick();
        if (nivelAtual(orc) >= antes)
            break;
    }
    return nivelAtual(orc);
}

// An item row of that value kind after the current row, posted; indented once when the group
// noted (level nivelGrupo) is not above it. Its code, 0 when none was added.
int PaginaPlanilha::inserirItem(
    int nivelGrupo, const QString &tipoValor, const QString &descricao, const QString &unidade)
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    if (!inserirLinha())
        return 0;
    const int codigo = codigoAtual(orc);
    orc.edit();
    definir(orc, tb_empreendimento_obra_orca::orca_in_item, QStringLiteral("I"));
    definir(orc, tb_empreendimento_obra_orca::orca_in_tipo_valor, tipoValor);
    definir(orc, tb_empreendimento_obra_orca::orca_tx_descricao, descricao);
    definir(orc, tb_empreendimento_obra_orca::orca_sg_unidade, unidade);
    orc.post();
    IrParaLinha(orc, codigo);
    if (nivelGrupo > 0 && nivelGrupo >= nivelAtual(orc)) {
        btnRightClick();
        IrParaLinha(orc, codigo);
    }
    return codigo;
}

// The row of one local-administration sheet (1 to 3), priced by its total.
void PaginaPlanilha::inserirAdminLocal(int folha, int nivelGrupo)
{
    const FolhaAdminLocal &f = folhaAdminLocal(folha);
    if (inserirItem(
            nivelGrupo, QLatin1String(f.tipo), QString::fromUtf8(f.descricao), QStringLiteral("un"))
        == 0)
        return;
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    orc.edit();
    definir(orc, tb_empreendimento_obra_orca::orca_qn_quantidade_unico, 1.0);
    definir(orc, tb_empreendimento_obra_orca::orca_qn_quantidade, 1.0);
    definir(orc, tb_empreendimento_obra_orca::orca_vl_preco_custo,
        Documento().Cadastro().fieldByName(f.total)->asFloat());
    orc.post();
}

void PaginaPlanilha::mniInsereFolhaAdminLocalClick(int folha)
{
    if (!SomenteConsulta())
        inserirAdminLocal(folha, 0);
}

// Every level-1 block moves one place down, the group "ADMINISTRAÇÃO LOCAL" takes the first
// place and gets the rows of sheets 1, 2 and 3 (each new row inserted at the place of the one
// added before it, so they end in the sheets' order).
void PaginaPlanilha::mniInsereAdminLocalClick()
{
    DocumentoEmpreendimento &d = Documento();
    data::ClientDataSet &orc = *d.Conjuntos().cdsOrcamento;
    if (!orc.active() || d.ObraAtual() == 0 || SomenteConsulta())
        return;
    orc.checkBrowseMode();
    shell::EsperaAberta espera;
    if (!orc.isEmpty()) {
        const int atual = codigoAtual(orc);
        ResultadoPlanilha r = DeslocarItens(LerPlanilha(orc), QStringLiteral("01000000000"));
        r.idAtual = atual;
        aplicarPlanilha(r);
    }
    const int nivelGrupo = inserirGrupoNoFim(QStringLiteral("ADMINISTRAÇÃO LOCAL"));
    if (nivelGrupo == 0)
        return;
    const int grupo = codigoAtual(orc);
    // Quietly, so the work's sheet is read again at its next totals.
    d.EmLote([&orc] {
        orc.edit();
        definir(orc, tb_empreendimento_obra_orca::orca_nr_item, QStringLiteral("01000000000"));
        orc.post();
    });
    IrParaLinha(orc, grupo);
    d.Custos().AbrirPlanilhasAdminLocal();
    inserirAdminLocal(3, nivelGrupo);
    inserirAdminLocal(2, 0);
    inserirAdminLocal(1, 0);
}

void PaginaPlanilha::mniInsereEncargosComplementaresClick()
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    if (!orc.active() || Documento().ObraAtual() == 0 || SomenteConsulta())
        return;
    const int nivelGrupo = inserirGrupoNoFim(QStringLiteral("ENCARGOS COMPLEMENTARES"));
    if (nivelGrupo == 0)
        return;
    if (inserirItem(nivelGrupo, QStringLiteral("E"),
            QStringLiteral("Encargos complementares da mão-de-obra direta"), QStringLiteral("un"))
        == 0)
        return;
    // Posting a row of kind "E" prices it with the charges.
    orc.edit();
    definir(orc, tb_empreendimento_obra_orca::orca_qn_quantidade_unico, 1.0);
    orc.post();
}

// The group "FRETE" and one row of kind "F" per pair of the freight sheet; each pair is linked
// to its row, and the rows are posted again once the links are read, so each takes the pair's
// freight per unit and the undertaking's quantity of the pair's second input.
void PaginaPlanilha::mniInsereFreteClick()
{
    DocumentoEmpreendimento &d = Documento();
    data::ClientDataSet &orc = *d.Conjuntos().cdsOrcamento;
    data::ClientDataSet &frete = *d.Conjuntos().cdsEmpreendimentoFrete;
    if (!orc.active() || d.ObraAtual() == 0 || SomenteConsulta())
        return;
    if (!frete.active() || frete.isEmpty())
        d.Custos().PrepararPlanilhaFrete();
    frete.checkBrowseMode();
    shell::EsperaAberta espera;
    const int nivelGrupo = inserirGrupoNoFim(QStringLiteral("FRETE"));
    if (nivelGrupo == 0)
        return;
    QList<int> novas;
    for (int r = 1; r <= frete.recordCount(); ++r) {
        frete.setRecNo(r);
        const int codigo = inserirItem(nivelGrupo, QStringLiteral("F"),
            QStringLiteral("Frete: ") + texto(frete, QStringLiteral("Descr2")),
            texto(frete, QStringLiteral("Unid2")));
        if (codigo == 0)
            break;
        frete.edit();
        definir(frete, tb_empreendimento_obra::obra_nr_codigo, qint64(d.ObraAtual()));
        definir(frete, tb_empreendimento_obra_orca::orca_nr_codigo, qint64(codigo));
        frete.post();
        novas.append(codigo);
    }
    d.LerEspelho();
    for (int codigo : std::as_const(novas)) {
        if (!IrParaLinha(orc, codigo))
            continue;
        orc.edit();
        orc.post();
    }
}

// --- editing in place

// The description's button: the long description edited in "Descrição do Item"; OK stores it.
void PaginaPlanilha::cbxDescItemCustomDlg()
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    if (!orc.active() || orc.isEmpty() || SomenteConsulta())
        return;
    data::Field *descricao = orc.fieldByName(tb_empreendimento_obra_orca::orca_tx_descricao);
    TDlgDescricaoItemForm dialogo(Ambiente().Janela());
    dialogo.setWindowTitle(QStringLiteral("VOSK - Sistema de Orçamento de Brevane"));
    dialogo.setTitulo(QStringLiteral("Descrição do Item: ")
        + FormatarNumeroItem(texto(orc, tb_empreendimento_obra_orca::orca_nr_item)));
    dialogo.setTexto(descricao->asString());
    if (dialogo.exec() != QDialog::Accepted)
        return;
    if (orc.state() == data::DataSetState::Browse)
        orc.edit();
    descricao->setAsString(dialogo.texto());
}

// A mouse press on the check box of a group row (column 0) collapses or expands it.
void PaginaPlanilha::chkIdentacaoMouseDown(const QModelIndex &indice)
{
    if (Documento().EmSilencio() || SomenteConsulta() || !indice.isValid()
        || indice.row() != gridPlanilha->currentIndex().row()) {
        return;
    }
    const data::Field *campo = gridPlanilha->campoDaColuna(indice.column());
    if (campo
        && campo->fieldName().compare(
               tb_empreendimento_obra_orca::orca_in_identacao, Qt::CaseInsensitive)
            == 0)
        AlternarGrupoAtual();
}

// The buttons of the sheet's cell editors: the code's search, the description's dialog.
void PaginaPlanilha::gridPlanilhaBotaoClicado(const QString &campo)
{
    if (campo.compare(tb_empreendimento_obra_orca::orca_tx_descricao, Qt::CaseInsensitive) == 0) {
        cbxDescItemCustomDlg();
        return;
    }
    const bool insumo = texto(*Documento().Conjuntos().cdsOrcamento,
                            tb_empreendimento_obra_orca::orca_in_serv_insu)
        == QLatin1String("I");
    LocalizarItem(insumo ? u'I' : u'S');
}

} // namespace vosk::budget
