#pragma once

#include <QString>
#include <QStringList>

namespace vosk::fb {

class Attachment;

// A NUMERIC or DECIMAL column stored in a BIGINT would take 19 digits, and the engine checks no
// more than the BIGINT; the database itself holds each one to DigitosNumeric digits, decimals
// included, whatever road a value takes (a bound parameter, a literal or an expression of SQL
// text, a procedure). It does so with a domain per type whose CHECK compares exactly, with whole
// numbers: a value refused names its table and column in the engine's own message ("validation
// error for column ...", read by recusaDeRestricao).

// The domain that holds a column of the type: "DM_NUMERIC_18_2", "DM_DECIMAL_18_4".
QString dominioDeDigitos(bool decimal, int precisao, int escala);
// Its CHECK: "CHECK (VALUE IS NULL OR (VALUE > -10000000000000000 AND VALUE < 10000000000000000))"
// for two decimals.
QString verificacaoDeDigitos(int escala);

// Puts every such column of the database's tables that no domain check holds yet under its
// domain (created when missing), and gives a named domain of the same type without a check the
// check; columns already held are not touched, so it runs on every start at the cost of one
// query. Rows already past the digits stay as they are: the engine does not look at them when
// the check is added, and refuses such a row at its next write, naming the column. Returns the
// columns it changed ("TB_X.COL"). Runs on the owner's attachment; throws Erro naming the table.
QStringList limitarDigitos(Attachment &dono);

} // namespace vosk::fb
