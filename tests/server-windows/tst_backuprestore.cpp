/*
 * Drives the backup and restore dialogs against a scratch database from BancoDeTeste without
 * showing real message boxes: each dialog gets a Caixas recorder through setCaixaMensagem, and
 * iniciar clicks "Iniciar" and waits for the dialog's concluido signal to learn the outcome. A
 * restore test first makes a backup, then changes the live database, then restores. It judges the
 * result by T's rows and by the database file's inode, which changes only when the file is
 * replaced. Failure cases check the message texts, that the dialog stays open with Iniciar
 * enabled, and that no db_vosk_RESTORED.GDB is left beside the database.
 */
#include "server/windows/BackupFrm.h"
#include "server/windows/RestoreFrm.h"
#include "tests/server-windows/BancoDeTeste.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace vosk::server::windows;

namespace {

// The message boxes a dialog showed, in order, each as its kind and text; questions get `sim`.
struct Caixas
{
    // Kept in the order the dialog showed the boxes, so a test can check that the warning came
    // first and the result second.
    QList<QPair<TipoMensagem, QString>> vistas;

    // The lambda captures this, so the Caixas must outlive every box the dialog shows. Every call
    // returns true, so any question is answered yes; that is how the restore gets past its
    // warning.
    CaixaMensagem funcao()
    {
        return [this](TipoMensagem tipo, const QString &texto) {
            vistas.append({tipo, texto});
            return true;
        };
    }
    // Drops each box's kind and keeps its text, for tests that only compare wording.
    QStringList textos() const
    {
        QStringList t;
        for (const auto &v : vistas)
            t << v.second;
        return t;
    }
};

// The warning the restore dialog shows first. The success test expects it right before the result
// box.
const QString Aviso
    = QStringLiteral("É recomendável que ninguem esteja utilizando o VOSK neste instante!");

// `sessoes` is what the dialog's session count callback returns. It is 0 by default, meaning no
// session is open on this server; the refusal rows pass 1 and 3.
ContextoBanco contexto(const BancoDeTeste &b, int sessoes = 0)
{
    return {b.ini(), b.pasta(), [sessoes] { return sessoes; }};
}

// Runs the dialog's "Iniciar" and waits for the service to end; the dialog's "ok".
bool iniciar(TDialogoServico &dialogo, const std::function<void()> &clicar)
{
    // The spy is made before the click, so a concluido emitted during the click itself is caught.
    // That is why the wait below happens only when nothing was recorded yet.
    QSignalSpy concluido(&dialogo, &TDialogoServico::concluido);
    clicar();
    // The wait lasts at most 60 s. A timeout counts as a failure, the same as a "false" result.
    if (concluido.isEmpty() && !concluido.wait(60000))
        return false;
    // The first argument of the first concluido emission is the success flag.
    return concluido.first().first().toBool();
}

// A backup of the live database into `pasta`; the file made.
QString fazerBackup(const BancoDeTeste &b, const QString &pasta)
{
    // The destination folder is created before the dialog is pointed at it.
    QDir().mkpath(pasta);
    TBackupForm backup(contexto(b));
    Caixas caixas;
    backup.setCaixaMensagem(caixas.funcao());
    backup.selecionarPasta(pasta);
    // An empty string means the backup failed, so callers check isEmpty before using the name.
    if (!iniciar(backup, [&] { backup.btnIniciarClick(); }))
        return QString();
    return backup.arquivoBackup();
}

} // namespace

class TstBackupRestore : public QObject
{
    Q_OBJECT

private slots:
    void backupThenRestoreReplacesTheLiveDatabase();
    void restoreRefusedWhileTheDatabaseIsInUse_data();
    void restoreRefusedWhileTheDatabaseIsInUse();
    void badBackupFileFailsAndLeavesTheDatabase();
    void failedBackupLeavesNoFile();
    void nothingSelected();
    void backupListShowsGbkFilesRegardlessOfCase();
};

