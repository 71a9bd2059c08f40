/*
 * Tests the shell's dialogs and helpers one at a time, without a server: the checks of the set-up
 * and login forms, how the script applier picks and removes scripts, page margins read from an INI
 * file, the wait dialog with its progress, title widths, and the guard around a piece of work.
 * Most tests declare a RegistroMensagens first; messages the code under test shows while it lives
 * are then read back through its itens and textos. Each *_data method fills rows that the test of
 * the same name fetches by column name, and QTest runs the test once per row.
 */
#include "client/data/SilentAbort.h"
#include "client/shell/ConfigCliente.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Identificacao2Frm.h"
#include "client/shell/IdentificacaoFrm.h"
#include "client/shell/InitSystemFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/ScriptsBanco.h"
#include "remote/Erros.h"
#include "tests/shell/Partes.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/TituloInteiro.h"
#include "tests/shell/Verificar.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace vosk::shell;

// Needed so std::function values can be stored in QTest data columns, as titulosInteiros_data and
// guarda_data do.
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::function<QWidget *()>)

namespace {

// Returns bool because QVERIFY only works in functions returning void; the caller wraps the result
// in QVERIFY instead.
bool escreverScript(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    VERIFICAR(f.open(QIODevice::WriteOnly));
    // The text is written as UTF-8, replacing any earlier contents because the file is opened
    // WriteOnly.
    f.write(texto.toUtf8());
    return true;
}

// The pending scripts of the folder run as the login runs them: the blocks sent, the scripts
// applied.
std::pair<QStringList, int> aplicarScripts(const QString &pasta)
{
    // Declared for the whole run, as in the tests, so any message the applier shows is recorded
    // rather than shown.
    RegistroMensagens registro;
    QStringList recebidos;
    // Only blocks marked "FIREBIRD" are handed to the callback, which records each one in order
    // and answers "OK".
    AplicadorScripts aplicador(pasta, "FIREBIRD", {}, [&](const QString &bloco) {
        recebidos.append(bloco);
        return QStringLiteral("OK");
    });
    // Returns the blocks in the order they were sent, together with the applier's count of files
    // applied.
    return {recebidos, aplicador.executar().arquivosAplicados};
}

} // namespace

// Each slot is one test. Those with a *_data partner run once per row, so a row that fails does
// not stop the other rows from running.
class TstDialogos : public QObject
{
    Q_OBJECT

private slots:
    void initSystem_data();
    void initSystem();
    void initSystemCentral_data();
    void initSystemCentral();
    void identificacao_data();
    void identificacao();
    void blocos_data();
    void blocos();
    void scriptsPulamArquivosEspeciais();
    void margens_data();
    void margens();
    void mensagemEscondeEspera();
    void esperaComProgresso_data();
    void esperaComProgresso();
    void titulosInteiros_data();
    void titulosInteiros();
    void guarda_data();
    void guarda();
};

// Every refused row has exactly one bad field; the "foco" column names the field that must hold
// the focus afterwards and is translated to an object name at the end of initSystem.
void TstDialogos::initSystem_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("confirmacao");
    QTest::addColumn<QString>("mensagem"); // empty: accepted
    QTest::addColumn<QString>("foco");

    // "obr" is typed but "OBR" is expected back, so the code field upper-cases what is typed.
    QTest::newRow("all filled") << "obr"
                                << "Obras"
                                << "s"
                                << "s"
                                << ""
                                << "";
    // Blanks alone count as empty in the code and the description, unlike in the password rows
    // below.
    QTest::newRow("blank code") << "  "
                                << "Obras"
                                << "s"
                                << "s"
                                << "Favor informar a sigla para a fonte de dados que você "
                                   "deseja manter."
                                << "sigla";
    QTest::newRow("blank description") << "OBR"
                                       << " "
                                       << "s"
                                       << "s"
                                       << "Favor informar a descrição para a fonte de dados que "
                                          "você deseja manter."
                                       << "descricao";
    QTest::newRow("no password") << "OBR"
                                 << "Obras"
                                 << ""
                                 << "s"
                                 << "Favor informar a nova senha para o administrador do VOSK."
                                 << "senha";
    QTest::newRow("no confirmation") << "OBR"
                                     << "Obras"
                                     << "s"
                                     << ""
                                     << "Favor confirmar a nova senha para o administrador do "
                                        "VOSK."
                                     << "nova";
    // Typed as "vosk", it reaches the check as "VOSK" through the same upper-casing, and is
    // refused as reserved.
    QTest::newRow("reserved code typed in lower case") << "vosk"
                                                       << "Obras"
                                                       << "s"
                                                       << "s"
                                                       << "Favor informar outra sigla para a "
                                                          "fonte de dados que você deseja "
                                                          "manter, pois esta fonte é reservada "
                                                          "ao sistema."
                                                       << "sigla";
    // "s" and "s " are reported as different, so the passwords are compared without trimming. The
    // focus goes back to the first password, not to the confirmation.
    QTest::newRow("passwords differ by a blank") << "OBR"
                                                 << "Obras"
                                                 << "s"
                                                 << "s "
                                                 << "As senhas informadas não conferem, favor "
                                                    "redigitar as senha."
                                                 << "senha";
}

