/*
 * Reads a Firebird message's metadata into Coluna records and maps each record to a packet field
 * definition. colunasDe copies, for every column, the type, scale, length, sub-type, character set
 * and buffer offsets. campoDe, caracteresDe, conjuntoDe and ehOctetos derive the field type, the
 * character count and the text encoding from those records. valorEm, ehNulo and the writers use
 * the kept offsets to find a value and its null indicator in the raw message buffer.
 */
#include "server/firebird/Colunas.h"

#include "server/firebird/FbInterno.h"

namespace vosk::fb::interno {

namespace {

constexpr unsigned csOctetos = 1;
constexpr unsigned csUnicodeFss = 3;
constexpr unsigned csUtf8 = 4;

// Gives the widest character of a set in bytes: 4 for UTF8, 3 for UNICODE_FSS and 1 for any other
// id, so a UTF8 column of length 40 holds 10 characters.
int bytesPorCaractere(unsigned conjunto)
{
    switch (conjunto) {
    case csUtf8:
        return 4;
    case csUnicodeFss:
        return 3;
    default:
        return 1;
    }
}

// A negative Firebird scale means the integer stores a fixed-point decimal, so a BIGINT with
// escala -2 is a Numeric with 2 decimals; scale 0 keeps the plain integer type.
packet::FieldType tipoInteiro(const Coluna &c, packet::FieldType semEscala)
{
    return c.escala < 0 ? packet::FieldType::Numeric : semEscala;
}

packet::FieldType tipoDe(const Coluna &c)
{
    using packet::FieldType;
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
        // Text in the OCTETS set is binary, so it is reported as Blob rather than String.
        return ehOctetos(c) ? FieldType::Blob : FieldType::String;
    case SQL_SHORT:
        return tipoInteiro(c, FieldType::SmallInt);
    case SQL_LONG:
        return tipoInteiro(c, FieldType::Integer);
    case SQL_INT64:
        return tipoInteiro(c, FieldType::BigInt);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Float;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    case SQL_BLOB:
        // Sub-type 1 is text and is reported as Memo; any other sub-type is binary.
        return c.subtipo == 1 ? FieldType::Memo : FieldType::Blob;
    default:
        return FieldType::String; // SQL_NULL: a column that is always null
    }
}

} // namespace

std::vector<Coluna> colunasDe(Firebird::IMessageMetadata *meta)
{
    return protegido([&](Firebird::ThrowStatusWrapper *st) {
        std::vector<Coluna> colunas(meta->getCount(st));
        for (unsigned i = 0; i < colunas.size(); ++i) {
            Coluna &c = colunas[i];
            c.nome = interno::textoDoMotor(meta->getAlias(st, i));
            c.campo = interno::textoDoMotor(meta->getField(st, i)).trimmed();
            // Clearing the low bit drops Firebird's nullable flag from the type code, so the
            // switches here compare against the plain SQL_* values; nullability is read separately
            // from isNullable.
            c.tipo = meta->getType(st, i) & ~1u;
            c.escala = meta->getScale(st, i);
            c.comprimento = meta->getLength(st, i);
            c.subtipo = meta->getSubType(st, i);
            c.conjunto = meta->getCharSet(st, i);
            c.deslocamento = meta->getOffset(st, i);
            c.deslocamentoNulo = meta->getNullOffset(st, i);
            c.anulavel = meta->isNullable(st, i);
        }
        return colunas;
    });
}

packet::FieldDef campoDe(const Coluna &coluna)
{
    packet::FieldDef f;
    f.name = coluna.nome;
    f.type = tipoDe(coluna);
    // Only String fields carry a size, and it is in characters, not bytes.
    if (f.type == packet::FieldType::String)
        f.size = caracteresDe(coluna);
    // Packet scales count decimals and are positive, the reverse sign of Firebird's, so escala -2
    // becomes scale 2.
    f.scale = f.type == packet::FieldType::Numeric ? -coluna.escala : 0;
    f.required = !coluna.anulavel;
    return f;
}

int caracteresDe(const Coluna &coluna)
{
    // For OCTETS the length is already the count; otherwise it is divided by the set's widest
    // character, so a UTF8 column with comprimento 40 yields 10.
    return ehOctetos(coluna) ? int(coluna.comprimento)
                             : int(coluna.comprimento) / bytesPorCaractere(coluna.conjunto);
}

Conjunto conjuntoDe(const Coluna &coluna)
{
    // NONE and ASCII columns are read as the database's own WIN1252.
    return coluna.conjunto == csUtf8 || coluna.conjunto == csUnicodeFss ? Conjunto::Utf8
                                                                        : Conjunto::Win1252;
}

bool ehOctetos(const Coluna &coluna)
{
    // A BLOB in the OCTETS set is left out, so only CHAR or VARCHAR columns count as binary here;
    // blobs follow their sub-type instead.
    return coluna.conjunto == csOctetos && coluna.tipo != SQL_BLOB;
}

} // namespace vosk::fb::interno
