// The update import against real servers: a central installation (the small base) publishes
// its periods; an outside installation (a new database) fetches update.xml and the package from
// a local https server and imports them. The refusals each leave the database as it was.

#include "client/pricebase/AtualizacaoBaseDados.h"
#include "client/pricebase/ComandosPeriodo.h"
#include "client/pricebase/DownloadAtualizacao.h"
#include "client/pricebase/ListaPublicacoes.h"
#include "client/pricebase/PacotePrecos.h"
#include "client/pricebase/PublicacaoInternet.h"
#include "core/Erro.h"
#include "packet/PacketFile.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/pricebase/Instalacao.h"
#include "tests/pricebase/PacoteTeste.h"
#include "tests/shell/ServidorHttps.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vosk;
using namespace vosk::pricebase;

namespace {

// The two sources every publication and test package here carries; PrepararComando gets the same
// list, so the queries checked against a package select the rows that package was built from.
const QStringList VoskSinapi = {QStringLiteral("VOSK"), QStringLiteral("SINAPI")};
// Keys of the two published periods; Fevereiro's package is served under the name
// 20240201-00.VOSK, as idaEVoltaPelaInternet checks after the download.
const ChavePacote Janeiro {2024, 1, 1, 0};
const ChavePacote Fevereiro {2024, 2, 1, 0};

// A file that cannot be opened reads as an empty array, so a comparison against a missing file
// fails on content instead of stopping the test.
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the central installation adds to the small base: the cost models, freight, an index, a
// composition summary and an input of February only.
const char *const ExtrasCentral[] = {
    "INSERT INTO tb_bdi (bdii_nr_codigo, bdii_nr_item, bdii_tx_descricao, bdii_sg_unidade, "
    "bdii_in_tipo, bdii_vl_incidencia, bdii_pr_incidencia) VALUES (1, '01000000000', "
    "'Administração central', '%', 'C', 1, 4.5)",
    "INSERT INTO tb_bdi (bdii_nr_codigo, bdii_nr_item, bdii_tx_descricao, bdii_sg_unidade, "
    "bdii_in_tipo, bdii_vl_incidencia, bdii_pr_incidencia) VALUES (2, '02000000000', 'Lucro', "
    "'%', 'F', 2, 7.25)",
    "INSERT INTO tb_encargo_social (peri_nr_ano, peri_nr_mes, peri_nr_ordem, enci_nr_item, "
    "enci_tx_descricao, enci_tx_formula, enci_vl_item, enci_in_sinal) VALUES (2024, 2, 1, "
    "'A01', 'INSS', '20', 20, '+')",
    "INSERT INTO tb_encargo_social_2 (peri_nr_ano, peri_nr_mes, peri_nr_ordem, enci_nr_item, "
    "enci_tx_descricao, enci_tx_formula, enci_vl_item, enci_in_sinal) VALUES (2024, 2, 1, "
    "'A01', 'INSS', '20', 20, '+')",
    "INSERT INTO tb_admin_local_01 (adlc_nr_codigo, adlc_nr_item, adlc_in_item, "
    "adlc_tx_descricao) VALUES (1, '01000000000', 'G', 'Equipe dirigente')",
    "INSERT INTO tb_admin_local_02 (adlc_nr_codigo, adlc_nr_item, adlc_in_item, "
    "adlc_tx_descricao) VALUES (1, '01000000000', 'G', 'Manutenção do canteiro')",
    "INSERT INTO tb_admin_local_03 (adlc_nr_codigo, adlc_nr_item, adlc_in_item, "
    "adlc_tx_descricao) VALUES (1, '01000000000', 'G', 'Equipamentos de apoio')",
    "INSERT INTO tb_insumo_frete VALUES ('VOSK', 1, 'VOSK', 2)",
    "INSERT INTO tb_indice (indi_nr_codigo, indi_tx_descricao) VALUES (1, 'INCC')",
    "INSERT INTO tb_composicao_resumo (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, "
    "peri_nr_ordem, font_sg_fonte_insu, insu_nr_codigo, insu_qn_quantidade, comp_in_insumo) "
    "VALUES ('VOSK', 10, 2024, 2, 1, 'VOSK', 1, 350, 'M')",
    "INSERT INTO tb_indice_periodo VALUES (1, 2024, 2, 1, 1.0234)",
    "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
    "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo, "
    "insu_in_desativado) VALUES ('VOSK', 9, 'prego', 'prego', 'kg', 'kg', 11, 'N')",
    "INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, "
    "peri_nr_ordem, inpr_vl_adotado) VALUES ('VOSK', 9, 2024, 2, 1, 12.5)",
};

// Legacy items the outside installation kept from earlier times.
const char *const LegadosFora[] = {
    "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
    "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo) "
    "VALUES ('DUVAK', 101, 'cimento', 'cimento', 'kg', 'kg', 11)",
    "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
    "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo, "
    "font_sg_fonte_ant, insu_nr_codigo_ant) VALUES ('DUVAK', 102, 'areia', 'areia', 'm3', "
    "'m3', 11, 'ORSE', 5)",
    "INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
    "serv_sg_unidade, gpsv_nr_codigo) VALUES ('DUVAK', 40, 'concreto', 'm3', 12)",
};

} // namespace

