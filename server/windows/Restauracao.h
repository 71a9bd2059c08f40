#pragma once

#include "server/firebird/Attachment.h"
#include "server/firebird/Servicos.h"

#include <QString>

#include <functional>

namespace vosk::server {
struct ConfigBanco;
}

namespace vosk::server::windows {

// One restore: the backup file, the live database and the new file restored beside it.
struct PlanoRestauracao
{
    fb::ParametrosServico servico; // empty `servidor`: the database is on this machine
    QString arquivo;
    QString banco; // the live database (its path on the server when remote)
    QString restaurado;

    bool remoto() const { return !servico.servidor.isEmpty(); }
};

// The number of server sessions still open on the database (0 where there is no server).
using ContarSessoes = std::function<int()>;

PlanoRestauracao planejarRestauracao(const server::ConfigBanco &config, const QString &arquivo);

// Why the local database can't be replaced now, or empty when nobody uses it: open sessions of
// this server, or any other attachment (MON$ATTACHMENTS, read through an attachment of our
// own). A database file that does not exist is not in use.
QString motivoBancoEmUso(const PlanoRestauracao &plano, const ContarSessoes &sessoes);

enum class Desfecho {
    Falha, // the service failed: nothing was changed (a half-restored file is removed)
    Substituido, // the live database is the restored one
    Gerado, // the restored file is ready beside the live database, which was not changed
};

struct ResultadoRestauracao
{
    Desfecho desfecho = Desfecho::Falha;
    QString motivo; // the error (Falha), or why the live database was not replaced (Gerado)
};

// Restores into the new file and, for a local database, puts it in place of the live one: only
// once the restore is complete, only while nobody uses the database, by renaming it over the
// live file in the same folder (atomic). Runs on a worker thread; `sessoes` must be safe to
// call from there.
ResultadoRestauracao restaurar(
    const PlanoRestauracao &plano, const ContarSessoes &sessoes, const fb::ReceberLinha &receber);

// Renames `restaurado` over `banco` after flushing it to disk; false with the reason.
bool substituirBanco(const QString &restaurado, const QString &banco, QString *erro);

} // namespace vosk::server::windows
