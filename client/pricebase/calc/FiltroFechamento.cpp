/*
 * Turns the closing window's choices into three parallel texts: the grid's filter, the report's
 * filter and the printed description. Partes appends each clause to all three with its separator,
 * and SemUltimos strips the last separator at the end. Typed percentages are parsed by
 * LerPercentual, rounded to 2 decimals, and written back by the program: with a point in the
 * filters and a comma in the description. Anything typed that is not a number, and any condition
 * or status off the list, throws Erro with a message for the user.
 */
#include "client/pricebase/calc/FiltroFechamento.h"

#include "core/Erro.h"
#include "core/Formatos.h"
#include "core/Numeros.h"

#include <QRegularExpression>

namespace vosk::pricebase {

namespace {

// The two interval conditions, which take valor1 and valor2 instead of valor.
const QString Intervalo1 = QStringLiteral("INTERVALO1");
const QString Intervalo2 = QStringLiteral("INTERVALO2");

// The condition is copied into the clause text as it stands, so only these four operators are let
// through.
bool CondicaoSimples(const QString &c)
{
    return c == QLatin1String("=") || c == QLatin1String("<>") || c == QLatin1String(">=")
        || c == QLatin1String("<=");
}

// The same number as the description shows it, with the decimal comma: no more than 2
// decimals, rounded half away from zero.
QString NumeroDescricao(double v)
{
    return formatarNumero(v, QStringLiteral("0.##"));
}

// A number as the filters read it: the decimal point.
QString NumeroFiltro(double v)
{
    return NumeroDescricao(v).replace(u',', u'.');
}

double Percentual(const QString &texto, const QString &campo)
{
    // An unreadable value throws with the field's name ("inicial", "final" or "valor") and the
    // text as typed, trimmed.
    const std::optional<double> v = LerPercentual(texto);
    if (!v)
        throw Erro(QStringLiteral("O valor \"%1\" do campo %2 do filtro de variação não é um "
                                  "número válido. Digite um percentual como 20 ou -12,5.")
                       .arg(texto.trimmed(), campo));
    return *v;
}

// Each clause in the three texts, joined as the window joins them.
struct Partes
{
    QString grade;
    QString relatorio;
    QString descricao;

