#pragma once

#include <QString>

#include <array>

namespace vosk::budget {

// Item number of the hierarchical sheets (budget, BDI, local administration): 11 characters,
// a 2-digit level-1 counter followed by three 3-digit counters, "000" for a level not used.
inline constexpr int TamanhoNumeroItem = 11;
inline constexpr int MaximoNiveisItem = 4;

// The counters of levels 1 to 4.
using ContadoresItem = std::array<int, MaximoNiveisItem>;

// Largest counter of a level: 99 at level 1 (two digits), 999 below (three digits).
constexpr int MaximoContadorItem(int nivel)
{
    return nivel == 1 ? 99 : 999;
}

// Whether the text is an item number in the sheets' own form: 11 digits, a level-1 counter from
// 01 and three blocks of 3, "000" for a level not used, no level used after one that is not, no
// counter 000 in a level used ("01002005000" is; "01.002", "0100200500", "00001000000" and
// "01000005000" are not).
bool NumeroItemNaForma(const QString &numero);

// "01000000000": the first row of an empty sheet.
QString PrimeiroNumeroItem();

// 1 when characters 3-5 are "000", else 2 when 6-8 are, else 3 when 9-11 are, else 4. The first
// "000" block ends the count, so 01000005000 is level 1. An empty number reads as level 1.
int NivelItem(const QString &numero);

// Characters of the prefix of a row of the given level: 2, 5, 8 or 11.
constexpr int TamanhoPrefixoItem(int nivel)
{
    return 3 * nivel - 1;
}

// The first 3L-1 characters: the row and its sub-items begin with it.
QString PrefixoItem(const QString &numero);

// The first 3L-4 characters: every sibling begins with it (empty at level 1).
QString PrefixoPaiItem(const QString &numero);

// Number of the parent row (its prefix filled with zeros); empty for a level-1 number.
QString NumeroItemPai(const QString &numero);

ContadoresItem ContadoresItemDe(const QString &numero);
QString NumeroItemDe(const ContadoresItem &contadores);

// Level 1: the group's first sub-item (01 -> 01.001). Deeper: the next sibling (01.002 -> 01.003).
// Empty when the sibling's counter would pass 999: a number never grows longer than 11 characters.
QString ProximoNumeroItem(const QString &numero);

// The text followed by `quantidade` "0" characters.
QString CompletarComZeros(const QString &texto, int quantidade);

// Display form with a point before each counter in use: 01002005000 -> "01.002.005",
// 01000000000 -> "01". The total rows (88888888888, 99999999999 and their 13-character forms)
// and an empty number show as empty text.
QString FormatarNumeroItem(const QString &numero);

// Display form of the undertaking schedule's 13-character number (2-digit work code in front):
// 0101002005000 -> "01.01.002.005"; a work row (0100000000000) shows only the work code.
QString FormatarNumeroItemCronograma(const QString &numero);

} // namespace vosk::budget