void TstDialogos::initSystem()
{
    QFETCH(QString, sigla);
    QFETCH(QString, descricao);
    QFETCH(QString, senha);
    QFETCH(QString, confirmacao);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);

    RegistroMensagens registro;
    TInitSystemForm dlg;
    dlg.show();
    // Only the code is typed with key clicks, so whatever the field does to keystrokes applies.
    // The other fields are set directly.
    QTest::keyClicks(parte<QLineEdit>(&dlg, "edtSigla"), sigla);
    parte<QLineEdit>(&dlg, "edtDescricao")->setText(descricao);
    parte<QLineEdit>(&dlg, "edtSenha")->setText(senha);
    parte<QLineEdit>(&dlg, "edtNovaSenha")->setText(confirmacao);
    parte<QPushButton>(&dlg, "btnOK")->click();
    if (mensagem.isEmpty()) {
        QVERIFY(registro.itens.isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.dados().sigla, QStringLiteral("OBR"));
        return;
    }
    // A refusal shows exactly one message, of kind Aviso, and the dialog stays open for the user
    // to correct the field.
    QCOMPARE(registro.textos(), QStringList {mensagem});
    QCOMPARE(registro.itens.at(0).tipo, TipoMensagem::Aviso);
    QVERIFY(dlg.isVisible());
    const QMap<QString, QString> campos = {{"sigla", "edtSigla"}, {"descricao", "edtDescricao"},
        {"senha", "edtSenha"}, {"nova", "edtNovaSenha"}};
    QCOMPARE(dlg.focusWidget()->objectName(), campos.value(foco));
}

// The central installation's set-up: the source "VOSK" shown and kept, its description offered.
void TstDialogos::initSystemCentral_data()
{
    QTest::addColumn<QString>("guardada"); // the description tb_fonte holds
    QTest::addColumn<QString>("digitada"); // typed into the description after it
    QTest::addColumn<QString>("sigla"); // typed into the code
    QTest::addColumn<QString>("mensagem"); // empty: accepted
    QTest::addColumn<QString>("descricao"); // what the set-up keeps

    QTest::newRow("the stored description kept") << "Fonte VOSK"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "Fonte VOSK";
    QTest::newRow("none stored: one typed") << ""
                                            << "Fonte Central"
                                            << ""
                                            << ""
                                            << "Fonte Central";
    QTest::newRow("none stored, none typed") << ""
                                             << ""
                                             << ""
                                             << "Favor informar a descrição para a fonte de "
                                                "dados que você deseja manter."
                                             << "";
    // In the central set-up the code field keeps "VOSK" even after "OBR" is typed into it, as the
    // check on dados().sigla shows.
    QTest::newRow("the code can't be typed over") << "Fonte VOSK"
                                                  << ""
                                                  << "OBR"
                                                  << ""
                                                  << "Fonte VOSK";
}

void TstDialogos::initSystemCentral()
{
    QFETCH(QString, guardada);
    QFETCH(QString, digitada);
    QFETCH(QString, sigla);
    QFETCH(QString, mensagem);
    QFETCH(QString, descricao);

    RegistroMensagens registro;
    // Built with true and the stored description. The test then expects the central label, the
    // code preset to "VOSK" and the description preset to the stored one.
    TInitSystemForm dlg({true, guardada});
    dlg.show();
    QVERIFY(parte<QLabel>(&dlg, "lblCentral")->isVisible());
    QCOMPARE(parte<QLineEdit>(&dlg, "edtSigla")->text(), QStringLiteral("VOSK"));
    QCOMPARE(parte<QLineEdit>(&dlg, "edtDescricao")->text(), guardada);
    QTest::keyClicks(parte<QLineEdit>(&dlg, "edtSigla"), sigla);
    // Typing is appended to the preset text. Only the row with nothing stored types anything.
    QTest::keyClicks(parte<QLineEdit>(&dlg, "edtDescricao"), digitada);
    parte<QLineEdit>(&dlg, "edtSenha")->setText("s");
    parte<QLineEdit>(&dlg, "edtNovaSenha")->setText("s");
    parte<QPushButton>(&dlg, "btnOK")->click();
    // The refusal row checks only the message and that the dialog is still open; the kind and the
    // focus are not checked here.
    if (!mensagem.isEmpty()) {
        QCOMPARE(registro.textos(), QStringList {mensagem});
        QVERIFY(dlg.isVisible());
        return;
    }
    QVERIFY2(registro.itens.isEmpty(), qPrintable(registro.textos().join('\n')));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.dados().sigla, QStringLiteral("VOSK"));
    QCOMPARE(dlg.dados().descricao, descricao);
}

