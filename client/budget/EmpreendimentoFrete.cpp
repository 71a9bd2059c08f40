// The undertaking's freight sheet (page 13): the model's pairs added when the page is shown, the
// two inputs of a pair with their costs (the undertaking's own cost of the input, else its
// adopted price at the reference period) and the freight per unit, which prices the budget rows
// of kind "F" linked to the pair.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/PesquisaEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QVBoxLayout>

namespace vosk::budget {

void TEmpreendimentoForm::montarPaginaFrete(QWidget *pagina)
{
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    auto *layout = new QVBoxLayout(pagina);
    auto *fonte = new widgets::DataSource(&frete, this);
    fonte->setObjectName(QStringLiteral("dtsEmpreendimentoFrete"));
    gridPlanilhaFrete = new widgets::DBGrid(fonte, pagina);
    gridPlanilhaFrete->setObjectName(QStringLiteral("gridPlanilhaFrete"));
    gridPlanilhaFrete->ordenarPeloTitulo = false;
    gridPlanilhaFrete->setLayoutColunas(QStringLiteral(
        "font_sg_fonte_1 10 \"Fonte 1\"; insu_nr_codigo_1 10 \"Código 1\" botao; Descr1 27 "
        "\"Descrição 1\" ro; Unid1 6 \"Unid 1\" ro; Custo1 12 \"Custo 1\" ro fmt \"##,##0.00\"; "
        "font_sg_fonte_2 10 \"Fonte 2\"; insu_nr_codigo_2 10 \"Código 2\" botao; Descr2 28 "
        "\"Descrição 2\" ro; Unid2 6 \"Unid 2\" ro; Custo2 11 \"Custo 2\" ro fmt \"##,##0.00\"; "
        "CustoFrete 12 \"Frete\" ro fmt \"##,##0.00\""));
    layout->addWidget(gridPlanilhaFrete, 1);
    connect(gridPlanilhaFrete, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        shell::Guardar([this, campo] { dbxInsumoFreteCustomDlg(campo.endsWith(u'2') ? 2 : 1); });
    });
    connect(gridPlanilhaFrete, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
}

// Shown: the model's pairs the undertaking's sheet lacks appended.
void TEmpreendimentoForm::PrepararPlanilhaFrete()
{
    gridPlanilhaFrete->setSomenteLeitura(SomenteConsulta());
    m_doc->PrepararPlanilhaFrete();
}

// The input picker of a pair's side: the chosen input's source and code written into it.
void TEmpreendimentoForm::dbxInsumoFreteCustomDlg(int lado)
{
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    if (SomenteConsulta() || !frete.active())
        return;
    const bool firebird = shell::Sessao().TipoBanco != QLatin1String("MSSQL");
    const auto p = [this](const char *campo) {
        return int(cdsCadastro->fieldByName(QLatin1String(campo))->asInteger());
    };
    const QStringList sql
        = SqlPesquisaInsumo(firebird, p("peri_nr_ano"), p("peri_nr_mes"), p("peri_nr_ordem"));
    if (FindInsumo->SQLFind != sql) {
        FindInsumo->SQLFind = sql;
        FindInsumo->Preparar = true;
    }
    if (FindInsumo->Executar()) {
        if (frete.state() == data::DataSetState::Browse)
            frete.edit();
        frete.fieldByName(QStringLiteral("font_sg_fonte_%1").arg(lado))
            ->setAsString(
                FindInsumo->cdsFind->fieldByName(QStringLiteral("font_sg_fonte"))->asString());
        frete.fieldByName(QStringLiteral("insu_nr_codigo_%1").arg(lado))
            ->setValue(FindInsumo->cdsFind->fieldByName(QStringLiteral("insu_nr_codigo"))->value());
    }
    gridPlanilhaFrete->setFocus();
}

} // namespace vosk::budget
