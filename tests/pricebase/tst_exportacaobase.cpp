// The export and the publication of the price base against the real server, on the small base
// (a central installation): the four formats of one table as files, the package of the export,
// and the publication with its annex, its records, the dates on the prices and update.xml.

#include "client/pricebase/ComandosPeriodo.h"
#include "client/pricebase/ExportacaoBaseDados.h"
#include "client/pricebase/ListaPublicacoes.h"
#include "client/pricebase/PacotePrecos.h"
#include "client/pricebase/PublicacaoInternet.h"
#include "core/Compressao.h"
#include "core/Erro.h"
#include "core/Win1252.h"
#include "packet/PacketCodec.h"
#include "packet/PacketFile.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/pricebase/Instalacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vosk;
using namespace vosk::pricebase;

namespace {

// The source lists given to the export and publication. ORSE is the source row added in
// initTestCase.
const QStringList VoskOrse = {QStringLiteral("VOSK"), QStringLiteral("ORSE")};
const QStringList VoskSinapi = {QStringLiteral("VOSK"), QStringLiteral("SINAPI")};

// A missing file reads as the placeholder bytes, so a comparison fails on a readable value instead
// of matching empty content.
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
}

QStringList Arquivos(const QString &pasta)
{
    // Sorted by name, so the lists of written files compare in a stable order.
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestExportacaoBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void formatosDeUmaTabela_data();
    void formatosDeUmaTabela();
    void pacoteDeUmaTabela();
    void exportacaoNativaLidaPelaAtualizacao();
    void exportacaoSemPasta();
    void publicacaoDoPeriodo();
    void publicacaoRepetidaMantemUmaLinha();
    void publicacaoComAnexos();
    void publicacaoNaoConfirmada();
    void publicacaoRecusadaPeloBanco();

private:
    // Built once in initTestCase and shared by the export tests. The publication tests build their
    // own Instalacao, so the rows they record stay out of this one.
    std::unique_ptr<Instalacao> m_central;
    // Recreated in init before every test, so each test sees only the files it wrote itself.
    std::unique_ptr<QTemporaryDir> m_pasta;
};

void TestExportacaoBase::initTestCase()
{
    m_central = std::make_unique<Instalacao>(fixtures::BancoModeloBasePequena());
    QVERIFY2(m_central->pronto(), qPrintable(m_central->erro()));
    // A source whose description holds ";", quotes and a line break.
    m_central->srv.executar(QStringLiteral(
        "INSERT INTO tb_fonte VALUES ('ORSE', 'Orçamentos; \"Sergipe\"' || ASCII_CHAR(10) || "
        "'referência', 'S')"));
}

void TestExportacaoBase::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
}

void TestExportacaoBase::formatosDeUmaTabela_data()
{
    QTest::addColumn<FormatoExportacao>("formato");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QByteArray>("esperado");
    // Fields holding ";" are quoted, inner quotes are doubled and the line feed stays inside the
    // quotes. Lines end in CR LF and the bytes are Windows-1252.
    QTest::newRow("text separated by ';'")
        << FormatoExportacao::PontoEVirgula << "TB_FONTE.TXT"
        << ParaWin1252(u"VOSK;Fonte VOSK;N\r\n"
                       u"ORSE;\"Orçamentos; \"\"Sergipe\"\"\nreferência\";S\r\n");
    // In fixed width the line feed becomes a space, the quotes stay as they are, and each field is
    // padded to its width.
    QTest::newRow("fixed-width text")
        << FormatoExportacao::LarguraFixa << "TB_FONTE.TXT"
        << ParaWin1252(u"VOSK     Fonte VOSK                                         N\r\n"
                       u"ORSE     Orçamentos; \"Sergipe\" referência                   S\r\n");
    // The XML escapes the quote as &quot; and the line feed as &#10;. It declares each field's
    // width and marks the key as required.
    QTest::newRow("XML data packet")
        << FormatoExportacao::Xml << "TB_FONTE.XML"
        << QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?>"
                      "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                      "<FIELD attrname=\"FONT_SG_FONTE\" fieldtype=\"string\" WIDTH=\"8\" "
                      "required=\"true\"/>"
                      "<FIELD attrname=\"FONT_TX_DESCRICAO\" fieldtype=\"string\" WIDTH=\"50\"/>"
                      "<FIELD attrname=\"FONT_IN_REFERENCIA\" fieldtype=\"string\" WIDTH=\"1\"/>"
                      "</FIELDS><PARAMS/></METADATA><ROWDATA>"
                      "<ROW FONT_SG_FONTE=\"VOSK\" FONT_TX_DESCRICAO=\"Fonte VOSK\" "
                      "FONT_IN_REFERENCIA=\"N\"/>"
                      "<ROW FONT_SG_FONTE=\"ORSE\" FONT_TX_DESCRICAO=\"Orçamentos; "
                      "&quot;Sergipe&quot;&#10;referência\" FONT_IN_REFERENCIA=\"S\"/>"
                      "</ROWDATA></DATAPACKET>");
}

