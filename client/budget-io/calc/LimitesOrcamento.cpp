/*
 * Checks the values of an import source against the limits its columns allow and words the refusal
 * for the user, for both the older "Garuv" files and the exchange files. Each list of LimiteCampo
 * names a column, its bounds, its wording, whether a blank is refused and whether the figure is
 * taken unrounded. ForaDosLimites and ForaDosLimitesTabela walk such a list in order and return
 * the message for the first value that breaks it, or an empty string. The rest counts budget lines
 * and schedule cells against fixed caps, names schedule rows whose item the budget lacks, and
 * picks the period count an imported work keeps.
 */
#include "client/budget-io/calc/LimitesOrcamento.h"

#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/PeriodosCronograma.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraCron.h"
#include "client/tabelas/TbPeriodo.h"
#include "core/Decimal.h"
#include "core/Numeros.h"

#include <cmath>

namespace vosk::budgetio {

namespace {

// A value is blank when it is invalid, null, or a string of only whitespace; a numeric 0 is not
// blank.
bool Vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull()
        || (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Only the double and float types count, so a Decimal goes through ValorNumerico in Dentro instead
// of being rounded.
bool Real(const QVariant &v)
{
    const int tipo = v.metaType().id();
    return tipo == QMetaType::Double || tipo == QMetaType::Float;
}

// Whether the value, as a whole number the way the mapping takes it (a real rounded with halves
// to even), or as it is for a figure, lies within the limits.
bool Dentro(const QVariant &v, const LimiteCampo &l)
{
    // A real checked against a whole-number limit is rounded to nearest with halves to even under
    // the default rounding mode. For example, 12.5 becomes 12 and passes the month's 1 to 12,
    // while 13.5 becomes 14. A NaN or infinity then fails the isfinite test.
    const double d = Real(v) && !l.real ? std::nearbyint(v.toDouble()) : ValorNumerico(v);
    // A minimum equal to the smallest qint64, or a maximum of SemMaximo, means that side has no
    // bound; the comparison itself is done in double.
    return std::isfinite(d)
        && (l.minimo == std::numeric_limits<qint64>::min() || d >= double(l.minimo))
        && (l.maximo == SemMaximo || d <= double(l.maximo));
}

QString Faixa(const LimiteCampo &l)
{
    // Without a maximum only the floor is told, as in "a quantidade não pode ser menor que 0".
    if (l.maximo == SemMaximo)
        return QStringLiteral("%1 não pode ser menor que %2")
            .arg(l.descricao, QString::number(l.minimo));
    return QStringLiteral("%1 vai de %2 a %3")
        .arg(l.descricao, QString::number(l.minimo), QString::number(l.maximo));
}

// A budget row's code in a contractor file (orca_cd_item, a SMALLINT): from 0 up.
LimiteCampo LimiteCodigoItem()
{
    return {QStringLiteral("orca_cd_item"), 0, std::numeric_limits<qint16>::max(),
        QStringLiteral("o código do item"), true};
}

// A figure of a file that is never below 0, taken as it is.
LimiteCampo Figura(const char *campo, const char *descricao)
{
    return {QLatin1String(campo), 0, SemMaximo, QString::fromUtf8(descricao), false, true};
}

// A share of a whole, taken as it is: 0 to 100 per cent, or -100 to 100 where the rounding of
// its whole's parts may take it below 0.
LimiteCampo Percentual(const char *campo, const char *descricao, qint64 minimo = 0)
{
    return {QLatin1String(campo), minimo, 100, QString::fromUtf8(descricao), false, true};
}

// A share of a work that carries a deduction: whatever its column holds.
LimiteCampo Livre(const char *campo, const char *descricao)
{
    return {QLatin1String(campo), std::numeric_limits<qint64>::min(), SemMaximo,
        QString::fromUtf8(descricao), false, true};
}

} // namespace

QString TextoDoValor(const QVariant &valor)
{
    // Reals print with 15 significant digits, so 0.1 reads as 0.1 and not as its full binary
    // expansion; NaN and the infinities get Portuguese words.
    if (Real(valor)) {
        const double d = valor.toDouble();
        if (std::isnan(d))
            return QStringLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("infinito") : QStringLiteral("menos infinito");
        return QString::number(d, 'g', 15);
    }
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>().toString();
    return valor.toString();
}

bool CodigoEmpreendimentoValido(qint64 codigo)
{
    // Zero and negative codes are refused, as is anything past MaiorCodigoEmpreendimento.
    return codigo >= 1 && codigo <= MaiorCodigoEmpreendimento;
}

QString MotivoCodigoInvalido(const QString &qual, const QVariant &codigo)
{
    // A blank code is told as "em branco" instead of an empty pair of parentheses.
    return QStringLiteral("o código %1 (%2) não é um código de empreendimento válido.")
        .arg(qual, Vazio(codigo) ? QStringLiteral("em branco") : TextoDoValor(codigo));
}

QList<LimiteCampo> LimitesObraGaruv()
{
    return {
        {QStringLiteral("obra_nr_ano_ref"), 1, 9999, QStringLiteral("o ano de referência"), true},
        {QStringLiteral("obra_nr_mes_ref"), 1, 12, QStringLiteral("o mês de referência"), true},
        {QStringLiteral("obra_nr_periodo_exec"), 1, MaximoPeriodosCronograma,
            QStringLiteral("o prazo de execução, em períodos do cronograma,"), true},
    };
}

// The period is bounded by the work's own span `periodos`. The start and duration within a period
// are optional and run from 0 to MaximoSubunidadesCronograma.
QList<LimiteCampo> LimitesCronogramaGaruv(qint64 periodos)
{
    return {
        {QStringLiteral("cron_nr_periodo"), 1, periodos,
            QStringLiteral("o período, no prazo de execução da obra,"), true},
        {QStringLiteral("cron_nr_inicio_fisico"), 0, MaximoSubunidadesCronograma,
            QStringLiteral("o início dentro do período"), false},
        {QStringLiteral("cron_nr_duracao_fisico"), 0, MaximoSubunidadesCronograma,
            QStringLiteral("a duração dentro do período"), false},
    };
}

std::optional<qint64> NumeroInteiro(const QVariant &valor)
{
    if (Vazio(valor))
        return std::nullopt;
    if (valor.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = valor.value<Decimal>();
        // The Decimal is whole only when its units divide evenly by 10 to the power of its scale.
        // For example, units 1200 at scale 2 give 12, while 1250 at scale 2 gives no number.
        qint64 divisor = 1;
        for (int i = 0; i < d.escala; ++i)
            divisor *= 10;
        if (d.escala < 0 || d.escala > 18 || d.unidades % divisor != 0)
            return std::nullopt;
        return d.unidades / divisor;
    }
    if (Real(valor)) {
        const double d = valor.toDouble();
        // Within the 53 bits a double holds every whole number of.
        if (!std::isfinite(d) || std::trunc(d) != d || std::abs(d) > 9007199254740992.0)
            return std::nullopt;
        // The value is a finite whole within 2^53 here, so the cast is exact; 3.0 gives 3 and 3.5
        // gave nullopt above.
        return qint64(d);
    }
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return valor.toLongLong();
    case QMetaType::ULongLong:
        // An unsigned value above the largest qint64 cannot be held and is refused, not wrapped.
        if (valor.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return valor.toLongLong();
    // Strings and every other type give no number, so a text "12" is not taken as whole here.
    default:
        return std::nullopt;
    }
}

QList<LimiteCampo> LimitesOrcamentoGaruv(bool comUnidade)
{
    // The item code is always checked. Quantity and both prices are checked only when `comUnidade`
    // is set, and even then a blank among them is let through.
    QList<LimiteCampo> limites {LimiteCodigoItem()};
    if (comUnidade) {
        limites.append({QStringLiteral("orca_qn_quantidade"), 0, SemMaximo,
            QStringLiteral("a quantidade"), false, true});
        limites.append({QStringLiteral("orca_vl_preco_custo"), 0, SemMaximo,
            QStringLiteral("o preço de custo"), false, true});
        limites.append({QStringLiteral("orca_vl_preco_venda"), 0, SemMaximo,
            QStringLiteral("o preço de venda"), false, true});
    }
    return limites;
}

LimiteCampo LimiteItemCronogramaGaruv()
{
    // The same bounds as the budget's item code, worded to name the budget, for the item a
    // schedule row refers to.
    LimiteCampo l = LimiteCodigoItem();
    l.descricao = QStringLiteral("o código do item do orçamento");
    return l;
}

QList<LimiteCampo> FigurasObraGaruv()
{
    return {
        Figura("obra_pr_bdi", "o BDI"),
        Figura("obra_pr_encargo_social", "o percentual de encargos sociais"),
        Figura("obra_vl_custo_direto", "o custo direto da obra"),
        Figura("obra_vl_custo_indireto", "o custo indireto da obra"),
        Figura("obra_vl_imposto", "o imposto da obra"),
        Figura("obra_vl_faturamento_total", "o faturamento total da obra"),
    };
}

QList<LimiteCampo> FigurasOrcamentoGaruv()
{
    return {
        Figura("orca_qn_quantidade", "a quantidade"),
        Figura("orca_vl_preco_custo", "o preço de custo"),
        Figura("orca_vl_preco_venda", "o preço de venda"),
        Figura("orca_vl_total", "o total do item"),
        Percentual("orca_pr_item", "o percentual do item no orçamento"),
        Figura("orca_qn_indice", "o índice do item"),
    };
}

QList<LimiteCampo> FigurasCronogramaGaruv()
{
    return {
        Percentual("cron_pr_periodo", "o percentual executado no período"),
        Figura("cron_vl_periodo", "o valor executado no período"),
        Percentual("cron_pr_obra", "o percentual da obra no período"),
    };
}

// Returns the index of the first schedule row whose item is empty or missing from `itens`, or -1
// when every row is found. With `totais` the two total codes also count as found. For example,
// itens {1, 2} and rows {1, empty, 3} give 1.
qsizetype CronogramaSemItem(
    const QSet<qint64> &itens, const QList<std::optional<qint64>> &cronograma, bool totais)
{
    for (qsizetype i = 0; i < cronograma.size(); ++i) {
        const std::optional<qint64> &item = cronograma[i];
        if (item && itens.contains(*item))
            continue;
        if (item && totais
            && (*item == budget::CodigoTotalSimples || *item == budget::CodigoTotalAcumulado))
            continue;
        return i;
    }
    return -1;
}

QString OndeNoMembro(const QString &membro, qsizetype linha)
{
    // A line above 0 is named in the message; 0 or below leaves the line out.
    return linha > 0
        ? QStringLiteral("seu membro %1 traz na linha %2,").arg(membro, QString::number(linha))
        : QStringLiteral("seu membro %1 traz").arg(membro);
}

QString ForaDosLimites(const RegistroGaruv &registro, const QList<LimiteCampo> &limites,
    const QString &membro, qsizetype linha)
{
    // Stops at the first broken limit, in the list's order, so earlier limits decide the message
    // when several fail.
    const QString onde = OndeNoMembro(membro, linha);
    for (const LimiteCampo &l : limites) {
        const QVariant v = registro.value(l.campo);
        // A blank passes when the limit is optional and is refused with the range when it is
        // required.
        if (Vazio(v)) {
            if (l.obrigatorio)
                return QStringLiteral("%1 em %2 um valor em branco, e %3.")
                    .arg(onde, l.campo, Faixa(l));
            continue;
        }
        if (!Dentro(v, l))
            return QStringLiteral("%1 em %2 o valor %3, e %4.")
                .arg(onde, l.campo, TextoDoValor(v), Faixa(l));
    }
    return QString();
}

QList<LimiteCampo> LimitesEmpreendimentoTroca()
{
    return {
        {tb_periodo::peri_nr_ano, 1, 9999, QStringLiteral("o ano de referência"), true},
        {tb_periodo::peri_nr_mes, 1, 12, QStringLiteral("o mês de referência"), true},
        {tb_empreendimento::empr_nr_periodo_cronograma, 1, MaximoPeriodosCronograma,
            QStringLiteral("o prazo de execução, em períodos do cronograma,"), true},
    };
}

QList<LimiteCampo> LimitesObraTroca()
{
    return {
        {tb_empreendimento_obra::obra_nr_codigo, 1, MaximoCodigoObra,
            QStringLiteral("o código da obra"), true},
        {tb_empreendimento_obra::obra_nr_periodo_inicio, 1, MaximoPeriodosCronograma,
            QStringLiteral("o período inicial da obra"), false},
        {tb_empreendimento_obra::obra_nr_periodo_cronograma, 1, MaximoPeriodosCronograma,
            QStringLiteral("o prazo da obra, em períodos do cronograma,"), false},
    };
}

QList<LimiteCampo> LimitesCronogramaTroca()
{
    return {
        {tb_empreendimento_obra_cron::cron_nr_periodo, 1, MaximoPeriodosCronograma,
            QStringLiteral("o período, no prazo da obra,"), true},
        {tb_empreendimento_obra_cron::cron_nr_inicio, 0, MaximoSubunidadesCronograma,
            QStringLiteral("o início dentro do período"), false},
        {tb_empreendimento_obra_cron::cron_nr_duracao, 0, MaximoSubunidadesCronograma,
            QStringLiteral("a duração dentro do período"), false},
    };
}

QList<LimiteCampo> FigurasObraTroca()
{
    return {{tb_empreendimento_obra::obra_nr_fator_multiplicador, 0, SemMaximo,
        QStringLiteral("o fator multiplicador da obra"), false, true}};
}

QList<LimiteCampo> FigurasOrcamentoTroca(bool deducao)
{
    const char *const descricao = "o percentual do item no orçamento";
    return {
        deducao ? Livre("orca_pr_item", descricao) : Percentual("orca_pr_item", descricao, -100)};
}

QList<LimiteCampo> FigurasCronogramaTroca(LinhaCronogramaTroca linha, bool deducao)
{
    const char *const execucao = "o percentual executado no período";
    const char *const obra = "o percentual da obra no período";
    QList<LimiteCampo> figuras;
    // Item rows take only 0 to 100 for execution, while the other rows take -100 to 100, or any
    // value when the work carries a deduction.
    if (linha == LinhaCronogramaTroca::Item)
        figuras.append(Percentual("cron_pr_execucao", execucao));
    else
        figuras.append(deducao ? Livre("cron_pr_execucao", execucao)
                               : Percentual("cron_pr_execucao", execucao, -100));
    figuras.append(deducao ? Livre("cron_pr_obra", obra) : Percentual("cron_pr_obra", obra, -100));
    return figuras;
}

QString ForaDosLimitesTabela(const QVariantHash &registro, const QList<LimiteCampo> &limites,
    const QString &tabela, qsizetype linha, const QString &onde)
{
    for (const LimiteCampo &l : limites) {
        const QVariant v = registro.value(l.campo);
        const bool vazio = Vazio(v);
        // A blank passes only when optional; a filled value passes only within the bounds.
        if (vazio ? !l.obrigatorio : Dentro(v, l))
            continue;
        // `onde` is appended right after the table's name, so the caller gives it any leading
        // space it needs.
        return QStringLiteral("a linha %1 da tabela %2%3 traz na coluna %4 %5, e %6.")
            .arg(QString::number(linha), tabela, onde, l.campo,
                vazio ? QStringLiteral("um valor em branco")
                      : QStringLiteral("o valor ") + TextoDoValor(v),
                Faixa(l));
    }
    return QString();
}

bool CodigoDeTotalCronograma(qint64 codigo)
{
    return codigo == budget::CodigoTotalSimples || codigo == budget::CodigoTotalAcumulado;
}

QString MotivoCodigoDeTotal(const QString &onde, qint64 codigo)
{
    return QStringLiteral("%1 o código %2, e os códigos %3 e %4 são os das linhas de total do "
                          "cronograma (\"%5\" e \"%6\"), que o cronograma de cada obra guarda "
                          "em cada período: nenhuma linha do orçamento pode tê-los.")
        .arg(onde, QString::number(codigo), QString::number(budget::CodigoTotalSimples),
            QString::number(budget::CodigoTotalAcumulado),
            QString::fromLatin1(budget::DescricaoTotalSimples).section(u' ', 0, 1),
            QString::fromLatin1(budget::DescricaoTotalAcumulado).section(u' ', 0, 1));
}

QString ForaDasLinhasOrcamento(qint64 linhas)
{
    // A count equal to MaximoLinhasOrcamentoTroca still fits.
    if (linhas <= MaximoLinhasOrcamentoTroca)
        return QString();
    return QStringLiteral("as obras do empreendimento trazem %1 linhas de orçamento, e um "
                          "empreendimento vai até %2: calculado, ele é gravado de uma só vez, "
                          "numa só mensagem ao servidor, com cada linha calculada.")
        .arg(QString::number(linhas), QString::number(MaximoLinhasOrcamentoTroca));
}

qint64 CelulasCronogramaObra(qint64 linhas, qint64 periodos)
{
    // Each budget line and the two total lines take one cell per period of the work. For example,
    // 10 lines over 12 periods give 144.
    return (linhas + 2) * periodos;
}

CelulasCronograma ContarCelulasCronograma(
    const QList<ObraCronogramaContada> &obras, qint64 periodos)
{
    CelulasCronograma c;
    qint64 linhas = 0;
    for (const ObraCronogramaContada &o : obras) {
        c.obras += CelulasCronogramaObra(o.linhas, o.periodos);
        linhas += o.linhas;
    }
    // The grid has one row per work, one per budget line of all works, and two totals, each over
    // the undertaking's periods. For example, works of 10 lines over 3 periods and 5 lines over 4
    // give obras 36 + 28 = 64, and with 6 periods grade (2 + 15 + 2) × 6 = 114.
    c.grade = (qint64(obras.size()) + linhas + 2) * periodos;
    return c;
}

QString ForaDoCronograma(const QList<ObraCronogramaContada> &obras, qint64 periodos)
{
    const CelulasCronograma c = ContarCelulasCronograma(obras, periodos);
    // A total equal to MaximoCelulasCronograma still fits.
    if (c.total() <= MaximoCelulasCronograma)
        return QString();
    return QStringLiteral("o cronograma do empreendimento teria %1 células: %2 nas linhas que "
                          "%3 guarda (cada linha do orçamento e as duas linhas de total, em cada "
                          "período da obra) e %4 na grade do empreendimento (uma linha por obra, "
                          "por linha do orçamento e as duas de total, em cada um de seus %5 "
                          "períodos); o cronograma de um empreendimento vai até %6 células, mais "
                          "do que um orçamento real precisa: cada uma é guardada e montada sempre "
                          "que o cronograma é aberto ou calculado.")
        .arg(QString::number(c.total()), QString::number(c.obras),
            obras.size() == 1
                ? QStringLiteral("sua obra")
                : QStringLiteral("cada uma de suas %1 obras").arg(QString::number(obras.size())),
            QString::number(c.grade), QString::number(periodos),
            QString::number(MaximoCelulasCronograma));
}

// A work with no whole period count takes the whole schedule, and a blank start is taken as period
// 1. The count is kept only when budget::ObraCabeNoCronograma accepts start and count inside
// `periodos`; otherwise the whole schedule is returned.
qint64 PeriodosObraImportada(const QVariant &inicio, const QVariant &periodosObra, qint64 periodos)
{
    const std::optional<qint64> i = NumeroInteiro(inicio);
    const std::optional<qint64> n = NumeroInteiro(periodosObra);
    if (!n)
        return periodos;
    // The values are narrowed to int for the check, so they are assumed to lie within the schedule
    // limits already enforced by LimitesObraTroca.
    const bool cabe = budget::ObraCabeNoCronograma(int(i.value_or(1)), int(*n), int(periodos));
    return cabe ? *n : periodos;
}

} // namespace vosk::budgetio
