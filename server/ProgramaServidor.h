#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCoreApplication;

namespace vosk::remote {
class Servidor;
}

namespace vosk::server {

struct ConfigBanco;
struct ConfigLimites;
struct ConfigRede;
class MonitorConexoes;

// Creates the connection monitor's window once the server listens; it lives until the program
// ends. vosk_svr's main passes it; without it the server runs with no window. `sobDemanda`: the
// server was started by a client of this machine (its window must not come over the client's).
using CriarJanela = std::function<std::shared_ptr<void>(MonitorConexoes &monitor,
    const QString &arquivoIni, const QString &pastaPrograma, bool sobDemanda)>;

// Tells the operator why the server could not start (a message box when there is a display).
using Avisar = std::function<void(const QString &texto)>;

// What the command line asks of vosk_svr.
struct OpcoesPrograma
{
    enum Comando {
        Servir,
        CriarBanco,
        SenhaSuporte,
        GerarCertificado,
        InstalacaoCentral,
        GravarPorta,
        Ajuda
    };
    Comando comando = Servir;
    QString caminhoBanco; // --criar-banco [caminho]
    int porta = -1; // --porta N, --gravar-porta N; -1: the settings' port
    // --sob-demanda: started by a client on this machine; ends after its last session.
    bool sobDemanda = false;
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

// What --instalacao-central found and did.
struct ResultadoCentral
{
    enum Situacao { Feita, JaEra, OutraFonte };
    Situacao situacao = Feita;
    QString fontePropria; // OutraFonte: the installation's own source, which stays
};

// Makes the installation the agency's central one: tb_config names "VOSK" as default source and
// "DUVAK" as first index (the first-run set-up then keeps "VOSK" as its own source). An
// installation whose own source is another one (an outside installation already set up) is left
// as it is. On the owner's attachment; throws fb::Erro.
ResultadoCentral tornarInstalacaoCentral(const ConfigBanco &banco);

// Writes the port into [SERVIDOR] Porta of the settings file (created when missing), where the
// server and the clients of this machine read it. False, with the reason, when it can't be
// written.
bool gravarPorta(const QString &arquivoIni, int porta, QString *erro);

// The settings' limits of connections and requests, on a server not yet started.
void aplicarLimites(remote::Servidor &servidor, const ConfigLimites &limites);

// The TLS identity of the settings, on a server not yet started. A server that listens beyond
// this machine needs it: false, with the reason, when it has none or can't read it. On this
// machine only, a missing identity leaves every connection plain and one that can't be read is
// only warned of (`aviso`).
bool aplicarTls(remote::Servidor &servidor, const ConfigRede &rede, QString *erro, QString *aviso);

// The program: runs the command, or serves until SIGINT/SIGTERM or the event loop's end.
int executarPrograma(
    QCoreApplication &app, const CriarJanela &criarJanela = {}, const Avisar &avisar = {});

} // namespace vosk::server
