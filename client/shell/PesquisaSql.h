#pragma once

#include "packet/Packet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vosk::shell {

// The SQL text of the search dialogs, built from the caller's statement and the criteria the
// user stacked. Typed text never changes what the statement does: texts go through QuotedStr,
// LIKE patterns have their wildcards escaped, numbers and dates are written by the program in
// the database's own form.

// How a result field is searched: texts and memos with the text operators, the others with
// the number operators.
enum class TipoCampoPesquisa { Texto, Memo, Data, Numero };

TipoCampoPesquisa TipoPesquisaDoCampo(packet::FieldType tipo);

struct CampoPesquisa
{
    QString nome; // result field
    QString expressao; // the select-list item behind it
    QString rotulo; // its caption, for the readable description
    TipoCampoPesquisa tipo = TipoCampoPesquisa::Texto;
};

// Operator codes, spelled as the criteria list stores them.
namespace Operador {
inline constexpr char Comecando[] = "BEGIN";
inline constexpr char Contem[] = "LIKE";
inline constexpr char Terminando[] = "END";
inline constexpr char TodasPalavras[] = "CONTANING ALL";
inline constexpr char QualquerPalavra[] = "CONTANING ANY";
inline constexpr char EmBranco[] = "IS NULL";
} // namespace Operador

struct CriterioPesquisa
{
    QString campo;
    QString operador;
    QString argumento;
};

struct InstrucaoPesquisa
{
    QStringList linhas; // the statement, line by line
    QString descricao; // the criteria in words, for the printed list
};

// The statement with one condition per criterion (in list order; criteria without a field are
// skipped). Throws vosk::Erro with the text for the user when an argument is not a number or
// a date its field needs, or a field or operator is unknown.
InstrucaoPesquisa MontarPesquisa(const QStringList &sqlFind,
    const QList<CriterioPesquisa> &criterios, const QList<CampoPesquisa> &campos, bool firebird);

// The statement that returns no rows and gives the result's columns: its own condition, or
// one more AND when the statement has a WHERE.
QStringList InstrucaoEstrutura(const QStringList &sqlFind, bool firebird);

// Whether the statement has a WHERE of its own: the word, outside literals, quoted names,
// comments and parentheses (a subquery's WHERE is not the statement's), on any line.
bool TemWhere(const QString &sql);

// The select-list items of the statement, one per result field in order (cut before " AS ");
// `quantidade` items, empty where the list has fewer. Commas inside parentheses stay in their
// item.
QStringList ExpressoesDaLista(const QString &sqlFind, int quantidade);

// "1.234,56" -> "1234.56", "1,5" -> "1.5": the last separator is the decimal point.
QString NormalizarNumero(const QString &texto);

// The expression without its table prefix ("a.insu_nr_codigo" -> "insu_nr_codigo").
QString SemPrefixo(const QString &expressao);

// The input search's statement: the inputs with their adopted price, through the view.
QStringList SqlPesquisaInsumos();
// The active inputs of one input group (parameter :grupo): the list of the search by group.
QString SqlInsumosDoGrupo();

} // namespace vosk::shell
