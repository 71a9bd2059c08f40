#pragma once

#include "core/Erro.h"
#include "packet/Packet.h"

#include <QString>
#include <QVariant>

#include <optional>

// Checks of a packet read from a file that came from elsewhere (an exchange file, a member of a
// contractor file) against the columns its reader expects, before any of it is used. Each
// throws vosk::Erro with the reason for the user.
namespace vosk::packet {
class Table;
}

namespace vosk::budgetio {

// Kinds of value a column can hold, as a reader matches them: every number is one kind (an
// integer column read into a NUMERIC one converts), every text another.
enum class FamiliaTipo { Numero, Texto, Data, Hora, DataHora, Logico, Binario, Conjunto };
FamiliaTipo FamiliaDe(packet::FieldType tipo);

// The value as column `coluna` of the undertaking holds it: a number of any width converted (a
// real becomes the column's fixed-point value, rounded half away from zero; a whole number stays
// within SMALLINT, INTEGER or BIGINT; a fixed-point value within DigitosNumeric digits, the rule
// the server holds every written NUMERIC to, core/DigitosNumeric.h), a text within the column's
// size. Nothing when it does not fit: an infinity or a NaN, 1e300 in a NUMERIC(18,2), 10^16 (19
// digits with its two decimals) in a NUMERIC(18,2), 40,000 in a SMALLINT, 1.5 in an INTEGER, a
// value of another kind. The readers of both kinds of file hold every value to it, so nothing
// reaches the database changed or empty in its place.
std::optional<packet::Value> ValorNaColuna(const QVariant &valor, const packet::FieldDef &coluna);

// How the read columns are held to the expected ones.
struct RegraCampos
{
    bool exigirTodos = false; // an expected column missing from the file is refused
    bool recusarDesconhecidos = false; // a column the reader does not know is refused
};

// The packet `lido` (table `tabela`) against the expected columns: each expected column it
// carries is of the expected kind, `regra` says what is done with the missing and the unknown
// ones; every value is of its column's declared type, a text no longer than the expected column
// and a number one the expected column holds (ValorNaColuna). The nested datasets of an expected
// dataset column are checked the same way against the expected nested columns, with
// `regraAninhados`.
// The import's refusal of a file, for the user: "O arquivo EMP00042.VSK não pode ser importado: "
// and the reason (without the name when `arquivo` is empty).
Erro ErroImportacao(const QString &arquivo, const QString &motivo);
QString NomeArquivoImportado(const QString &caminho); // the name without its folder

// The cells of a table read from a file and of every table nested in it, a row counted as its
// columns and two more (what it costs once its values are made); counting stops once past
// `limite`.
qint64 Celulas(const packet::Table &tabela, qint64 limite);

// The bytes are a packet file with its digest (our files always carry it, so one without it,
// in the form written before the digest existed, is refused: its content could not be
// checked). Throws vosk::Erro with the packet layer's reason, or the missing digest.
void ConferirArquivoPacote(const QByteArray &bytes);

// The bytes of a file to import, within `limite` bytes (the bytes-form reason "ele tem N bytes,
// acima do limite ..."), judged and bounded at the open (core's LerArquivoComum). Throws
// vosk::Erro: the file is not a regular one, can't be opened, or is too large.
QByteArray LerArquivoImportado(const QString &caminho, qint64 limite);
// The same bound on bytes already read.
void ConferirTamanho(qint64 tamanho, qint64 limite);

// Runs `ler` on the file's bytes (LerArquivoImportado); its refusal comes back with the file's
// name (ErroImportacao).
template<typename Ler> auto ImportarArquivo(const QString &caminho, qint64 limite, Ler ler)
{
    const QByteArray bytes = LerArquivoImportado(caminho, limite);
    try {
        return ler(bytes);
    } catch (const Erro &e) {
        throw ErroImportacao(NomeArquivoImportado(caminho), e.mensagem());
    }
}

void ConferirPacote(const packet::Dataset &lido, const QList<packet::FieldDef> &esperados,
    const QString &tabela, RegraCampos regra, RegraCampos regraAninhados);

} // namespace vosk::budgetio
