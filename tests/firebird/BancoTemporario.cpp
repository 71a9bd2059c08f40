/*
 * Test helpers for Firebird checks. `BancoTemporario` creates or attaches to a database file
 * inside its temporary folder as SYSDBA. `valorUnico` reads one cell in its own committed
 * transaction. `numericosSemLimite` reads the system tables to list fixed-point columns whose
 * domain lacks the exact 18-digit check. A `toString` overload lets QCOMPARE print packet values
 * when a comparison fails.
 */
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
    // The database file is created even when no script is given.
    if (ddl.isEmpty())
        return;
    const fb::ResultadoScript r = fb::executarScript(anexo, ddl);
    // A failed script stops the whole test process, printing the script's result text.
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
    // With no rows, or an empty first row, a default `Value` is returned. The transaction has
    // already been committed.
    if (ds.rows.empty() || ds.rows.front().empty())
        return {};
    return ds.rows.front().front();
}

QStringList numericosSemLimite(fb::Attachment &anexo, int *vistas)
{
    fb::Transaction t(anexo);
    const packet::Dataset d = fb::consultar(t,
        QStringLiteral("SELECT TRIM(rf.rdb$relation_name) || '.' || TRIM(rf.rdb$field_name), "
                       "-f.rdb$field_scale, f.rdb$validation_source "
                       "FROM rdb$relation_fields rf "
                       "JOIN rdb$relations r ON r.rdb$relation_name = rf.rdb$relation_name "
                       "JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
                       "WHERE f.rdb$field_type = 16 "
                       "AND (f.rdb$field_sub_type IN (1, 2) OR f.rdb$field_scale < 0) "
                       "AND COALESCE(r.rdb$system_flag, 0) = 0 AND r.rdb$view_blr IS NULL "
                       "ORDER BY 1"));
    t.commit();
    QStringList soltas;
    for (const packet::Row &r : d.rows) {
        // The system table stores scale as a negative number, so the query negates it. For
        // example, NUMERIC(18,2) gives 2.
        const int escala = int(std::get<qint64>(r.at(1)));
        // For scale 2 this builds "1" followed by 16 zeros, so the check allows 16 integer digits
        // plus 2 decimals, 18 in all.
        const QString potencia = QLatin1Char('1') + QString(18 - escala, u'0');
        const QString esperada
            = QStringLiteral("CHECK (VALUE IS NULL OR (VALUE > -%1 AND VALUE < %1))").arg(potencia);
        // The stored check text is compared after whitespace is collapsed. Any other wording
        // counts as missing.
        if (packet::toText(r.at(2)).simplified() != esperada)
            soltas.append(packet::toText(r.at(0)));
    }
    // `vistas` counts every matching column, whether its check is correct or not.
    if (vistas)
        *vistas = int(d.rows.size());
    return soltas;
}

namespace vosk::packet {

char *toString(const Value &valor)
{
    QString texto;
    QDebug(&texto) << valor;
    // QTest frees the returned string itself, so it is copied with `qstrdup`.
    return qstrdup(texto.toUtf8().constData());
}

} // namespace vosk::packet