// Only "Fontes" checked: one file of that table, no package.
void TestExportacaoBase::formatosDeUmaTabela()
{
    QFETCH(FormatoExportacao, formato);
    QFETCH(QString, arquivo);
    QFETCH(QByteArray, esperado);
    ExportacaoBaseDados exportacao(m_central->broker);
    QStringList textos;
    exportacao.AoProgredir = [&](const ProgressoExportacao &p) {
        textos.append(QStringLiteral("%1 %2").arg(p.percentual).arg(p.texto));
    };
    // Table number 4 alone selects the "Fontes" table.
    const QStringList escritos = exportacao.Exportar(
        {fixtures::Fevereiro2024, VoskOrse, m_pasta->path(), {4}, formato, "PRECOS"});
    QCOMPARE(Arquivos(m_pasta->path()), QStringList {arquivo});
    QCOMPARE(escritos, QStringList {m_pasta->filePath(arquivo)});
    QCOMPARE(Ler(m_pasta->filePath(arquivo)), esperado);
    // The first progress text comes at 25 %. In the text formats a later text carries the row
    // count, (2), in parentheses; the XML run is not checked for that text.
    QCOMPARE(textos.first(), QStringLiteral("25 Exportando: <<TB_FONTE>>..."));
    if (formato != FormatoExportacao::Xml)
        QCOMPARE(textos.last(), QStringLiteral("25 Exportando: <<TB_FONTE>>(2)..."));
}

// The fourth format: the package of the one table, its record and rows; the import refuses it,
// a single table being no layout it knows.
void TestExportacaoBase::pacoteDeUmaTabela()
{
    ExportacaoBaseDados exportacao(m_central->broker);
    exportacao.Exportar({fixtures::Fevereiro2024, VoskOrse, m_pasta->path(), {4},
        FormatoExportacao::Nativo, "PRECOS"});
    // The native format writes one package named after the period and annex 00 instead of one file
    // per table.
    QCOMPARE(Arquivos(m_pasta->path()), QStringList {"20240201-00.VOSK"});
    packet::Dataset registros;
    QString erro;
    QVERIFY2(packet::decodeFile(Ler(m_pasta->filePath("20240201-00.VOSK")), &registros, &erro),
        qPrintable(erro));
    // One record for the one table. Fields 1 to 5 hold the provider, the quoted source list, the
    // year, the month and the order; field 6 holds the table's compressed rows.
    QCOMPARE(registros.rows.size(), size_t(1));
    const packet::Row &r = registros.rows[0];
    QCOMPARE(packet::toText(r[1]) + u'|' + packet::toText(r[2]) + u'|' + packet::toText(r[3]) + u'|'
            + packet::toText(r[4]) + u'|' + packet::toText(r[5]),
        QStringLiteral("dspFonte|'VOSK', 'ORSE'|2024|2|1"));
    packet::Dataset fontes;
    QVERIFY(packet::decodeDataset(Descompactar(std::get<QByteArray>(r[6])), &fontes, &erro));
    QCOMPARE(Instalacao::LinhasDe(fontes),
        QStringList({"ORSE|Orçamentos; \"Sergipe\"\nreferência|S", "VOSK|Fonte VOSK|N"}));
    // LerArquivoPacote throws Erro mentioning the layout, because a single-table package matches
    // none it reads.
    try {
        LerArquivoPacote(m_pasta->filePath("20240201-00.VOSK"));
        QFAIL("a package of one table was read");
    } catch (const Erro &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("leiaute")), qPrintable(e.mensagem()));
    }
}

