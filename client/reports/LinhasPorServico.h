#pragma once

#include "packet/Table.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::reports {

// The rows of many services read in one statement before a report's layout, handed out one
// service at a time: a report that prints each service's rows in a subreport takes them from
// here instead of asking the server once per service.
class LinhasPorServico
{
public:
    // The rows of `sql` (through the lists' provider), grouped by the service their columns
    // `campoFonte` (trimmed) and `campoCodigo` name, each service's in the statement's order.
    void ler(data::ConnectionBroker &broker, const QString &sql, const QString &campoFonte,
        const QString &campoCodigo);
    void limpar();
    bool lidas() const { return m_lidas; }
    // The rows of one service with every column of the statement (none when it has none).
    packet::Table linhas(const QString &fonte, qint64 codigo) const;

private:
    packet::Table m_todas;
    QHash<QPair<QString, qint64>, QList<qsizetype>> m_porServico;
    bool m_lidas = false;
};

} // namespace vosk::reports