void TstDialogos::identificacao_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("filled") << "ana"
                            << "x"
                            << "";
    QTest::newRow("blank user") << " "
                                << "x"
                                << "Favor informar a chave do usuário que deseja acessar o VOSK.";
    QTest::newRow("blank password") << "ana"
                                    << "  "
                                    << "Favor informar a senha para o usuário acima.";
}

// The row's user reaches the dialog only through UltimoAcesso; no field is typed for it. The
// password goes directly into its field.
void TstDialogos::identificacao()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);

    RegistroMensagens registro;
    ConfigConexao config;
    config.DCOMServer = "SRV01";
    config.UltimoAcesso = usuario;
    config.Socket = true;
    TIdentificacaoForm dlg(config);
    dlg.show();
    // The server field is filled from DCOMServer.
    QCOMPARE(parte<QLineEdit>(&dlg, "edtServer")->text(), QStringLiteral("SRV01"));
    parte<QLineEdit>(&dlg, "edtPassword")->setText(senha);
    parte<QPushButton>(&dlg, "btnOK")->click();
    QCOMPARE(registro.textos(), mensagem.isEmpty() ? QStringList() : QStringList {mensagem});
    // The dialog is accepted exactly when no message was shown.
    QCOMPARE(dlg.result() == QDialog::Accepted, mensagem.isEmpty());
}

void TstDialogos::blocos_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("enviados");

    QTest::newRow("only MSSQL blocks: nothing sent")
        << "Versao=2\n/*MSSQL\nSELECT 1;\n/*MSSQL\nSELECT 2;\n"
        << QStringList();
    // The first FIREBIRD block holds nothing and is not sent. The second becomes "A;\nB;".
    QTest::newRow("empty FIREBIRD block is not sent")
        << "Versao=2\n/*FIREBIRD\n/*FIREBIRD\nA;\nB;\n"
        << QStringList {"A;\nB;"};
    QTest::newRow("lines before the first block are skipped")
        << "x\nVersao=2\n/*FIREBIRD\nA;\n/*MSSQL\nM;\n/*FIREBIRD\nB;\n"
        << QStringList {"A;", "B;"};
    // Lower-case "firebird" does not match, and there is no Versao line, yet the file still counts
    // as applied and is deleted.
    QTest::newRow("kind compared exactly") << "/*firebird\nA;\n" << QStringList();
}

void TstDialogos::blocos()
{
    QFETCH(QString, script);
    QFETCH(QStringList, enviados);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("a.sql");
    QVERIFY(escreverScript(arquivo, script));
    const auto [recebidos, aplicados] = aplicarScripts(pasta.path());
    QCOMPARE(recebidos, enviados);
    // This holds for every row, even the one with only MSSQL blocks, where nothing is sent.
    QCOMPARE(aplicados, 1);
    QVERIFY(!QFile::exists(arquivo));
}

// A FIFO named like a script, and a link to it, are neither read (opening a FIFO blocks until
// someone writes to it) nor deleted: the real script beside them runs.
void TstDialogos::scriptsPulamArquivosEspeciais()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("a.sql");
    QVERIFY(escreverScript(arquivo, "Versao=7\n/*FIREBIRD\nA;\n"));
    // mkfifo returns 0 on success. Mode 0600 lets only the owner read and write the FIFO.
    QCOMPARE(::mkfifo(QFile::encodeName(pasta.filePath("b.sql")).constData(), 0600), 0);
    // QFile::link makes c.sql a symbolic link pointing to the FIFO.
    QVERIFY(QFile::link(pasta.filePath("b.sql"), pasta.filePath("c.sql")));
    const auto [recebidos, aplicados] = aplicarScripts(pasta.path());
    QCOMPARE(recebidos, QStringList {"A;"});
    QCOMPARE(aplicados, 1);
    QVERIFY(!QFile::exists(arquivo));
    // The FIFO and the link are both left in place after the run.
    QVERIFY(QFileInfo(pasta.filePath("b.sql")).exists());
    QVERIFY(QFileInfo(pasta.filePath("c.sql")).isSymLink());
}

