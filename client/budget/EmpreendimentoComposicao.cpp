// A service's composition on the undertaking's services page: the code search of a
// composition row (inputs or services of the price base priced at the reference period), the
// standard combo (`dbxPadrao`) and the grid layouts the standard and the composition steer.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/PaginasServicos.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QComboBox>
#include <QEvent>
#include <QTabWidget>

namespace vosk::budget {

namespace {

// The composition grid by the service's standard: per crew hour ('D' or anything but 'U') with
// the equipment's productive and unproductive columns, or per unit.
const char LayoutComposicaoEquipe[]
    = "Tipo 3 \"*\" ro; comp_in_tipo 4 \"Tipo\"; comp_sg_fonte 9 \"Fonte\"; "
      "comp_nr_codigo 10 \"Código\" botao; DescricaoComp 50 \"Descrição do Insumo/Serviço\" ro; "
      "UnidadeInsumo 8 \"Unid.\" ro; comp_qn_quantidade 13 \"Quant.\"; "
      "comp_vl_produtividade 7 \"Prod\"; comp_vl_improdutividade 7 \"Improd\"; "
      "CustoUnitario 12 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
      "CustoProdutivo 12 \"Custo Prod\" ro fmt \"##,##0.00\"; "
      "CustoImprodutivo 12 \"Custo Impr\" ro fmt \"##,##0.00\"";
const char LayoutComposicaoUnitario[]
    = "Tipo 3 \"Tipo\" ro; comp_in_tipo 4 \"Tipo\"; comp_sg_fonte 9 \"Fonte\"; "
      "comp_nr_codigo 10 \"Código\" botao; DescricaoComp 81 \"Descrição do Insumo/Serviço\" ro; "
      "UnidadeInsumo 8 \"Unid.\" ro; comp_qn_quantidade 13 \"Quant.\"; "
      "CustoUnitario 15 \"Custo Unitário\" ro fmt \"##,##0.00\"";
// The summary: with the productive and unproductive quantities when the composition has an
// auxiliary service, by source and code otherwise.
const char LayoutResumoComAuxiliar[]
    = "Tipo 3 \"Tipo\" ro; DescricaoInsumo 40 \"Descrição do Insumo\" ro; "
      "UnidadeInsumo 7 \"Unid.\" ro; insu_qn_quantidade 12 \"Quant.\" ro fmt \"##,##0.00##\"; "
      "CustoUnitario 13 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
      "insu_qn_produtiva 10 \"Qtd Pro.\" ro fmt \"##,##0.00##\"; "
      "CustoProdutivo 11 \"Custo Prod\" ro fmt \"##,##0.00\"; "
      "insu_qn_improdutiva 10 \"Qtd Imp.\" ro fmt \"##,##0.00##\"; "
      "CustoImprodutivo 11 \"Custo Impr\" ro fmt \"##,##0.00\"; "
      "CustoTotal 13 \"Custo Total\" ro fmt \"##,##0.00\"";
const char LayoutResumoSemAuxiliar[]
    = "Tipo 4 \"Tipo\" ro; font_sg_fonte_insu 8 \"Fonte\" ro; insu_nr_codigo 8 \"Código\" ro; "
      "DescricaoInsumo 66 \"Descrição do Insumo\" ro; UnidadeInsumo 7 \"Unid.\" ro; "
      "insu_qn_quantidade 12 \"Quant.\" ro fmt \"##,##0.00##\"; "
      "CustoUnitario 14 \"Custo Unit.\" ro fmt \"##,##0.00\"; "
      "CustoTotal 15 \"Custo Total\" ro fmt \"##,##0.00\"";

int inteiro(const data::ClientDataSet &ds, const char *campo)
{
    return int(ds.fieldByName(QLatin1String(campo))->asInteger());
}

// The standard combo's focus: entering remembers the standard, leaving calls back.
class FocoPadrao : public QObject
{
public:
    FocoPadrao(QObject *pai, std::function<void()> entrar, std::function<void()> sair)
        : QObject(pai)
        , m_entrar(std::move(entrar))
        , m_sair(std::move(sair))
    { }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_entrar();
        else if (e->type() == QEvent::FocusOut)
            m_sair();
        return false;
    }

private:
    std::function<void()> m_entrar, m_sair;
};

} // namespace

void TEmpreendimentoForm::montarComposicao()
{
    const auto aplicar = [this] { shell::Guardar([this] { pgcComposicaoChange(); }); };
    connect(ps->tabServicos, &QTabWidget::currentChanged, this, aplicar);
    connect(ps->pgcComposicao, &QTabWidget::currentChanged, this, aplicar);
    connect(ps->gridServico->dataSource(), &widgets::DataSource::dataChanged, this, [this] {
        if (!Processando && !AtualizandoEmpreendimento)
            shell::Guardar([this] { pgcComposicaoChange(); });
    });
    connect(ps->gridComposicao, &widgets::DBGrid::botaoClicado, this,
        [this](const QString &) { shell::Guardar([this] { dbxInsumoServicoCustomDlg(); }); });
    pgcComposicaoChange();
}

