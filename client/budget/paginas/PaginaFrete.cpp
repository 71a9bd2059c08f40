/*
 * Builds the freight page around one grid over the undertaking's freight data set. The grid's two
 * code columns open an input picker. A button click is sent to side 1 or side 2 by the last
 * character of the column's name. The choice is written into that side's source and code fields,
 * and a browsing row is put into edit first. Showing the page applies the consultation role's
 * read-only state and has the cost sheets prepare the freight sheet.
 */
#include "client/budget/paginas/PaginaFrete.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/PesquisasEmpreendimento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbInsumoFrete.h"
#include "client/widgets/DBGrid.h"

namespace vosk::budget {

PaginaFrete::PaginaFrete(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::Frete, "pagFrete", ambiente)
{
    // Only the two source and two code columns are bound to table field names through %1 to %4;
    // the description, unit and cost columns are marked ro, so a pair's keys are the only values
    // typed.
    gridPlanilhaFrete
        = GradeUnica(Documento().Conjuntos().cdsEmpreendimentoFrete, "gridPlanilhaFrete",
            QStringLiteral("%1 10 \"Fonte 1\"; %2 10 \"Código 1\" botao; "
                           "Descr1 27 \"Descrição 1\" ro; Unid1 6 \"Unid 1\" ro; "
                           "Custo1 12 \"Custo 1\" ro fmt \"##,##0.00\"; %3 10 \"Fonte 2\"; "
                           "%4 10 \"Código 2\" botao; Descr2 28 \"Descrição 2\" ro; "
                           "Unid2 6 \"Unid 2\" ro; "
                           "Custo2 11 \"Custo 2\" ro fmt \"##,##0.00\"; "
                           "CustoFrete 12 \"Frete\" ro fmt \"##,##0.00\"")
                .arg(tb_insumo_frete::font_sg_fonte_1, tb_insumo_frete::insu_nr_codigo_1,
                    tb_insumo_frete::font_sg_fonte_2, tb_insumo_frete::insu_nr_codigo_2));
    gridPlanilhaFrete->ordenarPeloTitulo = false;
    gridPlanilhaFrete->enterProximaColuna = true;
    connect(gridPlanilhaFrete, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        // A column name ending in '2' means side 2 and any other column means side 1, so the one
        // picker serves both halves of a pair.
        shell::Guardar([this, campo] { dbxInsumoFreteCustomDlg(campo.endsWith(u'2') ? 2 : 1); });
    });
    connect(gridPlanilhaFrete, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
}

// The model's pairs the undertaking's sheet lacks, appended.
bool PaginaFrete::Entrar()
{
    // The consultation role is checked each time the page is shown, not once at construction.
    gridPlanilhaFrete->setSomenteLeitura(SomenteConsulta());
    Documento().Custos().PrepararPlanilhaFrete();
    return true;
}

// The input picker of a pair's side: the chosen input's source and code written into it.
void PaginaFrete::dbxInsumoFreteCustomDlg(int lado)
{
    DocumentoEmpreendimento &d = Documento();
    data::ClientDataSet &frete = *d.Conjuntos().cdsEmpreendimentoFrete;
    // The consultation role or a closed freight set returns at once, before the grid gets the
    // focus back.
    if (SomenteConsulta() || !frete.active())
        return;
    // When no choice comes back, nothing is written, but the grid still takes the focus below.
    const std::optional<PesquisasEmpreendimento::Escolha> escolha
        = Ambiente().Pesquisas().EscolherInsumo(d.Periodo(), d.Firebird());
    if (escolha) {
        // Only a browsing row is put into edit; a row already being edited or inserted keeps its
        // state, so its other typed values stay pending with the new ones.
        if (frete.state() == data::DataSetState::Browse)
            frete.edit();
        frete
            .fieldByName(
                lado == 1 ? tb_insumo_frete::font_sg_fonte_1 : tb_insumo_frete::font_sg_fonte_2)
            ->setAsString(escolha->fonte);
        // The code goes in as a 64-bit integer value, and the source goes in as text.
        frete
            .fieldByName(
                lado == 1 ? tb_insumo_frete::insu_nr_codigo_1 : tb_insumo_frete::insu_nr_codigo_2)
            ->setValue(qint64(escolha->codigo));
    }
    gridPlanilhaFrete->setFocus();
}

} // namespace vosk::budget
