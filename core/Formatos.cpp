/*
 * Formats numbers and dates for display in the Brazilian form. A MascaraNumero splits its mask
 * into up to three sections, each parsed once by lerSecao into prefix, suffix and digit counts,
 * and para picks the section by sign and zero. A double becomes a Decimal through its 15
 * significant digits. formatarDecimal writes the Decimal's digits and montar assembles them, while
 * values a Decimal can't hold go through formatarGrande and the double's own text. Date masks are
 * rewritten for QLocale and written with a Portuguese (Brazil) locale.
 */
#include "core/Formatos.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vosk {

namespace {

using Secao = MascaraNumero::Secao;

Secao lerSecao(QStringView secao)
{
    // A section counts as written only when its text is not empty, so in "0;;" the negative
    // section falls back to the first.
    Secao m;
    m.escrita = !secao.isEmpty();
    bool noNumero = false, depois = false, ponto = false;
    QChar aspas;
    for (const QChar c : secao) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            else
                (depois ? m.sufixo : m.prefixo) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspas = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            noNumero = true;
            m.temDigitos = true;
            if (ponto) {
                ++m.maxDecimais;
                if (c == QLatin1Char('0'))
                    m.minDecimais = m.maxDecimais;
            } else if (c == QLatin1Char('0')) {
                ++m.minInteiros;
            }
        } else if (c == QLatin1Char('.') && !depois) {
            noNumero = true;
            ponto = true;
        } else if (c == QLatin1Char(',') && !depois) {
            m.milhares = true;
        } else {
            // The first literal after a digit or the point sends every later literal to the
            // suffix.
            if (noNumero)
                depois = true;
            (depois ? m.sufixo : m.prefixo) += c;
        }
    }
    return m;
}

// `inteiros` and `decimais` are the digits of the absolute value, decimais already cut to
// maxDecimais. The text is written once, into room reserved for it.
QString montar(const Secao &m, QStringView inteiros, QStringView decimais, bool negativo)
{
    if (!m.temDigitos)
        return m.prefixo + m.sufixo;
    // Trailing zeros are dropped down to minDecimais: 1.50 through "0.##" shows "1,5".
    while (decimais.size() > m.minDecimais && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    while (inteiros.size() > 1 && inteiros.startsWith(QLatin1Char('0')))
        inteiros = inteiros.sliced(1);
    // Without a '0' before the point, a zero integer part stays blank: 0.5 through "#.00" shows
    // ",50". When no decimals remain either, a lone "0" is written further down.
    if (inteiros == QLatin1String("0") && m.minInteiros == 0)
        inteiros = {};
    const qsizetype zeros = std::max<qsizetype>(0, m.minInteiros - inteiros.size());
    const qsizetype n = zeros + inteiros.size();
    QString saida;
    saida.reserve(1 + m.prefixo.size() + n + n / 3 + 2 + decimais.size() + m.sufixo.size());
    if (negativo)
        saida += QLatin1Char('-');
    saida += m.prefixo;
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes before each digit whose remaining count is a multiple of three: with n = 7,
        // dots go before the 2nd and 5th digits, giving "1.234.567".
        if (m.milhares && i > 0 && (n - i) % 3 == 0)
            saida += QLatin1Char('.');
        saida += i < zeros ? QChar(u'0') : inteiros.at(i - zeros);
    }
    if (!decimais.isEmpty()) {
        saida += QLatin1Char(',');
        saida += decimais;
    } else if (n == 0) {
        saida += QLatin1Char('0');
    }
    saida += m.sufixo;
    return saida;
}

QString converterMascaraData(const QString &mascara)
{
    QString saida;
    bool depoisDeHora = false;
    for (qsizetype i = 0; i < mascara.size();) {
        const QChar c = mascara.at(i);
        qsizetype n = 1;
        // Counts the run of the same letter, case ignored, so "mmmm" is read as one field.
        while (i + n < mascara.size() && mascara.at(i + n).toLower() == c.toLower())
            ++n;
        const QChar l = c.toLower();
        // Quoted text becomes a single-quoted literal for QLocale; an unclosed quote runs to the
        // end.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype fim = mascara.indexOf(c, i + 1);
            const QString texto = mascara.mid(i + 1, (fim < 0 ? mascara.size() : fim) - i - 1);
            saida += QLatin1Char('\'') + texto + QLatin1Char('\'');
            i = fim < 0 ? mascara.size() : fim + 1;
            continue;
        }
        // 'm' before any hour is the month, with its run kept ("mmmm" becomes MMMM, the month
        // name); after an hour it is the minute, at most two letters.
        if (l == QLatin1Char('m') && !depoisDeHora)
            saida += QString(n, QLatin1Char('M'));
        else if (l == QLatin1Char('m') || l == QLatin1Char('n'))
            saida += QString(std::min<qsizetype>(n, 2), QLatin1Char('m'));
        else if (l == QLatin1Char('d') || l == QLatin1Char('y') || l == QLatin1Char('s')
            || l == QLatin1Char('z'))
            saida += QString(n, l);
        else if (l == QLatin1Char('h'))
            saida += QString(n, QLatin1Char('h'));
        else if (c.isLetter())
            saida += QLatin1Char('\'') + QString(n, c) + QLatin1Char('\'');
        else
            saida += QString(n, c);
        // Only another letter ends the hour context; separators such as ':' keep it, so the 'm' in
        // "hh:mm" is the minute and the 'm' in "hh dd/mm" is the month.
        if (l == QLatin1Char('h'))
            depoisDeHora = true;
        else if (l != QLatin1Char('m') && l != QLatin1Char('n') && c.isLetter())
            depoisDeHora = false;
        i += n;
    }
    return saida;
}

