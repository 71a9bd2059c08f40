// The preferences window: the settings row and vosk_clt.ini saved together, undo reading the
// file again, the sources a default may not be, the configured inputs' descriptions.

#include "client/data/ClientDataSet.h"
#include "client/shell/PreferenciasFrm.h"
#include "client/shell/Rotinas.h"
#include "client/widgets/DBRecordView.h"
#include "core/EncryptIt.h"
#include "core/IniFile.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace vosk;
using namespace vosk::shell;

namespace {

// Replaces the whole text the way a user would: focus, select all, then Delete to clear the
// selection, then the shared digitar helper types the new text. The edit therefore receives
// keystrokes rather than a setText call.
void redigitar(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    digitar(edit, texto);
}

} // namespace

// All the tests share one ClienteDeTeste that is built once in initTestCase. init opens a fresh
// preferences window before each test, and cleanup closes it afterwards.
class TstPreferencias : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void arquivoLidoEGravado();
    void salvarEDesfazer();
    void fontePadraoRecusada();
    void fontePadraoDaInstalacaoCentral();
    void descricaoDosInsumos();
    void empreendedorPadrao();
    void senhaArquivosContratadas();
    void rotulosDaConfiguracao();

private:
    // Lives for the whole run, so the rows seeded in initTestCase are seen by every test. Tests
    // that change tb_config or tb_fonte set those rows back before they end.
    std::unique_ptr<ClienteDeTeste> m_cliente;
    // Made the program folder before the client is built and before ArquivoIniCliente is first
    // asked for. The client's ini file is therefore created inside this temporary folder.
    QTemporaryDir m_pasta;
    // A QPointer clears itself when the window object is destroyed, so a window deleted on closing
    // leaves no dangling pointer here.
    QPointer<TPreferenciasForm> m_janela;
};

// Seeds the server and the ini file that later tests read back. There are two sources, DUVAK and
// PROP. PROP gets input 12 with a price for period 2024/5/1. In the ini, DirDic and Retrato_Topo
// are the values that salvarEDesfazer expects on opening.
void TstPreferencias::initTestCase()
{
    QVERIFY(m_pasta.isValid());
    // Must come first, so that the client and the ini file written below both use the temporary
    // folder.
    DefinirPastaPrograma(m_pasta.path());
    m_cliente = std::make_unique<ClienteDeTeste>();
    QVERIFY2(m_cliente->pronto(), qPrintable(m_cliente->erro()));
    ServidorDeTeste &srv = m_cliente->servidor();
    srv.executar("INSERT INTO tb_fonte VALUES ('DUVAK', 'Fonte antiga', 'S')");
    srv.executar("INSERT INTO tb_fonte VALUES ('PROP', 'Fonte própria', 'N')");
    srv.executar("INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                 "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, "
                 "gpin_nr_codigo) VALUES ('PROP', 12, 'Vale-transporte', 'VT', 'un', 'un', 1)");
    srv.executar("INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, "
                 "peri_nr_mes, peri_nr_ordem, inpr_vl_adotado) VALUES ('PROP', 12, 2024, 5, 1, "
                 "9.5)");
    srv.executar("INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, empr_in_tipo) VALUES "
                 "(1, 'Prefeitura', 'J')");
    srv.executar("INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, empr_in_tipo) VALUES "
                 "(2, 'Secretaria de Obras', 'J')");
    // Points tb_config's closed period and transport input at the PROP 12 row and its 2024/5/1
    // price. descricaoDosInsumos then finds "Vale-transporte" for InsumoValeTransporte. No basket
    // input is set, so InsumoCesta stays empty.
    srv.executar("UPDATE tb_config SET conf_nr_ano_fechado = 2024, conf_nr_mes_fechado = 5, "
                 "conf_nr_ordem_fechado = 1, conf_sg_fonte_transporte = 'PROP', "
                 "conf_nr_codigo_transporte = 12");
    // Only Retrato_Topo of the margins is written, so every other margin falls back to the 6.35 mm
    // default.
    IniFile ini(ArquivoIniCliente());
    ini.gravarTexto("VOSK", "DirDic", "/dados/dicionario");
    ini.gravarReal("MARGEM", "Retrato_Topo", 10);
    QVERIFY(ini.salvar());
}