// When a key is missing the margin is 6.35 mm. Section and key names match in any case, and both a
// comma and a dot are read as the decimal separator.
void TstDialogos::margens_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("paisagem");
    QTest::addColumn<QMarginsF>("margens"); // left, top, right, bottom

    QTest::newRow("no MARGEM section") << "[VOSK]\nx=1\n"
                                       << false << QMarginsF(6.35, 6.35, 6.35, 6.35);
    // The Paisagem_Topo key is ignored here because the page is in portrait, so only the Retrato_
    // keys apply.
    QTest::newRow("portrait keys, comma decimals")
        << "[MARGEM]\nRetrato_Topo=10,5\nRetrato_Esquerda=12\nRetrato_Direita=8\n"
           "Retrato_Base=9.5\nPaisagem_Topo=1\n"
        << false << QMarginsF(12, 10.5, 8, 9.5);
    // Paisagem_Base is absent, so the bottom margin stays at the 6.35 default.
    QTest::newRow("landscape keys, one missing")
        << "[margem]\npaisagem_topo=3\nPaisagem_Esquerda=4\nPaisagem_Direita=5\n"
        << true << QMarginsF(4, 3, 5, 6.35);
}

void TstDialogos::margens()
{
    QFETCH(QString, ini);
    QFETCH(bool, paisagem);
    QFETCH(QMarginsF, margens);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("vosk_clt.ini");
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini.toUtf8());
    f.close();
    // The layout starts with zero margins, so every expected value can only come from
    // ConfigurarMargens.
    QPageLayout layout(QPageSize(QPageSize::A4),
        paisagem ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    ConfigurarMargens(layout, arquivo);
    QCOMPARE(layout.units(), QPageLayout::Millimeter);
    QCOMPARE(layout.margins(), margens);
}

// The sink records whether the wait dialog is visible at the moment a message appears. It must
// already be hidden then, and stay hidden afterwards.
void TstDialogos::mensagemEscondeEspera()
{
    bool visivelNaMensagem = true;
    DefinirSinkMensagem([&](const QString &, TipoMensagem, Botoes) {
        visivelNaMensagem = DlgEsperaForm()->isVisible();
        return int(BotaoOk);
    });
    MostrarEspera();
    QVERIFY(DlgEsperaForm()->isVisible());
    Mensagem("aviso", TipoMensagem::Aviso, BotaoOk);
    // The custom sink is removed before the checks, so a failing QVERIFY, which returns early,
    // does not leave it in place for later tests.
    DefinirSinkMensagem({});
    QVERIFY(!visivelNaMensagem);
    QVERIFY(!DlgEsperaForm()->isVisible());
}

void TstDialogos::esperaComProgresso_data()
{
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<qint64>("posicao");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("valor"); // the bar's
    QTest::addColumn<int>("maximo");
    QTest::newRow("a short step") << "Salvando..." << qint64(3) << qint64(10) << 3 << 10;
    QTest::newRow("a caption longer than the dialog: wrapped, never cut") << QStringLiteral(
        "Período: fevereiro/2024-1\nCalculando o custo das composições dos "
        "serviços da fonte VOSK, que são muitos e têm nomes compridos: "
        "serviço 123 de 4567") << qint64(123) << qint64(4567) << 123 << 4567;
    // A total of 0 gives the bar a maximum of 0, which QProgressBar shows as a busy indicator.
    QTest::newRow("no total: a moving bar") << "Calculando..." << qint64(0) << qint64(0) << 0 << 0;
    // 3000000000 of 6000000000 does not fit in the bar's int. Both numbers come out divided by 3,
    // giving 1000000000 of 2000000000, and the half-way ratio is kept.
    QTest::newRow("a count past an int")
        << "Lendo..." << qint64(3000000000) << qint64(6000000000) << 1000000000 << 2000000000;
}