// QtTest runs the slots in their declared order and they share m_fora, so each test starts from
// what the ones before it left: the February import, then January's, then the republished
// February.
class TestAtualizacaoBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs first among the tests: every later import check assumes February is already in m_fora.
    void idaEVoltaPelaInternet();
    void proxyDasConfiguracoes();
    void segundaImportacaoNaoMudaNada();
    void recusas_data();
    void recusas();
    // Expects m_fora to already hold February, so January arrives as an older package and triggers
    // the question.
    void pacoteAntigoAplicadoSemSincronizar();
    void exclusaoSincronizada();
    void fonteSinapiDaInstalacao();
    void falhaNoServidorDesfazTudo();
    void instalacaoCentralMantemModelos();

private:
    // Publishes a period of the central installation into the https server's files.
    ResultadoPublicacao Publicar(const Periodo &periodo);
    // update.xml and a package fetched as "Via Internet" does; the path, or the failure.
    QString Baixar(const QString &url, const ChavePacote &chave, QString *erro);
    // A package given as a file of that name ("Via Arquivo"): the result, or the failure.
    QString AplicarArquivo(const QString &nome, const QByteArray &bytes, bool resposta = false);
    // Rows come back as "source|code|former source|former code", with null columns written as
    // null; the condition is pasted into the SQL as it is.
    QStringList Insumos(const QString &condicao = QStringLiteral("font_sg_fonte = 'VOSK'"));

    // Seeded from the small base plus ExtrasCentral; it only publishes.
    std::unique_ptr<Instalacao> m_central;
    // The importing installation; its database carries state from one test to the next.
    std::unique_ptr<Instalacao> m_fora;
    // Serves whatever its arquivos map holds by file name and counts requests in pedidos.
    std::unique_ptr<ServidorHttps> m_web;
    // Kept as a member so a test can still inspect its temporary folder or call it again after
    // Baixar returns.
    std::unique_ptr<DownloadAtualizacao> m_download;
    // Where PublicacaoInternet writes; each Publicar copies its whole content into the server.
    QTemporaryDir m_publicadas;
    // Receives the files given to AplicarArquivo.
    QTemporaryDir m_arquivos;
    QByteArray m_janeiro; // the January package as published
    // Questions asked through Perguntar accumulate here until a test clears them.
    QStringList m_perguntas;
};

ResultadoPublicacao TestAtualizacaoBase::Publicar(const Periodo &periodo)
{
    PublicacaoInternet publicacao(m_central->broker);
    const ResultadoPublicacao r = publicacao.Publicar(periodo, VoskSinapi, m_publicadas.path());
    // Every file in the folder is copied again, so a republished period replaces its package and
    // update.xml on the server while earlier packages stay served.
    for (const QString &nome : QDir(m_publicadas.path()).entryList(QDir::Files))
        m_web->arquivos[nome] = Ler(m_publicadas.filePath(nome));
    return r;
}

