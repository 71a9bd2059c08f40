/*
 * Reads and writes the server's vosk_svr.ini settings. The `lerConfig*` functions each open the
 * file, read one section into the matching struct, and fall back to the struct's own defaults when
 * a value is missing or unusable. Default paths are derived from the program folder with a
 * trailing separator, and `gravarDatabaseName` is the only writer.
 */
#include "server/Configuracao.h"

#include "core/IniFile.h"
#include "remote/Porta.h"
#include "server/DireitosBanco.h"
#include "server/firebird/Attachment.h"

#include <QDir>
#include <QFileInfo>

namespace vosk::server {

namespace {

const QString SecaoFirebird = QStringLiteral("FIREBIRD");
const QString SecaoServidor = QStringLiteral("SERVIDOR");
// Shared by the reader and by `gravarDatabaseName`, so both address the same key.
const QString ChaveDatabaseName = QStringLiteral("DatabaseName");

// The folder with a trailing separator, as the default database's rule counts characters.
QString comSeparador(const QString &pasta)
{
    const QString p = QDir::fromNativeSeparators(pasta);
    // e.g. "C:\\vosk\\bin" becomes "C:/vosk/bin/"; an existing trailing "/" is kept as is.
    return p.endsWith(u'/') ? p : p + u'/';
}

} // namespace

QString caminhoIni(const QString &pastaPrograma)
{
    return comSeparador(pastaPrograma) + QStringLiteral("vosk_svr.ini");
}

QString bancoPadrao(const QString &pastaPrograma)
{
    const QString pasta = comSeparador(pastaPrograma);
    // e.g. "/opt/vosk/bin" → "/opt/vosk/bin/" → dropping 4 characters ("bin/") →
    // "/opt/vosk/database/db_vosk.gdb". qMax keeps the count at zero for a folder shorter than 4
    // characters.
    return pasta.left(qMax(0, int(pasta.size()) - 4)) + QStringLiteral("database/db_vosk.gdb");
}

fb::ParametrosConexao parametrosDoDono(const ConfigBanco &config)
{
    fb::ParametrosConexao p;
    p.banco = config.databaseName;
    p.usuario = config.userName;
    p.senha = config.password;
    p.conjunto = config.lcCtype;
    return p;
}

ConfigBanco lerConfigBanco(const QString &arquivoIni, const QString &pastaPrograma)
{
    const IniFile ini(arquivoIni);
    ConfigBanco c;
    // Only the database name and the session user are trimmed; password and lc_ctype are used
    // exactly as stored.
    c.databaseName = ini.lerTexto(SecaoFirebird, ChaveDatabaseName).trimmed();
    if (c.databaseName.isEmpty())
        c.databaseName = bancoPadrao(pastaPrograma);
    c.userName = ini.lerTexto(SecaoFirebird, QStringLiteral("user_name"));
    c.password = ini.lerTexto(SecaoFirebird, QStringLiteral("password"));
    c.lcCtype = ini.lerTexto(SecaoFirebird, QStringLiteral("lc_ctype"));
    c.sessionUserName = ini.lerTexto(SecaoFirebird, QStringLiteral("session_user_name")).trimmed();
    if (c.sessionUserName.isEmpty())
        c.sessionUserName = QString::fromLatin1(UsuarioSessaoPadrao);
    c.sessionPassword = ini.lerTexto(SecaoFirebird, QStringLiteral("session_password"));
    return c;
}

ConfigRede lerConfigRede(const QString &arquivoIni)
{
    const IniFile ini(arquivoIni);
    ConfigRede r;
    const int porta = ini.lerInteiro(SecaoServidor, QStringLiteral("Porta"), remote::PortaPadrao);
    // Missing, zero, negative or above-65535 values all fall back to `remote::PortaPadrao`.
    r.porta = porta > 0 && porta <= 65535 ? quint16(porta) : quint16(remote::PortaPadrao);
    // "ListenAddress" wins when set; "Endereco" is read only when it is empty, and when both are
    // empty the struct's default address stays.
    QString endereco = ini.lerTexto(SecaoServidor, QStringLiteral("ListenAddress")).trimmed();
    if (endereco.isEmpty())
        endereco = ini.lerTexto(SecaoServidor, QStringLiteral("Endereco")).trimmed();
    if (!endereco.isEmpty())
        r.endereco = endereco;
    // Relative file names are resolved against the folder holding the ini file, and cleanPath
    // removes "." and ".." parts.
    const QDir pasta = QFileInfo(arquivoIni).absoluteDir();
    const auto arquivo = [&](const char *chave, const char *padrao) {
        const QString nome = ini.lerTexto(SecaoServidor, QString::fromLatin1(chave)).trimmed();
        return QDir::cleanPath(
            pasta.absoluteFilePath(nome.isEmpty() ? QString::fromLatin1(padrao) : nome));
    };
    r.certificado = arquivo("Certificado", "vosk_svr.crt");
    r.chave = arquivo("ChavePrivada", "vosk_svr.key");
    return r;
}

ConfigLimites lerConfigLimites(const QString &arquivoIni)
{
    const IniFile ini(arquivoIni);
    ConfigLimites l;
    // A value that is missing, not a number or not positive keeps the default.
    const auto ler = [&](const char *chave, auto padrao) {
        // toLongLong yields 0 for text that is not a number, which the `v > 0` test treats as
        // missing.
        const qint64 v
            = ini.lerTexto(SecaoServidor, QString::fromLatin1(chave)).trimmed().toLongLong();
        // The result takes the default's type, so int fields get an int and the qint64 limits keep
        // 64 bits.
        return v > 0 ? decltype(padrao)(v) : padrao;
    };
    l.maxConexoes = ler("MaxConexoes", l.maxConexoes);
    l.maxConexoesPorEndereco = ler("MaxConexoesPorEndereco", l.maxConexoesPorEndereco);
    l.tempoLogin = ler("TempoLogin", l.tempoLogin);
    l.maxQuadroAntesLogin = ler("MaxRequisicaoAntesLogin", l.maxQuadroAntesLogin);
    l.maxQuadro = ler("MaxRequisicao", l.maxQuadro);
    l.maxResposta = ler("MaxResposta", l.maxResposta);
    l.falhasLoginLivres = ler("FalhasLoginLivres", l.falhasLoginLivres);
    l.falhasLoginLivresEndereco = ler("FalhasLoginLivresPorEndereco", l.falhasLoginLivresEndereco);
    l.inicioAntesLogin = ler("InicioRecusaAntesLogin", l.inicioAntesLogin);
    // Capped at 100 because the rate is a percentage.
    l.taxaAntesLogin = qMin(100, ler("TaxaRecusaAntesLogin", l.taxaAntesLogin));
    l.maxAntesLogin = ler("MaxConexoesAntesLogin", l.maxAntesLogin);
    l.maxAntesLoginPorEndereco = ler("MaxAntesLoginPorEndereco", l.maxAntesLoginPorEndereco);
    return l;
}

bool gravarDatabaseName(const QString &arquivoIni, const QString &nome, QString *erro)
{
    IniFile ini(arquivoIni);
    // Unchanged values return without saving, so the file is not rewritten on every start; the key
    // check makes an absent key count as different even when `nome` is empty.
    if (ini.existeChave(SecaoFirebird, ChaveDatabaseName)
        && ini.lerTexto(SecaoFirebird, ChaveDatabaseName) == nome)
        return true;
    ini.gravarTexto(SecaoFirebird, ChaveDatabaseName, nome);
    return ini.salvar(erro);
}

} // namespace vosk::server
