// The undertaking window against a real server configured with a small request limit
// (MaxRequisicao): a save whose request passes it is refused before anything leaves, the user told
// its size, the limit and what to do, and every change stays pending on a connection that goes
// on; the same change cut down is saved. The import window reads an exchange file against that
// limit.

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget-io/EmpresaTroca.h"
#include "client/budget/ImportacaoEmpreendimentoFrm.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "packet/PacketVariant.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vosk;

namespace {

constexpr qint64 Limite = 65536;

// The undertaking's notes as stored; null when it has none.
QVariant NotasGuardadas(ServidorOrcamento &s, int codigo)
{
    const packet::Dataset d = s.servidor().consultar(
        QStringLiteral("SELECT empr_tx_observacao FROM tb_empreendimento WHERE empr_nr_codigo = %1")
            .arg(codigo));
    return packet::toVariant(d.rows.at(0).at(0));
}

} // namespace

class TstLimiteRequisicaoJanela : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void salvamentoAlemDoLimite();
    void arquivoAlemDoLimiteNaImportacao();

private:
    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstLimiteRequisicaoJanela::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>(QString::fromLatin1(ServidorDeTeste::SecaoTolerante)
        + QStringLiteral("MaxRequisicao=%1\n").arg(Limite));
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarEmpreendimento(1, QStringLiteral("Escola"), 1);
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

// Notes of 70,000 characters pasted into the undertaking's memo make its save's request pass the
// server's 64 KiB.
void TstLimiteRequisicaoJanela::salvamentoAlemDoLimite()
{
    RegistroMensagens mensagens;
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Escola"));
    auto *notas
        = qobject_cast<QPlainTextEdit *>(j.campo("rvpEmpreendimento", "empr_tx_observacao"));
    QVERIFY(notas);
    const QString longas = QStringLiteral("Acesso pela rua B. ").repeated(3700);
    QVERIFY(longas.size() > 70000);
    notas->setFocus();
    QGuiApplication::clipboard()->setText(longas);
    QTest::keyClick(notas, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(notas->toPlainText(), longas);
    QVERIFY(j.pendente());

    mensagens.limpar();
    j.clicar("actSalvar");
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));
    for (const QString &trecho : {QStringLiteral("acima do limite de %1 bytes").arg(Limite),
             QStringLiteral("não foi enviada"), QStringLiteral("Grave as alterações em partes"),
             QStringLiteral("na seção [SERVIDOR] de vosk_svr.ini")})
        QVERIFY2(mensagens.contem(trecho), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(j.pendente());
    QVERIFY(j.acao("actSalvar")->isEnabled());
    QCOMPARE(notas->toPlainText(), longas);
    QVERIFY(NotasGuardadas(*m_srv, 1).isNull());
    QVERIFY(m_broker->conectado());

    // Cut down to what a request carries, the same change is saved on the same connection.
    notas->setFocus();
    notas->selectAll();
    digitar(notas, QStringLiteral("Acesso pela rua B."));
    mensagens.limpar();
    j.clicar("actSalvar");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j.pendente());
    QCOMPARE(NotasGuardadas(*m_srv, 1).toString(), QStringLiteral("Acesso pela rua B."));
}

// An exchange file of the same undertaking, its notes as long, well within the default request
// limit: the import window reads it against this server's and refuses it at the click, saying
// what to do, before any import is offered.
void TstLimiteRequisicaoJanela::arquivoAlemDoLimiteNaImportacao()
{
    RegistroMensagens mensagens;
    packet::Dataset d = budgetio::LerEmpreendimento(*m_broker, 1);
    d.rows[0][size_t(d.indexOf(QStringLiteral("empr_tx_observacao")))]
        = QStringLiteral("Acesso pela rua B. ").repeated(3700);
    budgetio::AnexarEmpresa(*m_broker, d);
    QTemporaryDir pasta;
    budgetio::SalvarArquivoEmpreendimento(
        budgetio::CaminhoArquivoEmpreendimento(pasta.path(), 1), d);
    const QString antes = m_srv->servidor().impressao();

    JanelaEmpreendimento j(*m_broker);
    const auto aberto
        = aoAbrir<budget::TImportacaoEmpreendimentoForm>([&pasta, &mensagens](QDialog *dialogo) {
              escolherPasta(dialogo, pasta.path());
              clicarArquivo(dialogo, QStringLiteral("EMP00001.VSK"));
              QVERIFY(!Achar<QPushButton>(dialogo, QStringLiteral("btnOK"))->isEnabled());
              QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));
              for (const QString &trecho :
                  {QStringLiteral("O arquivo EMP00001.VSK não pode ser importado: o "
                                  "empreendimento que ele traz é gravado de uma só vez"),
                      QStringLiteral("acima dos %1 bytes").arg(Limite),
                      QStringLiteral("na seção [SERVIDOR] de vosk_svr.ini")})
                  QVERIFY2(mensagens.contem(trecho), qPrintable(mensagens.textos().join(" | ")));
          });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(m_srv->servidor().impressao(), antes);
}

QTEST_MAIN(TstLimiteRequisicaoJanela)
#include "tst_limiterequisicaojanela.moc"
