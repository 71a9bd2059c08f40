#pragma once

#include "packet/Packet.h"
#include "server/firebird/Attachment.h"

#include <QTemporaryDir>

// A scratch embedded database in a temporary folder, removed with it.
class BancoTemporario
{
public:
    QString caminho() const { return m_pasta.filePath(QStringLiteral("teste.fdb")); }
    QString pasta() const { return m_pasta.path(); }

    // Creates the database (once) and runs `ddl`, a script, on it.
    void criar(const QString &ddl = {});
    vosk::fb::Attachment conectar(const QString &conjunto = QStringLiteral("WIN1252")) const;

private:
    QTemporaryDir m_pasta;
};

// The NUMERIC and DECIMAL columns of the database's tables, stored in a BIGINT, that the
// database does not hold to 18 digits, decimals included ("TB_X.COL"): those whose domain lacks
// the check "CHECK (VALUE IS NULL OR (VALUE > -10^(18-s) AND VALUE < 10^(18-s)))" with the powers
// written out as whole numbers. `vistas` receives how many such columns there are in all.
QStringList numericosSemLimite(vosk::fb::Attachment &anexo, int *vistas = nullptr);

// The one value of the first row, for short checks.
vosk::packet::Value valorUnico(
    vosk::fb::Attachment &anexo, const QString &sql, const vosk::packet::Params &params = {});

namespace vosk::packet {
// Both values printed when a QCOMPARE of two values fails.
char *toString(const Value &valor);
} // namespace vosk::packet
