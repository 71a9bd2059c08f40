/*
 * Tests the standalone restore program. criarJanelaRestore builds a TRestoreForm from a program
 * folder and returns it as the program's only window. The settings test checks which database the
 * dialog took, by the folder its file chooser opens on.
 */
#include "restore/JanelaRestore.h"
#include "server/windows/RestoreFrm.h"
#include "tests/server-windows/BancoDeTeste.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using vosk::server::windows::TRestoreForm;

class TstRestorePrograma : public QObject
{
    Q_OBJECT

private slots:
    void theRestoreDialogIsTheWindow();
    void settingsComeFromTheProgramFolder_data();
    void settingsComeFromTheProgramFolder();
};

void TstRestorePrograma::theRestoreDialogIsTheWindow()
{
    QTemporaryDir pasta;
    // The window is owned by the returned pointer and is destroyed with it at the end of the test.
    const auto janela = criarJanelaRestore(pasta.path());
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    QList<QWidget *> visiveis;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            visiveis << w;
    // The restore dialog is the only visible top-level window; no other window is shown with it.
    QCOMPARE(visiveis, QList<QWidget *> {janela.get()});
    QCOMPARE(janela->windowTitle(), QStringLiteral("VOSK"));
    QCOMPARE(janela->btnIniciar->text(), QStringLiteral("Iniciar"));
    // tituloRestore gives the restore's heading, which differs from the window's title.
    QCOMPARE(tituloRestore(), QStringLiteral("Recuperação do Banco de Dados do VOSK"));
    janela->close();
    QVERIFY(!janela->isVisible());
}

// Where the chooser opens tells which database the dialog took from the settings.
void TstRestorePrograma::settingsComeFromTheProgramFolder_data()
{
    QTest::addColumn<bool>("comIni");
    QTest::newRow("vosk_svr.ini beside the program names the database") << true;
    QTest::newRow("no vosk_svr.ini: the default database's folder") << false;
}

void TstRestorePrograma::settingsComeFromTheProgramFolder()
{
    QFETCH(bool, comIni);
    BancoDeTeste b;
    QVERIFY2(b.pronto(), qPrintable(b.erro()));
    QString pastaPrograma = b.pasta();
    QString esperada = b.pasta();
    if (!comIni) {
        // The default database is the program's folder less its last 4 characters ("bin/")
        // followed by "database/db_vosk.gdb".
        QVERIFY(QDir(b.pasta()).mkpath(QStringLiteral("outro/bin")));
        // The database folder must exist for the chooser to open on it.
        QVERIFY(QDir(b.pasta()).mkpath(QStringLiteral("outro/database")));
        pastaPrograma = b.pasta() + QStringLiteral("/outro/bin");
        esperada = b.pasta() + QStringLiteral("/outro/database");
    }
    const auto janela = criarJanelaRestore(pastaPrograma);
    auto *modelo = qobject_cast<QFileSystemModel *>(janela->lstArquivos->model());
    // The chooser's current index is the folder of the database the dialog picked.
    QCOMPARE(modelo->filePath(janela->lstArquivos->currentIndex()), esperada);
    // Nothing is selected until the user picks a file.
    QCOMPARE(janela->arquivoSelecionado(), QString());
}

QTEST_MAIN(TstRestorePrograma)
#include "tst_restoreprograma.moc"