    // Every clause leaves its separator behind it: " AND " (5 characters) in the filters and " e "
    // (3) in the description, which SemUltimos removes once at the end.
    void adicionar(const QString &g, const QString &r, const QString &d)
    {
        grade += g + QStringLiteral(" AND ");
        relatorio += r + QStringLiteral(" AND ");
        descricao += d + QStringLiteral(" e ");
    }
};

void AdicionarVariacao(const CriteriosFechamento &c, Partes &p)
{
    // Both ends are needed; with either one empty the variation filter adds nothing, without an
    // error.
    if (CondicaoDeIntervalo(c.condicao)) {
        if (c.valor1.trimmed().isEmpty() || c.valor2.trimmed().isEmpty())
            return;
        const double baixo = Percentual(c.valor1, QStringLiteral("inicial"));
        const double alto = Percentual(c.valor2, QStringLiteral("final"));
        // INTERVALO1 keeps the inclusive inside, INTERVALO2 the inclusive outside; for -20 and 20
        // the clauses are "(Variacao >= -20 AND Variacao <= 20)" and "(Variacao <= -20 OR Variacao
        // >= 20)".
        const bool dentro = c.condicao == Intervalo1;
        const QString clausula = (dentro ? QStringLiteral("(Variacao >= %1 AND Variacao <= %2)")
                                         : QStringLiteral("(Variacao <= %1 OR Variacao >= %2)"))
                                     .arg(NumeroFiltro(baixo), NumeroFiltro(alto));
        p.adicionar(clausula, clausula,
            QStringLiteral("([VARIAÇÃO] ESTÁ %1 DO INTERVALO %2 E %3)")
                .arg(dentro ? QStringLiteral("DENTRO") : QStringLiteral("FORA"),
                    NumeroDescricao(baixo), NumeroDescricao(alto)));
        return;
    }
    // Checked after the interval branch, so only one of the four listed operators reaches the
    // clause.
    if (!CondicaoSimples(c.condicao))
        throw Erro(QStringLiteral("A condição \"%1\" do filtro de variação não é uma das da "
                                  "lista.")
                       .arg(c.condicao));
    if (c.valor.trimmed().isEmpty())
        return;
    const double v = Percentual(c.valor, QStringLiteral("valor"));
    // For ">=" and "20" the filters get "(Variacao >= 20)" and the description "([VARIAÇÃO] >=
    // 20)".
    const QString clausula = QStringLiteral("(Variacao %1 %2)").arg(c.condicao, NumeroFiltro(v));
    p.adicionar(clausula, clausula,
        QStringLiteral("([VARIAÇÃO] %1 %2)").arg(c.condicao, NumeroDescricao(v)));
}

// `n` is the separator's length; an empty text stays empty, so a filter with no clause is empty.
QString SemUltimos(const QString &texto, int n)
{
    return texto.isEmpty() ? texto : texto.left(texto.size() - n);
}

} // namespace

bool CondicaoDeIntervalo(const QString &condicao)
{
    return condicao == Intervalo1 || condicao == Intervalo2;
}

std::optional<double> LerPercentual(const QString &texto)
{
    // An optional sign, then either 1 to 12 integer digits with an optional separator and
    // decimals, or a separator followed by decimals: "20", "-12,5", "12." and ",5" match; "1e3"
    // and "1.2.3" do not.
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?(\\d{1,12}([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    QString ponto = t;
    ponto.replace(u',', u'.');
    // A leading separator gets a zero before it: ".5" becomes "0.5" and "-.5" becomes "-0.5".
    if (ponto.startsWith(u'.') || ponto.startsWith(QLatin1String("-.")))
        ponto.insert(ponto.indexOf(u'.'), u'0');
    bool ok = false;
    const double v = ponto.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Rounded here so that the value written into the filter and into the description is the one
    // compared.
    return Arredondar(v, 2);
}

// Only empty fields are filled, so values the user typed are kept when the condition changes.
void ValoresPadraoVariacao(CriteriosFechamento &c)
{
    if (CondicaoDeIntervalo(c.condicao)) {
        if (c.valor1.trimmed().isEmpty())
            c.valor1 = QStringLiteral("-20");
        if (c.valor2.trimmed().isEmpty())
            c.valor2 = QStringLiteral("20");
    } else if (c.valor.trimmed().isEmpty()) {
        c.valor = QStringLiteral("20");
    }
}

// Clauses come in a fixed order (group, variation, status); a checked filter without its value
// adds none.
FiltroFechamento MontarFiltroFechamento(const CriteriosFechamento &c)
{
    Partes p;
    // The group needs both the check and a chosen code; the description shows the list's text, not
    // the code.
    if (c.porGrupo && c.grupo) {
        const QString g = QString::number(*c.grupo);
        p.adicionar(QStringLiteral("(Grupo = %1)").arg(g),
            QStringLiteral("(gpin_nr_codigo = %1)").arg(g),
            QStringLiteral("([GRUPO DE INSUMO] = %1)").arg(c.textoGrupo));
    }
    if (c.porVariacao)
        AdicionarVariacao(c, p);
    if (c.porStatus && !c.status.isEmpty()) {
        // "M" tests the grid's CestaBasica and the report's insu_in_cesta_basica; "P" tests
        // inpr_in_cesta_basica in both filters.
        if (c.status == QLatin1String("M"))
            p.adicionar(QStringLiteral("(CestaBasica = 'S')"),
                QStringLiteral("(insu_in_cesta_basica = 'S')"),
                QStringLiteral("([INSUMO MESTRE PERMANENTE] = Sim)"));
        else if (c.status == QLatin1String("P"))
            p.adicionar(QStringLiteral("(inpr_in_cesta_basica = 'S')"),
                QStringLiteral("(inpr_in_cesta_basica = 'S')"),
                QStringLiteral("([INSUMO MESTRE TEMPORÁRIO] = Sim)"));
        else
            throw Erro(
                QStringLiteral("O status \"%1\" do filtro não é um dos da lista.").arg(c.status));
    }
    // Trailing separators are cut: 5 characters from each filter, 3 from the description.
    return {SemUltimos(p.grade, 5), SemUltimos(p.relatorio, 5), SemUltimos(p.descricao, 3)};
}

} // namespace vosk::pricebase
