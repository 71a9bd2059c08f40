/*
 * Reads the client's settings from vosk_clt.ini, the VOSK section for the connection and last
 * access and the UPDATE section for the version check, and the port the local server's own ini
 * declares. Readers fill defaults for absent keys. Writers store flags as the words "Sim" and
 * "Não".
 */
#include "client/shell/ConfigCliente.h"

#include "client/shell/Rotinas.h"
#include "core/EncryptIt.h"
#include "core/IniFile.h"
#include "remote/Porta.h"

namespace vosk::shell {

namespace {

// Flags are read back by comparing with Sim exactly, so any other text, "Não" included, reads as
// false.
const QString Sim = QStringLiteral("Sim");
const QString Nao = QStringLiteral("Não");

QString vosk()
{
    return QString::fromLatin1(SecaoVosk);
}

} // namespace

ConfigConexao LerConfigConexao(const IniFile &ini)
{
    ConfigConexao c;
    c.DCOMServer = ini.lerTexto(vosk(), QStringLiteral("DCOMServer")).trimmed();
    // No DCOMServer, or only spaces, means a DCOM connection to this computer under its
    // upper-cased name.
    if (c.DCOMServer.isEmpty())
        c.DCOMServer = NomeComputador().toUpper();
    // The key keeps its spelling "Sockect", as GravarServidor writes it.
    c.Socket = ini.lerTexto(vosk(), QStringLiteral("Sockect")) == Sim;
    c.UltimoAcesso = ini.lerTexto(vosk(), QStringLiteral("UltimoAcesso"));
    c.PrimeiraExecucao
        = ini.lerTexto(vosk(), QString::fromUtf8(ChavePrimeiraExecucao)).trimmed() == Sim;
    // Kept enciphered here; nothing in this reader deciphers it.
    c.Serial = ini.lerCifrado(vosk(), QStringLiteral("Serial"));
    return c;
}

ConfigAtualizacao LerConfigAtualizacao(const IniFile &ini)
{
    const QString s = QString::fromLatin1(SecaoUpdate);
    ConfigAtualizacao c;
    c.AutoUpdate = ini.lerLogico(s, QStringLiteral("AutoUpdate"), false);
    c.UpdateType = ini.lerTexto(s, QStringLiteral("UpdateType"));
    c.LocalDir = ini.lerTexto(s, QStringLiteral("LocalDir"));
    c.FileInf = ini.lerTexto(s, QStringLiteral("FileInf"));
    c.Url = ini.lerTexto(s, QStringLiteral("Url"));
    c.ProxyServer = ini.lerTexto(s, QStringLiteral("ProxyServer"));
    c.ProxyPort = ini.lerInteiro(s, QStringLiteral("ProxyPort"), 0);
    c.ProxyUsername = ini.lerTexto(s, QStringLiteral("ProxyUsername"));
    // Deciphered only when present, so an absent key leaves ProxyPassword empty without calling
    // DecifrarSenhaProxy.
    const QByteArray senha = ini.lerCifrado(s, QStringLiteral("ProxyPassword"));
    if (!senha.isEmpty())
        c.ProxyPassword = DecifrarSenhaProxy(senha);
    return c;
}

quint16 PortaServidorLocal(const IniFile &iniServidor)
{
    const int porta
        = iniServidor.lerInteiro(QStringLiteral("SERVIDOR"), QStringLiteral("Porta"), 0);
    // Zero, negative or above 65535 falls back to the default: "Porta=70000" dials
    // remote::PortaPadrao.
    return porta > 0 && porta <= 65535 ? quint16(porta) : remote::PortaPadrao;
}

void GravarUltimoAcesso(IniFile &ini, const QString &usuario, const QString &servidor, bool socket)
{
    ini.gravarTexto(vosk(), QStringLiteral("UltimoAcesso"), usuario);
    // The server is written through GravarServidor, so both writers store DCOMServer and Sockect
    // the same way.
    GravarServidor(ini, servidor, socket);
}

void GravarServidor(IniFile &ini, const QString &servidor, bool socket)
{
    ini.gravarTexto(vosk(), QStringLiteral("DCOMServer"), servidor);
    ini.gravarTexto(vosk(), QStringLiteral("Sockect"), socket ? Sim : Nao);
}

} // namespace vosk::shell