void TstBackupRestore::backupThenRestoreReplacesTheLiveDatabase()
{
    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));
    const QString pasta = b.pasta() + QStringLiteral("/bkp");

    QDir().mkpath(pasta);
    TBackupForm backup(contexto(b));
    Caixas caixasBackup;
    backup.setCaixaMensagem(caixasBackup.funcao());
    backup.selecionarPasta(pasta);
    // The backup must both report success and close the dialog as accepted.
    QVERIFY(iniciar(backup, [&] { backup.btnIniciarClick(); }));
    QCOMPARE(backup.result(), int(QDialog::Accepted));
    const QString gbk = backup.arquivoBackup();
    // The success box names the file in native separators, so the expected text converts gbk the
    // same way.
    QCOMPARE(caixasBackup.textos(),
        QStringList {QStringLiteral("Backup efetuado com sucesso!\nArquivo gerado: %1")
                         .arg(QDir::toNativeSeparators(gbk))});
    // The name is db_vosk_ followed by 12 digits, the minute stamp tested in tst_localbanco; for
    // example 2024-03-05 14:07 gives db_vosk_202403050714.gbk.
    QVERIFY2(
        QRegularExpression(QStringLiteral("/bkp/db_vosk_\\d{12}\\.gbk$")).match(gbk).hasMatch(),
        qPrintable(gbk));
    QVERIFY(QFile(gbk).size() > 0);

    b.inserir(3); // after the backup: the restore must take it away
    // The inode is taken after the insert, just before the restore. A restore that replaces the
    // file gives it a new inode.
    const quint64 antes = inode(b.banco());
    TRestoreForm restore(contexto(b));
    Caixas caixas;
    restore.setCaixaMensagem(caixas.funcao());
    restore.selecionarArquivo(gbk);
    QVERIFY(iniciar(restore, [&] { restore.btnIniciarClick(); }));
    // Two boxes: the warning, answered yes by Caixas, then the success message.
    QCOMPARE(caixas.textos(), (QStringList {Aviso, "Recuperação efetuada com sucesso!"}));
    QCOMPARE(restore.result(), int(QDialog::Accepted));
    QVERIFY(restore.memLog->toPlainText().startsWith("Iniciando processo de recuperação...\n"));
    // The log shows the gbak output lines as well as the dialog's own opening line.
    QVERIFY(restore.memLog->toPlainText().contains(QStringLiteral("gbak:")));

    // Row 3 was inserted after the backup, so its absence shows the restored content is now live.
    QCOMPARE(b.numeros(), (QList<qint64> {1, 2}));
    QVERIFY(inode(b.banco()) != antes);
    // The intermediate restored file is removed once it has replaced the database.
    QVERIFY(!QFile::exists(b.pasta() + QStringLiteral("/db_vosk_RESTORED.GDB")));
}

void TstBackupRestore::restoreRefusedWhileTheDatabaseIsInUse_data()
{
    // The rows cover two ways of being in use: an attachment held by this test, or sessions
    // reported by the server. The reason text switches to the plural at 3 sessions.
    QTest::addColumn<bool>("anexoAberto");
    QTest::addColumn<int>("sessoes");
    QTest::addColumn<QString>("motivo");

    QTest::newRow("another attachment held") << true << 0 << "há 1 outra conexão ao banco de dados";
    QTest::newRow("a server session open") << false << 1 << "há 1 sessão aberta neste servidor";
    QTest::newRow("three server sessions open")
        << false << 3 << "há 3 sessões abertas neste servidor";
}

void TstBackupRestore::restoreRefusedWhileTheDatabaseIsInUse()
{
    QFETCH(bool, anexoAberto);
    QFETCH(int, sessoes);
    QFETCH(QString, motivo);

    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));
    const QString gbk = fazerBackup(b, b.pasta() + QStringLiteral("/bkp"));
    QVERIFY(!gbk.isEmpty());
    b.inserir(3);
    const quint64 antes = inode(b.banco());

    // Empty unless the row asks for a held attachment. It stays open for the whole restore attempt
    // and is closed before the database is read again.
    vosk::fb::Attachment anexo;
    if (anexoAberto)
        anexo = b.conectar();
    TRestoreForm restore(contexto(b, sessoes));
    Caixas caixas;
    restore.setCaixaMensagem(caixas.funcao());
    restore.selecionarArquivo(gbk);
    // The refused restore reports false through concluido.
    QVERIFY(!iniciar(restore, [&] { restore.btnIniciarClick(); }));

    // Box 0 is the warning, answered yes; box 1 is the refusal.
    QCOMPARE(caixas.vistas.size(), 2);
    QCOMPARE(caixas.vistas.at(1).first, TipoMensagem::Erro);
    QCOMPARE(caixas.vistas.at(1).second,
        QStringLiteral("O banco de dados está em uso: %1.\nA recuperação não foi iniciada. "
                       "O banco de dados não foi alterado.")
            .arg(motivo));
    QVERIFY(restore.result() != QDialog::Accepted);
    QVERIFY(restore.btnIniciar->isEnabled());
    // The log never appears, so the refusal comes before any restore output.
    QVERIFY(!restore.memLog->isVisible());
    anexo.desconectar();

    // Same inode and row 3 still present: the file was neither replaced nor rewritten.
    QCOMPARE(inode(b.banco()), antes);
    QCOMPARE(b.numeros(), (QList<qint64> {1, 2, 3}));
    QVERIFY(!QFile::exists(b.pasta() + QStringLiteral("/db_vosk_RESTORED.GDB")));
}

