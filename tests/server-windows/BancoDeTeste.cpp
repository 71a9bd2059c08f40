/*
 * Builds a Firebird test database with a two-row table T and writes an ini file that points at it,
 * recording any failure as an error text instead of throwing. Later calls attach again through the
 * same connection parameters to read T's numbers in order or add a row.
 */
#include "tests/server-windows/BancoDeTeste.h"

#include "server/firebird/ErroFb.h"
#include "server/firebird/ExecutarScript.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QFile>

#include <sys/stat.h>

using namespace vosk;

namespace {

fb::ParametrosConexao parametros(const QString &banco)
{
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = QStringLiteral("SYSDBA");
    return p;
}

} // namespace

BancoDeTeste::BancoDeTeste()
{
    // Creation or script errors only set m_erro, so the ini file below is still written; a failed
    // open of the ini replaces any earlier error text.
    try {
        fb::Attachment anexo = fb::Attachment::criar(parametros(banco()));
        const fb::ResultadoScript r = fb::executarScript(anexo,
            QStringLiteral("CREATE TABLE T (N INTEGER NOT NULL PRIMARY KEY, S VARCHAR(20));\n"
                           "INSERT INTO T VALUES (1, 'um');\n"
                           "INSERT INTO T VALUES (2, 'dois');\n"));
        if (!r.ok)
            m_erro = r.texto();
    } catch (const fb::Erro &e) {
        m_erro = e.mensagem();
    }
    QFile arquivo(ini());
    if (!arquivo.open(QIODevice::WriteOnly)) {
        m_erro = arquivo.errorString();
        return;
    }
    arquivo.write(
        QStringLiteral("[FIREBIRD]\nDatabaseName=%1\nuser_name=SYSDBA\n").arg(banco()).toUtf8());
}

fb::Attachment BancoDeTeste::conectar(const QString &banco) const
{
    // An empty name means the database this object created.
    return fb::Attachment::conectar(parametros(banco.isEmpty() ? this->banco() : banco));
}

QList<qint64> BancoDeTeste::numeros(const QString &banco) const
{
    fb::Attachment anexo = conectar(banco);
    fb::Transaction t(anexo);
    // ORDER BY N keeps the list ascending, so a fresh base reads {1, 2}.
    const packet::Dataset ds = fb::consultar(t, QStringLiteral("SELECT N FROM T ORDER BY N"));
    t.commit();
    QList<qint64> lista;
    for (const packet::Row &linha : ds.rows)
        lista << std::get<qint64>(linha.front());
    return lista;
}

void BancoDeTeste::inserir(qint64 n)
{
    fb::Attachment anexo = conectar();
    fb::Transaction t(anexo);
    // Only N is given, so the new row's S stays NULL.
    fb::executar(t, QStringLiteral("INSERT INTO T (N) VALUES (:n)"), {{QStringLiteral("n"), n}});
    t.commit();
}

quint64 inode(const QString &arquivo)
{
    struct stat info;
    // A failed stat yields 0.
    return ::stat(QFile::encodeName(arquivo).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}
