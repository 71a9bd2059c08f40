#pragma once

#include "packet/Packet.h"
#include "server/firebird/Attachment.h"
#include "tests/firebird/BancoTemporario.h"

#include <QTemporaryDir>

// A scratch embedded database with the whole schema and a small fixture: one source, two
// inputs (an equipment with its prices, equipment cost and crew, and a labour input), two
// periods, an index, a BDI model row, and undertaking 1 with two works, budget and schedule
// rows, a service with its composition and summary, and one row of each cost-model sheet.
class BaseProvedores
{
public:
    BaseProvedores();

    vosk::fb::Attachment &anexo() { return m_anexo; }

    // The one value of the first row, read in a transaction of its own.
    vosk::packet::Value valor(const QString &sql, const vosk::packet::Params &params = {});
    qint64 contar(const QString &tabelaECondicao);
    // Runs statements in a committed transaction of their own.
    void executar(const QString &sql);

private:
    QTemporaryDir m_pasta;
    vosk::fb::Attachment m_anexo;
};
