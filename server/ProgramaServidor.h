#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace vosk::server {

struct ConfigBanco;

// What the command line asks of vosk_svr.
struct OpcoesPrograma
{
    enum Comando { Servir, CriarBanco, SenhaSuporte, Ajuda };
    Comando comando = Servir;
    QString caminhoBanco; // --criar-banco [caminho]
    int porta = -1; // --porta N; -1: the settings' port
    QString erro; // a command line that can't be read
};

OpcoesPrograma lerOpcoes(const QStringList &argumentos);
QString textoAjuda();

// The database of the settings, created from the schema when it is the embedded default (an
// empty "DatabaseName") and does not exist yet. False, with the reason, when it can't be made.
bool prepararBanco(const ConfigBanco &banco, bool ehPadrao, QString *erro);

// Stores the PBKDF2 hash of `senha` as the support account's password ("suporte"), creating the
// account when the database has none. Throws fb::Erro.
void gravarSenhaSuporte(const ConfigBanco &banco, const QString &senha);

// The program: runs the command, or serves until SIGINT/SIGTERM or the event loop's end.
int executarPrograma(QCoreApplication &app);

} // namespace vosk::server