void TstPreferencias::init()
{
    // Each test gets its own window. Edits left in browse mode or undone in one test therefore
    // cannot leak into the next.
    m_janela = new TPreferenciasForm(m_cliente->broker());
    QVERIFY(abrirJanela(m_janela));
    // Polled with QTRY_VERIFY, because the settings dataset need not be active yet when
    // abrirJanela returns.
    QTRY_VERIFY(cadastro(m_janela)->active());
}

void TstPreferencias::cleanup()
{
    // Tests that reopen the window leave m_janela pointing at the newest one, so this closes
    // whichever window is current.
    QVERIFY(fecharJanela(m_janela));
}

// Works on an ini file of its own in a separate temporary folder, leaving the client's file
// untouched. With no file present, reading gives the defaults: AutoUpdate off and 6.35 on all four
// portrait margins.
void TstPreferencias::arquivoLidoEGravado()
{
    QTemporaryDir pasta;
    IniFile ini(pasta.filePath("vosk_clt.ini"));
    PreferenciasLocais p = LerPreferenciasLocais(ini);
    QCOMPARE(p.atualizacao.AutoUpdate, false);
    QCOMPARE(p.retrato, QMarginsF(6.35, 6.35, 6.35, 6.35));
    p.atualizacao.AutoUpdate = true;
    p.atualizacao.UpdateType = "Local";
    p.atualizacao.ProxyPort = 3128;
    p.atualizacao.ProxyPassword = QStringLiteral("segredo ç");
    p.Imagens = "/img";
    p.paisagem = QMarginsF(1.5, 2.5, 3.5, 4.5);
    GravarPreferenciasLocais(ini, p);
    // ini.texto() is the text in memory after writing and before salvar. The proxy password must
    // not appear there in plain form.
    QVERIFY(!ini.texto().contains(QStringLiteral("segredo")));
    QVERIFY(ini.salvar());
    // A new IniFile on the same path reads the saved file from disk, not the object still in
    // memory. The round trip includes the "ç" in the password.
    const PreferenciasLocais lido = LerPreferenciasLocais(IniFile(ini.caminho()));
    QCOMPARE(lido.atualizacao.AutoUpdate, true);
    QCOMPARE(lido.atualizacao.UpdateType, QStringLiteral("Local"));
    QCOMPARE(lido.atualizacao.ProxyPort, 3128);
    QCOMPARE(lido.atualizacao.ProxyPassword, QStringLiteral("segredo ç"));
    QCOMPARE(lido.Imagens, QStringLiteral("/img"));
    QCOMPARE(lido.paisagem, QMarginsF(1.5, 2.5, 3.5, 4.5));
}

