#include "core/Extenso.h"

#include "core/Decimal.h"
#include "core/Numeros.h"

#include <array>
#include <cmath>
#include <limits>

namespace vosk {

namespace {

using Tabela = std::array<const char16_t *, 10>;

constexpr Tabela unidades
    = {u"", u"um", u"dois", u"três", u"quatro", u"cinco", u"seis", u"sete", u"oito", u"nove"};
constexpr Tabela dezenasDez = {u"", u"onze", u"doze", u"treze", u"quatorze", u"quinze",
    u"dezesseis", u"dezessete", u"dezoito", u"dezenove"};
constexpr Tabela dezenas = {u"", u"dez", u"vinte", u"trinta", u"quarenta", u"cinquenta",
    u"sessenta", u"setenta", u"oitenta", u"noventa"};
constexpr Tabela centenas = {u"", u"cento", u"duzentos", u"trezentos", u"quatrocentos",
    u"quinhentos", u"seiscentos", u"setecentos", u"oitocentos", u"novecentos"};

// Name of each group of three digits above the units, singular and plural.
struct Escala
{
    const char16_t *singular;
    const char16_t *plural;
};
constexpr std::array<Escala, 7> escalas = {{
    {u"", u""},
    {u"mil", u"mil"},
    {u"milhão", u"milhões"},
    {u"bilhão", u"bilhões"},
    {u"trilhão", u"trilhões"},
    {u"quatrilhão", u"quatrilhões"},
    {u"quintilhão", u"quintilhões"},
}};

constexpr QLatin1String separadorE(" e ");

QString palavra(const Tabela &tabela, int digito)
{
    return QString::fromUtf16(tabela[digito]);
}

QString centena(int h, int t, int u)
{
    QString dezena, unidade;
    if (t == 1 && u != 0) {
        unidade = palavra(dezenasDez, u);
    } else {
        dezena = palavra(dezenas, t);
        unidade = palavra(unidades, u);
    }
    QString cem = (h == 1 && dezena.isEmpty() && unidade.isEmpty()) ? QStringLiteral("cem")
                                                                    : palavra(centenas, h);
    QString resultado = cem;
    if (!cem.isEmpty() && !(dezena.isEmpty() && unidade.isEmpty()))
        resultado += separadorE;
    resultado += dezena;
    if (!dezena.isEmpty() && !unidade.isEmpty())
        resultado += separadorE;
    return resultado + unidade;
}

QString grupoPorExtenso(int grupo, int nivel)
{
    const QString palavras = centena(grupo / 100, grupo / 10 % 10, grupo % 10);
    if (palavras.isEmpty() || nivel == 0)
        return palavras;
    const Escala &e = escalas[nivel];
    return palavras + QLatin1Char(' ') + QString::fromUtf16(grupo == 1 ? e.singular : e.plural);
}

// The whole part: a group is joined to the groups below it by " e ", or by ", " when either
// side already reads with " e " (for the thousands, only the units are looked at). The groups
// below are looked at as their words alone, without the joints put between them.
QString inteiroPorExtenso(quint64 inteiro)
{
    std::array<QString, escalas.size()> grupos;
    for (std::size_t nivel = 0; nivel < grupos.size(); ++nivel) {
        grupos[nivel] = grupoPorExtenso(int(inteiro % 1000), int(nivel));
        inteiro /= 1000;
    }
    QString texto, palavrasAbaixo;
    for (std::size_t nivel = 0; nivel < grupos.size(); ++nivel) {
        const QString &g = grupos[nivel];
        if (g.isEmpty())
            continue;
        if (!texto.isEmpty()) {
            const bool jaTemE
                = palavrasAbaixo.contains(separadorE) || (nivel > 1 && g.contains(separadorE));
            texto.prepend(jaTemE ? QLatin1String(", ") : separadorE);
        }
        texto.prepend(g);
        palavrasAbaixo.prepend(g);
    }
    return texto;
}

QString porExtenso(bool negativo, quint64 inteiro, int centavos)
{
    QString texto;
    if (inteiro > 0) {
        texto = inteiroPorExtenso(inteiro);
        if (inteiro % 1000000 == 0)
            texto += QStringLiteral(" de");
        texto += inteiro == 1 ? QStringLiteral(" Real") : QStringLiteral(" Reais");
    }
    if (centavos > 0) {
        if (!texto.isEmpty())
            texto += separadorE;
        texto += centena(0, centavos / 10, centavos % 10);
        texto += centavos == 1 ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos");
    }
    if (negativo && !texto.isEmpty())
        texto.prepend(QStringLiteral("menos "));
    return texto;
}

} // namespace

QString CentenaPorExtenso(QStringView digitos)
{
    if (digitos.size() != 3)
        return QString();
    for (const QChar c : digitos) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    }
    return centena(digitos[0].digitValue(), digitos[1].digitValue(), digitos[2].digitValue());
}

QString ValorPorExtensoCentavos(qint64 centavos)
{
    const bool negativo = centavos < 0;
    const quint64 absoluto = negativo ? quint64(0) - quint64(centavos) : quint64(centavos);
    return porExtenso(negativo, absoluto / 100, int(absoluto % 100));
}

QString ValorPorExtenso(double valor)
{
    // Amounts are rounded to the cent first, so the words never depend on how the
    // machine writes a number.
    const double centavos = std::round(Arredondar(valor, 2) * 100.0);
    constexpr double limite = 9223372036854775807.0; // 2^63: beyond NUMERIC(18,2)
    if (!std::isfinite(centavos) || std::fabs(centavos) >= limite)
        return QString();
    return ValorPorExtensoCentavos(qint64(centavos));
}

QString ValorPorExtenso(const Decimal &valor)
{
    if (valor.escala >= 2)
        return ValorPorExtensoCentavos(valor.comEscala(2).unidades);
    // A whole or one-decimal value: the whole part and the cents read apart, so no
    // multiplication can overflow.
    const bool negativo = valor.unidades < 0;
    const quint64 absoluto
        = negativo ? quint64(0) - quint64(valor.unidades) : quint64(valor.unidades);
    if (valor.escala == 1)
        return porExtenso(negativo, absoluto / 10, int(absoluto % 10) * 10);
    return porExtenso(negativo, absoluto, 0);
}

} // namespace vosk