// A value past what a decimal holds with the mask's decimals, through the double's own text.
QString formatarGrande(double valor, const MascaraNumero &mascara)
{
    bool sinal = false;
    // Zero is passed as false, so the zero section is never chosen here.
    const Secao &m = mascara.para(valor < 0, false, &sinal);
    const QString texto = QString::number(std::fabs(valor), 'f', m.maxDecimais);
    const qsizetype p = texto.indexOf(QLatin1Char('.'));
    const QStringView t(texto);
    return montar(m, p < 0 ? t : t.first(p), p < 0 ? QStringView() : t.sliced(p + 1), sinal);
}

} // namespace

MascaraNumero::MascaraNumero(const QString &mascara)
    : m_texto(mascara)
{
    // Sections split at semicolons outside quotes; past the third none is read.
    int secao = 0;
    qsizetype inicio = 0;
    QChar aspas;
    // The loop runs one past the end with a virtual ';' so the last section is read. Quoted
    // semicolons don't split, and sections beyond those given keep escrita false.
    for (qsizetype i = 0; i <= mascara.size() && secao < 3; ++i) {
        const QChar c = i < mascara.size() ? mascara.at(i) : QChar(u';');
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspas = c;
        } else if (c == QLatin1Char(';')) {
            m_secoes[secao++] = lerSecao(QStringView(mascara).sliced(inicio, i - inicio));
            inicio = i + 1;
        }
    }
}

const MascaraNumero::Secao &MascaraNumero::para(bool negativo, bool zero, bool *sinal) const
{
    *sinal = negativo;
    // Zero is tested first, so a zero never takes the negative section.
    if (zero && m_secoes[2].escrita)
        return m_secoes[2];
    if (negativo && m_secoes[1].escrita) {
        *sinal = false;
        return m_secoes[1];
    }
    return m_secoes[0];
}

QString formatarNumero(double valor, const QString &mascara)
{
    return formatarNumero(valor, MascaraNumero(mascara));
}

QString formatarDecimal(const Decimal &valor, const QString &mascara)
{
    return formatarDecimal(valor, MascaraNumero(mascara));
}

bool decimalComoDigitado(double valor, Decimal *resultado)
{
    if (!std::isfinite(valor))
        return false;
    const double absoluto = std::fabs(valor);
    // The integer digit count is at least 1: 2.675 has 1, so casas is 14 and the text is
    // "2.67500000000000".
    const int inteiros = absoluto >= 1 ? int(std::floor(std::log10(absoluto))) + 1 : 1;
    const int casas = std::clamp(15 - inteiros, 0, 18);
    return Decimal::fromString(QString::number(valor, 'f', casas), casas, resultado);
}

// Through its 15 significant digits, as the value was typed, then rounded half away from
// zero: 2.675 shows as "2,68" although the double lies just below it.
QString formatarNumero(double valor, const MascaraNumero &mascara)
{
    if (!std::isfinite(valor))
        return QString::number(valor);
    Decimal exato;
    if (decimalComoDigitado(valor, &exato))
        return formatarDecimal(exato, mascara);
    return formatarGrande(valor, mascara);
}

// The digits straight from the units, at the scale of the section that shows them.
QString formatarDecimal(const Decimal &valor, const MascaraNumero &mascara)
{
    const Secao &previa = mascara.positiva();
    Decimal cortado;
    // The section is chosen on the value at the positive section's decimals, so -0.001 through
    // "0.00" counts as zero, not negative.
    if (!valor.comEscala(std::min(previa.maxDecimais, 18), &cortado))
        return formatarGrande(valor.toDouble(), mascara);
    bool sinal = false;
    const Secao &m = mascara.para(cortado.unidades < 0, cortado.unidades == 0, &sinal);
    Decimal mostrado = cortado;
    // When a different section is chosen, the original value is rescaled to that section's own
    // decimals.
    if (&m != &previa && !valor.comEscala(std::min(m.maxDecimais, 18), &mostrado))
        return formatarGrande(valor.toDouble(), mascara);
    const int escala = mostrado.escala;
    quint64 absoluto = mostrado.unidades < 0 ? quint64(0) - quint64(mostrado.unidades)
                                             : quint64(mostrado.unidades);
    // Every digit of the units, at least one before the point.
    char16_t digitos[40];
    int n = 0;
    do {
        digitos[n++] = char16_t(u'0' + absoluto % 10);
        absoluto /= 10;
    } while (absoluto);
    // Zeros pad the left so at least one digit precedes the point: units 5 at scale 2 give "005",
    // split into "0" and "05".
    while (n <= escala)
        digitos[n++] = u'0';
    std::reverse(digitos, digitos + n);
    const QStringView todos(digitos, n);
    return montar(m, todos.first(n - escala), todos.sliced(n - escala), sinal);
}

QString formatarDataHora(const QDateTime &valor, const QString &mascara)
{
    if (!valor.isValid())
        return {};
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(valor, converterMascaraData(mascara));
}

} // namespace vosk