// The window offers no insert or delete. It opens in browse mode with the folder tabs disabled
// until actAlterar is clicked. Undo reads the values back from the file, and saving writes both
// the settings row and the ini file.
void TstPreferencias::salvarEDesfazer()
{
    RegistroMensagens mensagens;
    TPreferenciasForm *j = m_janela;
    QVERIFY(!acao(j, "actInserir")->isVisible() && !acao(j, "actExcluir")->isVisible());
    QCOMPARE(parte<QLineEdit>(j, "edtDirDic")->text(), QStringLiteral("/dados/dicionario"));
    QCOMPARE(parte<QDoubleSpinBox>(j, "Retrato_Topo")->value(), 10.0);
    QVERIFY(!parte<QWidget>(j, "tabPastas")->isEnabled());

    QVERIFY(clicarAcao(j, "actAlterar"));
    QVERIFY(parte<QWidget>(j, "tabPastas")->isEnabled()
        && parte<QWidget>(j, "tabAtualizacoes")->isEnabled());
    redigitar(parte<QLineEdit>(j, "edtDirDic"), "/outra/pasta");
    parte<QDoubleSpinBox>(j, "Paisagem_Esquerda")->setValue(12.3);
    QVERIFY(clicarAcao(j, "actDesfazer"));
    QCOMPARE(parte<QLineEdit>(j, "edtDirDic")->text(), QStringLiteral("/dados/dicionario"));
    // 6.35 and not 12.3, because undo reads the file again. The seeded file has no
    // Paisagem_Esquerda, so the default comes back.
    QCOMPARE(parte<QDoubleSpinBox>(j, "Paisagem_Esquerda")->value(), 6.35);
    // Millimetres in the Brazilian form, shown and typed.
    QCOMPARE(parte<QDoubleSpinBox>(j, "Paisagem_Esquerda")->text(), QStringLiteral("6,35 mm"));
    QCOMPARE(parte<QDoubleSpinBox>(j, "Retrato_Topo")->text(), QStringLiteral("10,00 mm"));
    // After undo the window is back in browse mode, so the tabs are disabled again.
    QVERIFY(!parte<QWidget>(j, "tabPastas")->isEnabled());

    QVERIFY(clicarAcao(j, "actAlterar"));
    parte<QCheckBox>(j, "chkAutoUpdate")->setChecked(true);
    // The update group follows the checkbox, so checking chkAutoUpdate enables grpAtualizacao.
    QVERIFY(parte<QGroupBox>(j, "grpAtualizacao")->isEnabled());
    redigitar(parte<QLineEdit>(j, "edtImagens"), "/img/vosk");
    QDoubleSpinBox *esquerda = parte<QDoubleSpinBox>(j, "Paisagem_Esquerda");
    esquerda->setFocus();
    esquerda->selectAll();
    // "12,3" is typed with the Brazilian decimal comma, as a user would enter it. The Tab that
    // follows leaves the spin box, so the typed text is committed before the value is compared.
    QTest::keyClicks(esquerda, QStringLiteral("12,3"));
    QTest::keyClick(esquerda, Qt::Key_Tab);
    QCOMPARE(esquerda->value(), 12.3);
    // The field takes "11,5" in the Brazilian form. The server count below proves it was stored as
    // 11.5.
    cadastro(j)->fieldByName("conf_pr_tributacao")->setAsString("11,5");
    QVERIFY(clicarAcao(j, "actSalvar"));
    // RegistroMensagens collects the messages shown during the test. An empty list means saving
    // raised none, and any text found is printed if the check fails.
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(m_cliente->servidor().contar("tb_config", "conf_pr_tributacao = 11.5"), qint64(1));
    const PreferenciasLocais p = LerPreferenciasLocais(IniFile(ArquivoIniCliente()));
    QCOMPARE(p.Imagens, QStringLiteral("/img/vosk"));
    QCOMPARE(p.paisagem.left(), 12.3);
    QCOMPARE(p.atualizacao.AutoUpdate, true);
    // DirDic keeps its seeded value, because the earlier change to it was undone before this edit.
    QCOMPARE(p.DirDic, QStringLiteral("/dados/dicionario"));
    QVERIFY(!parte<QWidget>(j, "tabPastas")->isEnabled());
}

