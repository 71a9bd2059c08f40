/*
 * Turns stored schedule rows into the printed grid and computes the page helpers. indexar keys a
 * work's stored rows by budget row and period, and periodoDe turns a stored row, or its absence,
 * into one period's columns. PivoCronogramaObra builds one work's grid.
 * PivoCronogramaEmpreendimento places each work's period s at undertaking period start + s - 1,
 * adds the per-period values and derives their shares. The remaining functions serve the page:
 * first periods, captions, bar geometry, row visibility and column totals.
 */
#include "client/reports/calc/CronogramaRelatorio.h"

#include "client/reports/calc/TextosRelatorio.h"
#include "core/Numeros.h"

#include <QHash>

#include <algorithm>

namespace vosk::reports {

namespace {

using budget::CodigoTotalSimples;
using budget::CronogramaGravado;

// The stored rows of a work by budget row and period.
using Gravados = QHash<QPair<int, int>, const CronogramaGravado *>;

// The index holds pointers into the caller's list, so it is valid only while that list lives
// unchanged. A duplicate (budget row, period) keeps the later row.
Gravados indexar(const QList<CronogramaGravado> &gravados)
{
    Gravados g;
    for (const CronogramaGravado &c : gravados)
        g.insert({c.orcamento, c.periodo}, &c);
    return g;
}

// One period of a pivot row from its stored row (when there is one).
PeriodoPivo periodoDe(const CronogramaGravado *gravado, int periodoSemLinha)
{
    PeriodoPivo p;
    // A stored row counts only with a value above 0. Otherwise inicio is 0, the figures are zeros
    // and duracao stays empty, which gives a bar of width 0.
    if (gravado && gravado->valor.value_or(0) > 0) {
        p.periodo = gravado->periodo;
        p.inicio = gravado->inicio;
        p.duracao = gravado->duracao;
        p.valor = gravado->valor;
        p.percentual = gravado->percentual;
        p.percentualObra = gravado->percentualObra;
        return p;
    }
    // The fallback number is used only when no stored row exists; an empty stored row keeps its
    // own period number.
    p.periodo = gravado ? gravado->periodo : periodoSemLinha;
    p.inicio = 0;
    p.valor = 0.0;
    p.percentual = 0.0;
    p.percentualObra = 0.0;
    return p;
}

LinhaPivo linhaDe(const LinhaOrcamentoCronograma &l, const QString &item, int periodos)
{
    LinhaPivo p;
    p.codigo = l.codigo;
    p.item = item;
    p.descricao = l.descricao;
    p.unidade = l.unidade;
    p.tipo = l.tipo;
    p.total = l.total;
    p.percentual = l.percentual;
    p.periodos.resize(periodos);
    return p;
}

} // namespace

QList<LinhaPivo> PivoCronogramaObra(const QList<LinhaOrcamentoCronograma> &linhas,
    const QList<CronogramaGravado> &gravados, int periodos)
{
    // A negative period count becomes 0, which gives rows with no period columns.
    periodos = std::max(periodos, 0);
    const Gravados g = indexar(gravados);
    QList<LinhaPivo> pivo;
    pivo.reserve(linhas.size());
    for (const LinhaOrcamentoCronograma &l : linhas) {
        LinhaPivo p = linhaDe(l, ItemPontuado(l.item), periodos);
        for (int periodo = 1; periodo <= periodos; ++periodo)
            p.periodos[periodo - 1] = periodoDe(g.value({l.codigo, periodo}), periodo);
        pivo.append(std::move(p));
    }
    return pivo;
}

PivoEmpreendimento PivoCronogramaEmpreendimento(
    const QList<ObraPivo> &obras, int periodos, double valor)
{
    periodos = std::max(periodos, 0);
    PivoEmpreendimento r;
    r.valores.fill(0.0, periodos);
    r.percentuais.fill(0.0, periodos);
    for (const ObraPivo &obra : obras) {
        if (obra.gravados.isEmpty()) {
            r.obrasSemCronograma.append(obra.codigo);
            continue;
        }
        const Gravados g = indexar(obra.gravados);
        // The work code is zero-padded to two digits: work 7 gives "07", and work 123 stays "123".
        const QString codigoObra = QStringLiteral("%1").arg(obra.codigo, 2, 10, QLatin1Char('0'));
        const int inicio = std::max(obra.inicio, 1);
        const int periodosObra = std::max(obra.periodos, 1);

        LinhaOrcamentoCronograma cabeca;
        // Work 7 gets code 997, outside the budget rows' own codes in the pivot.
        cabeca.codigo = (QStringLiteral("99") + QString::number(obra.codigo)).toInt();
        cabeca.descricao = obra.descricao;
        cabeca.tipo = QStringLiteral("G");
        cabeca.total = obra.valor;
        // A work of 25000 in an undertaking of 100000 gets 25.00; a non-positive undertaking value
        // gives 0.
        cabeca.percentual = valor > 0 ? Arredondar(obra.valor / valor * 100, 2) : 0;
        LinhaPivo linhaObra = linhaDe(cabeca, codigoObra, periodos);
        for (int i = 1; i <= periodos; ++i)
            linhaObra.periodos[i - 1] = periodoDe(nullptr, i);
        for (int s = 1; s <= periodosObra; ++s) {
            // With inicio 3, periodosObra 3 and 4 undertaking periods, work periods 1 and 2 land
            // in 3 and 4, and period 3 (which would be 5) is skipped.
            const int i = inicio + s - 1;
            if (i < 1 || i > periodos)
                continue; // past the undertaking's time line: no column to write
            PeriodoPivo &p = linhaObra.periodos[i - 1];
            // The work row takes work period s from its simple total row. Resetting p empties
            // inicio, duracao and percentual, and the stored period number (the work's s) replaces
            // i. Without a total row the zeros stay, and the added value is 0.
            if (const CronogramaGravado *total = g.value({CodigoTotalSimples, s})) {
                p = {};
                p.periodo = total->periodo;
                p.valor = total->valor.value_or(0);
                p.percentualObra = total->percentualObra.value_or(0);
            }
            r.valores[i - 1] += p.valor.value_or(0);
        }
        r.linhas.append(std::move(linhaObra));

        for (const LinhaOrcamentoCronograma &l : obra.linhas) {
            LinhaPivo p
                = linhaDe(l, codigoObra + QLatin1Char('.') + ItemPontuado(l.item), periodos);
            for (int i = 1; i <= periodos; ++i)
                p.periodos[i - 1] = periodoDe(nullptr, i);
            for (int s = 1; s <= periodosObra; ++s) {
                const int i = inicio + s - 1;
                if (i >= 1 && i <= periodos)
                    p.periodos[i - 1] = periodoDe(g.value({l.codigo, s}), i);
            }
            r.linhas.append(std::move(p));
        }
    }
    // The shares as the undertaking's grid gives them on screen.
    r.percentuais = budget::PercentuaisPeriodos(r.valores, valor);
    return r;
}

QList<int> PeriodosIniciais(int periodos)
{
    // The first page always starts at 1; for 12 periods the pages start at 1, 6 and 11, and for 0
    // periods only at 1.
    QList<int> iniciais {1};
    for (int p = 6; p <= periodos; p += 5)
        iniciais.append(p);
    return iniciais;
}

QString TituloPeriodo(int periodo, int periodos, QChar unidade)
{
    // The page's last columns beyond the count get no caption; for example, 3 with 'M' gives "3º
    // MÊS".
    if (periodo > periodos)
        return QString();
    QString sufixo;
    switch (unidade.unicode()) {
    case u'H':
        sufixo = QStringLiteral("ª HORA");
        break;
    case u'D':
        sufixo = QStringLiteral("ª DIA");
        break;
    case u'S':
        sufixo = QStringLiteral("ª SEMANA");
        break;
    case u'Q':
        sufixo = QStringLiteral("ª QUINZENA");
        break;
    case u'M':
        sufixo = QStringLiteral("º MÊS");
        break;
    case u'T':
        sufixo = QStringLiteral("ª TRIMESTRE");
        break;
    case u'E':
        sufixo = QStringLiteral("ª SEMESTRE");
        break;
    case u'A':
        sufixo = QStringLiteral("ª ANO");
        break;
    default:
        sufixo = QStringLiteral("N/Identificado");
        break;
    }
    return QString::number(periodo) + sufixo;
}

int DivisorBarra(QChar unidade)
{
    switch (unidade.unicode()) {
    case u'S':
        return 7;
    case u'M':
        return 30;
    case u'Q':
        return 15;
    case u'D':
        return 24;
    default:
        return 1;
    }
}

BarraPeriodo BarraCronograma(
    int coluna, std::optional<int> inicio, std::optional<int> duracao, QChar unidade)
{
    const double k = DivisorBarra(unidade);
    const double origem = OrigemColunaPeriodo + coluna * LarguraColunaPeriodo;
    BarraPeriodo b;
    b.largura = duracao.value_or(0) * EscalaPeriodo / k;
    // Column 1, start 16, duration 15, unit 'Q': the origin is 124.619 + 28.575 = 153.194, the
    // left edge 153.194 + 15 × 28.31 / 15 = 181.504, and the width 28.31. A start of 1 or less, or
    // an empty start, begins at the origin.
    b.esquerda = inicio.value_or(0) > 1 ? origem + (*inicio - 1) * EscalaPeriodo / k : origem;
    return b;
}

bool LinhaCronogramaVisivel(
    bool empreendimento, NivelCronograma nivel, const QString &tipo, const QString &item)
{
    const bool grupo = tipo == QLatin1String("G");
    if (!empreendimento)
        return grupo || nivel == NivelCronograma::SubItem;
    if (!grupo)
        return nivel == NivelCronograma::SubItem;
    if (nivel != NivelCronograma::Obra)
        return true;
    // At level Obra only groups with a two-character item print, which is the zero-padded work
    // code of a work row. Budget groups carry "07." in front and stay hidden.
    return item.size() == 2;
}

QList<TotalColuna> TotaisPaginaCronograma(
    const QList<double> &valores, const QList<double> &percentuais, int periodoInicial)
{
    // Periods before the page are summed first so that the running totals start from period 1. For
    // periodoInicial 6, periods 1 to 5 are summed and columns cover 6 to 10. A missing percentage
    // counts 0.
    const int antes = std::max(periodoInicial - 1, 0);
    double valor = 0, percentual = 0;
    for (int i = 0; i < antes && i < valores.size(); ++i) {
        valor += valores.at(i);
        percentual += percentuais.value(i);
    }
    QList<TotalColuna> colunas;
    // At most five columns; the last page has fewer when the values end.
    for (int c = 0; c < 5 && antes + c < valores.size(); ++c) {
        TotalColuna t;
        t.valor = valores.at(antes + c);
        t.percentual = percentuais.value(antes + c);
        valor += t.valor;
        percentual += t.percentual;
        t.valorAcumulado = valor;
        t.percentualAcumulado = percentual;
        colunas.append(t);
    }
    return colunas;
}

} // namespace vosk::reports
