#include "tests/firebird/BancoTemporario.h"

#include "server/firebird/ExecutarScript.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QDebug>
#include <QTest>

using namespace vosk;

void BancoTemporario::criar(const QString &ddl)
{
    fb::ParametrosConexao p;
    p.banco = caminho();
    p.usuario = QStringLiteral("SYSDBA");
    fb::Attachment anexo = fb::Attachment::criar(p);
    if (ddl.isEmpty())
        return;
    const fb::ResultadoScript r = fb::executarScript(anexo, ddl);
    if (!r.ok)
        qFatal("%s", qPrintable(r.texto()));
}

fb::Attachment BancoTemporario::conectar(const QString &conjunto) const
{
    fb::ParametrosConexao p;
    p.banco = caminho();
    p.usuario = QStringLiteral("SYSDBA");
    p.conjunto = conjunto;
    return fb::Attachment::conectar(p);
}

packet::Value valorUnico(fb::Attachment &anexo, const QString &sql, const packet::Params &params)
{
    fb::Transaction t(anexo);
    const packet::Dataset ds = fb::consultar(t, sql, params);
    t.commit();
    if (ds.rows.empty() || ds.rows.front().empty())
        return {};
    return ds.rows.front().front();
}

namespace vosk::packet {

char *toString(const Value &valor)
{
    QString texto;
    QDebug(&texto) << valor;
    return qstrdup(texto.toUtf8().constData());
}

} // namespace vosk::packet
