// The complementary items of the budget sheet: the local administration (a group with the
// rows of the three sheets), the complementary labour charges and the freight, appended to the
// current work through the sheet's own insert, outdent, indent and post. The rows' prices come
// from the posting (value kinds "1" to "3", "E" and "F").

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"

#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace vosk::budget {

namespace {

const QString CodigoLinha = QStringLiteral("orca_nr_codigo");
const QString NumeroLinha = QStringLiteral("orca_nr_item");

int nivelAtual(const data::ClientDataSet &orc)
{
    return NivelItem(orc.fieldByName(NumeroLinha)->asString());
}

int codigoAtual(const data::ClientDataSet &orc)
{
    return int(orc.fieldByName(CodigoLinha)->asInteger());
}

void definir(data::ClientDataSet &ds, const char *campo, const packet::Value &v)
{
    ds.fieldByName(QLatin1String(campo))->setValue(v);
}

// The rows of the three local-administration sheets: value kind, description and the
// undertaking's field holding the sheet's total.
struct FolhaAdminLocal
{
    const char *tipo;
    const char *descricao;
    const char *total;
};

const FolhaAdminLocal FolhasAdminLocal[] = {
    {"1", "Equipe Dirigente", "empr_vl_admin_local_01"},
    {"2", "Manutenção do Canteiro", "empr_vl_admin_local_02"},
    {"3", "Equipamentos de Apoio à Produção", "empr_vl_admin_local_03"},
};

// The sheet's insert command on the row it stands on; false when it added nothing.
bool inserirLinha(TEmpreendimentoForm &f, data::ClientDataSet &orc)
{
    const int antes = MaiorCodigoLinha(orc);
    f.InserirItem();
    return MaiorCodigoLinha(orc) > antes && codigoAtual(orc) > antes;
}

// A group after the last row of the work, outdented to level 1; its level, 0 when none was added.
int inserirGrupoNoFim(TEmpreendimentoForm &f, const QString &descricao)
{
    data::ClientDataSet &orc = *f.c.cdsOrcamento;
    orc.checkBrowseMode();
    orc.last();
    if (!inserirLinha(f, orc))
        return 0;
    orc.edit();
    definir(orc, "orca_tx_descricao", descricao);
    orc.post();
    while (nivelAtual(orc) > 1) {
        const int antes = nivelAtual(orc);
        f.btnLeftClick();
        if (nivelAtual(orc) >= antes)
            break;
    }
    return nivelAtual(orc);
}

// An item row of that value kind after the current row, posted; indented once when the group
// noted (level nivelGrupo) is not above it. Its code, 0 when none was added.
int inserirItem(TEmpreendimentoForm &f, int nivelGrupo, const QString &tipoValor,
    const QString &descricao, const QString &unidade)
{
    data::ClientDataSet &orc = *f.c.cdsOrcamento;
    if (!inserirLinha(f, orc))
        return 0;
    const int codigo = codigoAtual(orc);
    orc.edit();
    definir(orc, "orca_in_item", QStringLiteral("I"));
    definir(orc, "orca_in_tipo_valor", tipoValor);
    definir(orc, "orca_tx_descricao", descricao);
    definir(orc, "orca_sg_unidade", unidade);
    orc.post();
    IrParaLinha(orc, codigo);
    if (nivelGrupo > 0 && nivelGrupo >= nivelAtual(orc)) {
        f.btnRightClick();
        IrParaLinha(orc, codigo);
    }
    return codigo;
}

// The row of one local-administration sheet (1 to 3), priced by its total.
void inserirAdminLocal(TEmpreendimentoForm &f, int folha, int nivelGrupo)
{
    const FolhaAdminLocal &d = FolhasAdminLocal[folha - 1];
    if (inserirItem(f, nivelGrupo, QLatin1String(d.tipo), QString::fromUtf8(d.descricao),
            QStringLiteral("un"))
        == 0)
        return;
    data::ClientDataSet &orc = *f.c.cdsOrcamento;
    orc.edit();
    definir(orc, "orca_qn_quantidade_unico", 1.0);
    definir(orc, "orca_qn_quantidade", 1.0);
    definir(
        orc, "orca_vl_preco_custo", f.cdsCadastro->fieldByName(QLatin1String(d.total))->asFloat());
    orc.post();
}

} // namespace

