#pragma once

#include <QByteArray>
#include <QString>

namespace vosk {
class IniFile;
}

namespace vosk::shell {

// Section "VOSK" of vosk_clt.ini: the connection, the last user and the first run.
struct ConfigConexao
{
    QString DCOMServer; // this computer's name in upper case when absent
    bool Socket = false; // "Sim"
    QString UltimoAcesso;
    bool PrimeiraExecucao = false; // "PrimeiraExecução" = "Sim"
    QByteArray Serial; // the support account's password, enciphered
};

// Section "UPDATE": the version check.
struct ConfigAtualizacao
{
    bool AutoUpdate = false;
    QString UpdateType; // "Local" or "Internet"
    QString LocalDir; // with its trailing separator
    QString FileInf;
    QString Url; // the file name is appended directly
    QString ProxyServer;
    int ProxyPort = 0;
    QString ProxyUsername;
    QString ProxyPassword; // deciphered
};

inline constexpr char SecaoVosk[] = "VOSK";
inline constexpr char SecaoUpdate[] = "UPDATE";
inline constexpr char ChavePrimeiraExecucao[] = "PrimeiraExecução";

ConfigConexao LerConfigConexao(const IniFile &ini);
ConfigAtualizacao LerConfigAtualizacao(const IniFile &ini);

// The port of the application server installed beside the client: "Porta" of section
// "SERVIDOR" of its vosk_svr.ini, as the server reads it (the default port when the file, the
// key or a valid port is missing). The client dials it when it names this computer.
quint16 PortaServidorLocal(const IniFile &iniServidor);

// The last successful connection: "UltimoAcesso", "DCOMServer" and "Sockect".
void GravarUltimoAcesso(IniFile &ini, const QString &usuario, const QString &servidor, bool socket);
void GravarServidor(IniFile &ini, const QString &servidor, bool socket);

} // namespace vosk::shell
