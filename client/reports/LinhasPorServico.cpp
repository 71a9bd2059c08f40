/*
 * Reads a whole statement once into m_todas and indexes its row numbers by (trimmed source, code).
 * linhas() can then copy out one service's rows with no further query. ler() must run before
 * linhas(). Until then, or after limpar(), every lookup gives an empty table.
 */
#include "client/reports/LinhasPorServico.h"

#include "client/data/ConnectionBroker.h"

namespace vosk::reports {

void LinhasPorServico::ler(data::ConnectionBroker &broker, const QString &sql,
    const QString &campoFonte, const QString &campoCodigo)
{
    limpar();
    m_todas = broker.GetRecordsTable(QStringLiteral("dspSQL"), {}, sql);
    const int fonte = m_todas.indexOf(campoFonte);
    const int codigo = m_todas.indexOf(campoCodigo);
    // If either column is missing from the result, no row is indexed and every lookup is empty,
    // yet lidas() still reports true.
    for (qsizetype r = 0; fonte >= 0 && codigo >= 0 && r < m_todas.rowCount(); ++r) {
        m_porServico[{packet::toText(m_todas.value(r, fonte)).trimmed(),
                         packet::toText(m_todas.value(r, codigo)).toLongLong()}]
            .append(r);
    }
    m_lidas = true;
}

void LinhasPorServico::limpar()
{
    m_todas = packet::Table();
    m_porServico.clear();
    m_lidas = false;
}

packet::Table LinhasPorServico::linhas(const QString &fonte, qint64 codigo) const
{
    packet::Table t(m_todas.fields());
    // The source is trimmed here as in ler(), so " A " and "A" find the same rows. An unknown
    // service gives an empty list and a table with the columns but no rows.
    const QList<qsizetype> linhas = m_porServico.value({fonte.trimmed(), codigo});
    t.reserve(linhas.size());
    for (const qsizetype r : linhas)
        t.appendRow(m_todas.row(r));
    return t;
}

} // namespace vosk::reports