void TestExportacaoBase::exportacaoNativaLidaPelaAtualizacao()
{
    // The table list starts empty and gets every number that TabelasExportacao offers.
    OpcoesExportacao opcoes {fixtures::Fevereiro2024, VoskSinapi, m_pasta->path(), {},
        FormatoExportacao::Nativo, "PRECOS"};
    for (const TabelaExportacao &t : TabelasExportacao())
        opcoes.tabelas.append(t.numero);
    ExportacaoBaseDados exportacao(m_central->broker);
    QString ultimo;
    exportacao.AoProgredir = [&](const ProgressoExportacao &p) { ultimo = p.texto; };
    exportacao.Exportar(opcoes);
    QCOMPARE(Arquivos(m_pasta->path()), QStringList {"20240201-00.VOSK"});
    // The last progress text is the save of the package, after all tables.
    QCOMPARE(ultimo, QStringLiteral("Salvando dados para o arquivo <<20240201-00.VOSK"));

    const PacotePrecos lido = LerArquivoPacote(m_pasta->filePath("20240201-00.VOSK"));
    QCOMPARE(lido.fontes, VoskSinapi);
    QCOMPARE(lido.periodo, fixtures::Fevereiro2024);
    // Sixteen records come back. Record 8 holds the inputs, and its row count must equal the
    // database count for VOSK and SINAPI.
    QCOMPARE(int(lido.registros.size()), 16);
    QCOMPARE(lido.registros[8].provedor, QStringLiteral("dspReorgInsumo"));
    // The inputs of the two sources, as the database holds them.
    QCOMPARE(int(lido.registros[8].dados.rows.size()),
        int(m_central->srv.contar("tb_insumo", "font_sg_fonte IN ('VOSK', 'SINAPI')")));
}

void TestExportacaoBase::exportacaoSemPasta()
{
    ExportacaoBaseDados exportacao(m_central->broker);
    try {
        // An empty folder throws Erro whose text equals MensagemSemPasta exactly.
        exportacao.Exportar({fixtures::Fevereiro2024, VoskSinapi, QString(), {9},
            FormatoExportacao::PontoEVirgula, QString()});
        QFAIL("exported without a folder");
    } catch (const Erro &e) {
        QCOMPARE(e.mensagem(), ExportacaoBaseDados::MensagemSemPasta);
    }
}

