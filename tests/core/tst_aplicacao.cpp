// What every program sets at start: its title for message boxes and Qt's Portuguese texts.

#include "core/Aplicacao.h"

#include <QCoreApplication>
#include <QTest>

using namespace vosk;

// Checks that the program's title equals the Qt application name until DefinirTituloAplicacao
// changes it, and that after CarregarTraducoesQt a few Qt strings translate to Portuguese, one
// data row per string.
class TstAplicacao : public QObject
{
    Q_OBJECT
private slots:
    void titulo();
    void textosDoQtEmPortugues_data();
    void textosDoQtEmPortugues();
};

void TstAplicacao::titulo()
{
    // Before any title is set, the title must equal the application name, so this check has to run
    // before the setter below.
    QCOMPARE(TituloAplicacao(), QCoreApplication::applicationName());
    DefinirTituloAplicacao(QStringLiteral("VOSK Server - FIREBIRD"));
    QCOMPARE(TituloAplicacao(), QStringLiteral("VOSK Server - FIREBIRD"));
}

void TstAplicacao::textosDoQtEmPortugues_data()
{
    QTest::addColumn<QString>("contexto");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("Yes button") << "QPlatformTheme"
                                << "&Yes"
                                << "&Sim";
    QTest::newRow("No button") << "QPlatformTheme"
                               << "&No"
                               << "&Não";
    QTest::newRow("file list: name column") << "QFileSystemModel"
                                            << "Name"
                                            << "Nome";
    QTest::newRow("file list: size column") << "QFileSystemModel"
                                            << "Size"
                                            << "Tamanho";
    QTest::newRow("file list: type column") << "QFileSystemModel"
                                            << "Type"
                                            << "Tipo";
    QTest::newRow("file dialog: open button") << "QFileDialog"
                                              << "&Open"
                                              << "&Abrir";
}

// The translations come from the package the dependency script installs.
void TstAplicacao::textosDoQtEmPortugues()
{
    QFETCH(QString, contexto);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // Static, so the translations are loaded once, on the first row, and every later row reuses
    // that result.
    static const bool carregadas = CarregarTraducoesQt(*QCoreApplication::instance());
    if (!carregadas)
        QFAIL("Qt's translations are not installed (qt6-translations-l10n)");
    // translate() returns the source text when no translation matches, so a missing entry shows up
    // as the English text here.
    QCOMPARE(QCoreApplication::translate(qPrintable(contexto), qPrintable(texto)), esperado);
}

// No GUI is needed: QCoreApplication is enough for translate() and the application name.
QTEST_GUILESS_MAIN(TstAplicacao)
#include "tst_aplicacao.moc"