// Two waits: one for the list, one for the package. Each waits only while a request is pending, so
// a refusal decided at once returns straight away instead of sitting until the timeout.
QString TestAtualizacaoBase::Baixar(const QString &url, const ChavePacote &chave, QString *erro)
{
    // A fresh downloader for each call, so no earlier URL, list or failure carries over.
    m_download = std::make_unique<DownloadAtualizacao>();
    m_download->definirUrl(url);
    // Only the test server's certificate is trusted.
    m_download->definirCertificadosConfiaveis({m_web->certificado});
    QString caminho;
    QEventLoop laco;
    // A failure stores its message and ends whichever wait is running; erro must arrive empty,
    // because an empty erro is what tells Baixar the list step succeeded.
    connect(m_download.get(), &DownloadAtualizacao::falhou, &laco, [&](const QString &m) {
        *erro = m;
        laco.quit();
    });
    connect(m_download.get(), &DownloadAtualizacao::listaRecebida, &laco, &QEventLoop::quit);
    connect(m_download.get(), &DownloadAtualizacao::pacoteBaixado, &laco, [&](const QString &c) {
        caminho = c;
        laco.quit();
    });
    // One timer bounds both waits together at 30 seconds from here; it goes away with the loop
    // when the function returns.
    QTimer::singleShot(30000, &laco, &QEventLoop::quit);
    m_download->BuscarLista();
    // Without this check exec would block until the timer fired whenever the request had already
    // ended.
    if (m_download->emAndamento())
        laco.exec();
    // A failed or empty list stops before any package is asked for, and the path comes back empty.
    if (!erro->isEmpty() || m_download->lista().rows.empty())
        return {};
    // If the package fails, caminho stays empty and erro holds the reason.
    m_download->BaixarPacote(chave);
    if (m_download->emAndamento())
        laco.exec();
    return caminho;
}

QString TestAtualizacaoBase::AplicarArquivo(
    const QString &nome, const QByteArray &bytes, bool resposta)
{
    // The file keeps the given name inside m_arquivos.
    const QString caminho = m_arquivos.filePath(nome);
    QFile f(caminho);
    // The write failure is reported in a text none of the expected reasons contain, so a refusal
    // test cannot pass by accident.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QStringLiteral("(arquivo não gravado)");
    f.close();
    AtualizacaoBaseDados atualizacao(m_fora->broker);
    // Every question is recorded and answered with resposta; with false, an older package ends as
    // Cancelado.
    atualizacao.Perguntar = [&](const QString &p) {
        m_perguntas.append(p);
        return resposta;
    };
    // Refusals thrown as Erro become their message, which the callers match against the expected
    // reason.
    try {
        switch (atualizacao.AtualizarDoArquivo(caminho)) {
        case ResultadoAtualizacao::Aplicado:
            return AtualizacaoBaseDados::MensagemSucesso;
        case ResultadoAtualizacao::RecusadoSinapi:
            return AtualizacaoBaseDados::MensagemSinapi;
        case ResultadoAtualizacao::Cancelado:
            return QStringLiteral("cancelado");
        }
    } catch (const Erro &e) {
        return e.mensagem();
    }
    // Reached only if the import returns a value outside the three handled results.
    return {};
}

QStringList TestAtualizacaoBase::Insumos(const QString &condicao)
{
    return m_fora->Linhas("SELECT font_sg_fonte, insu_nr_codigo, font_sg_fonte_ant, "
                          "insu_nr_codigo_ant FROM tb_insumo WHERE "
        + condicao);
}

// Order matters: January is published before input 11 exists and February after it, so only
// February's package carries that input.
void TestAtualizacaoBase::initTestCase()
{
    m_web = std::make_unique<ServidorHttps>();
    QVERIFY2(m_web->pronto(), qPrintable(m_web->erro()));
    m_central = std::make_unique<Instalacao>(fixtures::BancoModeloBasePequena());
    QVERIFY2(m_central->pronto(), qPrintable(m_central->erro()));
    m_fora = std::make_unique<Instalacao>();
    QVERIFY2(m_fora->pronto(), qPrintable(m_fora->erro()));
    // Statements run on the central base only, so its packages carry these rows while m_fora
    // starts without them.
    for (const char *sql : ExtrasCentral)
        m_central->srv.executar(QLatin1String(sql));
    // The legacy rows let the import show how it links old items to their successors.
    for (const char *sql : LegadosFora)
        m_fora->srv.executar(QLatin1String(sql));

    // January is published first; an input created after it, then February.
    Publicar(fixtures::Janeiro2024);
    // Taken right after January's publication: the bytes of that package as served then.
    m_janeiro = m_web->arquivos.value(Janeiro.NomeArquivo());
    // Input 11 sits only in February's package; pacoteAntigoAplicadoSemSincronizar relies on that.
    m_central->srv.executar(
        "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
        "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo) "
        "VALUES ('VOSK', 11, 'brita', 'brita', 'm3', 'm3', 11)");
    const ResultadoPublicacao fevereiro = Publicar(fixtures::Fevereiro2024);
    QVERIFY(fevereiro.registrada);
    QCOMPARE(fevereiro.chave, Fevereiro);
}

