/*
 * Tests three path helpers from LocalBanco.h with table-driven cases and no database. localDoBanco
 * splits a DatabaseName value into server and path. nomeArquivoBackup picks a backup file name
 * from a folder and a moment, avoiding names already taken. nomeRestaurado names the file a
 * restore is written to before it replaces the database.
 */
#include "server/windows/LocalBanco.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using vosk::server::windows::LocalBanco;

class TstLocalBanco : public QObject
{
    Q_OBJECT

private slots:
    void databaseNameForms_data();
    void databaseNameForms();
    void backupFileNames_data();
    void backupFileNames();
    void restoredName_data();
    void restoredName();
};

void TstLocalBanco::databaseNameForms_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("caminho");

    QTest::newRow("local path") << "/srv/vosk/db_vosk.gdb"
                                << ""
                                << "/srv/vosk/db_vosk.gdb";
    // A drive letter's colon yields no server.
    QTest::newRow("drive path") << "C:\\dados\\db_vosk.gdb"
                                << ""
                                << "C:\\dados\\db_vosk.gdb";
    // A host in front of a Windows path: everything after the host's colon is the path, including
    // the drive's own colon.
    QTest::newRow("host and windows path") << "servidor:C:\\dados\\db_vosk.gdb"
                                           << "servidor"
                                           << "C:\\dados\\db_vosk.gdb";
    QTest::newRow("host and unix path") << "bd.local:/dados/db_vosk.gdb"
                                        << "bd.local"
                                        << "/dados/db_vosk.gdb";
    // A host with a port after a slash is kept whole as the server.
    QTest::newRow("host with port") << "bd/3051:/dados/db.gdb"
                                    << "bd/3051"
                                    << "/dados/db.gdb";
    // Surrounding blanks are trimmed from the path.
    QTest::newRow("blanks around") << "  /a/b.gdb "
                                   << ""
                                   << "/a/b.gdb";
}

void TstLocalBanco::databaseNameForms()
{
    QFETCH(QString, valor);
    QFETCH(QString, servidor);
    QFETCH(QString, caminho);
    const LocalBanco local = vosk::server::windows::localDoBanco(valor);
    QCOMPARE(local.servidor, servidor);
    QCOMPARE(local.caminho, caminho);
    // remoto() is true exactly when a server part was found.
    QCOMPARE(local.remoto(), !servidor.isEmpty());
}

void TstLocalBanco::backupFileNames_data()
{
    QTest::addColumn<QString>("subpasta"); // as the chooser gives it, relative to a temp folder
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<QString>("nome");

    const QStringList nenhum;
    // The moment below, 2024-03-05 14:07:31, gives 202403050714: date, hour 14, minute 07, with
    // the seconds dropped.
    QTest::newRow("minutes before hours") << "bkp" << nenhum << "bkp/db_vosk_202403050714.gbk";
    QTest::newRow("folder with its separator")
        << "bkp/" << nenhum << "bkp/db_vosk_202403050714.gbk";
    // A clash in the same minute adds a counter, and the counter starts at _2.
    QTest::newRow("same minute: a counter")
        << "bkp" << QStringList {"db_vosk_202403050714.gbk"} << "bkp/db_vosk_202403050714_2.gbk";
    // An existing name in another case still counts as a clash, and the new name keeps the
    // lower-case form.
    QTest::newRow("same minute, other case")
        << "bkp" << QStringList {"DB_VOSK_202403050714.GBK"} << "bkp/db_vosk_202403050714_2.gbk";
    // With _2 also taken, the next free counter is _3.
    QTest::newRow("third in the minute")
        << "bkp" << QStringList {"db_vosk_202403050714.gbk", "db_vosk_202403050714_2.gbk"}
        << "bkp/db_vosk_202403050714_3.gbk";
    // A file from 14:06 does not clash with 14:07, so no counter is added.
    QTest::newRow("other minute does not count")
        << "bkp" << QStringList {"db_vosk_202403050713.gbk"} << "bkp/db_vosk_202403050714.gbk";
}

void TstLocalBanco::backupFileNames()
{
    QFETCH(QString, subpasta);
    QFETCH(QStringList, existentes);
    QFETCH(QString, nome);

    QTemporaryDir raiz;
    QVERIFY(QDir(raiz.path()).mkpath(QStringLiteral("bkp")));
    for (const QString &arquivo : existentes) {
        QFile f(raiz.filePath(QStringLiteral("bkp/") + arquivo));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A fixed moment keeps every expected name predictable.
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 31));
    QCOMPARE(vosk::server::windows::nomeArquivoBackup(raiz.filePath(subpasta), momento),
        raiz.filePath(nome));
}

void TstLocalBanco::restoredName_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("restaurado");

    // The extension is dropped whatever it was, _RESTORED.GDB is appended, and the base name keeps
    // its case: teste.fdb becomes teste_RESTORED.GDB.
    QTest::newRow("default database") << "/opt/vosk/database/db_vosk.gdb"
                                      << "/opt/vosk/database/db_vosk_RESTORED.GDB";
    QTest::newRow("upper case") << "C:\\dados\\DB_VOSK.GDB"
                                << "C:\\dados\\DB_VOSK_RESTORED.GDB";
    QTest::newRow("other extension") << "/d/teste.fdb"
                                     << "/d/teste_RESTORED.GDB";
}

void TstLocalBanco::restoredName()
{
    QFETCH(QString, banco);
    QFETCH(QString, restaurado);
    QCOMPARE(vosk::server::windows::nomeRestaurado(banco), restaurado);
}

QTEST_GUILESS_MAIN(TstLocalBanco)
#include "tst_localbanco.moc"
