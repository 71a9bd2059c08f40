/*
 * Builds what the two schedule grids need from the grid kind, the view and the period count: the
 * column list, the row colours, the groups-only toggle and the sort key. ColunasCronograma names
 * each period's fields through CampoPeriodo and titles page 8's periods through
 * PeriodoEmpreendimento. The helper `coluna` fills in the shared fields of a column.
 */
#include "client/budget/calc/GradeCronograma.h"

#include "client/budget/calc/PeriodosCronograma.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"

namespace vosk::budget {

namespace {

const char FormatoValor[] = "##,##0.00";
const char FormatoPercentual[] = "##,##0.##";

// A null `formato` leaves the column's format empty, as for text and whole-number columns.
ColunaCronograma coluna(
    const QString &campo, int largura, const QString &titulo, const char *formato = nullptr)
{
    ColunaCronograma c;
    c.campo = campo;
    c.largura = largura;
    c.titulo = titulo;
    if (formato)
        c.formato = QLatin1String(formato);
    return c;
}

} // namespace

QString CampoPeriodo(const char *prefixo, int periodo)
{
    // The width of 2 is a minimum with zero fill: 7 gives "07", 12 gives "12" and 100 gives "100".
    return QLatin1String(prefixo) + QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0'));
}

QList<ColunaCronograma> ColunasCronograma(
    GradeCronograma grade, VisaoCronograma visao, int periodos, int inicioObra, bool peloMenu)
{
    const bool obra = grade == GradeCronograma::Obra;
    const bool detalhada = visao == VisaoCronograma::FisicoFinanceiro;
    // Example: page 8 in the detailed view opened from the menu gets 69 - 29 = 40 characters; page
    // 3 otherwise gets 66.
    const int descricao = (obra ? 69 : 66) - (detalhada && peloMenu ? 29 : 0);
    QList<ColunaCronograma> colunas {coluna(tb_empreendimento_obra_orca::orca_nr_item,
                                         obra ? 13 : 16, QStringLiteral("Nº Item")),
        coluna(tb_empreendimento_obra_orca::orca_tx_descricao, descricao,
            QStringLiteral("Descrição do Serviço")),
        coluna(tb_empreendimento_obra_orca::orca_sg_unidade, 5, QStringLiteral("Unid.")),
        coluna(tb_empreendimento_obra_orca::orca_vl_total_venda, 13, QStringLiteral("Vlr Item"),
            FormatoValor),
        coluna(tb_empreendimento_obra_orca::orca_pr_item, 7, QStringLiteral("%"), FormatoValor)};
    // Index 2 is the "Unid." column.
    colunas[2].centralizada = true;
    for (int nn = 1; nn <= periodos; ++nn) {
        // Only the title shifts to the undertaking's period; the field name keeps the work's own
        // number `nn`.
        const int p = obra ? PeriodoEmpreendimento(inicioObra, nn) : nn;
        const QString percentual = CampoPeriodo("cron_pr_execucao_", nn);
        if (!detalhada) {
            colunas << coluna(percentual, 6, QStringLiteral("%1º %").arg(p), FormatoPercentual);
            // In the percentages view, only page 8's period columns are typed in.
            colunas.last().editavel = obra;
            continue;
        }
        // `primeira` marks where this period's five columns start, so the loop below touches only
        // those columns.
        const qsizetype primeira = colunas.size();
        colunas << coluna(percentual, 5, QStringLiteral("%"), FormatoPercentual)
                << coluna(CampoPeriodo("cron_nr_inicio_", nn), 4, QStringLiteral("Ini"))
                << coluna(CampoPeriodo("cron_nr_duracao_", nn), 4, QStringLiteral("Dur"))
                << coluna(CampoPeriodo("cron_vl_execucao_", nn), 12, QStringLiteral("Vlr"),
                       FormatoValor)
                << coluna(CampoPeriodo("cron_pr_obra_", nn), 5, QStringLiteral("%"),
                       FormatoPercentual);
        for (qsizetype i = primeira; i < colunas.size(); ++i) {
            colunas[i].grupo = QStringLiteral("%1º Período").arg(p);
            // The first three columns (percentage, "Ini" and "Dur") are editable on page 8; the
            // value and the work percentage are not.
            colunas[i].editavel = obra && i < primeira + 3;
        }
    }
    return colunas;
}

bool RolagemCronograma(int periodos, VisaoCronograma visao)
{
    // Example: 4 periods in the percentages view share the width; 7 periods, or any count in the
    // detailed view, scroll.
    return periodos > 6 || visao == VisaoCronograma::FisicoFinanceiro;
}

EstiloLinhaCronograma EstiloCronograma(const LinhaCronograma &linha)
{
    constexpr CorCronograma nivel1 {204, 230, 230};
    EstiloLinhaCronograma e;
    // Total rows are tested before the type, so they get the level-1 colour and a bold description
    // whatever their `tipo`.
    if (linha.orcamento == CodigoTotalSimples || linha.orcamento == CodigoTotalAcumulado) {
        e.fundo = nivel1;
        e.negritoDescricao = true;
        return e;
    }
    if (linha.tipo != u'G') {
        e.fundo = CorCronograma {255, 255, 255};
        return e;
    }
    switch (linha.nivel) {
    case 1:
        e.fundo = nivel1;
        e.negritoFixas = true;
        break;
    case 2:
        e.fundo = CorCronograma {226, 241, 241};
        break;
    case 3:
        e.fundo = CorCronograma {242, 249, 249};
        break;
    // Groups of level 4 or deeper leave `fundo` empty, so they take the grid's own colour.
    default:
        break;
    }
    return e;
}

bool CampoAzulCronograma(const QString &campo)
{
    // cron_pr_execucao_NN, cron_nr_inicio_NN and cron_nr_duracao_NN are blue; any field not
    // starting with "cron_" is black.
    return campo.startsWith(QLatin1String("cron_"))
        && !campo.startsWith(QLatin1String("cron_vl_execucao"))
        && !campo.startsWith(QLatin1String("cron_pr_obra"));
}

FiltroCronograma AlternarGruposCronograma(
    GradeCronograma grade, const QString &filtroAtual, const QString &recolhidos)
{
    const QString expande = QStringLiteral("Expande a tabela para exibição dos sub-itens");
    const QString resume = QStringLiteral("Resume a tabela para exibição dos itens");
    if (grade == GradeCronograma::Obra) {
        const QString grupos
            = QStringLiteral("(%1 = 'G')").arg(tb_empreendimento_obra_orca::orca_in_item);
        // The comparison is exact. Any other filter (empty, `recolhidos` or something else)
        // switches to the groups filter. Only the groups filter itself switches back to
        // `recolhidos`.
        if (filtroAtual != grupos)
            return {grupos, true, expande};
        return {recolhidos, false, resume};
    }
    // On page 3, any non-empty filter switches back to every row, whatever it held.
    if (!filtroAtual.isEmpty())
        return {QString(), false, resume};
    return {
        QStringLiteral("%1 = 'G'").arg(tb_empreendimento_obra_orca::orca_in_item), true, expande};
}

QString ChaveOrdemCronograma(const LinhaCronograma &linha)
{
    const bool total
        = linha.orcamento == CodigoTotalSimples || linha.orcamento == CodigoTotalAcumulado;
    // A leading '1' for totals and '0' for other rows sorts the totals after every item: "089..."
    // sorts before "18888...".
    return (total ? QLatin1Char('1') : QLatin1Char('0')) + linha.numero;
}

} // namespace vosk::budget
