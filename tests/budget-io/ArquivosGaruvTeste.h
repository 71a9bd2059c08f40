#pragma once

#include "client/budget-io/calc/LimitesOrcamento.h"
#include "packet/Packet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantHash>

#include <optional>
#include <utility>

// Contractor files made by the tests: the members written with the project's packet writer,
// zipped and enciphered with libzip (the system itself never writes this format).
namespace garuv_teste {

// Four WIN1252 characters, one of them outside ASCII.
QString Senha();

// A member's dataset: its declared columns (client/budget-io/ArquivoGaruv.h), one row per map
// of values by column name (the others null).
vosk::packet::Dataset Membro(
    const QList<vosk::packet::FieldDef> &campos, const QList<QVariantHash> &linhas);

// The columns with one of them declared of another type (a contractor's system may declare a
// count as a decimal, a code as a real).
QList<vosk::packet::FieldDef> ComTipo(QList<vosk::packet::FieldDef> campos, const char *coluna,
    vosk::packet::FieldType tipo, int escala = 0);

// The work of code `codigo`: "Escola Nova", BDI 25 % typed, charges 118.4 % calculated, 6
// fortnights from March 2024.
QVariantHash Obra(qint64 codigo);
// A budget row of source SINAPI: its composition, description, unit, quantity, unit cost (the
// sale price 25 % above it), total and share.
QVariantHash LinhaOrcamento(int codigo, const char *numero, const char *composicao,
    const QString &descricao, const char *unidade, double quantidade, double custo, double total,
    double percentual = 10.0);
// Five budget rows: group 01 (with its total), item 01.001 of composition SINAPI "A'1"
// (3 m2 at 10.005), item 01.002 of composition SINAPI "ZZ" (unknown: free text, 2 m3 at 50),
// group 02 and its item 02.001 without composition (4 un at 0: no cost totals).
QList<QVariantHash> Orcamento();
// Two schedule rows of item 2: starts 2.5 and 3.5, durations 1.5 and 0.5.
QList<QVariantHash> Cronograma();

// The members' packet files, by name.
using Membros = QList<std::pair<QString, QByteArray>>;
Membros MembrosDe(const QVariantHash &obra, const QList<QVariantHash> &orcamento,
    const QList<QVariantHash> &cronograma);
Membros MembrosCompletos(qint64 codigo = 31);

// A large file: `linhasOrcamento` budget rows, groups 01 to 99 of up to 999 items each, every
// row with a unit, coded from 0 up past the total rows' codes 8888 and 9999, and
// `linhasCronograma` schedule rows (each budget row in turn, from the last period back) over
// `periodos` periods (the most by default); 500 compositions. `largo`: every text at its longest
// in characters of 3 bytes in UTF-8 ('€'), every figure of 9 bytes, the notes at their longest
// (the widest file of that many rows); otherwise short texts. Past 99,000 budget rows the
// numbers repeat, past 32,766 the codes.
// `figurasLargas`, when given, chooses the figures apart from the texts: ordinary ones (a quantity
// of 3 at 10.50) keep every product of a calculation within what the system holds.
Membros MembrosGrandes(qint64 linhasOrcamento, qint64 linhasCronograma, bool largo = true,
    int periodos = vosk::budgetio::MaximoPeriodosCronograma,
    std::optional<bool> figurasLargas = std::nullopt);

// A ZIP of the members, each enciphered with the password (WIN1252) by `metodo` (a libzip
// ZIP_EM_ value: traditional PKWARE by default), or not enciphered when the password is empty.
QByteArray Zip(const Membros &membros, const QString &senha, int metodo = -1);

} // namespace garuv_teste
