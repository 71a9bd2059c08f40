/*
 * Splits an isql-style script into statements and classifies each one. dividirScript walks the
 * text with trechoEm. Literals, quoted identifiers and comments are skipped as whole stretches, so
 * a terminator inside them is never seen. A statement is cut wherever the terminator in force
 * begins, and SET TERM statements change that terminator and are dropped. semComentarios and
 * palavras give a statement's leading words without comments. tipoDoComando reads those words to
 * decide whether a statement is run, is ignored, or stands for the script's own commit or
 * rollback.
 */
#include "server/firebird/Script.h"

#include "server/firebird/LexicoSql.h"

#include <QStringList>

namespace vosk::fb {

namespace {

int linhaEm(QStringView texto, qsizetype posicao)
{
    return int(texto.first(posicao).count(QLatin1Char('\n'))) + 1;
}

// The text without comments, for reading a statement's leading words.
QString semComentarios(QStringView texto)
{
    QString saida;
    qsizetype i = 0;
    while (i < texto.size()) {
        const Trecho t = trechoEm(texto, i);
        if (t.fim > i) {
            saida += t.comentario ? QStringView(u" ") : texto.mid(i, t.fim - i);
            i = t.fim;
        } else {
            // A character outside any stretch (trechoEm gives fim == i) is copied on its own.
            saida += texto[i++];
        }
    }
    return saida;
}

QStringList palavras(const QString &comando, int quantas)
{
    // simplified collapses runs of whitespace, so splitting on one space yields the words; mid
    // gives fewer than quantas for a short statement.
    return semComentarios(comando).simplified().toUpper().split(QLatin1Char(' ')).mid(0, quantas);
}

// The new terminator when the statement is "SET TERM x", or empty.
QString novoTerminador(const QString &comando)
{
    const QString limpo = semComentarios(comando).simplified();
    const QStringList p = limpo.split(QLatin1Char(' '));
    // Exactly three words are needed: "SET TERM ^" gives "^", while "SET TERM" or "SET TERM ^ x"
    // gives nothing. The terminator keeps its case.
    if (p.size() != 3 || p[0].toUpper() != QLatin1String("SET")
        || p[1].toUpper() != QLatin1String("TERM"))
        return {};
    return p[2];
}

} // namespace

DivisaoScript dividirScript(const QString &script)
{
    DivisaoScript r;
    const QStringView texto(script);
    QString terminador = QStringLiteral(";");
    qsizetype inicio = 0;
    qsizetype i = 0;
    // Closes the statement from inicio to fim; one made only of blanks and comments, as between
    // two terminators in a row, is dropped.
    auto fechar = [&](qsizetype fim) {
        const QString comando = texto.mid(inicio, fim - inicio).trimmed().toString();
        if (semComentarios(comando).trimmed().isEmpty())
            return;
        const QString termo = novoTerminador(comando);
        if (!termo.isEmpty()) {
            terminador = termo;
            return;
        }
        // The line recorded is that of the first non-blank character, so a statement after blank
        // lines is reported where its text begins.
        qsizetype primeiro = inicio;
        while (primeiro < fim && texto[primeiro].isSpace())
            ++primeiro;
        r.comandos.append({comando, linhaEm(texto, primeiro)});
    };
    while (i < texto.size()) {
        const Trecho t = trechoEm(texto, i);
        // An unclosed stretch stops the split at once; the statements collected so far are
        // returned along with erro.
        if (!t.fechado) {
            r.erro = QStringLiteral("O script tem um texto ou comentário sem fim a partir da "
                                    "linha %1.")
                         .arg(linhaEm(texto, i));
            return r;
        }
        // A literal, identifier or comment is jumped over whole, so a terminator inside it is
        // never compared.
        if (t.fim > i) {
            i = t.fim;
        } else if (texto.mid(i).startsWith(terminador)) {
            // In "SET TERM !! ;" the new terminator has two characters but only the one of ";"
            // must be skipped.
            const qsizetype tamanho = terminador.size(); // SET TERM changes it in fechar()
            fechar(i);
            i += tamanho;
            inicio = i;
        } else {
            ++i;
        }
    }
    // Text after the last terminator still forms a statement; an empty tail is dropped by fechar.
    fechar(texto.size());
    return r;
}

TipoComando tipoDoComando(const QString &comando)
{
    // Second words of SET that name isql's own settings, not SQL.
    static const QStringList setDoIsql = {QStringLiteral("SQL"), QStringLiteral("NAMES"),
        QStringLiteral("AUTODDL"), QStringLiteral("ECHO"), QStringLiteral("BAIL"),
        QStringLiteral("LIST"), QStringLiteral("WARNINGS"), QStringLiteral("WNG"),
        QStringLiteral("STATS"), QStringLiteral("PLAN"), QStringLiteral("PLANONLY"),
        QStringLiteral("COUNT"), QStringLiteral("HEADING"), QStringLiteral("BLOB"),
        QStringLiteral("BLOBDISPLAY"), QStringLiteral("TIME"), QStringLiteral("WIDTH"),
        QStringLiteral("ROWCOUNT"), QStringLiteral("TRANSACTION")};
    const QStringList p = palavras(comando, 3);
    const QString primeira = p.value(0);
    const QString segunda = p.value(1);
    if (primeira == QLatin1String("CONNECT"))
        return TipoComando::Ignorar;
    if (primeira == QLatin1String("CREATE")
        && (segunda == QLatin1String("DATABASE") || segunda == QLatin1String("SCHEMA")))
        return TipoComando::Ignorar;
    if (primeira == QLatin1String("SET") && setDoIsql.contains(segunda))
        return TipoComando::Ignorar;
    // Every form of COMMIT and ROLLBACK ends (or, with RETAIN, commits) the transaction, so each
    // is the script's to handle, never the database's: a COMMIT RETAIN run as it stands would
    // make half a script permanent. ROLLBACK TO SAVEPOINT stays inside the transaction.
    if (primeira == QLatin1String("COMMIT"))
        return TipoComando::Confirmar;
    // "TO" among the first three words marks a savepoint rollback: "ROLLBACK TO SAVEPOINT S1" and
    // "ROLLBACK WORK TO S1" run as statements.
    if (primeira == QLatin1String("ROLLBACK") && !p.contains(QLatin1String("TO")))
        return TipoComando::Desfazer;
    return TipoComando::Executar;
}

QString primeiraLinha(const QString &comando)
{
    // An all-blank statement gives an empty string.
    for (const QString &linha : comando.split(QLatin1Char('\n'))) {
        if (!linha.trimmed().isEmpty())
            return linha.trimmed();
    }
    return {};
}

} // namespace vosk::fb