// DUVAK is missing from the window's source list even though it is in tb_fonte. Forcing it into
// the default-source field throws, shows the message and leaves the field null, while PROP is
// accepted. The final undo leaves tb_config unchanged on the server.
void TstPreferencias::fontePadraoRecusada()
{
    RegistroMensagens mensagens;
    TPreferenciasForm *j = m_janela;
    QVERIFY(!parte<data::ClientDataSet>(j, "cdsFonte")
                 ->locate("font_sg_fonte", {QStringLiteral("DUVAK")}));
    QVERIFY(clicarAcao(j, "actAlterar"));
    data::Field *fonte = cadastro(j)->fieldByName("conf_sg_fonte_padrao");
    QVERIFY_THROWS_EXCEPTION(std::exception, fonte->setAsString("DUVAK"));
    QCOMPARE(mensagens.textos(),
        QStringList {"Não é possível mudar a fonte padrão para DUVAK ou NUVA!"});
    QVERIFY(fonte->isNull());
    fonte->setAsString("PROP");
    QCOMPARE(fonte->asString(), QStringLiteral("PROP"));
    QVERIFY(clicarAcao(j, "actDesfazer"));
}

// On the central installation the default source is "VOSK": "Fonte Padrão" shows it, and its
// list offers it beside the other sources; an outside installation's list never offers it.
void TstPreferencias::fontePadraoDaInstalacaoCentral()
{
    RegistroMensagens mensagens;
    ServidorDeTeste &srv = m_cliente->servidor();
    // These changes are made on the server while the window is open. The window is then closed and
    // init builds a new one that loads them.
    srv.executar("INSERT INTO tb_fonte VALUES ('VOSK', 'Fonte VOSK', 'N')");
    srv.executar("UPDATE tb_config SET conf_sg_fonte_padrao = 'VOSK', conf_sg_indice_1 = 'DUVAK'");
    QVERIFY(fecharJanela(m_janela));
    init();
    auto *fonte = m_janela->findChild<QComboBox *>(QStringLiteral("dblFontePadrao"));
    QVERIFY(fonte);
    QCOMPARE(fonte->currentText(), QStringLiteral("VOSK"));
    QVERIFY(clicarAcao(m_janela, "actAlterar"));
    QStringList oferecidas;
    for (int i = 0; i < fonte->count(); ++i)
        oferecidas << fonte->itemText(i);
    // DUVAK is in tb_fonte but not in the list, which offers only PROP and VOSK in that order.
    QCOMPARE(oferecidas, QStringList({"PROP", "VOSK"}));
    QVERIFY(clicarAcao(m_janela, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(srv.contar("tb_config", "conf_sg_fonte_padrao = 'VOSK'"), qint64(1));

    // Clearing both columns gives the outside-installation case. The DELETE below then returns
    // tb_fonte to the seeded rows for later tests.
    srv.executar("UPDATE tb_config SET conf_sg_fonte_padrao = NULL, conf_sg_indice_1 = NULL");
    QVERIFY(fecharJanela(m_janela));
    init();
    fonte = m_janela->findChild<QComboBox *>(QStringLiteral("dblFontePadrao"));
    QCOMPARE(fonte->currentText(), QString());
    QCOMPARE(fonte->findText(QStringLiteral("VOSK")), -1);
    srv.executar("DELETE FROM tb_fonte WHERE font_sg_fonte = 'VOSK'");
}

// "Empreendedor Padrão" shows what the settings hold: nothing while none is stored; the company
// chosen once saved, read again.
void TstPreferencias::empreendedorPadrao()
{
    RegistroMensagens mensagens;
    auto *empresa = m_janela->findChild<QComboBox *>(QStringLiteral("dblEmpresaPadrao"));
    QVERIFY(empresa);
    QCOMPARE(
        m_cliente->servidor().contar("tb_config", "conf_nr_empresa_padrao IS NULL"), qint64(1));
    // -1 is QComboBox's index for "no current item", so a NULL setting shows as blank rather than
    // as the first company.
    QCOMPARE(empresa->currentIndex(), -1);
    QCOMPARE(empresa->currentText(), QString());

    QVERIFY(clicarAcao(m_janela, "actAlterar"));
    QCOMPARE(empresa->currentText(), QString());
    const int secretaria = empresa->findText(QStringLiteral("Secretaria de Obras"));
    QVERIFY(secretaria >= 0);
    empresa->setFocus();
    empresa->setCurrentIndex(secretaria);
    // setCurrentIndex alone does not emit activated, which QComboBox sends only for a user's
    // choice. Emitting it here makes the pick look like one made by hand.
    emit empresa->activated(secretaria);
    QVERIFY(clicarAcao(m_janela, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // Company 2 is "Secretaria de Obras", seeded in initTestCase.
    QCOMPARE(m_cliente->servidor().contar("tb_config", "conf_nr_empresa_padrao = 2"), qint64(1));

    fecharJanela(m_janela);
    init();
    empresa = m_janela->findChild<QComboBox *>(QStringLiteral("dblEmpresaPadrao"));
    QCOMPARE(empresa->currentText(), QStringLiteral("Secretaria de Obras"));
    // Sets the column back to NULL, the state this test found at its start.
    m_cliente->servidor().executar("UPDATE tb_config SET conf_nr_empresa_padrao = NULL");
}

void TstPreferencias::descricaoDosInsumos()
{
    TPreferenciasForm *j = m_janela;
    // Resolved through conf_sg_fonte_transporte and conf_nr_codigo_transporte, which initTestCase
    // pointed at PROP 12.
    QCOMPARE(cadastro(j)->fieldByName("InsumoValeTransporte")->asString(),
        QStringLiteral("Vale-transporte"));
    QCOMPARE(cadastro(j)->fieldByName("InsumoCesta")->asString(), QString());
}

// The contractors' files' password: typed in a masked field, stored enciphered in vosk_clt.ini
// (never in the clear), shown masked when the window opens again.
void TstPreferencias::senhaArquivosContratadas()
{
    RegistroMensagens mensagens;
    auto *senha = m_janela->findChild<QLineEdit *>(QStringLiteral("edtSenhaArquivoGRV"));
    QVERIFY(senha);
    QCOMPARE(senha->echoMode(), QLineEdit::Password);
    QVERIFY(clicarAcao(m_janela, "actAlterar"));
    redigitar(senha, QStringLiteral("Çx9z"));
    QVERIFY(clicarAcao(m_janela, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    const IniFile ini(ArquivoIniCliente());
    // The file as written must not hold the typed password. Only its enciphered form, read by
    // lerCifrado, decodes back to "Çx9z".
    QVERIFY(!ini.texto().contains(QStringLiteral("Çx9z")));
    QCOMPARE(DecifrarSenha(ini.lerCifrado("VOSK", "SenhaArquivoGRV")), QStringLiteral("Çx9z"));

    QVERIFY(fecharJanela(m_janela));
    // A new window reads the file again. Its edit holds the deciphered text while still echoing it
    // masked.
    m_janela = new TPreferenciasForm(m_cliente->broker());
    QVERIFY(abrirJanela(m_janela));
    senha = m_janela->findChild<QLineEdit *>(QStringLiteral("edtSenhaArquivoGRV"));
    QCOMPARE(senha->text(), QStringLiteral("Çx9z"));
    QCOMPARE(senha->echoMode(), QLineEdit::Password);
}

// The settings the window carries without controls of their own keep their captions, as any
// message names them.
void TstPreferencias::rotulosDaConfiguracao()
{
    const data::ClientDataSet *c = cadastro(m_janela);
    QCOMPARE(c->fieldByName("conf_sg_indice_1")->rotulo(), QStringLiteral("Índice 1"));
    QCOMPARE(c->fieldByName("conf_sg_indice_2")->rotulo(), QStringLiteral("Índice 2"));
    QCOMPARE(
        c->fieldByName("conf_pr_subitem_maior")->rotulo(), QStringLiteral("SubItem maior que (%)"));
    QCOMPARE(
        c->fieldByName("conf_pr_subitem_menor")->rotulo(), QStringLiteral("SubItem menor que (%)"));
}

// QTEST_MAIN creates a full application object, which the widgets the tests open need.
QTEST_MAIN(TstPreferencias)
#include "tst_preferencias.moc"
