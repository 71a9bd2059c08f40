#include "core/Formatos.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vosk {

namespace {

struct Mascara
{
    QString prefixo, sufixo;
    int minInteiros = 0; // '0' before the point
    int minDecimais = 0; // '0' after the point
    int maxDecimais = 0; // '0' and '#' after the point
    bool milhares = false;
    bool temDigitos = false;
};

// Splits "a;b;c" at semicolons outside quotes.
QStringList secoes(const QString &mascara)
{
    QStringList partes;
    QString atual;
    QChar aspas;
    for (const QChar c : mascara) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspas = c;
        } else if (c == QLatin1Char(';')) {
            partes << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    partes << atual;
    return partes;
}

Mascara lerMascara(const QString &secao)
{
    Mascara m;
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
            if (noNumero)
                depois = true;
            (depois ? m.sufixo : m.prefixo) += c;
        }
    }
    return m;
}

QString agrupar(const QString &digitos)
{
    QString saida;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            saida += QLatin1Char('.');
        saida += digitos.at(i);
    }
    return saida;
}

// `inteiros` and `decimais` are the digits of the absolute value, decimais already cut to
// maxDecimais.
QString montar(const Mascara &m, QString inteiros, QString decimais, bool negativo)
{
    if (!m.temDigitos)
        return m.prefixo + m.sufixo;
    while (decimais.size() > m.minDecimais && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    while (inteiros.size() > 1 && inteiros.startsWith(QLatin1Char('0')))
        inteiros.remove(0, 1);
    if (inteiros == QLatin1String("0") && m.minInteiros == 0)
        inteiros.clear();
    if (inteiros.size() < m.minInteiros)
        inteiros = inteiros.rightJustified(m.minInteiros, QLatin1Char('0'));
    QString corpo = m.milhares ? agrupar(inteiros) : inteiros;
    if (!decimais.isEmpty())
        corpo += QLatin1Char(',') + decimais;
    if (corpo.isEmpty())
        corpo = QStringLiteral("0");
    return (negativo ? QStringLiteral("-") : QString()) + m.prefixo + corpo + m.sufixo;
}

// Chooses the section; returns false when the zero section (or the negative one, which
// carries its own sign) applies, with `negativoNaSecao` telling whether the sign is written.
QString secaoPara(const QStringList &partes, bool negativo, bool zero, bool *escreverSinal)
{
    *escreverSinal = negativo;
    if (zero && partes.size() >= 3 && !partes.at(2).isEmpty())
        return partes.at(2);
    if (negativo && partes.size() >= 2 && !partes.at(1).isEmpty()) {
        *escreverSinal = false;
        return partes.at(1);
    }
    return partes.at(0);
}

QString converterMascaraData(const QString &mascara)
{
    QString saida;
    bool depoisDeHora = false;
    for (qsizetype i = 0; i < mascara.size();) {
        const QChar c = mascara.at(i);
        qsizetype n = 1;
        while (i + n < mascara.size() && mascara.at(i + n).toLower() == c.toLower())
            ++n;
        const QChar l = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype fim = mascara.indexOf(c, i + 1);
            const QString texto = mascara.mid(i + 1, (fim < 0 ? mascara.size() : fim) - i - 1);
            saida += QLatin1Char('\'') + texto + QLatin1Char('\'');
            i = fim < 0 ? mascara.size() : fim + 1;
            continue;
        }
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
        if (l == QLatin1Char('h'))
            depoisDeHora = true;
        else if (l != QLatin1Char('m') && l != QLatin1Char('n') && c.isLetter())
            depoisDeHora = false;
        i += n;
    }
    return saida;
}

// A value past what a decimal holds with the mask's decimals, through the double's own text.
QString formatarGrande(double valor, const QString &mascara)
{
    const QStringList partes = secoes(mascara);
    bool sinal = false;
    const Mascara m = lerMascara(secaoPara(partes, valor < 0, false, &sinal));
    const QString texto = QString::number(std::fabs(valor), 'f', m.maxDecimais);
    const qsizetype p = texto.indexOf(QLatin1Char('.'));
    return montar(m, p < 0 ? texto : texto.left(p), p < 0 ? QString() : texto.mid(p + 1), sinal);
}

} // namespace

// Through its 15 significant digits, as the value was typed, then rounded half away from
// zero: 2.675 shows as "2,68" although the double lies just below it.
QString formatarNumero(double valor, const QString &mascara)
{
    if (!std::isfinite(valor))
        return QString::number(valor);
    const double absoluto = std::fabs(valor);
    const int inteiros = absoluto >= 1 ? int(std::floor(std::log10(absoluto))) + 1 : 1;
    const int casas = std::clamp(15 - inteiros, 0, 18);
    Decimal exato;
    if (Decimal::fromString(QString::number(valor, 'f', casas), casas, &exato))
        return formatarDecimal(exato, mascara);
    return formatarGrande(valor, mascara);
}

QString formatarDecimal(const Decimal &valor, const QString &mascara)
{
    const QStringList partes = secoes(mascara);
    const Mascara previa = lerMascara(partes.at(0));
    Decimal cortado;
    if (!valor.comEscala(std::min(previa.maxDecimais, 18), &cortado))
        return formatarGrande(valor.toDouble(), mascara);
    bool sinal = false;
    const Mascara m
        = lerMascara(secaoPara(partes, cortado.unidades < 0, cortado.unidades == 0, &sinal));
    Decimal mostrado;
    if (!valor.comEscala(std::min(m.maxDecimais, 18), &mostrado))
        return formatarGrande(valor.toDouble(), mascara);
    QString texto = mostrado.toString();
    if (texto.startsWith(QLatin1Char('-')))
        texto.remove(0, 1);
    const qsizetype p = texto.indexOf(QLatin1Char('.'));
    return montar(m, p < 0 ? texto : texto.left(p), p < 0 ? QString() : texto.mid(p + 1), sinal);
}

QString formatarDataHora(const QDateTime &valor, const QString &mascara)
{
    if (!valor.isValid())
        return {};
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(valor, converterMascaraData(mascara));
}

} // namespace vosk