void TestAtualizacaoBase::idaEVoltaPelaInternet()
{
    QString erro;
    QString ultimoProgresso;
    const QString caminho = Baixar(m_web->url(), Fevereiro, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // The downloaded file takes the package's name and is byte for byte the served one.
    QCOMPARE(QFileInfo(caminho).fileName(), QStringLiteral("20240201-00.VOSK"));
    QCOMPARE(Ler(caminho), m_web->arquivos.value("20240201-00.VOSK"));

    AtualizacaoBaseDados atualizacao(m_fora->broker);
    QList<ProgressoAtualizacao> progresso;
    atualizacao.AoProgredir = [&](const ProgressoAtualizacao &p) { progresso.append(p); };
    QCOMPARE(atualizacao.AtualizarDoArquivo(caminho), ResultadoAtualizacao::Aplicado);
    // A successful import leaves no transaction open.
    QVERIFY(!m_fora->broker.emTransacao());

    // Every table as published, row for row; the sources but for their mark, this
    // installation's own: the central's own source arrives as a reference source.
    const PacotePrecos publicado = LerArquivoPacote(caminho);
    // Publication commands 1 to 21 each match package record n-1; each record must hold rows, so
    // two empty lists cannot pass as equal. Record 9 is only checked for rows, not compared.
    for (int n = 1; n <= 21; ++n) {
        const ComandoPreparado c = PrepararComando(
            ComandoPublicacao(n, QStringLiteral("FIREBIRD")), VoskSinapi, fixtures::Fevereiro2024);
        QVERIFY2(!publicado.registros[size_t(n - 1)].dados.rows.empty(), qPrintable(c.sql));
        if (n == 9)
            continue;
        // The publisher's own query, prepared for the same sources and period, run on the
        // importing database must give exactly the package's rows.
        QCOMPARE(m_fora->Linhas(c.sql, c.parametros),
            Instalacao::LinhasDe(publicado.registros[size_t(n - 1)].dados));
    }
    // The central keeps its own source marked N while the importer receives both sources marked S.
    QCOMPARE(m_central->Linhas("SELECT font_sg_fonte, font_in_referencia FROM tb_fonte WHERE "
                               "font_sg_fonte = 'VOSK'"),
        QStringList {"VOSK|N"});
    QCOMPARE(m_fora->Linhas("SELECT font_sg_fonte, font_tx_descricao, font_in_referencia FROM "
                            "tb_fonte"),
        QStringList({"SINAPI|Sistema SINAPI|S", "VOSK|Fonte VOSK|S"}));
    // The last closed period and the month after it, opened here with February's rates (the
    // package holds February only); the package recorded with its digest.
    QCOMPARE(m_fora->Linhas("SELECT conf_nr_ano_fechado, conf_nr_mes_fechado, "
                            "conf_nr_ordem_fechado, conf_nr_ano_aberto, conf_nr_mes_aberto, "
                            "conf_nr_ordem_aberto FROM tb_config"),
        QStringList {"2024|2|1|2024|3|1"});
    QCOMPARE(m_fora->Linhas("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
                            "peri_dt_abertura IS NOT NULL, peri_dt_fechamento IS NULL, "
                            "peri_pr_juros, peri_pr_encargo_social FROM tb_periodo"),
        QStringList({"2024|2|1|true|false|12.00|120.5000", "2024|3|1|true|true|12.00|120.5000"}));
    // The package is recorded under its period with annex 0 and the SHA-256 hex of the very file
    // that was imported.
    QCOMPARE(m_fora->Linhas("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, pubi_nr_anexo, "
                            "pubi_tx_sha256 FROM tb_publicacao_internet"),
        QStringList {"2024|2|1|0|" + QString::fromLatin1(Sha256Hex(Ler(caminho)))});
    // The legacy items point to their successors, one that named its own keeps it.
    QCOMPARE(
        Insumos("font_sg_fonte = 'DUVAK'"), QStringList({"DUVAK|101|VOSK|1", "DUVAK|102|ORSE|5"}));
    // The legacy service 40 now points to service 31 of VOSK.
    QCOMPARE(m_fora->Linhas("SELECT font_sg_fonte_ant, serv_nr_codigo_ant FROM tb_servico "
                            "WHERE font_sg_fonte = 'DUVAK'"),
        QStringList {"VOSK|31"});

    // The window's texts as the import went.
    QCOMPARE(progresso.first().geral, QStringLiteral("Atualizando: Período..."));
    QCOMPARE(progresso.first().tabela, QStringLiteral("Abrindo base de dados atual..."));
    // A text counts whether it showed up as the table line or as the general line.
    const auto achar = [&](const QString &texto) {
        return std::any_of(progresso.begin(), progresso.end(),
            [&](const ProgressoAtualizacao &p) { return p.tabela == texto || p.geral == texto; });
    };
    QVERIFY(achar(QStringLiteral("Atualizando registro: 1 de 1...")));
    QVERIFY(achar(QStringLiteral("Salvando para o Banco de Dados...")));
    QVERIFY(achar(QStringLiteral("Sincronizando: Resumo de Composições...")));
    // The general position ends at 26.
    QCOMPARE(progresso.last().posicaoGeral, 26);
}

// "Usar Proxy": the request goes to the proxy of the settings, which is asked to connect to the
// agency's server (this one answers nothing, so the list is not read).
void TestAtualizacaoBase::proxyDasConfiguracoes()
{
    // Port 0 makes the settings produce no proxy.
    QVERIFY(!ProxyDasConfiguracoes(QStringLiteral("proxy"), 0, {}, {}).usar);
    // A fake proxy: it gathers the request up to the end of its headers and closes without
    // answering, so the list can never arrive.
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    QByteArray pedido;
    connect(&proxy, &QTcpServer::newConnection, &proxy, [&] {
        QTcpSocket *s = proxy.nextPendingConnection();
        // The socket is captured by value; pedido lives until the test ends.
        connect(s, &QTcpSocket::readyRead, s, [&pedido, s] {
            pedido += s->readAll();
            if (pedido.contains("\r\n\r\n"))
                s->close();
        });
    });
    DownloadAtualizacao download;
    download.definirUrl(m_web->url());
    download.definirProxy(ProxyDasConfiguracoes(
        QStringLiteral("127.0.0.1"), proxy.serverPort(), QStringLiteral("ana"), {}));
    QSignalSpy falhou(&download, &DownloadAtualizacao::falhou);
    // The https server must get no request of its own, proving the traffic went only through the
    // proxy.
    const int pedidos = m_web->pedidos;
    download.BuscarLista();
    QVERIFY(falhou.wait(30000));
    QCOMPARE(falhou.first().first().toString(), DownloadAtualizacao::MensagemSemLista);
    // The proxy is asked to tunnel to the test server's host and port.
    QVERIFY2(pedido.startsWith("CONNECT 127.0.0.1:" + QByteArray::number(m_web->serverPort())),
        pedido.constData());
    QCOMPARE(m_web->pedidos, pedidos);
}

// Importing the same package again must leave the database exactly as before.
void TestAtualizacaoBase::segundaImportacaoNaoMudaNada()
{
    const QString antes = m_fora->Retrato(false);
    QString erro;
    const QString caminho = Baixar(m_web->url(), Fevereiro, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    AtualizacaoBaseDados atualizacao(m_fora->broker);
    QCOMPARE(atualizacao.AtualizarDoArquivo(caminho), ResultadoAtualizacao::Aplicado);
    QCOMPARE(m_fora->Retrato(false), antes);
    // Still a single publication record, so the repeated package did not add a second one.
    QCOMPARE(m_fora->srv.contar("tb_publicacao_internet"), 1);
}

// Each row names a case and a fragment its refusal message must contain.
void TestAtualizacaoBase::recusas_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("tampered package, downloaded") << "alterado baixado"
                                                  << "não confere com o resumo (SHA-256)";
    QTest::newRow("wrong digest in update.xml") << "resumo errado"
                                                << "não confere com o resumo (SHA-256)";
    QTest::newRow("http address") << "http"
                                  << "precisa começar com https://";
    QTest::newRow("tampered package file") << "alterado"
                                           << "foi alterado depois de gravado";
    QTest::newRow("truncated file") << "truncado"
                                    << "não pode ser aplicado";
    QTest::newRow("cut source list") << "lista cortada"
                                     << "a lista de fontes do pacote";
    QTest::newRow("unknown layout") << "leiaute"
                                    << "nenhum leiaute conhecido";
    QTest::newRow("decompression bomb") << "bomba"
                                        << "excedem o limite";
    QTest::newRow("older package, declined") << "antigo"
                                             << "cancelado";
}

void TestAtualizacaoBase::recusas()
{
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    // Every case must leave this snapshot unchanged and no transaction open.
    const QString antes = m_fora->Retrato();
    // A copy of the served files, used to put the server back after a case alters it.
    const QMap<QString, QByteArray> servidos = m_web->arquivos;
    const QString nome = Fevereiro.NomeArquivo();
    const QByteArray fevereiro = servidos.value(nome);
    // Flips the lowest bit of one byte: the file keeps its size but no longer matches its digest.
    const auto alterado = [&](qsizetype posicao) {
        QByteArray b = fevereiro;
        b[posicao] = char(b[posicao] ^ 0x01);
        return b;
    };
    // The package's records, changed.
    const auto registros = [&](const std::function<void(packet::Dataset &)> &mudar) {
        packet::Dataset d;
        QString erro;
        packet::decodeFile(fevereiro, &d, &erro);
        mudar(d);
        return packet::encodeFile(d);
    };
    const auto campo = [](const packet::Dataset &d, const char *nome) {
        return size_t(d.indexOf(QLatin1String(nome)));
    };

    QString mensagem;
    if (caso == u"alterado baixado" || caso == u"resumo errado") {
        if (caso == u"alterado baixado") {
            // One byte flipped in the middle of the served package; update.xml still holds the
            // original digest.
            m_web->arquivos[nome] = alterado(fevereiro.size() / 2);
        } else {
            // Every row of update.xml gets the digest of other bytes, so the untouched package no
            // longer matches it.
            packet::Dataset lista = LerListaPublicacoes(servidos.value("update.xml"));
            const int resumo = lista.indexOf(tb_publicacao_internet::pubi_tx_sha256);
            for (packet::Row &r : lista.rows)
                r[size_t(resumo)] = QString::fromLatin1(Sha256Hex("outro pacote"));
            m_web->arquivos["update.xml"] = XmlListaPublicacoes(lista);
        }
        QVERIFY(Baixar(m_web->url(), Fevereiro, &mensagem).isEmpty());
        // The refused file is gone.
        QCOMPARE(QDir(m_download->pastaTemporaria()).entryList(QDir::Files), QStringList());
        // The original files are served again for the cases that follow.
        m_web->arquivos = servidos;
    } else if (caso == u"http") {
        // An http address is refused before any request reaches the server, and asking for a
        // package afterwards starts nothing.
        const int pedidos = m_web->pedidos;
        QVERIFY(
            Baixar(m_web->url().replace("https://", "http://"), Fevereiro, &mensagem).isEmpty());
        QCOMPARE(m_web->pedidos, pedidos);
        m_download->BaixarPacote(Fevereiro);
        QVERIFY(!m_download->emAndamento());
    } else if (caso == u"alterado") {
        // Here the flipped byte sits 100 bytes from the end and arrives as a file, which gives a
        // different reason than a download.
        mensagem = AplicarArquivo(nome, alterado(fevereiro.size() - 100));
    } else if (caso == u"truncado") {
        mensagem = AplicarArquivo(nome, fevereiro.left(fevereiro.size() - 1000));
    } else if (caso == u"lista cortada") {
        // The source list is cut in the middle of a name.
        mensagem = AplicarArquivo(nome, registros([&](packet::Dataset &d) {
            for (packet::Row &r : d.rows)
                r[campo(d, "Fontes")] = QStringLiteral("'VOSK', 'SIN");
        }));
    } else if (caso == u"leiaute") {
        // Records 2 to 6 left out and the others numbered 1 to 16: a 16-record package whose
        // tables are not those of the 16-record layout.
        mensagem = AplicarArquivo(nome, registros([&](packet::Dataset &d) {
            // Erasing indices 1 to 5 drops records 2 to 6, so 21 records become 16, renumbered 1
            // to 16.
            d.rows.erase(d.rows.begin() + 1, d.rows.begin() + 6);
            for (size_t i = 0; i < d.rows.size(); ++i)
                d.rows[i][campo(d, "ID")] = qint64(i + 1);
        }));
    } else if (caso == u"bomba") {
        mensagem = AplicarArquivo(nome, registros([&](packet::Dataset &d) {
            // Record 15 gets a zlib stream that inflates to one byte beyond the table limit.
            d.rows[14][campo(d, "File")] = teste_pacote::BombaZlib(LimitesPacote().tabela + 1);
        }));
    } else if (caso == u"antigo") {
        // Cleared so that exactly one question can be checked, naming January against February;
        // answered no, the import is cancelled.
        m_perguntas.clear();
        mensagem = AplicarArquivo(Janeiro.NomeArquivo(), m_janeiro, false);
        QCOMPARE(m_perguntas,
            QStringList {AtualizacaoBaseDados::PerguntaPacoteAntigo(Janeiro, Fevereiro)});
    }
    QVERIFY2(mensagem.contains(motivo), qPrintable(mensagem));
    // These two cases end without the "not changed" sentence: one never reaches the import, the
    // other is a cancellation.
    if (caso != u"http" && caso != u"antigo")
        QVERIFY2(
            mensagem.endsWith(AtualizacaoBaseDados::MensagemNaoAlterado), qPrintable(mensagem));
    QCOMPARE(m_fora->Retrato(), antes);
    QVERIFY(!m_fora->broker.emTransacao());
}

// An older package, accepted at the question: applied without synchronising, so the input the
// central installation created after it stays.
void TestAtualizacaoBase::pacoteAntigoAplicadoSemSincronizar()
{
    // Input 11 is absent from January's package yet stays, because the accepted older package is
    // applied without synchronising.
    QCOMPARE(Insumos("insu_nr_codigo = 11"), QStringList {"VOSK|11|null|null"});
    QCOMPARE(AplicarArquivo(Janeiro.NomeArquivo(), m_janeiro, true),
        AtualizacaoBaseDados::MensagemSucesso);
    QCOMPARE(Insumos("insu_nr_codigo = 11"), QStringList {"VOSK|11|null|null"});
    // January's prices came in; February stays the last closed period.
    QCOMPARE(m_fora->srv.contar("tb_insumo_preco", "peri_nr_mes = 1"),
        m_central->srv.contar(
            "tb_insumo_preco", "peri_nr_mes = 1 AND font_sg_fonte IN ('VOSK', 'SINAPI')"));
    // February remains the last closed month and March the open one.
    QCOMPARE(m_fora->Linhas("SELECT conf_nr_mes_fechado, conf_nr_mes_aberto FROM tb_config"),
        QStringList {"2|3"});
    // February's and January's packages are both recorded now.
    QCOMPARE(m_fora->srv.contar("tb_publicacao_internet"), 2);
}

// February published again without an input: "Não Sincronizar" keeps it, the synchronisation
// deletes it with its price.
void TestAtualizacaoBase::exclusaoSincronizada()
{
    // The central drops input 9 and republishes February, replacing the package served under the
    // same name.
    m_central->srv.executar("DELETE FROM tb_insumo WHERE font_sg_fonte = 'VOSK' AND "
                            "insu_nr_codigo = 9");
    const ResultadoPublicacao r = Publicar(fixtures::Fevereiro2024);
    QCOMPARE(r.chave, Fevereiro);
    const QString prego = QStringLiteral("VOSK|9|null|null");
    // m_fora still holds input 9 from the earlier February imports.
    QVERIFY(Insumos().contains(prego));

    QString erro;
    const QString caminho = Baixar(m_web->url(), Fevereiro, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    AtualizacaoBaseDados atualizacao(m_fora->broker);
    // With synchronisation off, rows missing from the package stay.
    atualizacao.naoSincronizar = true;
    QCOMPARE(atualizacao.AtualizarDoArquivo(caminho), ResultadoAtualizacao::Aplicado);
    QVERIFY(Insumos().contains(prego));

    atualizacao.naoSincronizar = false;
    // The same file with synchronisation deletes input 9 and its prices, leaving the VOSK inputs
    // exactly as the central's.
    QCOMPARE(atualizacao.AtualizarDoArquivo(caminho), ResultadoAtualizacao::Aplicado);
    QVERIFY(!Insumos().contains(prego));
    QCOMPARE(m_fora->srv.contar("tb_insumo_preco", "insu_nr_codigo = 9"), 0);
    QCOMPARE(Insumos(),
        m_central->Linhas("SELECT font_sg_fonte, insu_nr_codigo, "
                          "font_sg_fonte_ant, insu_nr_codigo_ant FROM "
                          "tb_insumo WHERE font_sg_fonte = 'VOSK'"));
}

// The installation has a source "SINAPI" of its own: a package of it before July 2014 is refused
// with the rule's message and nothing is written.
void TestAtualizacaoBase::fonteSinapiDaInstalacao()
{
    const QString antes = m_fora->Retrato();
    // A minimal 16-record package dated June 2014 for both sources.
    const PacotePrecos junho = teste_pacote::PacoteMinimo(16, VoskSinapi, {2014, 6, 1});
    QCOMPARE(AplicarArquivo(QStringLiteral("20140601-00.VOSK"), BytesPacote(junho)),
        AtualizacaoBaseDados::MensagemSinapi);
    QCOMPARE(m_fora->Retrato(), antes);
}

// A row the server refuses late in the import (a composition without its quantity): every table
// merged before it is rolled back too.
void TestAtualizacaoBase::falhaNoServidorDesfazTudo()
{
    // The package is built from the published February file and changed in two places so the
    // failure comes after earlier tables have merged.
    const QString antes = m_fora->Retrato();
    PacotePrecos pacote = LerArquivoPacote(m_publicadas.filePath(Fevereiro.NomeArquivo()));
    packet::Dataset &insumos = teste_pacote::Registro(pacote, "dspReorgInsumo").dados;
    packet::Row novo = insumos.rows.front();
    // A new input 99 that would be written before the compositions.
    novo[size_t(insumos.indexOf("insu_nr_codigo"))] = qint64(99);
    insumos.rows.push_back(novo);
    packet::Dataset &composicao = teste_pacote::Registro(pacote, "dspReorgComposicao").dados;
    packet::Row errada = composicao.rows.front();
    errada[size_t(composicao.indexOf("comp_nr_codigo"))] = qint64(999);
    // A composition with code 999 and no quantity, which the server rejects.
    errada[size_t(composicao.indexOf("comp_qn_quantidade"))] = packet::Value {};
    composicao.rows.push_back(errada);

    const QString mensagem = AplicarArquivo(Fevereiro.NomeArquivo(), BytesPacote(pacote));
    QVERIFY2(mensagem.startsWith(QStringLiteral("O servidor recusou um registro de "
                                                "\"Composições\"")),
        qPrintable(mensagem));
    QVERIFY2(mensagem.endsWith(AtualizacaoBaseDados::MensagemNaoAlterado), qPrintable(mensagem));
    // Input 99 and everything else merged before the bad row is rolled back with it.
    QCOMPARE(m_fora->Retrato(), antes);
    QVERIFY(!m_fora->broker.emTransacao());
}

// On the central installation a package leaves its own models, periods and groups as they are
// and merges the tables of its sources; a package that carries the central's own source "VOSK"
// is refused whole.
void TestAtualizacaoBase::instalacaoCentralMantemModelos()
{
    // A fresh central base, separate from m_central, so none of the extras are in it.
    Instalacao central(fixtures::BancoModeloBasePequena());
    QVERIFY2(central.pronto(), qPrintable(central.erro()));
    PacotePrecos pacote = LerArquivoPacote(m_publicadas.filePath(Fevereiro.NomeArquivo()));
    packet::Dataset &insumos = teste_pacote::Registro(pacote, "dspReorgInsumo").dados;
    const int descricao = insumos.indexOf("insu_tx_descricao");
    // Every input row of the package gets a new description so a write to either source would
    // show.
    for (packet::Row &r : insumos.rows)
        r[size_t(descricao)] = QStringLiteral("descrição nova");
    AtualizacaoBaseDados atualizacao(central.broker);
    const QString antes = central.Retrato();
    try {
        // With VOSK among its sources the package is refused whole, message first, then a line
        // break and the "not changed" sentence.
        atualizacao.AtualizarBaseDados(pacote, Fevereiro);
        QFAIL("a package of the central's own source was applied");
    } catch (const Erro &e) {
        QCOMPARE(e.mensagem(),
            AtualizacaoBaseDados::MensagemFontePropria({QStringLiteral("VOSK")}) + u'\n'
                + AtualizacaoBaseDados::MensagemNaoAlterado);
    }
    QCOMPARE(central.Retrato(), antes);

    // Kept to SINAPI, the same package is applied.
    pacote.fontes = QStringList {QStringLiteral("SINAPI")};
    QCOMPARE(atualizacao.AtualizarBaseDados(pacote, Fevereiro), ResultadoAtualizacao::Aplicado);
    // The package carries a BDI model, social charges, freight, an index: none came in.
    for (const char *tabela : {"tb_bdi", "tb_encargo_social", "tb_encargo_social_2",
             "tb_admin_local_01", "tb_insumo_frete", "tb_indice", "tb_indice_periodo"})
        QCOMPARE(central.srv.contar(QLatin1String(tabela)), 0);
    // Only the SINAPI inputs take the new description; the central's own VOSK inputs keep theirs.
    QCOMPARE(central.Linhas("SELECT DISTINCT insu_tx_descricao FROM tb_insumo WHERE "
                            "font_sg_fonte = 'SINAPI'"),
        QStringList {"descrição nova"});
    QVERIFY(!central
                 .Linhas("SELECT DISTINCT insu_tx_descricao FROM tb_insumo WHERE "
                         "font_sg_fonte = 'VOSK'")
                 .contains(QStringLiteral("descrição nova")));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestAtualizacaoBase)
#include "tst_atualizacaobase.moc"
