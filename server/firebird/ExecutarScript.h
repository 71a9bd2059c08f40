#pragma once

#include <QString>

namespace vosk::fb {

class Attachment;
class Transaction;

struct ResultadoScript
{
    bool ok = true;
    int ordinal = 0; // the failing statement's place in the script (from 1); 0 when the
                     // script could not be read
    int linha = 0; // the script line where it begins
    QString comando; // its first line
    QString mensagem; // Firebird's message, or why the script could not be read
    int executados = 0; // statements run before the failure

    // The text the user is shown.
    QString texto() const;
};

// Runs a script (see dividirScript) in transactions of its own, as isql with autoddl does:
// a statement that changes the structure is committed at once so later ones see it, a COMMIT
// commits, a ROLLBACK rolls back, the rest is committed at the end. CREATE DATABASE, CONNECT and
// isql's own SET commands are skipped. The first failing statement stops the script and rolls
// back the work since the last commit.
ResultadoScript executarScript(Attachment &anexo, const QString &script);

// Runs the whole script inside the caller's transaction, which the caller commits or rolls
// back: COMMIT and ROLLBACK statements are skipped, and a structure created here is not yet
// usable by later statements of the same script.
ResultadoScript executarScript(Transaction &transacao, const QString &script);

} // namespace vosk::fb
