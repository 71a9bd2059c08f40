#pragma once

#include "server/firebird/Attachment.h"

#include <QList>
#include <QTemporaryDir>

// A scratch embedded database "db_vosk.gdb" with a table T holding N = 1 and 2, and a
// vosk_svr.ini beside it naming the database and SYSDBA; the folder goes with the object.
class BancoDeTeste
{
public:
    BancoDeTeste();

    bool pronto() const { return m_erro.isEmpty(); }
    QString erro() const { return m_erro; }

    QString pasta() const { return m_pasta.path(); }
    QString banco() const { return m_pasta.filePath(QStringLiteral("db_vosk.gdb")); }
    QString ini() const { return m_pasta.filePath(QStringLiteral("vosk_svr.ini")); }

    vosk::fb::Attachment conectar(const QString &banco = QString()) const;
    // The values of T.N in order, read from `banco` (the live database by default).
    QList<qint64> numeros(const QString &banco = QString()) const;
    void inserir(qint64 n);

private:
    QTemporaryDir m_pasta;
    QString m_erro;
};

// The file's inode: a database replaced by another file has a new one (its content changes
// with every attachment, so it can't show that a database was left alone).
quint64 inode(const QString &arquivo);