// The layouts of the composition and summary grids: by the service's standard, and by whether
// its composition has an auxiliary service.
void TEmpreendimentoForm::pgcComposicaoChange()
{
    // The record panel makes its controls again when its fields change: the standard's combo
    // is taken each time, and a new one learns its enter and exit.
    dbxPadrao
        = qobject_cast<QComboBox *>(ps->rvpServico->controle(QStringLiteral("serv_in_padrao")));
    if (dbxPadrao && dbxPadrao->objectName() != QLatin1String("dbxPadrao")) {
        dbxPadrao->setObjectName(QStringLiteral("dbxPadrao"));
        dbxPadrao->installEventFilter(new FocoPadrao(
            dbxPadrao, [this] { dbxPadraoEnter(); },
            [this] { shell::Guardar([this] { dbxPadraoExit(); }); }));
    }
    const data::ClientDataSet &s = *c.cdsEmpreendimentoServico;
    const bool unitario = s.active() && !s.isEmpty()
        && s.fieldByName(QStringLiteral("serv_in_padrao"))->asString() == QLatin1String("U");
    const QString composicao
        = QString::fromUtf8(unitario ? LayoutComposicaoUnitario : LayoutComposicaoEquipe);
    if (m_layoutComposicao != composicao) {
        m_layoutComposicao = composicao;
        ps->gridComposicao->setLayoutColunas(composicao);
    }
    bool auxiliar = false;
    data::ClientDataSet &comp = *c.cdsEmpreendimentoComposicao;
    if (comp.active()) {
        for (int r = 0; r < comp.recordCount() && !auxiliar; ++r) {
            comp.withRecord(r, [&] {
                auxiliar = comp.fieldByName(QStringLiteral("comp_in_tipo"))->asString()
                    == QLatin1String("S");
            });
        }
    }
    const QString resumo
        = QString::fromUtf8(auxiliar ? LayoutResumoComAuxiliar : LayoutResumoSemAuxiliar);
    if (m_layoutResumo != resumo) {
        m_layoutResumo = resumo;
        ps->gridComposicaoResumo->setLayoutColunas(resumo);
    }
}

void TEmpreendimentoForm::dbxPadraoEnter()
{
    const data::ClientDataSet &s = *c.cdsEmpreendimentoServico;
    m_padraoLembrado = s.active() && !s.isEmpty()
        ? s.fieldByName(QStringLiteral("serv_in_padrao"))->asString()
        : QString();
}

// Leaving the standard with another value: the service's row is posted (the post builds its
// summary and costs again from the composition, a crew standard without production getting
// 1), and the grids take the standard's layout.
void TEmpreendimentoForm::dbxPadraoExit()
{
    data::ClientDataSet &s = *c.cdsEmpreendimentoServico;
    if (!s.active() || s.isEmpty())
        return;
    const QString padrao = s.fieldByName(QStringLiteral("serv_in_padrao"))->asString();
    if (padrao == m_padraoLembrado)
        return;
    m_padraoLembrado = padrao;
    if (s.state() != data::DataSetState::Browse)
        s.post();
    pgcComposicaoChange();
}

// The button of a composition row's code: the input search for an input row, the service search
// otherwise, both at the undertaking's reference period. A choice puts its source and code in
// the row and the cursor on the quantity; Cancel puts it back on the code.
void TEmpreendimentoForm::dbxInsumoServicoCustomDlg()
{
    data::ClientDataSet &comp = *c.cdsEmpreendimentoComposicao;
    if (!comp.active() || SomenteConsulta())
        return;
    const bool insumo
        = comp.fieldByName(QStringLiteral("comp_in_tipo"))->asString() == QLatin1String("I");
    shell::TDBFindForm *f = insumo ? FindInsumo : FindServico;
    const bool firebird = shell::Sessao().TipoBanco != QLatin1String("MSSQL");
    const int ano = inteiro(*cdsCadastro, "peri_nr_ano");
    const int mes = inteiro(*cdsCadastro, "peri_nr_mes");
    const int ordem = inteiro(*cdsCadastro, "peri_nr_ordem");
    const QStringList sql = insumo ? SqlPesquisaInsumo(firebird, ano, mes, ordem)
                                   : SqlLocalizarServico(firebird, ano, mes, ordem);
    if (f->SQLFind != sql) {
        f->SQLFind = sql;
        f->Preparar = true; // another period's list is not shown
    }
    if (!f->Executar()) {
        ps->gridComposicao->setCampoAtual(QStringLiteral("comp_nr_codigo"));
        return;
    }
    const QString fonte = f->cdsFind->fieldByName(QStringLiteral("font_sg_fonte"))->asString();
    const int codigo = inteiro(*f->cdsFind, insumo ? "insu_nr_codigo" : "serv_nr_codigo");
    if (comp.state() == data::DataSetState::Browse)
        comp.edit();
    comp.fieldByName(QStringLiteral("comp_sg_fonte"))->setAsString(fonte);
    comp.fieldByName(QStringLiteral("comp_nr_codigo"))->setValue(qint64(codigo));
    ps->gridComposicao->setCampoAtual(QStringLiteral("comp_qn_quantidade"));
}

} // namespace vosk::budget
