// The physical-financial schedules of a work and of the undertaking: five periods a page beside
// the budget rows, each period with the row's share of the work, the value executed, the share
// of the row executed, start and duration, and a group's bar drawn to scale.

#include "client/reports/LayoutEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"
#include "client/reports/engine/Formatting.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraCron.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "core/Formatos.h"
#include "packet/Packet.h"

namespace vosk::reports {

using namespace layout;

namespace {

const QString Dinheiro = QStringLiteral("##,##0.00");

// The fixed columns: the item (up to 17 characters, "12.01.002.005.007"), the description, the
// row's share and its value, which ends clear of the first period column.
constexpr double EsquerdaItem = 0.5, LarguraItem = 26;
// The description spans 27.5 to 82.5, the share 83 to 97 and the value 97.5 to 122.5.
constexpr double EsquerdaDescricao = 27.5, LarguraDescricao = 55;
constexpr double EsquerdaPercentual = 83, LarguraPercentual = 14;
constexpr double EsquerdaValor = 97.5, LarguraValor = 25;

// Inside a period column (from its origin): the share at the left, the value and the start and
// duration right-aligned up to a gap before the next column, so neighbouring figures never run
// together; in 6 points, so a value of 999.999.999,99 fits.
constexpr double LarguraPercentualPeriodo = 9;
// Within a period column the share takes 0 to 9 and the value is right-aligned from 9 to 27, an
// 18-wide slot.
constexpr double FimPeriodo = 27;
constexpr double PontosPeriodo = 6;

// The bars' fill: the classic desktop's active-border grey.
QColor CorBarraCronograma()
{
    return QColor(180, 180, 180);
}

// Returns the upper-cased first letter of the schedule's period unit, or a null QChar when it is
// blank.
QChar unidadeTempo(const DataSource &empreendimento)
{
    const QString t = empreendimento.text(tb_empreendimento::empr_in_periodo_cronograma).trimmed();
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

QString opcional(const std::optional<double> &v)
{
    // An absent value formats as zero, so a missing amount prints as 0 in the money format.
    return formatarNumero(v.value_or(0), Dinheiro);
}

QString opcional(const std::optional<int> &v)
{
    // An absent count gives an empty string rather than zero.
    return v ? QString::number(*v) : QString();
}

} // namespace

// --- the pivot's pipeline

bool FonteCronograma::first()
{
    // Rewinds to the first row and reports whether any row exists. With no rows, linha() returns
    // null because 0 is not below a size of 0.
    m_posicao = 0;
    return !m_linhas.isEmpty();
}

bool FonteCronograma::next()
{
    // At the last row next() fails and leaves the position where it is.
    if (m_posicao + 1 >= m_linhas.size())
        return false;
    ++m_posicao;
    return true;
}

void FonteCronograma::prior()
{
    // prior() never moves before the first row.
    if (m_posicao > 0)
        --m_posicao;
}

const LinhaPivo *FonteCronograma::linha() const
{
    // Returns null whenever the position is outside the rows.
    return m_posicao >= 0 && m_posicao < m_linhas.size() ? &m_linhas.at(m_posicao) : nullptr;
}

// The fields of the pivot by their names: the row's own and "<prefix>NN" of period NN.
QVariant FonteCronograma::value(const QString &campo) const
{
    const LinhaPivo *l = linha();
    // With no current row, every field reads as an invalid QVariant.
    if (!l)
        return {};
    if (campo == tb_empreendimento_obra_orca::orca_nr_codigo)
        return l->codigo;
    if (campo == tb_empreendimento_obra_orca::orca_nr_item)
        return l->item;
    if (campo == tb_empreendimento_obra_orca::orca_tx_descricao)
        return l->descricao;
    if (campo == tb_empreendimento_obra_orca::orca_sg_unidade)
        return l->unidade;
    if (campo == tb_empreendimento_obra_orca::orca_in_item)
        return l->tipo;
    if (campo == tb_empreendimento_obra_orca::orca_vl_total_venda)
        return l->total;
    if (campo == tb_empreendimento_obra_orca::orca_pr_item)
        return l->percentual;
    bool ok = false;
    // A period field ends in exactly two digits. For example, "cron_pr_obra_03" gives p = 3, the
    // prefix "cron_pr_obra_" and the row's third period. A suffix such as "_3" fails toInt, and so
    // does a number outside 1 to the row's period count; both read as null.
    const int p = campo.right(2).toInt(&ok);
    if (!ok || p < 1 || p > l->periodos.size())
        return {};
    const PeriodoPivo &c = l->periodos.at(p - 1);
    const QString prefixo = campo.left(campo.size() - 2);
    // An empty optional becomes an invalid QVariant, so bound fields print blank rather than zero.
    const auto v = [](const auto &o) { return o ? QVariant(*o) : QVariant(); };
    if (prefixo == QLatin1String("cron_nr_periodo_"))
        return c.periodo;
    if (prefixo == QLatin1String("cron_nr_inicio_"))
        return v(c.inicio);
    if (prefixo == QLatin1String("cron_nr_duracao_"))
        return v(c.duracao);
    if (prefixo == QLatin1String("cron_vl_execucao_"))
        return v(c.valor);
    if (prefixo == QLatin1String("cron_pr_execucao_"))
        return v(c.percentual);
    if (prefixo == QLatin1String("cron_pr_obra_"))
        return v(c.percentualObra);
    return {};
}

void TRptEmpreendimentoDataModule::PreencherCronograma(const QList<LinhaPivo> &linhas)
{
    // By item, as the pivot's index orders it.
    QList<LinhaPivo> ordenadas = linhas;
    // A stable sort keeps rows whose items compare equal in their incoming order. The caller's
    // list is left untouched; only the sorted copy is handed on.
    std::stable_sort(ordenadas.begin(), ordenadas.end(),
        [](const LinhaPivo &a, const LinhaPivo &b) { return a.item < b.item; });
    dbpCronograma.definir(std::move(ordenadas));
}

namespace {

// The captions: the fixed columns and the five periods of the page, each with "(%)" and
// "VALOR" under it.
void TitulosCronograma(Band &h, double topo, DataSource &empreendimento, const PaginaCronograma &p)
{
    const double w = Paisagem;
    // The 9-high bar starts at `topo`. Fixed captions sit at topo+2, each period's title at
    // topo+0.5 and its "(%)" and "VALOR" at topo+4.5. The band ends 0.5 below the bar.
    Barra(h, topo, w, 9);
    Rotulo(h, EsquerdaItem, topo + 2, LarguraItem, QStringLiteral("ITEM"));
    Rotulo(h, EsquerdaDescricao, topo + 2, LarguraDescricao, QStringLiteral("SERVIÇOS"));
    Rotulo(h, EsquerdaPercentual, topo + 2, LarguraPercentual, QStringLiteral("(%)"), Align::Right);
    Rotulo(h, EsquerdaValor, topo + 2, LarguraValor, QStringLiteral("VALOR"), Align::Right);
    std::array<Text *, 5> titulos {};
    for (int i = 0; i < 5; ++i) {
        // Column i starts at the period origin plus i column widths; the third column, for
        // example, is at OrigemColunaPeriodo + 2 × LarguraColunaPeriodo.
        const double x = OrigemColunaPeriodo + i * LarguraColunaPeriodo;
        titulos[size_t(i)]
            = Rotulo(h, x, topo + 0.5, LarguraColunaPeriodo - 0.5, QString(), Align::Center);
        Rotulo(h, x, topo + 4.5, LarguraPercentualPeriodo, QStringLiteral("(%)"));
        Rotulo(h, x + LarguraPercentualPeriodo, topo + 4.5, FimPeriodo - LarguraPercentualPeriodo,
            QStringLiteral("VALOR"), Align::Right);
    }
    h.height = topo + 9.5;
    // The page description is copied into the lambda. With PeriodoInicial 6, the five titles are
    // built for periods 6 to 10 in the current time unit.
    h.beforePrint = [titulos, &empreendimento, p](Band &) {
        const QChar unidade = unidadeTempo(empreendimento);
        for (int i = 0; i < 5; ++i)
            titulos[size_t(i)]->text = TituloPeriodo(p.PeriodoInicial + i, p.periodos, unidade);
    };
}

// The texts of a period column of a row, and a group's bar.
struct ColunaPeriodo
{
    Text *obra, *valor, *execucao, *duracao;
    Shape *barra;
};

// The figures of a row's period `pp` in the page's column `i`, and a group's bar.
void PreencherPeriodo(
    const ColunaPeriodo &col, int i, const PeriodoPivo &pp, bool grupo, QChar unidade)
{
    col.obra->text = FormatarPercentual(opcional(pp.percentualObra), QStringLiteral("N"));
    col.execucao->text = FormatarPercentual(opcional(pp.percentual), QStringLiteral("S"));
    col.valor->text = FormatarPercentual(opcional(pp.valor), QStringLiteral("N"));
    // The start/duration pair is written only when the work share has text; otherwise a single
    // space is shown.
    col.duracao->text = col.obra->text.isEmpty()
        ? QStringLiteral(" ")
        : FormatarPercentual(opcional(pp.inicio), QStringLiteral("N")) + QLatin1Char('/')
            + FormatarPercentual(opcional(pp.duracao), QStringLiteral("N"));
    // Only group rows keep the start/duration text and get a bar, sized from the column index and
    // the period's start and duration. Other rows blank the second figure and collapse the bar to
    // zero width.
    if (grupo) {
        const BarraPeriodo b = BarraCronograma(i, pp.inicio, pp.duracao, unidade);
        col.barra->left = b.esquerda;
        col.barra->width = b.largura;
    } else {
        col.duracao->text = QStringLiteral(" ");
        col.barra->width = 0;
    }
}

// The rows: the item, the description, the row's share and value, and the page's five periods;
// only the rows of the page's level print.
void LinhasCronograma(Band &d, const FonteCronograma &pivo, DataSource &empreendimento,
    bool doEmpreendimento, const PaginaCronograma &p, bool &linhaBranca)
{
    d.height = 9;
    // The shading flag is the data module's `m_linhaBranca`, passed by reference.
    SombrearLinha(d, Paisagem, linhaBranca);
    Text *item
        = Campo(d, EsquerdaItem, 0.3, LarguraItem, tb_empreendimento_obra_orca::orca_nr_item);
    item->font = FonteDetalhe(false, 7);
    Text *descricao = d.addMemo(EsquerdaDescricao, 0.3, LarguraDescricao, 4,
        tb_empreendimento_obra_orca::orca_tx_descricao);
    descricao->font = FonteDetalhe(false, 7);
    Campo(d, EsquerdaPercentual, 0.3, LarguraPercentual, tb_empreendimento_obra_orca::orca_pr_item,
        Dinheiro, Align::Right);
    Campo(d, EsquerdaValor, 0.3, LarguraValor, tb_empreendimento_obra_orca::orca_vl_total_venda,
        Dinheiro, Align::Right);
    // Each period column has a first line at 0.3 (share and value) and a second at 4.6. On the
    // second line the execution share takes 0 to 12 and start/duration is right-aligned from 12 to
    // 27, all in 6 points.
    std::array<ColunaPeriodo, 5> colunas {};
    for (int i = 0; i < 5; ++i) {
        const double x = OrigemColunaPeriodo + i * LarguraColunaPeriodo;
        ColunaPeriodo &col = colunas[size_t(i)];
        col.obra = d.addText(x, 0.3, LarguraPercentualPeriodo, 4, QString());
        col.valor = d.addText(
            x + LarguraPercentualPeriodo, 0.3, FimPeriodo - LarguraPercentualPeriodo, 4, QString());
        col.valor->align = Align::Right;
        col.execucao = d.addText(x, 4.6, 12, 4, QString());
        col.duracao = d.addText(x + 12, 4.6, FimPeriodo - 12, 4, QString());
        col.duracao->align = Align::Right;
        for (Text *t : {col.obra, col.valor, col.execucao, col.duracao})
            t->font = FonteDetalhe(false, PontosPeriodo);
        // The bar starts at zero width and is only sized for a group row.
        col.barra = d.addShape(x, 4.6, 0, 4.2, CorBarraCronograma());
    }
    d.beforePrint = [=, &pivo, &empreendimento](Band &banda) {
        const LinhaPivo *l = pivo.linha();
        // With no current row, the band is left as the previous row set it.
        if (!l)
            return;
        const bool grupo = l->tipo == QLatin1String("G");
        // Whether the row prints depends on the page's level, the row's type and its item.
        banda.visible = LinhaCronogramaVisivel(doEmpreendimento, p.nivel, l->tipo, l->item);
        // Bold is set on every row, because the same text items are reused for group and ordinary
        // rows.
        item->font.setBold(grupo);
        descricao->font.setBold(grupo);
        const QChar unidade = unidadeTempo(empreendimento);
        for (int i = 0; i < 5; ++i) {
            const ColunaPeriodo &col = colunas[size_t(i)];
            // All four texts are cleared first, so a column with no period never shows the
            // previous row's figures.
            for (Text *t : {col.obra, col.valor, col.execucao, col.duracao})
                t->text.clear();
            const int periodo = p.PeriodoInicial + i;
            // Columns past the schedule's last period, or past the row's own list, stay blank with
            // no bar. For example, with 7 periods and PeriodoInicial 6, the columns for 8, 9 and
            // 10 are empty.
            if (periodo > p.periodos || periodo > l->periodos.size())
                col.barra->width = 0;
            else
                PreencherPeriodo(col, i, l->periodos.at(periodo - 1), grupo, unidade);
        }
    };
}

// The totals of the page's periods, simple and accumulated: a percentage and a value each.
using TotaisPeriodos = std::array<std::array<std::array<Text *, 2>, 5>, 2>;

// The work's own total rows, as stored.
void TotaisGravados(const TotaisPeriodos &totais, data::ClientDataSet &gravados, int inicial)
{
    for (int linha = 0; linha < 2; ++linha) {
        // The stored totals are rows under two reserved codes, looked up by the compound key of
        // code and period number.
        const qint64 codigo
            = linha == 0 ? budget::CodigoTotalSimples : budget::CodigoTotalAcumulado;
        for (int i = 0; i < 5; ++i) {
            const std::vector<packet::Value> chave {codigo, qint64(inicial + i)};
            const QString campos = tb_empreendimento_obra_orca::orca_nr_codigo + QLatin1Char(';')
                + tb_empreendimento_obra_cron::cron_nr_periodo;
            const packet::Value percentual
                = gravados.lookup(campos, chave, tb_empreendimento_obra_cron::cron_pr_obra);
            const packet::Value executado
                = gravados.lookup(campos, chave, tb_empreendimento_obra_cron::cron_vl_execucao);
            // When both stored figures are null, the column keeps the blank the summary's
            // beforePrint gave it.
            if (packet::isNull(percentual) && packet::isNull(executado))
                continue;
            totais[size_t(linha)][size_t(i)][0]->text
                = formatarNumero(packet::toText(percentual).toDouble(), Dinheiro);
            totais[size_t(linha)][size_t(i)][1]->text
                = formatarNumero(packet::toText(executado).toDouble(), Dinheiro);
        }
    }
}

// The undertaking's totals, from the run's figures per period.
void TotaisDoEmpreendimento(const TotaisPeriodos &totais, const PaginaCronograma &p)
{
    const QList<TotalColuna> t
        = TotaisPaginaCronograma(p.ValoresPeriodo, p.PercentuaisPeriodo, p.PeriodoInicial);
    // Only the columns TotaisPaginaCronograma returns are filled; any others stay blank.
    for (int i = 0; i < t.size(); ++i) {
        totais[0][size_t(i)][0]->text = formatarNumero(t.at(i).percentual, Dinheiro);
        totais[0][size_t(i)][1]->text = formatarNumero(t.at(i).valor, Dinheiro);
        totais[1][size_t(i)][0]->text = formatarNumero(t.at(i).percentualAcumulado, Dinheiro);
        totais[1][size_t(i)][1]->text = formatarNumero(t.at(i).valorAcumulado, Dinheiro);
    }
}

// The summary's two lines: their captions, "100,00", the value's texts (`valores`, filled as the
// summary prints) and the periods' totals' texts, returned.
TotaisPeriodos SumarioCronograma(Band &s, std::array<Text *, 2> &valores)
{
    s.height = 11;
    Barra(s, 1, Paisagem, 9.5);
    TotaisPeriodos totais {};
    for (int linha = 0; linha < 2; ++linha) {
        // The two lines sit at 1.5 and 6 within the bar, which runs from 1 to 10.5.
        const double y = 1.5 + linha * 4.5;
        Legenda(s, 0.5, y, 82,
            linha == 0 ? QStringLiteral("TOTAL SIMPLES ====>>")
                       : QStringLiteral("TOTAL ACUMULADO ====>>"),
            true);
        // The share of the whole is printed as a fixed "100,00".
        Legenda(s, EsquerdaPercentual, y, LarguraPercentual, QStringLiteral("100,00"), true,
            Align::Right);
        // The value text is stored in `valores`, and the summary's beforePrint fills both lines
        // with the billing value.
        valores[size_t(linha)]
            = Legenda(s, EsquerdaValor, y, LarguraValor, QString(), true, Align::Right);
        for (int i = 0; i < 5; ++i) {
            const double x = OrigemColunaPeriodo + i * LarguraColunaPeriodo;
            totais[size_t(linha)][size_t(i)]
                = {Legenda(s, x, y, LarguraPercentualPeriodo, QString(), false),
                    Legenda(s, x + LarguraPercentualPeriodo, y,
                        FimPeriodo - LarguraPercentualPeriodo, QString(), false, Align::Right)};
            for (Text *t : totais[size_t(linha)][size_t(i)])
                t->font = FonteDetalhe(false, PontosPeriodo);
        }
    }
    return totais;
}

} // namespace

void TRptEmpreendimentoDataModule::Cronograma(
    Report &r, bool empreendimento, const ImpressaoRelatorio &impressao)
{
    // Lambdas built below copy this page description, so later changes to `impressao` do not reach
    // them.
    const PaginaCronograma &p = impressao.cronograma;
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &dbpCronograma;
    CabecalhoEmpreendimento c;
    c.titulo = empreendimento ? QStringLiteral("CRONOGRAMA FÍSICO-FINANCEIRO DO EMPREENDIMENTO")
                              : QStringLiteral("CRONOGRAMA FÍSICO-FINANCEIRO DA OBRA");
    // Only the work's schedule shows the work code and its address in the header.
    if (!empreendimento) {
        c.rotuloCodigo = QStringLiteral("Cod. do Empreendimento:");
        c.obra = true;
        c.rotuloObra = QStringLiteral("Cod. da Obra:");
        c.enderecoObra = true;
    }
    c.proposta = true;
    // The period captions go right under the header, at the height MontarCabecalho returns.
    TitulosCronograma(r.pageHeader, MontarCabecalho(r, fontesCabecalho(), c), dbpEmpreendimento, p);
    LinhasCronograma(r.detail, dbpCronograma, dbpEmpreendimento, empreendimento, p, m_linhaBranca);

    std::array<Text *, 2> valores {};
    const TotaisPeriodos totais = SumarioCronograma(r.summary, valores);
    data::ClientDataSet &gravados = m_ds.cdsEmpreendimentoObraCronograma;
    // Every total is cleared first. The undertaking's totals are then computed from the run's
    // per-period figures, while the work's come from its stored total rows.
    r.summary.beforePrint = [=, this, &gravados](Band &) {
        const double valor = empreendimento
            ? toDouble(dbpEmpreendimento.value(tb_empreendimento::empr_vl_faturamento))
            : toDouble(dbpEmpreendimentoObra.value(tb_empreendimento_obra::obra_vl_faturamento));
        for (Text *v : valores)
            v->text = formatarNumero(valor, Dinheiro);
        for (const auto &linha : totais) {
            for (const auto &col : linha) {
                col[0]->text.clear();
                col[1]->text.clear();
            }
        }
        if (empreendimento)
            TotaisDoEmpreendimento(totais, p);
        else
            TotaisGravados(totais, gravados, p.PeriodoInicial);
    };
    Text *rodape = MontarRodape(r,
        empreendimento ? QStringLiteral("rptCronogramaEmpreendimento")
                       : QStringLiteral("RptCronogramaObraForm"));
    // In the undertaking's report a given responsible person replaces the footer text MontarRodape
    // returned.
    if (empreendimento && impressao.responsavel)
        rodape->text = *impressao.responsavel;
}

} // namespace vosk::reports