void TestExportacaoBase::publicacaoDoPeriodo()
{
    // A fresh installation, because the publication writes records and dates into the database.
    Instalacao central(fixtures::BancoModeloBasePequena());
    QVERIFY2(central.pronto(), qPrintable(central.erro()));
    PublicacaoInternet publicacao(central.broker);
    QStringList perguntas;
    // Perguntar answers the confirmation; returning true lets the publication be recorded.
    publicacao.Perguntar = [&](const QString &p) {
        perguntas.append(p);
        return true;
    };
    QStringList textos;
    publicacao.AoProgredir = [&](const QString &t, int posicao, int total) {
        textos.append(QStringLiteral("%1/%2 %3").arg(posicao).arg(total).arg(t));
    };
    const ResultadoPublicacao r
        = publicacao.Publicar(fixtures::Fevereiro2024, VoskSinapi, m_pasta->path());
    QVERIFY(r.registrada);
    // The question comes exactly once and is PerguntaArquivoGerado.
    QCOMPARE(perguntas, QStringList {PublicacaoInternet::PerguntaArquivoGerado});
    QCOMPARE(Arquivos(m_pasta->path()), QStringList({"20240201-00.VOSK", "update.xml"}));
    // Entry 0 comes before the first numbered step. The 21 steps match the 21 records read back
    // from the package below.
    QCOMPARE(textos.at(1), QStringLiteral("1/21 Publicando: VW_PERIODO..."));
    QCOMPARE(textos.at(17), QStringLiteral("17/21 Publicando: VW_INSUMO_PRECO_EQUIP_MAO..."));
    QCOMPARE(textos.last(), QStringLiteral("21/21 Salvando arquivo: 20242-1-0.VOSK..."));

    const QByteArray bytes = Ler(r.arquivo);
    // The reported digest must be the SHA-256 of the bytes actually on disk.
    QCOMPARE(r.sha256, Sha256Hex(bytes));
    QCOMPARE(int(LerPacote(bytes).registros.size()), 21);

    // One row of the period, dated today without time of day, with the package's digest.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00");
    // The publication row is annex 0. Its date is today at midnight, so the expected text appends
    // T00:00:00.000.
    QCOMPARE(central.Linhas("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, pubi_nr_anexo, "
                            "pubi_dt_publicacao, pubi_tx_sha256 FROM tb_publicacao_internet"),
        QStringList {
            QStringLiteral("2024|2|1|0|%1.000|%2").arg(hoje, QString::fromLatin1(r.sha256))});
    // The period's prices of the published sources take the date; the others keep none.
    QCOMPARE(central.Linhas("SELECT DISTINCT font_sg_fonte, inpr_dt_publicacao FROM "
                            "tb_insumo_preco WHERE peri_nr_mes = 2"),
        QStringList({"DUVAK|null", QStringLiteral("SINAPI|%1.000").arg(hoje),
            QStringLiteral("VOSK|%1.000").arg(hoje)}));
    // Service prices of January, or of DUVAK, keep no publication date.
    QCOMPARE(central.Linhas("SELECT DISTINCT svpr_dt_publicacao FROM tb_servico_preco WHERE "
                            "peri_nr_mes = 1 OR font_sg_fonte = 'DUVAK'"),
        QStringList {"null"});
    QCOMPARE(central.Linhas("SELECT DISTINCT svpr_dt_publicacao FROM tb_servico_preco WHERE "
                            "peri_nr_mes = 2 AND font_sg_fonte <> 'DUVAK'"),
        QStringList {QStringLiteral("%1.000").arg(hoje)});

    // update.xml beside the package lists it with its digest.
    const packet::Dataset lista = LerListaPublicacoes(Ler(m_pasta->filePath("update.xml")));
    // update.xml holds one entry, found by the package key, whose digest matches the result.
    QCOMPARE(lista.rows.size(), size_t(1));
    QCOMPARE(Sha256DaLista(lista, r.chave), r.sha256);
}

void TestExportacaoBase::publicacaoRepetidaMantemUmaLinha()
{
    Instalacao central(fixtures::BancoModeloBasePequena());
    QVERIFY2(central.pronto(), qPrintable(central.erro()));
    // A row for the same period and annex 0 already exists with an older date. Publishing rewrites
    // its date instead of adding a second row.
    central.srv.executar("INSERT INTO tb_publicacao_internet (peri_nr_ano, peri_nr_mes, "
                         "peri_nr_ordem, pubi_nr_anexo, pubi_dt_publicacao) VALUES (2024, 2, 1, "
                         "0, '2024-03-01 10:00:00')");
    PublicacaoInternet publicacao(central.broker);
    const ResultadoPublicacao r
        = publicacao.Publicar(fixtures::Fevereiro2024, VoskSinapi, m_pasta->path());
    QCOMPARE(r.chave.anexo, 0);
    QCOMPARE(central.Linhas("SELECT pubi_nr_anexo, pubi_dt_publicacao FROM "
                            "tb_publicacao_internet"),
        QStringList {
            QStringLiteral("0|%1T00:00:00.000").arg(QDate::currentDate().toString(Qt::ISODate))});
}

