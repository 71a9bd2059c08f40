// Trust on first use of the server's TLS certificate, through the login road of the main
// window against a real server that speaks TLS only.

#include "client/shell/CertificadosServidor.h"
#include "client/shell/ConexaoServidor.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/SequenciaLogin.h"
#include "core/IniFile.h"
#include "remote/Servidor.h"
#include "remote/Tls.h"
#include "server/CertificadoServidor.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/DialogosUmLogin.h"
#include "tests/shell/RegistroMensagens.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vosk::shell;

class TstCertificado : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pinnedAtFirstUseRefusedWhenChanged();

private:
    // Logs in through the main window's login road; true when it got in.
    bool entrar(RegistroMensagens &mensagens);
    void servirCom(const QString &nome);
    QString conhecida() const;

    QTemporaryDir m_pasta;
    std::unique_ptr<ServidorDeTeste> m_srv;
    QMap<QString, QString> m_impressoes; // of certificates "a" and "b"
};

void TstCertificado::initTestCase()
{
    QVERIFY(m_pasta.isValid());
    QDir(m_pasta.path()).mkpath(QStringLiteral("bin"));
    DefinirPastaPrograma(m_pasta.filePath(QStringLiteral("bin")));
    for (const QString nome : {"a", "b"})
        m_impressoes[nome] = vosk::server::gerarCertificado(
            m_pasta.filePath(nome + ".crt"), m_pasta.filePath(nome + ".key"), nome);
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario(QStringLiteral("ana"), QStringLiteral("orcar"), QStringLiteral("ro_admin"));
    servirCom("a");
}

void TstCertificado::servirCom(const QString &nome)
{
    m_srv->parar();
    m_srv->servidor().definirTls({vosk::remote::carregarIdentidade(m_pasta.filePath(nome + ".crt"),
                                      m_pasta.filePath(nome + ".key")),
        true});
    m_srv->reiniciar();
}

bool TstCertificado::entrar(RegistroMensagens &mensagens)
{
    mensagens.limpar();
    DialogosUmLogin dialogos;
    dialogos.identificacao = DadosIdentificacao {
        QStringLiteral("127.0.0.1:%1").arg(m_srv->porta()), "ana", "orcar", true};
    TMainForm janela;
    janela.definirDialogos(&dialogos);
    janela.conexao().definirProgramaServidor(QString());
    janela.conexao().definirTls(vosk::remote::Conexao::ModoTls::Sempre);
    return janela.actLogoutExecute();
}

QString TstCertificado::conhecida() const
{
    return vosk::IniFile(ArquivoIniCliente())
        .lerTexto(SecaoCertificados, QStringLiteral("127.0.0.1:%1").arg(m_srv->porta()));
}

void TstCertificado::pinnedAtFirstUseRefusedWhenChanged()
{
    RegistroMensagens mensagens;
    const QString a = m_impressoes["a"];
    const QString b = m_impressoes["b"];

    // First use, the user cancels: no connection, nothing kept.
    mensagens.respostas << BotaoCancelar;
    QVERIFY(!entrar(mensagens));
    QVERIFY2(mensagens.contem(QStringLiteral("foi cancelada")),
        qPrintable(mensagens.textos().join('\n')));
    QCOMPARE(conhecida(), QString());

    // First use, confirmed: the fingerprint is kept.
    QVERIFY(entrar(mensagens));
    QCOMPARE(mensagens.itens.size(), 1);
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Confirmacao);
    QVERIFY2(mensagens.contem(QStringLiteral("Primeira conexão segura com o servidor 127.0.0.1:%1")
                                  .arg(m_srv->porta()))
            && mensagens.contem(a),
        qPrintable(mensagens.textos().join('\n')));
    QCOMPARE(conhecida(), a);

    // The same certificate again: nothing to say.
    QVERIFY(entrar(mensagens));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join('\n')));

    // Another certificate: refused, both fingerprints named, the kept one unchanged.
    servirCom("b");
    QVERIFY(!entrar(mensagens));
    QCOMPARE(mensagens.itens.size(), 1);
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Erro);
    const QString texto = mensagens.itens.at(0).texto;
    QVERIFY2(texto.startsWith(QStringLiteral("O certificado do servidor 127.0.0.1:%1 mudou e a "
                                             "conexão foi recusada")
                                  .arg(m_srv->porta()))
            && texto.contains(a) && texto.contains(b) && texto.contains("[CERTIFICADOS]"),
        qPrintable(texto));
    QCOMPARE(conhecida(), a);

    // The administrator forgets the old one: the new certificate is taken as at first use.
    vosk::IniFile ini(ArquivoIniCliente());
    ini.apagarChave(SecaoCertificados, QStringLiteral("127.0.0.1:%1").arg(m_srv->porta()));
    QVERIFY(ini.salvar());
    QVERIFY(entrar(mensagens));
    QVERIFY2(mensagens.contem(b), qPrintable(mensagens.textos().join('\n')));
    QCOMPARE(conhecida(), b);
}

QTEST_MAIN(TstCertificado)
#include "tst_certificado.moc"
