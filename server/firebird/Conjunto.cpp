/*
 * Converts between QString and the two connection character sets. conjuntoDoNome picks the set
 * from a configured name, and codificar and decodificar move text across. codificarSql refuses SQL
 * that WIN1252 cannot hold instead of substituting characters, and contarCaracteres counts
 * characters as the database will.
 */
#include "server/firebird/Conjunto.h"

#include "core/Win1252.h"
#include "server/firebird/ErroFb.h"

namespace vosk::fb {

Conjunto conjuntoDoNome(const QString &nome)
{
    // Trimmed and uppercased first, so " utf8 " matches UTF8; the error quotes the name as it was
    // given.
    const QString n = nome.trimmed().toUpper();
    if (n.isEmpty() || n == QLatin1String("NONE") || n == QLatin1String("WIN1252"))
        return Conjunto::Win1252;
    if (n == QLatin1String("UTF8") || n == QLatin1String("UTF-8"))
        return Conjunto::Utf8;
    throw Erro(
        QStringLiteral("Conjunto de caracteres não suportado na conexão: \"%1\".").arg(nome));
}

QByteArray codificar(QStringView texto, Conjunto conjunto)
{
    return conjunto == Conjunto::Utf8 ? texto.toUtf8() : ParaWin1252(texto);
}

QString recusaForaDoWin1252(QStringView sql)
{
    const qsizetype i = PrimeiroForaDoWin1252(sql);
    if (i < 0)
        return {};
    // A character outside the BMP is a surrogate pair, so both units are quoted; the position
    // shown is 1-based.
    const qsizetype n = sql.at(i).isHighSurrogate() ? 2 : 1;
    return QStringLiteral("O comando SQL tem o caractere \"%1\" (posição %2), que o banco de "
                          "dados (WIN1252) não representa; troque-o e tente de novo. Nada foi "
                          "executado.")
        .arg(sql.mid(i, n).toString(), QString::number(i + 1));
}

QByteArray codificarSql(QStringView sql, Conjunto conjunto)
{
    // UTF8 can represent any QString, so only WIN1252 needs the check, which keeps codificar's '?'
    // substitution out of SQL.
    if (conjunto == Conjunto::Win1252) {
        const QString recusa = recusaForaDoWin1252(sql);
        if (!recusa.isEmpty())
            throw Erro(recusa);
    }
    return codificar(sql, conjunto);
}

QString decodificar(QByteArrayView bytes, Conjunto conjunto)
{
    return conjunto == Conjunto::Utf8 ? QString::fromUtf8(bytes) : DeWin1252(bytes);
}

int contarCaracteres(QStringView texto, Conjunto conjunto)
{
    if (conjunto == Conjunto::Win1252)
        return int(texto.size()); // one byte per UTF-16 unit, as ParaWin1252 writes them
    int n = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A low surrogate that follows a high one completes a pair already counted at the high
        // unit, so "a😀" counts 2 here, while the WIN1252 branch counts its 3 units.
        if (!(texto[i].isLowSurrogate() && i > 0 && texto[i - 1].isHighSurrogate()))
            ++n;
    }
    return n;
}

} // namespace vosk::fb
