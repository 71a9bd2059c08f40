#pragma once

#include <QList>
#include <QString>

namespace vosk::fb {

// One statement of a script, without its terminator.
struct ComandoScript
{
    QString texto;
    int linha = 0; // line of the script where the statement begins (from 1)
};

struct DivisaoScript
{
    QList<ComandoScript> comandos;
    QString erro; // empty when the script is well formed
};

// Splits a script as isql does: statements end with ";" or with the terminator chosen by
// "SET TERM x ;" (itself ended by the terminator in force); terminators inside literals,
// quoted identifiers and comments do not count. SET TERM statements are consumed here. A last
// statement without terminator still counts. A literal or comment left open is an error.
DivisaoScript dividirScript(const QString &script);

enum class TipoComando {
    Executar,
    Ignorar, // CREATE DATABASE, CONNECT, isql's own SET commands, SET TRANSACTION
    Confirmar, // COMMIT
    Desfazer, // ROLLBACK
};

TipoComando tipoDoComando(const QString &comando);

// The statement's first line with text, for messages.
QString primeiraLinha(const QString &comando);

} // namespace vosk::fb