// The wait dialog tells what is being done and how far, whole, and its guard puts it away.
void TstDialogos::esperaComProgresso()
{
    QFETCH(QString, legenda);
    QFETCH(qint64, posicao);
    QFETCH(qint64, total);
    QFETCH(int, valor);
    QFETCH(int, maximo);
    {
        // The guard lives only inside this block. Leaving the block must put the dialog away,
        // which is checked after the closing brace.
        EsperaAberta espera;
        MostrarProgresso(legenda, posicao, total);
        TDlgEsperaForm *d = DlgEsperaForm();
        QVERIFY(d->isVisible());
        auto *rotulo = d->findChild<QLabel *>(QStringLiteral("Legenda"));
        auto *barra = d->findChild<QProgressBar *>(QStringLiteral("Gauge"));
        QVERIFY(rotulo->isVisible() && barra->isVisible());
        QCOMPARE(rotulo->text(), legenda);
        QCOMPARE(barra->maximum(), maximo);
        if (maximo > 0) // no total: the bar moves by itself, its value means nothing
            QCOMPARE(barra->value(), valor);
        // The width stays between 331 and 600, so a long caption wraps onto more lines instead of
        // widening the dialog.
        QVERIFY(d->width() >= 331 && d->width() <= 600);
        // The label is at least as tall as its wrapped text needs at its present width, so no line
        // of the caption is cut off.
        QVERIFY2(rotulo->height() >= rotulo->heightForWidth(rotulo->width()),
            qPrintable(QStringLiteral("%1 < %2")
                           .arg(rotulo->height())
                           .arg(rotulo->heightForWidth(rotulo->width()))));
        QVERIFY(rotulo->geometry().right() < d->width());
    }
    QVERIFY(!DlgEsperaForm()->isVisible());
    // After the guard is gone the caption label is hidden too, not just the dialog.
    QVERIFY(DlgEsperaForm()->findChild<QLabel *>(QStringLiteral("Legenda"))->isHidden());
}

// Each row holds a factory rather than a widget, so the widget is built inside the test run that
// uses it.
void TstDialogos::titulosInteiros_data()
{
    QTest::addColumn<std::function<QWidget *()>>("criar");
    QTest::newRow("login") << std::function<QWidget *()>(
        [] { return new TIdentificacaoForm(ConfigConexao {}); });
    QTest::newRow("first-run server")
        << std::function<QWidget *()>([] { return new TIdentificacao2Form(ConfigConexao {}); });
    QTest::newRow("a message box of one word") << std::function<QWidget *()>([] {
        auto *caixa = new QMessageBox(QMessageBox::Warning,
            QStringLiteral("VOSK - Orçamento de Obras de Brevane"), QStringLiteral("Salvo."));
        // Applied by hand here: "Salvo." is so short that, without it, the box would be narrower
        // than its title.
        AjustarLarguraAoTitulo(caixa);
        return caixa;
    });
}

// A dialog is at least as wide as its title: the title bar never cuts the caption.
void TstDialogos::titulosInteiros()
{
    QFETCH(std::function<QWidget *()>, criar);
    // The unique_ptr owns the dialog and deletes it at the end of every row, including rows that
    // fail.
    std::unique_ptr<QWidget> dialogo(criar());
    dialogo->show();
    // Waits until the window is exposed, so it has its real on-screen size before TituloInteiro
    // measures it.
    QVERIFY(QTest::qWaitForWindowExposed(dialogo.get()));
    QVERIFY(TituloInteiro(dialogo.get()));
}

// Guardar returns true only when the work ends normally. Each kind of exception leads to its own
// message, or to none for a silent abort.
void TstDialogos::guarda_data()
{
    QTest::addColumn<std::function<void()>>("trabalho");
    QTest::addColumn<bool>("completou");
    QTest::addColumn<QStringList>("mensagens");

    QTest::newRow("work that ends") << std::function<void()>([] {}) << true << QStringList();
    QTest::newRow("server refusal shown as written") << std::function<void()>([] {
        throw vosk::remote::ErroChamada("Sem direito de gravação.");
    }) << false << QStringList {"Sem direito de gravação."};
    QTest::newRow("lost connection shown")
        << std::function<void()>([] { throw vosk::remote::ErroConexao("Conexão perdida."); })
        << false << QStringList {"Conexão perdida."};
    QTest::newRow("silent abort shows nothing")
        << std::function<void()>([] { vosk::data::silentAbort(); }) << false << QStringList();
    // Any other std::exception shows its what() text after "Erro inesperado: ".
    QTest::newRow("unexpected failure shown, never escapes") << std::function<void()>(
        [] { throw std::runtime_error("x"); }) << false << QStringList {"Erro inesperado: x"};
}

void TstDialogos::guarda()
{
    QFETCH(std::function<void()>, trabalho);
    QFETCH(bool, completou);
    QFETCH(QStringList, mensagens);
    RegistroMensagens registro;
    // Guardar is called directly, so any exception it let out would escape the test and make it
    // fail.
    QCOMPARE(Guardar(trabalho), completou);
    QCOMPARE(registro.textos(), mensagens);
}

QTEST_MAIN(TstDialogos)
#include "tst_dialogos.moc"