void TstBackupRestore::badBackupFileFailsAndLeavesTheDatabase()
{
    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));
    const QString ruim = b.pasta() + QStringLiteral("/ruim.gbk");
    QFile f(ruim);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' form a file with the .gbk extension that is not a backup.
    f.write(QByteArray(4096, 'x'));
    f.close();
    const quint64 antes = inode(b.banco());

    TRestoreForm restore(contexto(b));
    Caixas caixas;
    restore.setCaixaMensagem(caixas.funcao());
    restore.selecionarArquivo(ruim);
    QVERIFY(!iniciar(restore, [&] { restore.btnIniciarClick(); }));

    QCOMPARE(caixas.vistas.size(), 2);
    QCOMPARE(caixas.vistas.at(1).first, TipoMensagem::Erro);
    const QString mensagem = caixas.vistas.at(1).second;
    // Only the frame of the message is checked. The text between the prefix and the suffix comes
    // from the failed service.
    QVERIFY2(mensagem.startsWith(QStringLiteral("Falha na Recuperação!\n")), qPrintable(mensagem));
    QVERIFY2(mensagem.endsWith(QStringLiteral("\nO banco de dados não foi alterado.")),
        qPrintable(mensagem));
    QVERIFY(restore.result() != QDialog::Accepted);
    QVERIFY(restore.btnIniciar->isEnabled());

    QCOMPARE(inode(b.banco()), antes);
    QCOMPARE(b.numeros(), (QList<qint64> {1, 2}));
    QVERIFY(!QFile::exists(b.pasta() + QStringLiteral("/db_vosk_RESTORED.GDB")));
}

void TstBackupRestore::failedBackupLeavesNoFile()
{
    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));
    QFile ini(b.ini());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The settings now name a database that does not exist, so the backup service itself fails.
    ini.write("[FIREBIRD]\nDatabaseName=" + QFile::encodeName(b.pasta())
        + "/nao-existe.gdb\n"
          "user_name=SYSDBA\n");
    ini.close();
    const QString pasta = b.pasta() + QStringLiteral("/bkp");
    QDir().mkpath(pasta);

    TBackupForm backup(contexto(b));
    Caixas caixas;
    backup.setCaixaMensagem(caixas.funcao());
    backup.selecionarPasta(pasta);
    QVERIFY(!iniciar(backup, [&] { backup.btnIniciarClick(); }));

    // A failed backup shows no message box. It reports in lblProgress instead, with a non-empty
    // tooltip.
    QVERIFY(caixas.vistas.isEmpty());
    QCOMPARE(backup.lblProgress->text(), QStringLiteral("Falha no Backup!"));
    QVERIFY(!backup.lblProgress->toolTip().isEmpty());
    QVERIFY(backup.btnIniciar->isEnabled());
    QVERIFY(backup.result() != QDialog::Accepted);
    // No partial .gbk is left in the destination folder.
    QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList());
}

void TstBackupRestore::nothingSelected()
{
    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));

    TBackupForm backup(contexto(b));
    Caixas caixasBackup;
    backup.setCaixaMensagem(caixasBackup.funcao());
    // Clearing the tree's current index leaves no folder selected.
    backup.tvPastas->setCurrentIndex(QModelIndex());
    backup.btnIniciarClick();
    QCOMPARE(caixasBackup.textos(), QStringList {"Favor selecionar uma pasta de destino!"});
    // Each dialog shows a single box and never starts its service.
    QVERIFY(!backup.emAndamento());

    TRestoreForm restore(contexto(b));
    Caixas caixas;
    restore.setCaixaMensagem(caixas.funcao());
    restore.selecionarArquivo(b.pasta()); // a folder is not a backup file
    restore.btnIniciarClick();
    QCOMPARE(caixas.textos(), QStringList {"Favor selecionar um arquivo de backup do tipo GBK!"});
    QVERIFY(!restore.emAndamento());
}

void TstBackupRestore::backupListShowsGbkFilesRegardlessOfCase()
{
    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));
    // Opening each file for writing creates it empty; it is closed when f leaves scope. c.txt is
    // there to show the filter excludes it.
    for (const char *nome : {"a.gbk", "B.GBK", "c.txt"}) {
        QFile f(b.pasta() + u'/' + QLatin1String(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    TRestoreForm restore(contexto(b));
    auto *modelo = qobject_cast<QFileSystemModel *>(restore.lstArquivos->model());
    QVERIFY(modelo);
    const QModelIndex pasta = modelo->index(b.pasta());
    QStringList vistos;
    // QFileSystemModel fills in the background, so the listing is retried for up to 10 s. vistos
    // is cleared on every pass so rows are never counted twice, and fetchMore is asked for again
    // in case the folder was not loaded yet.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            vistos.clear();
            if (modelo->canFetchMore(pasta))
                modelo->fetchMore(pasta);
            for (int i = 0; i < modelo->rowCount(pasta); ++i)
                vistos << modelo->index(i, 0, pasta).data().toString();
            return vistos.size() >= 2;
        }(),
        10000);
    // QString sorts by code unit, so "B.GBK" comes before "a.gbk".
    vistos.sort();
    QCOMPARE(vistos, (QStringList {"B.GBK", "a.gbk"}));
}

QTEST_MAIN(TstBackupRestore)
#include "tst_backuprestore.moc"
