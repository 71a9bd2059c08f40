#pragma once

#include "remote/Quadros.h"

#include <QString>

namespace vosk::fb {
struct ParametrosConexao;
}

namespace vosk::server {

// Section "FIREBIRD" of vosk_svr.ini: how the sessions attach to the database.
struct ConfigBanco
{
    QString databaseName; // never empty: the embedded default when the file leaves it empty
    QString userName; // the database's owner: creation, the login check, passwords, scripts
    QString password; // never logged, never shown
    QString lcCtype;
    // The user the sessions attach as, under the role of the logged-in user; it owns nothing.
    QString sessionUserName; // never empty: VOSK_SESSAO when the file names none
    QString sessionPassword;
};

// Section "SERVIDOR": where the server listens.
struct ConfigRede
{
    quint16 porta = 2110;
    // "ListenAddress" (formerly "Endereco"): 127.0.0.1, this machine only, unless it is set;
    // "0.0.0.0" is every address.
    QString endereco = QStringLiteral("127.0.0.1");
    // "Certificado" and "ChavePrivada": the PEM files of the TLS identity, made by
    // "vosk_svr --gerar-certificado"; a relative path is taken from the program's folder.
    // Absolute paths here; by default "vosk_svr.crt" and "vosk_svr.key" beside the program.
    QString certificado;
    QString chave;
};

// Section "SERVIDOR": what one peer, and everyone together, may cost the server.
struct ConfigLimites
{
    int maxConexoes = 512; // logged-in sessions in all; past it no connection is accepted
    int maxConexoesPorEndereco = 64; // from one peer address (several clients behind one NAT)
    // Connections not logged in yet, counted apart from the sessions: past `inicio` a new one is
    // refused at random, `taxa` percent of them and more as they near `maximo`, past which all
    // are; an address that holds none is refused only past `maximo`, and one address holds at
    // most `porEndereco` of them.
    int inicioAntesLogin = 64;
    int taxaAntesLogin = 30; // percent
    int maxAntesLogin = 512;
    int maxAntesLoginPorEndereco = 32;
    int tempoLogin = 10; // seconds a connection may stay without a successful login
    qint64 maxQuadroAntesLogin = 64 * 1024; // bytes of one request before the login
    // After it: the one default the client's readers of outside files keep their largest file
    // within (a contractor file's undertaking is stored by one request).
    qint64 maxQuadro = remote::LimitePadraoRequisicao;
    qint64 maxResposta = 256 * 1024 * 1024; // a Select or GetRecords answer past it is refused
    int falhasLoginLivres = 3; // failed logins in a row of one user from one address
    int falhasLoginLivresEndereco = 10; // ... of any users from one address
};

// The settings file beside the program.
QString caminhoIni(const QString &pastaPrograma);

// The embedded default database: the program's folder less its last 4 characters (the "bin"
// folder's parent) followed by "database/db_vosk.gdb".
QString bancoPadrao(const QString &pastaPrograma);

// The database owner's attachment: database creation, the login check, passwords, scripts.
fb::ParametrosConexao parametrosDoDono(const ConfigBanco &config);

ConfigBanco lerConfigBanco(const QString &arquivoIni, const QString &pastaPrograma);
ConfigRede lerConfigRede(const QString &arquivoIni);
ConfigLimites lerConfigLimites(const QString &arquivoIni);

// Writes "DatabaseName" when it differs from what the file holds; false, with the reason, when
// the file could not be written.
bool gravarDatabaseName(const QString &arquivoIni, const QString &nome, QString *erro);

} // namespace vosk::server