void TEmpreendimentoForm::montarItensComplementares()
{
    QBoxLayout *barra = BarraDoBotao(paginas.at(5), "btnLeft");
    btnInsereItensComplementares = BotaoDaPagina(paginas.at(5), "btnInsereItensComplementares",
        "Itens Complementares", "Insere itens complementares na planilha orçamentária");
    pupItenComplementares = new QMenu(btnInsereItensComplementares);
    pupItenComplementares->setObjectName(QStringLiteral("pupItenComplementares"));
    const auto entrada
        = [this](const char *nome, const char *texto, void (TEmpreendimentoForm::*f)()) {
              QAction *a = pupItenComplementares->addAction(QString::fromUtf8(texto));
              a->setObjectName(QLatin1String(nome));
              connect(a, &QAction::triggered, this,
                  [this, f] { shell::Guardar([this, f] { (this->*f)(); }); });
          };
    entrada("mniInsereAdminLocal", "Administração Local",
        &TEmpreendimentoForm::mniInsereAdminLocalClick);
    entrada("mniInsereEquipeDirigente", "   - Equipe Dirigente",
        &TEmpreendimentoForm::mniInsereEquipeDirigenteClick);
    entrada("mniInsereManutencaoCanteiro", "   - Manutenção do Canteiro",
        &TEmpreendimentoForm::mniInsereManutencaoCanteiroClick);
    entrada("mniInsereApoioProducao", "   - Equipamentos de Apoio à Produção",
        &TEmpreendimentoForm::mniInsereApoioProducaoClick);
    pupItenComplementares->addSeparator();
    entrada("mniInsereEncargosComplementares", "Encargos Complementares",
        &TEmpreendimentoForm::mniInsereEncargosComplementaresClick);
    pupItenComplementares->addSeparator();
    entrada("mniInsereFrete", "Frete", &TEmpreendimentoForm::mniInsereFreteClick);
    // A click drops the menu down (btnInsereItensComplementaresClick).
    btnInsereItensComplementares->setMenu(pupItenComplementares);
    btnInsereItensComplementares->setPopupMode(QToolButton::InstantPopup);
    if (barra)
        barra->insertWidget(barra->indexOf(btnDown) + 1, btnInsereItensComplementares);
}

void TEmpreendimentoForm::mniInsereEquipeDirigenteClick()
{
    if (!SomenteConsulta())
        inserirAdminLocal(*this, 1, 0);
}

void TEmpreendimentoForm::mniInsereManutencaoCanteiroClick()
{
    if (!SomenteConsulta())
        inserirAdminLocal(*this, 2, 0);
}

void TEmpreendimentoForm::mniInsereApoioProducaoClick()
{
    if (!SomenteConsulta())
        inserirAdminLocal(*this, 3, 0);
}

// Every level-1 block moves one place down, the group "ADMINISTRAÇÃO LOCAL" takes the first
// place and gets the rows of sheets 1, 2 and 3 (each new row inserted at the place of the one
// added before it, so they end in the sheets' order).
void TEmpreendimentoForm::mniInsereAdminLocalClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (!orc.active() || ObraAtual() == 0 || SomenteConsulta())
        return;
    orc.checkBrowseMode();
    shell::EsperaAberta espera;
    if (!orc.isEmpty()) {
        const int atual = codigoAtual(orc);
        ResultadoPlanilha r = DeslocarItens(LerPlanilha(orc), QStringLiteral("01000000000"));
        r.idAtual = atual;
        aplicarPlanilha(r);
    }
    const int nivelGrupo = inserirGrupoNoFim(*this, QStringLiteral("ADMINISTRAÇÃO LOCAL"));
    if (nivelGrupo == 0)
        return;
    const int grupo = codigoAtual(orc);
    // Quietly, so the work's sheet is read again at its next totals.
    m_doc->EmLote([&orc] {
        orc.edit();
        definir(orc, "orca_nr_item", QStringLiteral("01000000000"));
        orc.post();
    });
    IrParaLinha(orc, grupo);
    m_doc->AbrirPlanilhasAdminLocal();
    inserirAdminLocal(*this, 3, nivelGrupo);
    inserirAdminLocal(*this, 2, 0);
    inserirAdminLocal(*this, 1, 0);
}

void TEmpreendimentoForm::mniInsereEncargosComplementaresClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (!orc.active() || ObraAtual() == 0 || SomenteConsulta())
        return;
    const int nivelGrupo = inserirGrupoNoFim(*this, QStringLiteral("ENCARGOS COMPLEMENTARES"));
    if (nivelGrupo == 0)
        return;
    if (inserirItem(*this, nivelGrupo, QStringLiteral("E"),
            QStringLiteral("Encargos complementares da mão-de-obra direta"), QStringLiteral("un"))
        == 0)
        return;
    // Posting a row of kind "E" prices it with the charges.
    orc.edit();
    definir(orc, "orca_qn_quantidade_unico", 1.0);
    orc.post();
}

// The group "FRETE" and one row of kind "F" per pair of the freight sheet; each pair is linked
// to its row, and the rows are posted again once the links are read, so each takes the pair's
// freight per unit and the undertaking's quantity of the pair's second input.
void TEmpreendimentoForm::mniInsereFreteClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    if (!orc.active() || ObraAtual() == 0 || SomenteConsulta())
        return;
    if (!frete.active() || frete.isEmpty())
        PrepararPlanilhaFrete();
    frete.checkBrowseMode();
    shell::EsperaAberta espera;
    const int nivelGrupo = inserirGrupoNoFim(*this, QStringLiteral("FRETE"));
    if (nivelGrupo == 0)
        return;
    QList<int> novas;
    for (int r = 1; r <= frete.recordCount(); ++r) {
        frete.setRecNo(r);
        const int codigo = inserirItem(*this, nivelGrupo, QStringLiteral("F"),
            QStringLiteral("Frete: ") + frete.fieldByName(QStringLiteral("Descr2"))->asString(),
            frete.fieldByName(QStringLiteral("Unid2"))->asString());
        if (codigo == 0)
            break;
        frete.edit();
        definir(frete, "obra_nr_codigo", qint64(ObraAtual()));
        definir(frete, "orca_nr_codigo", qint64(codigo));
        frete.post();
        novas.append(codigo);
    }
    m_doc->LerEspelho();
    for (int codigo : std::as_const(novas)) {
        if (!IrParaLinha(orc, codigo))
            continue;
        orc.edit();
        orc.post();
    }
}

} // namespace vosk::budget
