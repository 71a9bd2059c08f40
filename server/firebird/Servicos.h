#pragma once

#include <QString>

#include <functional>

namespace vosk::fb {

// Where and as whom to reach a services manager. An empty `servidor` is this machine through
// the embedded engine (the database then is a local path); otherwise the host of a Firebird
// server ("host" or "host/port"). An empty user or password is not sent.
struct ParametrosServico
{
    QString servidor;
    QString usuario;
    QString senha;
};

// What a restore sets on the new database. A page size of 0 keeps the backup's own.
struct OpcoesRestore
{
    int buffers = 3000;
    int tamanhoPagina = 0;
};

// One line of a service's verbose output, as it arrives.
using ReceberLinha = std::function<void(const QString &linha)>;

// Backs `banco` up into `arquivo` (no garbage collection during the backup), handing every
// line of the verbose output to `receber` (when given). Blocks until the service ends; throws Erro
// when it fails, after the lines received so far were handed over.
void backupBanco(const ParametrosServico &servico, const QString &banco, const QString &arquivo,
    const ReceberLinha &receber);

// Restores `arquivo` into the new database `banco` (an existing file makes it fail), the same
// way as backupBanco.
void restaurarBanco(const ParametrosServico &servico, const QString &arquivo, const QString &banco,
    const OpcoesRestore &opcoes, const ReceberLinha &receber);

} // namespace vosk::fb
