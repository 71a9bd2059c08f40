/*
 * Tests fb::backupBanco and fb::restaurarBanco directly against a scratch database, without any
 * dialog. A backup is restored into a new file and T's rows are read back, and restore options are
 * checked through MON$DATABASE. Failure rows check that each service throws fb::Erro with a
 * message and creates no file. They also check that the live database keeps its inode and its rows
 * 1 and 2.
 */
#include "server/firebird/ErroFb.h"
#include "server/firebird/Servicos.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/server-windows/BancoDeTeste.h"

#include <QFile>
#include <QTest>

using namespace vosk;

class TstServicos : public QObject
{
    Q_OBJECT

private slots:
    void backupThenRestoreKeepsTheRows();
    void restoreSetsPageSizeAndBuffers();
    void failuresThrowAndCreateNothing_data();
    void failuresThrowAndCreateNothing();
};

namespace {

fb::ParametrosServico sysdba()
{
    // Only the user, SYSDBA, is filled in, as in the scratch vosk_svr.ini.
    return {QString(), QStringLiteral("SYSDBA"), QString()};
}

} // namespace

void TstServicos::backupThenRestoreKeepsTheRows()
{
    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));
    const QString gbk = b.pasta() + QStringLiteral("/copia.gbk");
    const QString novo = b.pasta() + QStringLiteral("/novo.gdb");

    QStringList linhas;
    // The callback gets each output line; the first one starts with "gbak:".
    fb::backupBanco(sysdba(), b.banco(), gbk, [&](const QString &l) { linhas << l; });
    QVERIFY(QFile(gbk).size() > 0);
    QVERIFY(!linhas.isEmpty());
    QVERIFY2(linhas.first().startsWith(QStringLiteral("gbak:")), qPrintable(linhas.first()));

    linhas.clear();
    // {} leaves every restore option at its default.
    fb::restaurarBanco(sysdba(), gbk, novo, {}, [&](const QString &l) { linhas << l; });
    QVERIFY(!linhas.isEmpty());
    QCOMPARE(b.numeros(novo), (QList<qint64> {1, 2}));
}

void TstServicos::restoreSetsPageSizeAndBuffers()
{
    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));
    const QString gbk = b.pasta() + QStringLiteral("/copia.gbk");
    const QString novo = b.pasta() + QStringLiteral("/novo.gdb");
    fb::backupBanco(sysdba(), b.banco(), gbk, {});
    // {3000, 4096} comes back from MON$DATABASE as 3000 page buffers and a page size of 4096.
    fb::restaurarBanco(sysdba(), gbk, novo, {3000, 4096}, {});

    fb::Attachment anexo = b.conectar(novo);
    fb::Transaction t(anexo);
    const packet::Dataset ds = fb::consultar(
        t, QStringLiteral("SELECT MON$PAGE_SIZE, MON$PAGE_BUFFERS FROM MON$DATABASE"));
    QCOMPARE(std::get<qint64>(ds.rows.at(0).at(0)), qint64(4096));
    QCOMPARE(std::get<qint64>(ds.rows.at(0).at(1)), qint64(3000));
}

void TstServicos::failuresThrowAndCreateNothing_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QByteArray>("origem"); // the backup file's content, or empty: none
    QTest::addColumn<bool>("destinoExiste");

    // Three restore failures (content that is no backup, a missing source, a target that exists)
    // and one backup failure (a missing database).
    QTest::newRow("restore of a file that is no backup")
        << false << QByteArray("não é backup") << false;
    QTest::newRow("restore of a missing file") << false << QByteArray() << false;
    QTest::newRow("restore over an existing file") << false << QByteArray() << true;
    QTest::newRow("backup of a missing database") << true << QByteArray() << false;
}

void TstServicos::failuresThrowAndCreateNothing()
{
    QFETCH(bool, backup);
    QFETCH(QByteArray, origem);
    QFETCH(bool, destinoExiste);

    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));
    const QString gbk = b.pasta() + QStringLiteral("/copia.gbk");
    // With an existing target, a real backup is made, so the source is valid and the live database
    // itself is the target.
    if (destinoExiste)
        fb::backupBanco(sysdba(), b.banco(), gbk, {});
    else if (!origem.isEmpty()) {
        QFile f(gbk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(origem);
    }
    // The target is the live database only in the existing-target row.
    const QString destino = destinoExiste ? b.banco() : b.pasta() + QStringLiteral("/novo.gdb");
    const quint64 antes = inode(b.banco());

    try {
        if (backup)
            fb::backupBanco(sysdba(), b.pasta() + QStringLiteral("/nao-existe.gdb"), destino, {});
        else
            fb::restaurarBanco(sysdba(), gbk, destino, {}, {});
        // Reached only when the service returned without throwing.
        QFAIL("the service did not fail");
    } catch (const fb::Erro &e) {
        QVERIFY(!e.mensagem().isEmpty());
    }
    // A new target was not created, and an existing one is still there.
    QCOMPARE(QFile::exists(destino), destinoExiste);
    QCOMPARE(inode(b.banco()), antes);
    QCOMPARE(b.numeros(), (QList<qint64> {1, 2}));
}

QTEST_GUILESS_MAIN(TstServicos)
#include "tst_servicos.moc"