// With annex rows 0, 1 and 2 recorded the package is annex 02, which takes the digest; the
// monthly row takes the date.
void TestExportacaoBase::publicacaoComAnexos()
{
    Instalacao central(fixtures::BancoModeloBasePequena());
    QVERIFY2(central.pronto(), qPrintable(central.erro()));
    // Annex rows 0, 1 and 2 already exist, so the package takes the highest annex, 2. Row 1 keeps
    // its date and gets no digest.
    for (int anexo : {0, 1, 2})
        central.srv.executar("INSERT INTO tb_publicacao_internet (peri_nr_ano, peri_nr_mes, "
                             "peri_nr_ordem, pubi_nr_anexo, pubi_dt_publicacao) VALUES (2024, 2, "
                             "1, :anexo, '2024-03-01 10:00:00')",
            {{"anexo", qint64(anexo)}});
    PublicacaoInternet publicacao(central.broker);
    const ResultadoPublicacao r
        = publicacao.Publicar(fixtures::Fevereiro2024, VoskSinapi, m_pasta->path());
    QCOMPARE(r.chave, (ChavePacote {2024, 2, 1, 2}));
    QCOMPARE(QFileInfo(r.arquivo).fileName(), QStringLiteral("20240201-02.VOSK"));
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(central.Linhas("SELECT pubi_nr_anexo, pubi_dt_publicacao, pubi_tx_sha256 FROM "
                            "tb_publicacao_internet"),
        QStringList(
            {QStringLiteral("0|%1T00:00:00.000|null").arg(hoje), "1|2024-03-01T10:00:00.000|null",
                "2|2024-03-01T10:00:00.000|" + QString::fromLatin1(r.sha256)}));
    // January has no publication rows, so its annex is 0.
    QCOMPARE(PublicacaoInternet::Anexo(
                 central.broker.GetRecords("dspPublicacaoInternet", {}), fixtures::Janeiro2024),
        0);
}

// "No" to "O arquivo foi gerado com sucesso?": the file stays, nothing is recorded.
void TestExportacaoBase::publicacaoNaoConfirmada()
{
    Instalacao central(fixtures::BancoModeloBasePequena());
    QVERIFY2(central.pronto(), qPrintable(central.erro()));
    // A snapshot of the database, compared after the refused confirmation.
    const QString antes = central.Retrato();
    PublicacaoInternet publicacao(central.broker);
    publicacao.Perguntar = [](const QString &) { return false; };
    const ResultadoPublicacao r
        = publicacao.Publicar(fixtures::Fevereiro2024, VoskSinapi, m_pasta->path());
    QVERIFY(!r.registrada);
    // No update.xml is written when the user answers no.
    QCOMPARE(Arquivos(m_pasta->path()), QStringList {"20240201-00.VOSK"});
    QCOMPARE(central.Retrato(), antes);
}

// A user whose role writes nothing: the database step is refused and rolled back, the package
// stays written, update.xml is not.
void TestExportacaoBase::publicacaoRecusadaPeloBanco()
{
    // The installation logs in with the ro_consulta role instead of the default one.
    Instalacao central(fixtures::BancoModeloBasePequena(), QStringLiteral("ro_consulta"));
    QVERIFY2(central.pronto(), qPrintable(central.erro()));
    const QString antes = central.Retrato();
    PublicacaoInternet publicacao(central.broker);
    try {
        publicacao.Publicar(fixtures::Fevereiro2024, VoskSinapi, m_pasta->path());
        QFAIL("published without the right to write");
    } catch (const Erro &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("O banco de dados não foi alterado")),
            qPrintable(e.mensagem()));
    }
    QCOMPARE(Arquivos(m_pasta->path()), QStringList {"20240201-00.VOSK"});
    QCOMPARE(central.Retrato(), antes);
    // The rollback leaves no transaction open on the broker.
    QVERIFY(!central.broker.emTransacao());
}

// A GUI-less test main, since only files and the database are involved.
QTEST_GUILESS_MAIN(TestExportacaoBase)
#include "tst_exportacaobase.moc"
