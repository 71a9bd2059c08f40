/*
 * Reads, builds and formats the 11-character item numbers of the hierarchical sheets. Each number
 * is handled as four fixed blocks starting at offsets 0, 2, 5 and 8. NivelItem finds the depth
 * from the first all-zero block. The prefix, parent and next-sibling functions cut the text at
 * that level, and completo refills it with zeros. ContadoresItemDe and NumeroItemDe convert
 * between the text and four integer counters. The two display functions blank the total rows and
 * insert points through comPontos.
 */
#include "client/budget/calc/NumeroItem.h"

#include <QStringList>

namespace vosk::budget {

namespace {

// A 3-digit block with this value marks a level not used; comPontos cuts the number at the first
// one it finds.
const QString blocoVazio = QStringLiteral("000");

bool ehNumeroTotal(const QString &numero)
{
    // The total rows in their 11- and 13-character forms; both display functions turn these into
    // empty text.
    static const QStringList totais
        = {"88888888888", "8888888888888", "99999999999", "9999999999999"};
    return totais.contains(numero);
}

QString completo(const QString &numero)
{
    // Pads with '0' on the right to 11 characters, and the truncate flag cuts a longer text to 11,
    // so every block read afterwards is whole: "01002" becomes "01002000000".
    return numero.leftJustified(TamanhoNumeroItem, QLatin1Char('0'), true);
}

// Inserts the points into an 11-character number, cutting it before the first unused block.
QString comPontos(QString s)
{
    // Walks the blocks from the last to the first, so inserting a point never shifts an offset
    // still to be read. For "01002005000", offset 8 is "000", which cuts the text to "01002005".
    // Offset 5 then gives "01002.005", and offset 2 gives "01.002.005".
    for (int inicio : {8, 5, 2}) {
        if (s.mid(inicio, 3) == blocoVazio)
            s.truncate(inicio);
        else
            s.insert(qMin(inicio, int(s.size())), QLatin1Char('.'));
    }
    return s;
}

} // namespace

bool NumeroItemNaForma(const QString &numero)
{
    if (numero.size() != TamanhoNumeroItem)
        return false;
    for (const QChar c : numero) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // The digit check has already passed, so each block parses; a level-1 counter of 00 is
    // rejected.
    const ContadoresItem c = ContadoresItemDe(numero);
    if (c[0] == 0)
        return false;
    // Once a level is unused, so is every level below it.
    for (int nivel = 2; nivel < MaximoNiveisItem; ++nivel) {
        // Compares each level with the next one. "01000005000" has counter 0 at level 2 and 5 at
        // level 3, so it fails here.
        if (c[nivel - 1] == 0 && c[nivel] != 0)
            return false;
    }
    return true;
}

QString PrimeiroNumeroItem()
{
    return QStringLiteral("01000000000");
}

int NivelItem(const QString &numero)
{
    // A short number reads as completed with zeros.
    const auto zero = [&numero](int i) { return i >= numero.size() || numero[i] == u'0'; };
    int nivel = 1;
    // A block counts as zero when every one of its characters is '0' or lies past the end of the
    // text. As a result, "01" and "" are level 1, and "01002" is level 2.
    for (int inicio : {2, 5, 8}) {
        if (zero(inicio) && zero(inicio + 1) && zero(inicio + 2))
            break;
        ++nivel;
    }
    return nivel;
}

QString PrefixoItem(const QString &numero)
{
    // "01002000000" is level 2 and keeps TamanhoPrefixoItem(2) = 5 characters, "01002".
    return numero.left(TamanhoPrefixoItem(NivelItem(numero)));
}

QString PrefixoPaiItem(const QString &numero)
{
    const int nivel = NivelItem(numero);
    // "01002005000" is level 3, so the parent prefix is TamanhoPrefixoItem(2) = 5 characters,
    // "01002".
    return nivel == 1 ? QString() : numero.left(TamanhoPrefixoItem(nivel - 1));
}

QString NumeroItemPai(const QString &numero)
{
    const QString pai = PrefixoPaiItem(numero);
    // Only a level-1 number has an empty parent prefix; any other is padded back to 11 characters.
    return pai.isEmpty() ? QString() : completo(pai);
}

ContadoresItem ContadoresItemDe(const QString &numero)
{
    const QString n = completo(numero);
    // A block that is not a number makes toInt return 0.
    return {n.mid(0, 2).toInt(), n.mid(2, 3).toInt(), n.mid(5, 3).toInt(), n.mid(8, 3).toInt()};
}

QString NumeroItemDe(const ContadoresItem &c)
{
    // Counters in their range are written digit by digit; any other value takes the general
    // formatting (a sign, or more digits than the block holds).
    const auto cabe = [&c](int nivel) {
        return c[nivel - 1] >= 0 && c[nivel - 1] <= MaximoContadorItem(nivel);
    };
    // Any counter outside its block's range takes the arg path, so the result can be longer than
    // 11 characters or carry a minus sign.
    if (!cabe(1) || !cabe(2) || !cabe(3) || !cabe(4)) {
        return QStringLiteral("%1%2%3%4")
            .arg(c[0], 2, 10, QLatin1Char('0'))
            .arg(c[1], 3, 10, QLatin1Char('0'))
            .arg(c[2], 3, 10, QLatin1Char('0'))
            .arg(c[3], 3, 10, QLatin1Char('0'));
    }
    // The buffer is left unset because the four writes below fill exactly 2 + 3 + 3 + 3 = 11
    // characters.
    QString numero(TamanhoNumeroItem, Qt::Uninitialized);
    QChar *d = numero.data();
    const auto escrever = [&d](int valor, int digitos) {
        // Writes the digits right to left, least significant first, so 5 in three digits becomes
        // "005".
        for (int i = digitos - 1; i >= 0; --i, valor /= 10)
            d[i] = QChar(char16_t(u'0' + valor % 10));
        // Moves the write position to the start of the next block.
        d += digitos;
    };
    escrever(c[0], 2);
    for (int nivel = 2; nivel <= MaximoNiveisItem; ++nivel)
        escrever(c[nivel - 1], 3);
    return numero;
}

QString ProximoNumeroItem(const QString &numero)
{
    const int nivel = NivelItem(numero);
    // The first sub-item of a level-1 number: "01000000000" becomes "01001000000".
    if (nivel == 1)
        return completo(numero.left(2) + QStringLiteral("001"));
    // Adds one to the counter of the number's own level. "01002005000" is level 3, so 5 becomes 6
    // and the result is "01002006000".
    const int contador = ContadoresItemDe(numero)[nivel - 1] + 1;
    if (contador > MaximoContadorItem(nivel))
        return QString();
    return completo(
        PrefixoPaiItem(numero) + QStringLiteral("%1").arg(contador, 3, 10, QLatin1Char('0')));
}

QString CompletarComZeros(const QString &texto, int quantidade)
{
    // A negative count adds no zeros.
    return texto + QString(qMax(quantidade, 0), QLatin1Char('0'));
}

QString FormatarNumeroItem(const QString &numero)
{
    // trimmed() makes a text of only blanks show as empty too.
    if (numero.trimmed().isEmpty() || ehNumeroTotal(numero))
        return QString();
    return comPontos(numero);
}

QString FormatarNumeroItemCronograma(const QString &numero)
{
    if (numero.trimmed().isEmpty() || ehNumeroTotal(numero))
        return QString();
    // Splits off the 2-digit work code and formats the remaining 11 characters as an item number.
    const QString item = comPontos(numero.mid(2));
    // A work row such as "0100000000000" has all three blocks at "000", so comPontos cuts the rest
    // down to "00".
    if (item == QLatin1String("00"))
        return numero.left(2);
    return numero.left(2) + QLatin1Char('.') + item;
}

} // namespace vosk::budget
