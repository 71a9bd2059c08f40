#include "server/Configuracao.h"

#include "core/IniFile.h"
#include "remote/Porta.h"

#include <QDir>

namespace vosk::server {

namespace {

const QString SecaoFirebird = QStringLiteral("FIREBIRD");
const QString SecaoServidor = QStringLiteral("SERVIDOR");
const QString ChaveDatabaseName = QStringLiteral("DatabaseName");

// The folder with a trailing separator, as the default database's rule counts characters.
QString comSeparador(const QString &pasta)
{
    const QString p = QDir::fromNativeSeparators(pasta);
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
    return pasta.left(qMax(0, int(pasta.size()) - 4)) + QStringLiteral("database/db_vosk.gdb");
}

ConfigBanco lerConfigBanco(const QString &arquivoIni, const QString &pastaPrograma)
{
    const IniFile ini(arquivoIni);
    ConfigBanco c;
    c.databaseName = ini.lerTexto(SecaoFirebird, ChaveDatabaseName).trimmed();
    if (c.databaseName.isEmpty())
        c.databaseName = bancoPadrao(pastaPrograma);
    c.userName = ini.lerTexto(SecaoFirebird, QStringLiteral("user_name"));
    c.password = ini.lerTexto(SecaoFirebird, QStringLiteral("password"));
    c.lcCtype = ini.lerTexto(SecaoFirebird, QStringLiteral("lc_ctype"));
    return c;
}

ConfigRede lerConfigRede(const QString &arquivoIni)
{
    const IniFile ini(arquivoIni);
    ConfigRede r;
    const int porta = ini.lerInteiro(SecaoServidor, QStringLiteral("Porta"), remote::PortaPadrao);
    r.porta = porta > 0 && porta <= 65535 ? quint16(porta) : quint16(remote::PortaPadrao);
    r.endereco = ini.lerTexto(SecaoServidor, QStringLiteral("Endereco")).trimmed();
    return r;
}

bool gravarDatabaseName(const QString &arquivoIni, const QString &nome, QString *erro)
{
    IniFile ini(arquivoIni);
    if (ini.existeChave(SecaoFirebird, ChaveDatabaseName)
        && ini.lerTexto(SecaoFirebird, ChaveDatabaseName) == nome)
        return true;
    ini.gravarTexto(SecaoFirebird, ChaveDatabaseName, nome);
    return ini.salvar(erro);
}

} // namespace vosk::server
