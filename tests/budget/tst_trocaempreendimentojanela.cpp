// The exchange of undertakings driven in the undertaking window against real servers: the export
// window writing the exchange file (asking before replacing one), the import window reading it
// and the whole undertaking stored in another installation's database, equal row for row; a
// stored undertaking of the same code replaced, kept beside or left alone; a refusal of the
// server during the replace leaving the old undertaking whole; bad files refused with nothing
// written, a file replaced by a special one after it was listed refused at the click, a FIFO or a
// folder of /dev refused as the export's file; the consultation role and unsaved changes; a
// contractor file stored as an imported undertaking, and refused without its password; the
// undertaking's company travelling with it, stored in the other installation or found there by its
// CNPJ.

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget-io/ArquivoGaruv.h"
#include "client/budget-io/EmpresaTroca.h"
#include "client/budget/ExportacaoEmpreendimentoFrm.h"
#include "client/budget/ImportacaoEmpreendimentoFrm.h"
#include "client/budget/JanelasTroca.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/widgets/DBGrid.h"
#include "core/ArquivoComum.h"
#include "core/EncryptIt.h"
#include "core/IniFile.h"
#include "packet/PacketCodec.h"
#include "packet/PacketFile.h"
#include "packet/PacketVariant.h"
#include "tests/budget-io/ArquivosGaruvTeste.h"
#include "tests/budget-io/EmpreendimentoCompleto.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <sys/stat.h>

using namespace vosk;
using namespace vosk::budget;

namespace {

const QString Descricao = QStringLiteral("Escola Estadual d'Oeste — reforma");
const QString Continuar = QStringLiteral(
    "Você escolheu a opção de importação de um empreendimento completo, deseja continuar?");
const QString JaExiste = QStringLiteral(
    "Já existe um empreendimento cadastrado com o número 00007, deseja substituí-lo?");

QStringList nomesListados(QWidget *dialogo)
{
    auto *lista = Achar<QTreeWidget>(dialogo, QStringLiteral("lvArquivos"));
    QStringList nomes;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        nomes << lista->topLevelItem(i)->text(0);
    return nomes;
}

// The undertaking as stored, without what an import sets anew (the registration time) and what
// it never carries (the freight rows).
packet::Dataset semRegistroNemFrete(packet::Dataset d)
{
    for (packet::Row &r : d.rows) {
        r[size_t(d.indexOf(QStringLiteral("empr_dt_cadastro")))] = packet::Value {};
        auto &frete = std::get<packet::DatasetPtr>(
            r[size_t(d.indexOf(QStringLiteral("qryEmpreendimentoFrete")))]);
        frete->rows.clear();
    }
    return d;
}

// A copy of the source that shares none of its nested tables, so a change to it stays its own.
packet::Dataset copiaFunda(const packet::Dataset &d)
{
    packet::Dataset copia;
    QString erro;
    if (!packet::decodeDataset(packet::encodeDataset(d), &copia, &erro))
        qFatal("%s", qPrintable(erro));
    return copia;
}

packet::Value &celula(packet::Dataset &d, size_t linha, const char *coluna)
{
    return d.rows[linha][size_t(d.indexOf(QLatin1String(coluna)))];
}

packet::Dataset &aninhado(packet::Dataset &d, size_t linha, const char *coluna)
{
    return *std::get<packet::DatasetPtr>(celula(d, linha, coluna));
}

QString descricaoGuardada(ServidorOrcamento &s, int codigo)
{
    const packet::Dataset d = s.servidor().consultar(
        QStringLiteral("SELECT empr_tx_descricao FROM tb_empreendimento WHERE empr_nr_codigo = %1")
            .arg(codigo));
    return d.rows.empty() ? QString() : packet::toVariant(d.rows[0][0]).toString();
}

} // namespace

class TstTrocaEmpreendimentoJanela : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listaDeArquivos();
    void pastasDoSistemaNaoTravam();
    void trocadoDepoisDeListado_data();
    void trocadoDepoisDeListado();
    void exportacaoEmArquivoEspecial_data();
    void exportacaoEmArquivoEspecial();
    void exportarEImportarEmOutroBanco();
    void codigoJaGuardado_data();
    void codigoJaGuardado();
    void recusaNaSubstituicaoDeixaOAntigo();
    void chaveRepetidaNoArquivo();
    void cronogramaDasObras();
    void empreendedorNaJanelaQueImportou();
    void listaAcompanhaAPasta();
    void arquivoRuimRecusado_data();
    void arquivoRuimRecusado();
    void consultaEAlteracoesPendentes();
    void existenteComoNovo();
    void arquivoDeContratada();
    void arquivoDeContratadaRecusado_data();
    void arquivoDeContratadaRecusado();
    void arquivoDeContratadaRecusadoNoOK();
    void arquivoDeContratadaComNumerosReais();
    void numerosPuladosPerguntados();
    void propostaDeContratadaAnalisada();
    void empresaViajaComOEmpreendimento();
    void recusaNaoDeixaEmpresa();
    void empresaSemNomeNemDocumento();
    void codigoLivreNoTopo_data();
    void codigoLivreNoTopo();
    void localizarAposContratada();

private:
    // The exchange file of undertaking 7 of the source database, in its folder.
    QString arquivoDeOrigem();
    // The destination holding only an undertaking 7 of its own ("Antigo", one work, two rows).
    void destinoComSeteAntigo();
    // The import window opened from a new window over the destination, the exchange file of
    // that folder chosen and confirmed.
    void importarArquivo(const QString &pasta, const QString &nome);
    // Undertaking 7 of the source database changed by `alterar`, its exchange file imported into
    // the emptied destination and the import confirmed: the messages shown.
    QStringList importarAlterado(const std::function<void(packet::Dataset &)> &alterar);

    QTemporaryDir m_casa;
    QString m_pasta;
    std::unique_ptr<ServidorOrcamento> m_origem;
    std::unique_ptr<ServidorOrcamento> m_destino;
    std::unique_ptr<data::ConnectionBroker> m_brokerOrigem;
    std::unique_ptr<data::ConnectionBroker> m_brokerDestino;
};

void TstTrocaEmpreendimentoJanela::initTestCase()
{
    // The folder trees start at the desktop: the test's own.
    QVERIFY(m_casa.isValid());
    qputenv("HOME", QFile::encodeName(m_casa.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_casa.filePath(QStringLiteral("config"))));
    m_pasta = m_casa.filePath(QStringLiteral("Desktop/troca"));
    QVERIFY(QDir().mkpath(m_pasta));
    QCOMPARE(PastaInicialTroca(), m_casa.filePath(QStringLiteral("Desktop")));

    m_origem = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_origem->pronto(), qPrintable(m_origem->erro()));
    CriarEmpreendimentoCompleto(*m_origem);
    // Nothing an import fills in is left empty, so the copy must equal it.
    for (const char *sql :
        {"UPDATE tb_empreendimento SET empr_in_calculo_transporte = 'S', "
         "empr_in_calculo_refeicao = 'N', empr_in_encargo_social2 = 'C', "
         "empr_pr_encargo_social2 = 80.25, empr_nr_periodo_cronograma = 3 WHERE empr_nr_codigo = 7",
            "UPDATE tb_empreendimento_obra SET obra_nr_periodo_inicio = 1, "
            "obra_nr_periodo_cronograma = 3 WHERE empr_nr_codigo = 7",
            "UPDATE tb_empreendimento_obra_orca SET orca_in_identacao = 'N' WHERE "
            "orca_in_identacao IS NULL"})
        m_origem->servidor().executar(QString::fromUtf8(sql));
    m_brokerOrigem = m_origem->entrar(QStringLiteral("orcamentista"));

    m_destino = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_destino->pronto(), qPrintable(m_destino->erro()));
    // This computer's settings (the contractor files' password) in a folder of the test's.
    QVERIFY(QDir().mkpath(m_casa.filePath(QStringLiteral("programa"))));
    shell::DefinirPastaPrograma(m_casa.filePath(QStringLiteral("programa")));
    m_destino->servidor().executar(QStringLiteral(
        "INSERT INTO tb_servico_conversao (font_sg_fonte_ant, comp_cd_composicao_ant, "
        "font_sg_fonte, serv_nr_codigo) VALUES ('SINAPI', 'A''1', 'VOSK', 11)"));
    // A budget row the destination refuses (the refusal of a replacing copy).
    m_destino->servidor().executar(
        QStringLiteral("ALTER TABLE tb_empreendimento_obra_orca ADD CONSTRAINT ck_teste_troca "
                       "CHECK (orca_tx_descricao IS NULL OR orca_tx_descricao <> 'Recusada')"));
    m_brokerDestino = m_destino->entrar(QStringLiteral("orcamentista"));
}

QString TstTrocaEmpreendimentoJanela::arquivoDeOrigem()
{
    const QString caminho = budgetio::CaminhoArquivoEmpreendimento(m_pasta, 7);
    if (!QFile::exists(caminho))
        budgetio::ExportarEmpreendimento(*m_brokerOrigem, 7, caminho);
    return caminho;
}

void TstTrocaEmpreendimentoJanela::destinoComSeteAntigo()
{
    m_destino->servidor().executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    m_destino->criarEmpreendimento(7, QStringLiteral("Antigo"), 1);
    m_destino->criarLinhas(7, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Fundações")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Estaca"), QStringLiteral("m"), 10,
                50}});
}

QStringList TstTrocaEmpreendimentoJanela::importarAlterado(
    const std::function<void(packet::Dataset &)> &alterar)
{
    RegistroMensagens mensagens;
    m_destino->servidor().executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/alteradoXXXXXX")));
    packet::Dataset fonte = budgetio::LerEmpreendimento(*m_brokerOrigem, 7);
    alterar(fonte);
    budgetio::SalvarArquivoEmpreendimento(
        budgetio::CaminhoArquivoEmpreendimento(pasta.path(), 7), fonte);
    mensagens.respostas = {shell::BotaoSim};
    importarArquivo(pasta.path(), QStringLiteral("EMP00007.VSK"));
    return mensagens.textos();
}

void TstTrocaEmpreendimentoJanela::importarArquivo(const QString &pasta, const QString &nome)
{
    JanelaEmpreendimento j(*m_brokerDestino);
    importarNaJanela(j, pasta, nome);
}

// Folders and exchange and contractor files in any letter case; never a ".ZIP", folder or not.
void TstTrocaEmpreendimentoJanela::listaDeArquivos()
{
    QTemporaryDir pasta;
    for (const char *arquivo : {"b.vsk", "A.GRV", "c.zip", "d.ZIP", "notas.txt", "EMP00001.VSK"}) {
        QFile f(pasta.filePath(QLatin1String(arquivo)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("obras")));
    QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("antigas.Zip")));
    QStringList nomes;
    for (const QFileInfo &f : ArquivosDeTroca(pasta.path()))
        nomes << f.fileName();
    QCOMPARE(nomes,
        QStringList({QStringLiteral("A.GRV"), QStringLiteral("b.vsk"),
            QStringLiteral("EMP00001.VSK"), QStringLiteral("obras")}));
}

// The import window's folder tree opened into /proc (as a click on its arrow opens it), and a
// folder holding a FIFO and links to it and to a file of /proc named as exchange and contractor
// files: nothing is read to list them, and only the regular file is listed.
void TstTrocaEmpreendimentoJanela::pastasDoSistemaNaoTravam()
{
    QTemporaryDir pasta;
    QCOMPARE(::mkfifo(QFile::encodeName(pasta.filePath("fila.vsk")).constData(), 0600), 0);
    QVERIFY(QFile::link(pasta.filePath("fila.vsk"), pasta.filePath("ligado.GRV")));
    QVERIFY(QFile::link(QFile::exists("/proc/kmsg") ? "/proc/kmsg" : "/proc/self/status",
        pasta.filePath("sistema.VSK")));
    QFile comum(pasta.filePath("EMP00001.VSK"));
    QVERIFY(comum.open(QIODevice::WriteOnly));
    comum.close();
    QStringList emProc, naPasta;
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&](QDialog *d) {
        auto *arvore = Achar<QTreeView>(d, QStringLiteral("tvPastas"));
        auto *modelo = qobject_cast<QFileSystemModel *>(arvore->model());
        QVERIFY(modelo);
        escolherPasta(d, QStringLiteral("/proc"));
        arvore->expand(modelo->index(QStringLiteral("/proc")));
        QTRY_VERIFY(modelo->rowCount(modelo->index(QStringLiteral("/proc"))) > 1);
        emProc = nomesListados(d);
        escolherPasta(d, pasta.path());
        naPasta = nomesListados(d);
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QVERIFY2(emProc.contains(QStringLiteral("self")), qPrintable(emProc.join(u' ')));
    QCOMPARE(naPasta, QStringList {QStringLiteral("EMP00001.VSK")});
}

void TstTrocaEmpreendimentoJanela::trocadoDepoisDeListado_data()
{
    QTest::addColumn<QString>("alvo"); // "fila": a FIFO of the test's folder
    QTest::newRow("a link into /proc") << "/proc/self/status";
    QTest::newRow("a link to a FIFO") << "fila";
}

// An exchange file listed, then replaced by a link to a special file before the user clicks it:
// judged at the click, as the reader opens it, and refused with its reason; nothing read (a file
// of /proc reports 0 bytes and was read whole, a FIFO blocks its reader), nothing stored.
void TstTrocaEmpreendimentoJanela::trocadoDepoisDeListado()
{
    QFETCH(QString, alvo);
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    const QString antes = RetratoTroca(m_destino->servidor());
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/trocadoXXXXXX")));
    const QString listado = QDir(pasta.path()).filePath(QStringLiteral("EMP00007.VSK"));
    QVERIFY(QFile::copy(arquivoDeOrigem(), listado));
    const QString fila = pasta.filePath(QStringLiteral("fila"));
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);

    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&](QDialog *d) {
        escolherPasta(d, pasta.path());
        QCOMPARE(nomesListados(d), QStringList {QStringLiteral("EMP00007.VSK")});
        // replaced before the folder's watcher lists it again
        QVERIFY(QFile::remove(listado));
        QVERIFY(QFile::link(alvo == QLatin1String("fila") ? fila : alvo, listado));
        clicarArquivo(d, QStringLiteral("EMP00007.VSK"));
        QVERIFY(!Achar<QPushButton>(d, QStringLiteral("btnOK"))->isEnabled());
        QVERIFY(Achar<QLineEdit>(d, QStringLiteral("dbeCodigo"))->text().isEmpty());
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.textos(), QStringList {MensagemArquivoEspecial(listado)});
    QCOMPARE(RetratoTroca(m_destino->servidor()), antes);
}

void TstTrocaEmpreendimentoJanela::exportacaoEmArquivoEspecial_data()
{
    QTest::addColumn<QString>("pasta"); // empty: a folder of the test's
    QTest::addColumn<QString>("nome"); // what EMP00007.VSK is there: "fila", "ligado" or nothing
    QTest::newRow("the file's name a FIFO") << QString() << "fila";
    QTest::newRow("the file's name a link to a FIFO") << QString() << "ligado";
    QTest::newRow("a folder of /dev") << "/dev/shm" << QString();
}

// The export's file where a FIFO or a device is, or in a folder of /dev: refused with its reason
// before anything is asked or read, the window left open; the FIFO stays one (it was replaced by
// a regular file), nothing is written in /dev.
void TstTrocaEmpreendimentoJanela::exportacaoEmArquivoEspecial()
{
    QFETCH(QString, pasta);
    QFETCH(QString, nome);
    if (!pasta.isEmpty() && !QFileInfo(pasta).isDir())
        QSKIP("this machine has no such folder");
    RegistroMensagens mensagens;
    QTemporaryDir saida(m_pasta + QStringLiteral("/especialXXXXXX"));
    const QString destino = pasta.isEmpty() ? saida.path() : pasta;
    const QString arquivo = budgetio::CaminhoArquivoEmpreendimento(destino, 7);
    const QString fila = saida.filePath(QStringLiteral("fila"));
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    if (nome == QLatin1String("fila"))
        QVERIFY(QFile::rename(fila, arquivo));
    else if (nome == QLatin1String("ligado"))
        QVERIFY(QFile::link(fila, arquivo));
    const auto limpar = qScopeGuard([&] {
        if (!pasta.isEmpty())
            QFile::remove(arquivo);
    });
    const bool existia = QFileInfo::exists(arquivo);

    JanelaEmpreendimento j(*m_brokerOrigem);
    escolherNaPesquisa(QStringLiteral("Escola"));
    j.clicar(QStringLiteral("actLocalizar"));
    bool abertaDepois = false;
    const auto aberto = aoAbrir<TExportacaoEmpreendimentoForm>([&](QDialog *d) {
        escolherPasta(d, destino);
        pressionar(d, "btnOK");
        abertaDepois = d->isVisible();
    });
    j.acao(QStringLiteral("actExportacaoEmpreendimentoFile"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.textos(), QStringList {MensagemDestinoEspecial(arquivo)});
    QVERIFY(abertaDepois);
    QCOMPARE(QFileInfo::exists(arquivo), existia);
    struct stat estado
    { };
    if (existia) {
        QCOMPARE(::stat(QFile::encodeName(arquivo).constData(), &estado), 0);
        QVERIFY(S_ISFIFO(estado.st_mode));
    }
}

// The export from the window of one installation, the import from the window of another: the
// undertaking stored equal row for row in its sixteen tables (but the registration time and the
// freight rows, which never travel into the database), and opened.
void TstTrocaEmpreendimentoJanela::exportarEImportarEmOutroBanco()
{
    RegistroMensagens mensagens;
    m_destino->servidor().executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    QTemporaryDir saida(m_pasta + QStringLiteral("/saidaXXXXXX"));
    const QString arquivo = saida.filePath(QStringLiteral("EMP00007.VSK"));
    {
        JanelaEmpreendimento j(*m_brokerOrigem);
        escolherNaPesquisa(QStringLiteral("Escola"));
        j.clicar(QStringLiteral("actLocalizar"));
        QVERIFY(j.acao(QStringLiteral("actExportacaoEmpreendimentoFile"))->isEnabled());
        const auto aberto = aoAbrir<TExportacaoEmpreendimentoForm>([&saida](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Exportação de Empreendimento para Arquivo"));
            escolherPasta(d, saida.path());
            QCOMPARE(Achar<QLabel>(d, QStringLiteral("lblPasta"))->text(),
                QDir::toNativeSeparators(saida.path()));
            pressionar(d, "btnOK");
        });
        j.acao(QStringLiteral("actExportacaoEmpreendimentoFile"))->trigger();
        QVERIFY(*aberto);
        QCOMPARE(mensagens.textos(),
            QStringList {QStringLiteral("O empreendimento 7 foi exportado com sucesso!")});
        QVERIFY(QFile::exists(arquivo));

        // A file of that name is replaced only when the user says so.
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        mensagens.limpar();
        mensagens.respostas = {shell::BotaoNao};
        const auto denovo = aoAbrir<TExportacaoEmpreendimentoForm>([&saida](QDialog *d) {
            escolherPasta(d, saida.path());
            pressionar(d, "btnOK");
            QVERIFY(d->isVisible());
        });
        j.acao(QStringLiteral("actExportacaoEmpreendimentoFile"))->trigger();
        QVERIFY(*denovo);
        QCOMPARE(mensagens.textos(),
            QStringList {QStringLiteral(
                "O arquivo EMP00007.VSK já existe nesta pasta, deseja substituí-lo?")});
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
    }

    mensagens.limpar();
    JanelaEmpreendimento destino(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&saida](QDialog *d) {
        QVERIFY(!Achar<QPushButton>(d, QStringLiteral("btnOK"))->isEnabled());
        escolherPasta(d, saida.path());
        QCOMPARE(nomesListados(d), QStringList {QStringLiteral("EMP00007.VSK")});
        clicarArquivo(d, QStringLiteral("EMP00007.VSK"));
        QCOMPARE(Achar<QLineEdit>(d, QStringLiteral("dbeCodigo"))->text(), QStringLiteral("00007"));
        QCOMPARE(Achar<QLineEdit>(d, QStringLiteral("dbeDescricao"))->text(), Descricao);
        QCOMPARE(Achar<QLineEdit>(d, QStringLiteral("dbeValorTotal"))->text(),
            QStringLiteral("1.234.567,89"));
        auto *obras = Achar<QTableWidget>(d, QStringLiteral("grdObraArquivo"));
        QCOMPARE(obras->rowCount(), 2);
        QCOMPARE(obras->item(1, 1)->text(), QStringLiteral("Obra 2"));
        pressionar(d, "btnOK");
    });
    destino.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.textos(), QStringList {Continuar});

    const packet::Dataset original = budgetio::LerEmpreendimento(*m_brokerOrigem, 7);
    const packet::Dataset copia = budgetio::LerEmpreendimento(*m_brokerDestino, 7);
    QCOMPARE(copia.rows.size(), size_t(1));
    QCOMPARE(semRegistroNemFrete(copia), semRegistroNemFrete(original));
    QCOMPARE(m_destino->servidor().contar(QStringLiteral("tb_empreendimento_frete")), qint64(0));
    const QVariant registro = packet::toVariant(
        copia.rows[0][size_t(copia.indexOf(QStringLiteral("empr_dt_cadastro")))]);
    QCOMPARE(registro.toDateTime().date(), QDate::currentDate());

    // Opened in the window, its figures those of the file.
    data::ClientDataSet *cadastro = destino.conjunto(QStringLiteral("cdsCadastro"));
    QCOMPARE(cadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger(), qint64(7));
    QCOMPARE(valor(*cadastro, "empr_vl_faturamento"), 1234567.89);
    QVERIFY(!destino.pendente());
}

void TstTrocaEmpreendimentoJanela::codigoJaGuardado_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("codigoDaCopia"); // 0: none stored
    QTest::addColumn<QString>("descricaoDoSete");
    QTest::newRow("Yes replaces the stored one") << int(shell::BotaoSim) << 7 << Descricao;
    QTest::newRow("No stores it under the next free code")
        << int(shell::BotaoNao) << 8 << QStringLiteral("Antigo");
    QTest::newRow("Cancel imports nothing")
        << int(shell::BotaoCancelar) << 0 << QStringLiteral("Antigo");
}

void TstTrocaEmpreendimentoJanela::codigoJaGuardado()
{
    QFETCH(int, resposta);
    QFETCH(int, codigoDaCopia);
    QFETCH(QString, descricaoDoSete);
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    arquivoDeOrigem();
    mensagens.respostas = {shell::BotaoSim, resposta};
    importarArquivo(m_pasta, QStringLiteral("EMP00007.VSK"));
    QCOMPARE(mensagens.textos(), QStringList({Continuar, JaExiste}));

    ServidorDeTeste &s = m_destino->servidor();
    QCOMPARE(descricaoGuardada(*m_destino, 7), descricaoDoSete);
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento")), qint64(codigoDaCopia == 8 ? 2 : 1));
    if (codigoDaCopia > 0) {
        QCOMPARE(descricaoGuardada(*m_destino, codigoDaCopia), Descricao);
        const QString daCopia = QStringLiteral("empr_nr_codigo = %1").arg(codigoDaCopia);
        QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra"), daCopia), qint64(2));
        QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra_orca"), daCopia), qint64(4));
    }
    // The old undertaking's rows are gone only when it was replaced.
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra_orca"),
                 QStringLiteral("orca_tx_descricao = 'Estaca'")),
        qint64(resposta == shell::BotaoSim ? 0 : 1));
}

// A row the server refuses while the replacing copy is applied: nothing of the copy is stored
// and the undertaking it was to replace stays whole, with the server's message.
void TstTrocaEmpreendimentoJanela::recusaNaSubstituicaoDeixaOAntigo()
{
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    // Undertaking 7 with a budget row the destination's database refuses, in the last work.
    packet::Dataset fonte = budgetio::LerEmpreendimento(*m_brokerOrigem, 7);
    packet::Dataset &obras = *std::get<packet::DatasetPtr>(
        fonte.rows[0][size_t(fonte.indexOf(QStringLiteral("qryEmpreendimentoObra")))]);
    packet::Dataset &linhas = *std::get<packet::DatasetPtr>(
        obras.rows[1][size_t(obras.indexOf(QStringLiteral("qryEmpreendimentoObraOrcamento")))]);
    linhas.rows[1][size_t(linhas.indexOf(QStringLiteral("orca_tx_descricao")))]
        = QStringLiteral("Recusada");
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/recusaXXXXXX")));
    budgetio::SalvarArquivoEmpreendimento(
        budgetio::CaminhoArquivoEmpreendimento(pasta.path(), 7), fonte);
    ServidorDeTeste &s = m_destino->servidor();
    mensagens.respostas = {shell::BotaoSim, shell::BotaoSim};
    importarArquivo(pasta.path(), QStringLiteral("EMP00007.VSK"));
    QVERIFY2(mensagens.itens.size() == 3, qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(mensagens.itens.last().tipo, shell::TipoMensagem::Erro);
    // Said of the file and of its row, never as a save of the window.
    QCOMPARE(mensagens.itens.last().texto,
        QStringLiteral("O arquivo EMP00007.VSK não pode ser importado: o banco de dados recusou a "
                       "linha 2 da tabela qryEmpreendimentoObraOrcamento da obra 02: O registro "
                       "tem um valor que o banco de dados não aceita."));
    QCOMPARE(descricaoGuardada(*m_destino, 7), QStringLiteral("Antigo"));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento")), qint64(1));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra")), qint64(1));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra_orca")), qint64(2));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_servico")), qint64(0));
}

void TstTrocaEmpreendimentoJanela::arquivoRuimRecusado_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("motivo");
    QFile bom(arquivoDeOrigem());
    QVERIFY(bom.open(QIODevice::ReadOnly));
    const QByteArray bytes = bom.readAll();
    const packet::Dataset lido = budgetio::LerArquivoEmpreendimento(
        arquivoDeOrigem(), budgetio::CamposEmpreendimento(*m_brokerDestino));
    // The header changed (its nested tables stay shared with `lido`, untouched).
    const auto alterado
        = [&lido](const char *coluna, packet::FieldType tipo, const packet::Value &valor) {
              packet::Dataset d = lido;
              const int i = d.indexOf(QLatin1String(coluna));
              d.fields[i].type = tipo;
              d.rows[0][size_t(i)] = valor;
              return packet::encodeFile(d);
          };
    QTest::newRow("truncated") << bytes.left(bytes.size() - 40)
                               << QStringLiteral("O arquivo está corrompido");
    QTest::newRow("undertaking code 0")
        << alterado("empr_nr_codigo", packet::FieldType::Integer, qint64(0))
        << QStringLiteral("o código do empreendimento do arquivo (0) não é um código de "
                          "empreendimento válido.");
    QTest::newRow("a value past its column")
        << alterado("empr_vl_faturamento", packet::FieldType::Float, 1e300)
        << QStringLiteral("a linha 1 da tabela tb_empreendimento traz na coluna "
                          "empr_vl_faturamento o valor 1e+300, que a coluna não comporta.");
    const auto fundo = [&lido](const std::function<void(packet::Dataset &)> &alterar) {
        packet::Dataset d = copiaFunda(lido);
        alterar(d);
        return packet::encodeFile(d);
    };
    QTest::newRow("a schedule of 32,767 periods")
        << alterado("empr_nr_periodo_cronograma", packet::FieldType::SmallInt, qint64(32767))
        << QStringLiteral("a linha 1 da tabela tb_empreendimento traz na coluna "
                          "empr_nr_periodo_cronograma o valor 32767, e o prazo de execução, em "
                          "períodos do cronograma, vai de 1 a 999.");
    QTest::newRow("a schedule of -32,768 periods")
        << alterado("empr_nr_periodo_cronograma", packet::FieldType::SmallInt, qint64(-32768))
        << QStringLiteral("empr_nr_periodo_cronograma o valor -32768, e o prazo");
    QTest::newRow("a duration of -1,000,000,000")
        << fundo([](packet::Dataset &d) {
               celula(aninhado(aninhado(d, 0, "qryEmpreendimentoObra"), 0,
                          "qryEmpreendimentoObraCronograma"),
                   0, "cron_nr_duracao")
                   = qint64(-1000000000);
           })
        << QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na "
                          "coluna cron_nr_duracao o valor -1000000000, e a duração dentro do "
                          "período vai de 0 a 9999.");
    // The schedule over 999 periods, each work from period 1: the first over `periodosObra`
    // periods with `linhas` budget rows (copies of its first), the others over one; with
    // `todas`, `linhas` counts the rows of every work.
    const auto cronograma = [&](qint64 periodosObra, size_t linhas, bool todas) {
        return fundo([=](packet::Dataset &d) {
            celula(d, 0, "empr_nr_periodo_cronograma") = qint64(999);
            packet::Dataset &obras = aninhado(d, 0, "qryEmpreendimentoObra");
            size_t outras = 0;
            for (size_t o = 0; o < obras.rows.size(); ++o) {
                celula(obras, o, "obra_nr_periodo_inicio") = qint64(1);
                celula(obras, o, "obra_nr_periodo_cronograma") = o == 0 ? periodosObra : 1;
                if (o > 0 && todas)
                    outras += aninhado(obras, o, "qryEmpreendimentoObraOrcamento").rows.size();
            }
            packet::Dataset &orcamento = aninhado(obras, 0, "qryEmpreendimentoObraOrcamento");
            while (orcamento.rows.size() + outras < linhas) {
                orcamento.rows.push_back(orcamento.rows.front());
                celula(orcamento, orcamento.rows.size() - 1, "orca_nr_codigo")
                    = qint64(1000 + orcamento.rows.size());
            }
        });
    };
    QTest::newRow("a work's schedule past what a schedule holds")
        << cronograma(999, 95, false)
        << QStringLiteral("o cronograma do empreendimento teria 197806 células: 96907 nas linhas "
                          "que cada uma de suas 2 obras guarda (cada linha do orçamento e as duas "
                          "linhas de total, em cada período da obra) e 100899 na grade do "
                          "empreendimento (uma linha por obra, por linha do orçamento e as duas de "
                          "total, em cada um de seus 999 períodos); o cronograma de um "
                          "empreendimento vai até 196608 células");
    QTest::newRow("the undertaking's grid past what a schedule holds")
        << cronograma(1, 263, true)
        << QStringLiteral("o cronograma do empreendimento teria 267000 células: 267 nas linhas que "
                          "cada uma de suas 2 obras guarda");
    // One period: the schedule's cells within their bound, the budget rows just past theirs.
    QTest::newRow("more budget rows than an undertaking holds")
        << fundo([](packet::Dataset &d) {
               celula(d, 0, "empr_nr_periodo_cronograma") = qint64(1);
               packet::Dataset &obras = aninhado(d, 0, "qryEmpreendimentoObra");
               size_t outras = 0;
               for (size_t o = 0; o < obras.rows.size(); ++o) {
                   celula(obras, o, "obra_nr_periodo_inicio") = qint64(1);
                   celula(obras, o, "obra_nr_periodo_cronograma") = qint64(1);
                   if (o > 0)
                       outras += aninhado(obras, o, "qryEmpreendimentoObraOrcamento").rows.size();
               }
               packet::Dataset &orcamento = aninhado(obras, 0, "qryEmpreendimentoObraOrcamento");
               const size_t codigo = size_t(orcamento.indexOf(QStringLiteral("orca_nr_codigo")));
               while (orcamento.rows.size() + outras < 6145) {
                   packet::Row r = orcamento.rows.front();
                   r[codigo] = qint64(10000 + orcamento.rows.size());
                   orcamento.rows.push_back(std::move(r));
               }
           })
        << QStringLiteral("as obras do empreendimento trazem 6145 linhas de orçamento, e um "
                          "empreendimento vai até 6144");
    QTest::newRow("a budget row of code 8888")
        << fundo([](packet::Dataset &d) {
               celula(aninhado(aninhado(d, 0, "qryEmpreendimentoObra"), 1,
                          "qryEmpreendimentoObraOrcamento"),
                   1, "orca_nr_codigo")
                   = qint64(8888);
           })
        << QStringLiteral("a linha 2 da tabela qryEmpreendimentoObraOrcamento da obra 02 traz na "
                          "coluna orca_nr_codigo o código 8888, e os códigos 8888 e 9999 são os "
                          "das linhas de total do cronograma (\"TOTAL SIMPLES\" e \"TOTAL "
                          "ACUMULADO\"), que o cronograma de cada obra guarda em cada período: "
                          "nenhuma linha do orçamento pode tê-los.");
    QTest::newRow("a schedule share of 1,000,000")
        << fundo([](packet::Dataset &d) {
               celula(aninhado(aninhado(d, 0, "qryEmpreendimentoObra"), 0,
                          "qryEmpreendimentoObraCronograma"),
                   0, "cron_pr_execucao")
                   = Decimal {100000000, 2};
           })
        << QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na "
                          "coluna cron_pr_execucao o valor 1000000.00, e o percentual executado no "
                          "período vai de 0 a 100.");
    QTest::newRow("notes of 65,537 characters")
        << fundo([](packet::Dataset &d) {
               celula(d, 0, "empr_tx_observacao") = QString(65537, u'x');
           })
        << QStringLiteral("a linha 1 da tabela tb_empreendimento traz na coluna empr_tx_observacao "
                          "um texto de 65537 caracteres, e as observações de um empreendimento "
                          "trazem até 65536.");
    QTest::newRow("a value of 19 digits")
        << alterado("empr_vl_faturamento", packet::FieldType::Numeric,
               Decimal {1'000'000'000'000'000'000, 2})
        << QStringLiteral("a linha 1 da tabela tb_empreendimento traz na coluna "
                          "empr_vl_faturamento o valor 10000000000000000.00, que a coluna não "
                          "comporta.");
    QTest::newRow("a company name of 51 characters")
        << fundo([](packet::Dataset &d) {
               celula(aninhado(d, 0, "qryEmpreendimentoEmpresa"), 0, "empr_tx_nome")
                   = QString(51, u'E');
           })
        << QStringLiteral("a linha 1 da tabela qryEmpreendimentoEmpresa traz na coluna "
                          "empr_tx_nome um texto de 51 caracteres, acima dos 50 da coluna.");
    QTest::newRow("a work multiplier of -3")
        << fundo([](packet::Dataset &d) {
               celula(aninhado(d, 0, "qryEmpreendimentoObra"), 0, "obra_nr_fator_multiplicador")
                   = qint64(-3);
           })
        << QStringLiteral("a linha 1 da tabela qryEmpreendimentoObra traz na coluna "
                          "obra_nr_fator_multiplicador o valor -3, e o fator multiplicador da obra "
                          "não pode ser menor que 0.");
    QTest::newRow("a schedule row of no budget row")
        << fundo([](packet::Dataset &d) {
               celula(aninhado(aninhado(d, 0, "qryEmpreendimentoObra"), 0,
                          "qryEmpreendimentoObraCronograma"),
                   0, "orca_nr_codigo")
                   = qint64(77);
           })
        << QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na "
                          "coluna orca_nr_codigo o item 77, e a obra não traz nenhuma linha de "
                          "orçamento de código 77.");
    // 80,000 budget rows of 250 characters: a 70 MB file whose import would pass the request
    // the server receives, refused before its values are made.
    QTest::newRow("more than one request carries")
        << fundo([](packet::Dataset &d) {
               packet::Dataset &obras = aninhado(d, 0, "qryEmpreendimentoObra");
               packet::Dataset &linhas = aninhado(obras, 0, "qryEmpreendimentoObraOrcamento");
               packet::Row modelo = linhas.rows.back();
               modelo[size_t(linhas.indexOf(QStringLiteral("orca_tx_descricao")))]
                   = QString(250, u'€');
               const size_t codigo = size_t(linhas.indexOf(QStringLiteral("orca_nr_codigo")));
               for (qint64 i = 0; i < 80000; ++i) {
                   modelo[codigo] = 10000 + i;
                   linhas.rows.push_back(modelo);
               }
           })
        << QStringLiteral("o empreendimento que ele traz é gravado de uma só vez, numa só mensagem "
                          "ao servidor, e ela teria ");
}

// A bad exchange file clicked after a good one: refused with its message, the panel and the works
// grid emptied of the good file and "&OK" off, so nothing but what is shown is imported; nothing
// reaches the database.
void TstTrocaEmpreendimentoJanela::arquivoRuimRecusado()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, motivo);
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    arquivoDeOrigem();
    const QString antes = RetratoTroca(m_destino->servidor());
    QFile ruim(m_pasta + QStringLiteral("/EMP00009.VSK"));
    QVERIFY(ruim.open(QIODevice::WriteOnly));
    ruim.write(bytes);
    ruim.close();
    const auto apagar = qScopeGuard([&ruim] { ruim.remove(); });

    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([this](QDialog *d) {
        escolherPasta(d, m_pasta);
        clicarArquivo(d, QStringLiteral("EMP00007.VSK"));
        QCOMPARE(Achar<QLineEdit>(d, QStringLiteral("dbeCodigo"))->text(), QStringLiteral("00007"));
        QVERIFY(Achar<QPushButton>(d, QStringLiteral("btnOK"))->isEnabled());
        clicarArquivo(d, QStringLiteral("EMP00009.VSK"));
        QVERIFY(!Achar<QPushButton>(d, QStringLiteral("btnOK"))->isEnabled());
        for (const char *campo : {"dbeCodigo", "dbeDescricao", "dbeValorTotal"})
            QVERIFY2(Achar<QLineEdit>(d, QLatin1String(campo))->text().isEmpty(), campo);
        QCOMPARE(Achar<QTableWidget>(d, QStringLiteral("grdObraArquivo"))->rowCount(), 0);
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY2(mensagens.itens[0].texto.startsWith(
                 QStringLiteral("O arquivo EMP00009.VSK não pode ser importado: ")),
        qPrintable(mensagens.itens[0].texto));
    QVERIFY2(mensagens.itens[0].texto.contains(motivo), qPrintable(mensagens.itens[0].texto));
    QCOMPARE(mensagens.itens[0].tipo, shell::TipoMensagem::Erro);
    QCOMPARE(m_destino->servidor().contar(QStringLiteral("tb_empreendimento")), qint64(1));
    QCOMPARE(descricaoGuardada(*m_destino, 7), QStringLiteral("Antigo"));
    QCOMPARE(RetratoTroca(m_destino->servidor()), antes);
}

// A file whose two works share one code: refused with a message about the file and the rows it
// repeats (not the window's "informe outros e salve de novo"), nothing stored.
void TstTrocaEmpreendimentoJanela::chaveRepetidaNoArquivo()
{
    const QStringList textos = importarAlterado([](packet::Dataset &fonte) {
        packet::Dataset &obras = *std::get<packet::DatasetPtr>(
            fonte.rows[0][size_t(fonte.indexOf(QStringLiteral("qryEmpreendimentoObra")))]);
        obras.rows[1][size_t(obras.indexOf(QStringLiteral("obra_nr_codigo")))] = qint64(1);
    });
    QCOMPARE(textos,
        QStringList({Continuar,
            QStringLiteral("O arquivo EMP00007.VSK não pode ser importado: a tabela "
                           "qryEmpreendimentoObra traz mais de uma linha com os mesmos valores em "
                           "obra_nr_codigo (a linha 2 repete uma anterior).")}));
    QCOMPARE(m_destino->servidor().contar(QStringLiteral("tb_empreendimento")), qint64(0));
}

// A work keeps its start and count when the undertaking's schedule holds them; one that does
// not fit is set over the whole schedule, and the user is told which.
void TstTrocaEmpreendimentoJanela::cronogramaDasObras()
{
    const QStringList textos = importarAlterado([](packet::Dataset &fonte) {
        fonte.rows[0][size_t(fonte.indexOf(QStringLiteral("empr_nr_periodo_cronograma")))]
            = qint64(6);
        packet::Dataset &obras = *std::get<packet::DatasetPtr>(
            fonte.rows[0][size_t(fonte.indexOf(QStringLiteral("qryEmpreendimentoObra")))]);
        const auto periodos = [&obras](size_t obra, qint64 inicio, qint64 quantos) {
            obras.rows[obra][size_t(obras.indexOf(QStringLiteral("obra_nr_periodo_inicio")))]
                = inicio;
            obras.rows[obra][size_t(obras.indexOf(QStringLiteral("obra_nr_periodo_cronograma")))]
                = quantos;
        };
        periodos(0, 3, 4); // months 3 to 6
        periodos(1, 5, 4); // months 5 to 8, past the schedule's 6
    });
    QCOMPARE(textos,
        QStringList({Continuar,
            QStringLiteral("A obra 02 não cabia no cronograma do empreendimento, de 6 períodos, e "
                           "passou a ocupá-lo todo, do período 1 ao 6. Confira o cronograma "
                           "físico-financeiro importado.")}));
    const packet::Dataset obras = m_destino->servidor().consultar(QStringLiteral(
        "SELECT obra_nr_codigo, obra_nr_periodo_inicio, obra_nr_periodo_cronograma FROM "
        "tb_empreendimento_obra WHERE empr_nr_codigo = 7 ORDER BY obra_nr_codigo"));
    QStringList lidas;
    for (const packet::Row &r : obras.rows)
        lidas << packet::toText(r[0]) + u':' + packet::toText(r[1]) + u'-' + packet::toText(r[2]);
    QCOMPARE(lidas, QStringList({QStringLiteral("1:3-4"), QStringLiteral("2:1-6")}));
}

// A file whose company the destination lacks (its company 1 goes by another name): the import
// stores the company, and the window that imported the undertaking shows it as "Empreendedor" at
// once, without being opened again.
void TstTrocaEmpreendimentoJanela::empreendedorNaJanelaQueImportou()
{
    RegistroMensagens mensagens;
    const QString arquivo = arquivoDeOrigem();
    ServidorDeTeste &destino = m_destino->servidor();
    destino.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    destino.executar(QStringLiteral(
        "UPDATE tb_empresa SET empr_tx_nome = 'Secretaria Municipal' WHERE empr_nr_codigo = 1"));
    const auto voltar = qScopeGuard([&destino] {
        destino.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
        destino.executar(QStringLiteral("DELETE FROM tb_empresa WHERE empr_nr_codigo > 1"));
        destino.executar(QStringLiteral(
            "UPDATE tb_empresa SET empr_tx_nome = 'Secretaria de Obras' WHERE empr_nr_codigo = 1"));
    });

    JanelaEmpreendimento j(*m_brokerDestino);
    importarNaJanela(j, QFileInfo(arquivo).path(), QFileInfo(arquivo).fileName());
    QCOMPARE(mensagens.textos(), QStringList {Continuar});
    QCOMPARE(destino.contar(QStringLiteral("tb_empresa")), qint64(2));
    QCOMPARE(j.conjunto(QStringLiteral("cdsCadastro"))
                 ->fieldByName(QStringLiteral("empr_nr_codigo_empresa"))
                 ->asInteger(),
        qint64(2));
    auto *empreendedor = qobject_cast<QComboBox *>(
        j.campo(QStringLiteral("rvpEmpreendimento"), QStringLiteral("empr_nr_codigo_empresa")));
    QVERIFY(empreendedor);
    QCOMPARE(empreendedor->currentText(), QStringLiteral("Secretaria de Obras"));
}

// The file list shows what is added to its folder while the window is open, and names long
// enough to need it are shown whole, so two of them can be told apart.
void TstTrocaEmpreendimentoJanela::listaAcompanhaAPasta()
{
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/listaXXXXXX")));
    const QString primeiro = QStringLiteral(
        "Orçamento da reforma da Escola Estadual d'Oeste - proposta revisada da contratada A.GRV");
    const QString segundo
        = QString(primeiro).replace(QStringLiteral(" A.GRV"), QStringLiteral(" B.GRV"));
    const auto gravar = [&pasta](const QString &nome) {
        QFile f(pasta.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK");
    };
    gravar(primeiro);
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&](QDialog *d) {
        escolherPasta(d, pasta.path());
        QCOMPARE(nomesListados(d), QStringList {primeiro});
        gravar(segundo);
        QTRY_COMPARE(nomesListados(d), QStringList({primeiro, segundo}));
        auto *lista = Achar<QTreeWidget>(d, QStringLiteral("lvArquivos"));
        QVERIFY2(lista->columnWidth(0) > lista->fontMetrics().horizontalAdvance(segundo),
            qPrintable(QString::number(lista->columnWidth(0))));
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
}

// The consultation role neither exports nor imports; changes not saved are never exported (the
// file would lack them) nor dropped by an import.
void TstTrocaEmpreendimentoJanela::consultaEAlteracoesPendentes()
{
    RegistroMensagens mensagens;
    {
        std::unique_ptr<data::ConnectionBroker> consulta
            = m_origem->entrar(QStringLiteral("consulta"));
        const auto voltar = qScopeGuard(
            [this] { m_brokerOrigem = m_origem->entrar(QStringLiteral("orcamentista")); });
        JanelaEmpreendimento j(*consulta);
        escolherNaPesquisa(QStringLiteral("Escola"));
        j.clicar(QStringLiteral("actLocalizar"));
        QVERIFY(!j.acao(QStringLiteral("actExportacaoEmpreendimentoFile"))->isEnabled());
        QVERIFY(!j.acao(QStringLiteral("actImportacaoEmpreendimento"))->isEnabled());
    }
    JanelaEmpreendimento j(*m_brokerOrigem);
    escolherNaPesquisa(QStringLiteral("Escola"));
    j.clicar(QStringLiteral("actLocalizar"));
    redigitar(j.campo(QStringLiteral("rvpEmpreendimento"), QStringLiteral("empr_nm_responsavel")),
        QStringLiteral("Rui"));
    for (const char *acao : {"actExportacaoEmpreendimentoFile", "actImportacaoEmpreendimento"}) {
        mensagens.limpar();
        QVERIFY(j.acao(QLatin1String(acao))->isEnabled());
        j.acao(QLatin1String(acao))->trigger();
        QCOMPARE(mensagens.itens.size(), 1);
        QVERIFY2(mensagens.itens[0].texto.contains(QStringLiteral("não foram salvas")),
            qPrintable(mensagens.itens[0].texto));
        QVERIFY(!QApplication::activeModalWidget());
    }
    QVERIFY(j.acao(QStringLiteral("actSalvar"))->isEnabled());
    j.clicar(QStringLiteral("actDesfazer"));
}

namespace {

// A contractor file of work 31 in a folder of its own under the desktop (`zip` its bytes, a good
// file when empty).
void gravarGaruv(const QString &pasta, const QByteArray &zip = {})
{
    QFile f(pasta + QStringLiteral("/OBRA31.GRV"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(zip.isEmpty()
            ? garuv_teste::Zip(garuv_teste::MembrosCompletos(31), garuv_teste::Senha())
            : zip);
}

} // namespace

// A contractor file through the import window: shown in preview when clicked, read in full on
// "&OK", stored as an imported undertaking (its conversions settled by the server) and opened,
// which offers its restructuring.
void TstTrocaEmpreendimentoJanela::arquivoDeContratada()
{
    RegistroMensagens mensagens;
    m_destino->servidor().executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    definirSenhaGaruv(garuv_teste::Senha());
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/grvXXXXXX")));
    gravarGaruv(pasta.path());
    mensagens.respostas = {shell::BotaoSim, shell::BotaoNao};
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&pasta](QDialog *d) {
        escolherPasta(d, pasta.path());
        clicarArquivo(d, QStringLiteral("OBRA31.GRV"));
        QCOMPARE(Achar<QLineEdit>(d, QStringLiteral("dbeCodigo"))->text(), QStringLiteral("00031"));
        QCOMPARE(Achar<QLineEdit>(d, QStringLiteral("dbeDescricao"))->text(),
            QStringLiteral("Escola Nova"));
        QCOMPARE(Achar<QTableWidget>(d, QStringLiteral("grdObraArquivo"))->rowCount(), 1);
        pressionar(d, "btnOK");
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.itens.size(), 2);
    QCOMPARE(mensagens.itens[0].texto, Continuar);
    QVERIFY2(
        mensagens.itens[1].texto.startsWith(QStringLiteral("Este empreendimento foi importado")),
        qPrintable(mensagens.itens[1].texto));

    ServidorDeTeste &s = m_destino->servidor();
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento"),
                 QStringLiteral("empr_nr_codigo = 31 AND empr_in_imported = 'S'")),
        qint64(1));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra_orca"),
                 QStringLiteral("empr_nr_codigo = 31")),
        qint64(5));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra_orca"),
                 QStringLiteral("empr_nr_codigo = 31 AND font_sg_fonte = 'VOSK' AND "
                                "serv_nr_codigo = 11")),
        qint64(1));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra_cron"),
                 QStringLiteral("empr_nr_codigo = 31")),
        qint64(2));
    QCOMPARE(j.conjunto(QStringLiteral("cdsCadastro"))
                 ->fieldByName(QStringLiteral("empr_nr_codigo"))
                 ->asInteger(),
        qint64(31));
}

namespace {

QString celula(const QTableWidget *g, int linha, int coluna)
{
    return g->item(linha, coluna) ? g->item(linha, coluna)->text() : QString();
}

int marca(const QTableWidget *g, int linha, int coluna)
{
    return g->item(linha, coluna)->data(Qt::UserRole).toInt();
}

} // namespace

// A contractor's proposal along its whole road: its file imported, restructured and so
// calculated at this installation's prices (February 2024, BDI 25 %, labour charges 118.4 %),
// its work analysed with the installation's thresholds (the import brings none: 10, 5, 3, 2 and
// 1.5 %). The contractor's figures are the bid ("Valor Licitado"), the calculated ones the
// proposed: the rows it priced as this installation prices them show 0 %, the one it priced
// lower its true difference, the group's share matches; the services' base carries the
// contractor's BDI.
void TstTrocaEmpreendimentoJanela::propostaDeContratadaAnalisada()
{
    RegistroMensagens mensagens;
    ServidorDeTeste &s = m_destino->servidor();
    s.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    for (const char *sql : {"INSERT INTO tb_servico_conversao (font_sg_fonte_ant, "
                            "comp_cd_composicao_ant, font_sg_fonte, serv_nr_codigo) VALUES "
                            "('SINAPI', 'B2', 'VOSK', 10)",
             "INSERT INTO tb_servico_conversao (font_sg_fonte_ant, comp_cd_composicao_ant, "
             "font_sg_fonte, serv_nr_codigo) VALUES ('SINAPI', 'C3', 'DUVAK', 40)"})
        s.executar(QString::fromUtf8(sql));
    const auto semConversoes = qScopeGuard([&s] {
        s.executar(QStringLiteral(
            "DELETE FROM tb_servico_conversao WHERE comp_cd_composicao_ant IN ('B2', 'C3')"));
    });
    definirSenhaGaruv(garuv_teste::Senha());
    QVariantHash obra = garuv_teste::Obra(32);
    obra[QStringLiteral("obra_nr_mes_ref")] = 2;
    obra[QStringLiteral("obra_in_encargo_social")] = QStringLiteral("D"); // typed
    using garuv_teste::LinhaOrcamento;
    const QList<QVariantHash> linhas {
        LinhaOrcamento(1, "01000000000", "", QStringLiteral("Alvenarias"), "", 0, 0, 2601.35, 100),
        // VOSK 11 costs 58.21 here: sold at 72.76
        LinhaOrcamento(2, "01001000000", "A'1", QStringLiteral("Alvenaria de tijolo"), "m2", 10,
            58.21, 727.60),
        // VOSK 10 costs 581.90 here (sold at 727.38): the contractor asks 550.00 (687.50)
        LinhaOrcamento(3, "01002000000", "B2", QStringLiteral("Argamassa 1:4"), "m3", 2, 550, 1375),
        // a row of the contractor's own, priced by hand
        LinhaOrcamento(4, "01003000000", "", QStringLiteral("Limpeza final"), "vb", 1, 100, 125),
        // DUVAK 40, stored at 299.00
        LinhaOrcamento(5, "01004000000", "C3", QStringLiteral("Concreto"), "m3", 1, 299, 373.75),
    };
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/grvXXXXXX")));
    {
        QFile f(pasta.filePath(QStringLiteral("PROPOSTA.GRV")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garuv_teste::Zip(garuv_teste::MembrosDe(obra, linhas, {}), garuv_teste::Senha()));
    }
    // The import confirmed, the restructuring accepted.
    mensagens.respostas = {shell::BotaoSim, shell::BotaoSim};
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&pasta](QDialog *d) {
        escolherPasta(d, pasta.path());
        clicarArquivo(d, QStringLiteral("PROPOSTA.GRV"));
        pressionar(d, "btnOK");
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QVERIFY2(mensagens.textos().size() == 2, qPrintable(mensagens.textos().join(" | ")));

    j.navegar(Qt::Key_5);
    QTest::mouseClick(j.botao("btnAnalise2"), Qt::LeftButton);
    QWidget *analise = j.analiseAberta();
    QVERIFY(analise);
    const Condutor a(analise);
    QCOMPARE(a.achar<QLineEdit>("dbeItemPerc1")->text(), QStringLiteral("10,00"));
    QTableWidget *g = a.achar<QTableWidget>("gridPlanilha");
    // number, bid, proposed, difference and the three marks of every row
    const QStringList esperado {
        "01 | 2.601,35 | 2.681,11 | 3,07 | -1 -1 1",
        "01.001 | 727,60 | 727,60 | 0,00 | 1 1 -1",
        "01.002 | 1.375,00 | 1.454,76 | 5,80 | 1 1 -1",
        "01.003 | 125,00 | 125,00 | 0,00 | 1 1 -1",
        "01.004 | 373,75 | 373,75 | 0,00 | 1 1 -1",
    };
    QStringList grade;
    for (int r = 0; r < g->rowCount(); ++r) {
        grade << QStringLiteral("%1 | %2 | %3 | %4 | %5 %6 %7")
                     .arg(celula(g, r, 0), celula(g, r, 5), celula(g, r, 6), celula(g, r, 7))
                     .arg(marca(g, r, 8))
                     .arg(marca(g, r, 9))
                     .arg(marca(g, r, 10));
    }
    QCOMPARE(grade, esperado);
    QCOMPARE(a.rotulo("pnlTotalLicitado")->text(), QStringLiteral("2.601,35"));
    QCOMPARE(a.rotulo("pnlTotalProposto")->text(), QStringLiteral("2.681,11"));
    QCOMPARE(a.rotulo("pnlDiferenca")->text(), QStringLiteral("3,07%"));
    QCOMPARE(a.rotulo("imgAnalise1")->property("aprovado").toBool(), false); // above 3 %
    QCOMPARE(a.rotulo("imgAnalise3")->property("aprovado").toBool(), true);
    // DUVAK 40: 299.00 with the contractor's BDI of 25 % as base, its proposed price the same.
    QTableWidget *servicos = a.achar<QTableWidget>("gridServico");
    const QList<QTableWidgetItem *> concreto
        = servicos->findItems(QStringLiteral("Concreto"), Qt::MatchExactly);
    QCOMPARE(concreto.size(), 1);
    const int linha = concreto.front()->row();
    QCOMPARE(celula(servicos, linha, 4), QStringLiteral("373,75"));
    QCOMPARE(celula(servicos, linha, 5), QStringLiteral("373,75"));
    QCOMPARE(celula(servicos, linha, 7), QStringLiteral("0,00"));
    QCOMPARE(marca(servicos, linha, 8), 1);
    a.pressionar("btnFechar");
    QTRY_VERIFY(!j.analiseAberta());
}

void TstTrocaEmpreendimentoJanela::arquivoDeContratadaRecusado_data()
{
    using namespace garuv_teste;
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("motivo");
    const QByteArray bom = Zip(MembrosCompletos(31), Senha());
    QTest::newRow("no password set on this computer")
        << QString() << bom << QStringLiteral("não está configurada neste computador");
    QTest::newRow("a password that does not open it")
        << QStringLiteral("outra") << bom << QStringLiteral("não abre este arquivo");
    QTest::newRow("members stored without a cipher")
        << Senha() << Zip(MembrosCompletos(31), QString())
        << QStringLiteral("ele não é um arquivo de orçamento de contratada: seu membro Obra.dat "
                          "não está cifrado");
    QVariantHash obra = Obra(31);
    obra.insert(QStringLiteral("obra_nr_mes_ref"), 13);
    Membros mes13 = MembrosCompletos(31);
    mes13[0].second = packet::encodeFile(Membro(budgetio::CamposObraGaruv(), {obra}));
    QTest::newRow("month 13") << Senha() << Zip(mes13, Senha())
                              << QStringLiteral("seu membro Obra.dat traz em obra_nr_mes_ref o "
                                                "valor 13, e o mês de referência vai de 1 a 12.");
    const auto linhas = [](const QStringList &numeros, double quantidade = 2) {
        QList<QVariantHash> l;
        for (qsizetype i = 0; i < numeros.size(); ++i)
            l.append(garuv_teste::LinhaOrcamento(int(i + 1), qPrintable(numeros[i]), "",
                QStringLiteral("Serviço"), "m2", quantidade, 10, 20));
        return Zip(MembrosDe(Obra(31), l, Cronograma()), Senha());
    };
    QTest::newRow("item numbers in their display form")
        << Senha() << linhas({"01", "01.001", "02", "02.001"})
        << QStringLiteral("O arquivo OBRA31.GRV não pode ser importado: seu membro Orcamento.dat "
                          "traz na linha 1, em orca_nr_item o número de item \"01\", que não está "
                          "na forma dos itens do orçamento: 11 algarismos, 2 do primeiro nível e 3 "
                          "de cada nível abaixo dele, \"000\" nos níveis não usados (01002005000 "
                          "é o item 01.002.005).");
    QTest::newRow("an item without its group")
        << Senha() << linhas({"01000000000", "02001000000"})
        << QStringLiteral("seu membro Orcamento.dat traz na linha 2, em orca_nr_item o número de "
                          "item 02001000000 (02.001), e nenhuma linha traz o grupo 02000000000 "
                          "(02) a que ele pertence.");
    QTest::newRow("a negative quantity")
        << Senha() << linhas({"01000000000", "01001000000"}, -3)
        << QStringLiteral("seu membro Orcamento.dat traz na linha 1, em orca_qn_quantidade o "
                          "valor -3, e a quantidade não pode ser menor que 0.");
    QList<QVariantHash> negativo {garuv_teste::LinhaOrcamento(1, "01000000000", "",
                                      QStringLiteral("Alvenarias"), "", 0, 0, 625),
        garuv_teste::LinhaOrcamento(
            2, "01001000000", "", QStringLiteral("Alvenaria"), "m2", 25, 20, -625)};
    QTest::newRow("an item's total of -625 under a group of 625")
        << Senha() << Zip(MembrosDe(Obra(31), negativo, Cronograma()), Senha())
        << QStringLiteral("O arquivo OBRA31.GRV não pode ser importado: seu membro Orcamento.dat "
                          "traz na linha 2, em orca_vl_total o valor -625, e o total do item não "
                          "pode ser menor que 0.");
    QList<QVariantHash> cronograma = Cronograma();
    cronograma.back().insert(QStringLiteral("cron_vl_periodo"), -50.0);
    QTest::newRow("a schedule value of -50")
        << Senha() << Zip(MembrosDe(Obra(31), garuv_teste::Orcamento(), cronograma), Senha())
        << QStringLiteral("seu membro Cronograma.dat traz na linha 2, em cron_vl_periodo o valor "
                          "-50, e o valor executado no período não pode ser menor que 0.");
    const QList<packet::FieldDef> decimal = ComTipo(
        budgetio::CamposObraGaruv(), "obra_nr_periodo_exec", packet::FieldType::Numeric, 2);
    obra = Obra(31);
    obra.insert(QStringLiteral("obra_nr_periodo_exec"), 2.5);
    Membros fracao = MembrosCompletos(31);
    fracao[0].second = packet::encodeFile(Membro(decimal, {obra}));
    QTest::newRow("a period count of 2.50") << Senha() << Zip(fracao, Senha())
                                            << QStringLiteral("seu membro Obra.dat traz em "
                                                              "obra_nr_periodo_exec o valor 2.50, "
                                                              "que não é um número inteiro.");
    QTest::newRow("a schedule past what a schedule holds")
        << Senha() << Zip(MembrosGrandes(96, 0, false), Senha())
        << QStringLiteral("O arquivo OBRA31.GRV não pode ser importado: o cronograma do "
                          "empreendimento teria 196803 células: 97902 nas linhas que sua obra "
                          "guarda (cada linha do orçamento e as duas linhas de total, em cada "
                          "período da obra) e 98901 na grade do empreendimento");
    QTest::newRow("more budget rows than an undertaking holds")
        << Senha() << Zip(MembrosGrandes(budgetio::MaximoLinhasOrcamentoGaruv + 1, 0), Senha())
        << QStringLiteral("seu membro Orcamento.dat traz 6145 linhas, e um arquivo de orçamento "
                          "de contratada traz até 6144: o empreendimento que ele forma é "
                          "calculado ao ser aberto e gravado de uma só vez, numa só mensagem ao "
                          "servidor, com cada linha calculada.");
    QList<QVariantHash> total = garuv_teste::Orcamento();
    total[4].insert(QStringLiteral("orca_cd_item"), 9999);
    QTest::newRow("a budget row of code 9999")
        << Senha() << Zip(MembrosDe(Obra(31), total, Cronograma()), Senha())
        << QStringLiteral("O arquivo OBRA31.GRV não pode ser importado: seu membro Orcamento.dat "
                          "traz na linha 5, em orca_cd_item o código 9999, e os códigos 8888 e "
                          "9999 são os das linhas de total do cronograma");
}

// Without the password, or with another one, the file is refused with its message when clicked
// and nothing reaches the database.
void TstTrocaEmpreendimentoJanela::arquivoDeContratadaRecusado()
{
    QFETCH(QString, senha);
    QFETCH(QByteArray, zip);
    QFETCH(QString, motivo);
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    definirSenhaGaruv(senha);
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/grvXXXXXX")));
    gravarGaruv(pasta.path(), zip);
    const QString antes = m_destino->servidor().impressao();
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&pasta](QDialog *d) {
        escolherPasta(d, pasta.path());
        clicarArquivo(d, QStringLiteral("OBRA31.GRV"));
        QVERIFY(!Achar<QPushButton>(d, QStringLiteral("btnOK"))->isEnabled());
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY2(mensagens.itens[0].texto.contains(motivo), qPrintable(mensagens.itens[0].texto));
    QCOMPARE(m_destino->servidor().impressao(), antes);
}

// A file whose figure the undertaking's column does not hold passes the preview, which reads no
// budget row, and is refused by "&OK" naming the member, row and field, the window staying open
// with nothing written.
void TstTrocaEmpreendimentoJanela::arquivoDeContratadaRecusadoNoOK()
{
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    definirSenhaGaruv(garuv_teste::Senha());
    QList<QVariantHash> linhas = garuv_teste::Orcamento();
    linhas[1].insert(QStringLiteral("orca_vl_preco_custo"), 1e20);
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/grvXXXXXX")));
    gravarGaruv(pasta.path(),
        garuv_teste::Zip(
            garuv_teste::MembrosDe(garuv_teste::Obra(31), linhas, garuv_teste::Cronograma()),
            garuv_teste::Senha()));
    const QString antes = m_destino->servidor().impressao();
    mensagens.respostas = {shell::BotaoSim};
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&pasta](QDialog *d) {
        escolherPasta(d, pasta.path());
        clicarArquivo(d, QStringLiteral("OBRA31.GRV"));
        pressionar(d, "btnOK");
        QVERIFY(d->isVisible());
        QVERIFY(!Achar<QPushButton>(d, QStringLiteral("btnOK"))->isEnabled());
        d->reject();
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.textos(),
        QStringList({Continuar,
            QStringLiteral("O arquivo OBRA31.GRV não pode ser importado: seu membro "
                           "Orcamento.dat traz na linha 2, em orca_vl_preco_custo o valor 1e+20, "
                           "que não cabe na coluna orca_vl_preco_custo de "
                           "tb_empreendimento_obra_orca.")}));
    QCOMPARE(m_destino->servidor().impressao(), antes);
}

// A contractor's system that declares its work code as a real (902.0) and its period count as a
// decimal (3.00): the file is imported as undertaking 902 of 3 periods, its schedule rows with it.
void TstTrocaEmpreendimentoJanela::arquivoDeContratadaComNumerosReais()
{
    using namespace garuv_teste;
    RegistroMensagens mensagens;
    m_destino->servidor().executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    definirSenhaGaruv(Senha());
    const QList<packet::FieldDef> campos = ComTipo(
        ComTipo(budgetio::CamposObraGaruv(), "obra_nr_periodo_exec", packet::FieldType::Numeric, 2),
        "obra_cd_obra", packet::FieldType::Float);
    QVariantHash obra = Obra(902);
    obra.insert(QStringLiteral("obra_cd_obra"), 902.0);
    obra.insert(QStringLiteral("obra_nr_periodo_exec"), 3.0);
    Membros membros = MembrosCompletos(902);
    membros[0].second = packet::encodeFile(Membro(campos, {obra}));
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/grvXXXXXX")));
    gravarGaruv(pasta.path(), Zip(membros, Senha()));
    mensagens.respostas = {shell::BotaoSim, shell::BotaoNao};
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&pasta](QDialog *d) {
        escolherPasta(d, pasta.path());
        clicarArquivo(d, QStringLiteral("OBRA31.GRV"));
        QCOMPARE(Achar<QLineEdit>(d, QStringLiteral("dbeCodigo"))->text(), QStringLiteral("00902"));
        pressionar(d, "btnOK");
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.itens.size(), 2);
    ServidorDeTeste &s = m_destino->servidor();
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento"),
                 QStringLiteral("empr_nr_codigo = 902 AND empr_nr_periodo_cronograma = 3")),
        qint64(1));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra_cron"),
                 QStringLiteral("empr_nr_codigo = 902")),
        qint64(2));
}

// A contractor's file that skips item numbers (02.003 with no 02.001 nor 02.002), which the save
// of the undertaking would close up: "&OK" says which numbers will change and asks first. No
// leaves the window open and the database as it was; Yes stores the bid's rows with the file's
// numbers.
void TstTrocaEmpreendimentoJanela::numerosPuladosPerguntados()
{
    using garuv_teste::LinhaOrcamento;
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    definirSenhaGaruv(garuv_teste::Senha());
    const QList<QVariantHash> linhas {
        LinhaOrcamento(1, "01000000000", "", QStringLiteral("Alvenarias"), "", 0, 0, 20),
        LinhaOrcamento(2, "01001000000", "", QStringLiteral("Alvenaria"), "m2", 2, 10, 20),
        LinhaOrcamento(3, "02000000000", "", QStringLiteral("Pintura"), "", 0, 0, 30),
        LinhaOrcamento(4, "02003000000", "", QStringLiteral("Pintura látex"), "m2", 3, 10, 30),
    };
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/grvXXXXXX")));
    gravarGaruv(pasta.path(),
        garuv_teste::Zip(
            garuv_teste::MembrosDe(garuv_teste::Obra(31), linhas, {}), garuv_teste::Senha()));
    const QString pergunta = QStringLiteral(
        "Os números de item do arquivo OBRA31.GRV não seguem a sequência em que a planilha "
        "orçamentária numera seus itens: ao salvar o empreendimento, a planilha será numerada de "
        "novo e 1 item mudará de número (02.003 passará a ser 02.001). A análise da proposta e os "
        "relatórios mostrarão os números novos, e não os da proposta da contratada. Deseja "
        "importar o arquivo assim mesmo?");
    const QString antes = RetratoTroca(m_destino->servidor());
    // Continue, then No to the numbers; again, Yes to both, and No to the restructuring.
    mensagens.respostas
        = {shell::BotaoSim, shell::BotaoNao, shell::BotaoSim, shell::BotaoSim, shell::BotaoNao};
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&](QDialog *d) {
        escolherPasta(d, pasta.path());
        clicarArquivo(d, QStringLiteral("OBRA31.GRV"));
        pressionar(d, "btnOK");
        QVERIFY(d->isVisible());
        QCOMPARE(mensagens.textos(), QStringList({Continuar, pergunta}));
        QCOMPARE(RetratoTroca(m_destino->servidor()), antes);
        pressionar(d, "btnOK");
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.textos().mid(2, 2), QStringList({Continuar, pergunta}));
    const packet::Dataset numeros = m_destino->servidor().consultar(
        QStringLiteral("SELECT orca_nr_item FROM tb_empreendimento_obra_orca WHERE "
                       "empr_nr_codigo = 31 ORDER BY orca_nr_item"));
    QStringList guardados;
    for (const packet::Row &r : numeros.rows)
        guardados << packet::toVariant(r[0]).toString();
    QCOMPARE(guardados, QStringList({"01000000000", "01001000000", "02000000000", "02003000000"}));
}

// A stored undertaking chosen on the tab "Existentes" always meets its own code: No stores a copy
// under the next free code, with its works and rows.
void TstTrocaEmpreendimentoJanela::existenteComoNovo()
{
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    m_destino->criarEmpreendimento(9, QStringLiteral("Zeta"), 1);
    mensagens.respostas = {shell::BotaoSim, shell::BotaoNao};
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([](QDialog *d) {
        auto *abas = Achar<QTabWidget>(d, QStringLiteral("pgcImportacao"));
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(1).center());
        QCOMPARE(abas->currentWidget()->objectName(), QStringLiteral("tabExistentes"));
        // Listed by description although read by code.
        auto *lista = Achar<QTableWidget>(d, QStringLiteral("grdEmpreendimentos"));
        QCOMPARE(lista->rowCount(), 2);
        QCOMPARE(lista->item(0, 1)->text(), QStringLiteral("Antigo"));
        QCOMPARE(lista->item(1, 1)->text(), QStringLiteral("Zeta"));
        digitar(Achar<QLineEdit>(d, QStringLiteral("edtDescricao")), QStringLiteral("ant"));
        QCOMPARE(lista->currentRow(), 0);
        QCOMPARE(Achar<QTableWidget>(d, QStringLiteral("grdObras"))->rowCount(), 1);
        pressionar(d, "btnOK");
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.textos(), QStringList({Continuar, JaExiste}));
    ServidorDeTeste &s = m_destino->servidor();
    QCOMPARE(descricaoGuardada(*m_destino, 7), QStringLiteral("Antigo"));
    QCOMPARE(descricaoGuardada(*m_destino, 8), QStringLiteral("Antigo"));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra_orca"),
                 QStringLiteral("empr_nr_codigo = 8")),
        qint64(2));
    QCOMPARE(j.conjunto(QStringLiteral("cdsCadastro"))
                 ->fieldByName(QStringLiteral("empr_nr_codigo"))
                 ->asInteger(),
        qint64(8));
}

// The undertaking's company travels in the exchange file: the destination, whose company 1 is
// another one, stores it under its next code and the imported undertaking names it (the company
// its reports print); a company the destination has under another code and another name is found
// by its CNPJ and not stored again.
void TstTrocaEmpreendimentoJanela::empresaViajaComOEmpreendimento()
{
    RegistroMensagens mensagens;
    ServidorDeTeste &origem = m_origem->servidor();
    ServidorDeTeste &destino = m_destino->servidor();
    origem.executar(QStringLiteral(
        "INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, empr_tx_cidade, empr_sg_estado, "
        "empr_nr_cnpj_cpf, empr_in_tipo) VALUES (5, 'Prefeitura de Varonde', 'Varonde', 'BV', "
        "'12345678000195', 'J')"));
    origem.executar(QStringLiteral(
        "UPDATE tb_empreendimento SET empr_nr_codigo_empresa = 5 WHERE empr_nr_codigo = 7"));
    const auto voltar = qScopeGuard([&] {
        origem.executar(QStringLiteral(
            "UPDATE tb_empreendimento SET empr_nr_codigo_empresa = 1 WHERE empr_nr_codigo = 7"));
        origem.executar(QStringLiteral("DELETE FROM tb_empresa WHERE empr_nr_codigo = 5"));
        destino.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
        destino.executar(QStringLiteral("DELETE FROM tb_empresa WHERE empr_nr_codigo > 1"));
    });
    QTemporaryDir saida(m_pasta + QStringLiteral("/empresaXXXXXX"));
    QVERIFY(budgetio::ExportarEmpreendimento(
        *m_brokerOrigem, 7, budgetio::CaminhoArquivoEmpreendimento(saida.path(), 7)));
    const auto empresaDoSete = [&destino] {
        const packet::Dataset d = destino.consultar(QStringLiteral(
            "SELECT e.empr_nr_codigo, e.empr_tx_nome, e.empr_tx_cidade, e.empr_nr_cnpj_cpf "
            "FROM tb_empreendimento a JOIN tb_empresa e "
            "ON e.empr_nr_codigo = a.empr_nr_codigo_empresa WHERE a.empr_nr_codigo = 7"));
        QStringList campos;
        for (const packet::Value &v : d.rows.empty() ? packet::Row() : d.rows.front())
            campos << packet::toVariant(v).toString();
        return campos;
    };

    destino.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    importarArquivo(saida.path(), QStringLiteral("EMP00007.VSK"));
    QCOMPARE(empresaDoSete(),
        QStringList({QStringLiteral("2"), QStringLiteral("Prefeitura de Varonde"),
            QStringLiteral("Varonde"), QStringLiteral("12345678000195")}));
    QCOMPARE(destino.contar(QStringLiteral("tb_empresa")), qint64(2));

    destino.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    destino.executar(QStringLiteral("DELETE FROM tb_empresa WHERE empr_nr_codigo = 2"));
    destino.executar(QStringLiteral(
        "INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, empr_nr_cnpj_cpf, empr_in_tipo) "
        "VALUES (9, 'Pref. Municipal de Varonde', '12345678000195', 'J')"));
    importarArquivo(saida.path(), QStringLiteral("EMP00007.VSK"));
    QCOMPARE(empresaDoSete().value(0), QStringLiteral("9"));
    QCOMPARE(destino.contar(QStringLiteral("tb_empresa")), qint64(2));
    QVERIFY2(mensagens.textos() == QStringList({Continuar, Continuar}),
        qPrintable(mensagens.textos().join(" | ")));
}

// A file read whole but refused by the destination's database (a budget row it does not accept)
// leaves the database as it was: neither the undertaking nor the company the file brings, which
// the destination lacked, is stored.
void TstTrocaEmpreendimentoJanela::recusaNaoDeixaEmpresa()
{
    RegistroMensagens mensagens;
    m_destino->servidor().executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    packet::Dataset fonte = budgetio::LerEmpreendimento(*m_brokerOrigem, 7);
    budgetio::AnexarEmpresa(*m_brokerOrigem, fonte);
    packet::Dataset &empresa = aninhado(fonte, 0, "qryEmpreendimentoEmpresa");
    celula(empresa, 0, "empr_tx_nome") = QStringLiteral("Construtora Nova");
    celula(empresa, 0, "empr_nr_cnpj_cpf") = QStringLiteral("98765432000198");
    celula(
        aninhado(aninhado(fonte, 0, "qryEmpreendimentoObra"), 1, "qryEmpreendimentoObraOrcamento"),
        1, "orca_tx_descricao")
        = QStringLiteral("Recusada");
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/empresaRecusadaXXXXXX")));
    budgetio::SalvarArquivoEmpreendimento(
        budgetio::CaminhoArquivoEmpreendimento(pasta.path(), 7), fonte);
    const QString antes = RetratoTroca(m_destino->servidor());
    mensagens.respostas = {shell::BotaoSim};
    importarArquivo(pasta.path(), QStringLiteral("EMP00007.VSK"));
    QVERIFY2(mensagens.itens.size() == 2, qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(mensagens.itens.last().tipo, shell::TipoMensagem::Erro);
    QVERIFY2(mensagens.itens.last().texto.startsWith(
                 QStringLiteral("O arquivo EMP00007.VSK não pode ser importado: o banco de dados "
                                "recusou a linha 2 da tabela qryEmpreendimentoObraOrcamento da "
                                "obra 02")),
        qPrintable(mensagens.itens.last().texto));
    QCOMPARE(RetratoTroca(m_destino->servidor()), antes);
    QCOMPARE(m_destino->servidor().contar(
                 QStringLiteral("tb_empresa"), QStringLiteral("empr_tx_nome = 'Construtora Nova'")),
        qint64(0));
}

// A company with neither name nor CNPJ/CPF, imported twice (the second time as another
// undertaking), is stored once: the second import finds it, not the installation's named company.
void TstTrocaEmpreendimentoJanela::empresaSemNomeNemDocumento()
{
    RegistroMensagens mensagens;
    ServidorDeTeste &destino = m_destino->servidor();
    destino.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    const auto limpar = qScopeGuard([&destino] {
        destino.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
        destino.executar(QStringLiteral("DELETE FROM tb_empresa WHERE empr_nr_codigo > 1"));
    });
    packet::Dataset fonte = budgetio::LerEmpreendimento(*m_brokerOrigem, 7);
    budgetio::AnexarEmpresa(*m_brokerOrigem, fonte);
    packet::Dataset &empresa = aninhado(fonte, 0, "qryEmpreendimentoEmpresa");
    celula(empresa, 0, "empr_tx_nome") = packet::Value {};
    celula(empresa, 0, "empr_nr_cnpj_cpf") = QStringLiteral("  ");
    celula(empresa, 0, "empr_tx_cidade") = QStringLiteral("Varonde");
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/semNomeXXXXXX")));
    budgetio::SalvarArquivoEmpreendimento(
        budgetio::CaminhoArquivoEmpreendimento(pasta.path(), 7), fonte);
    const qint64 empresas = destino.contar(QStringLiteral("tb_empresa"));

    mensagens.respostas = {shell::BotaoSim};
    importarArquivo(pasta.path(), QStringLiteral("EMP00007.VSK"));
    mensagens.respostas = {shell::BotaoSim, shell::BotaoNao};
    importarArquivo(pasta.path(), QStringLiteral("EMP00007.VSK"));
    QCOMPARE(mensagens.textos(), QStringList({Continuar, Continuar, JaExiste}));

    QCOMPARE(destino.contar(QStringLiteral("tb_empresa")), empresas + 1);
    const packet::Dataset nomeadas = destino.consultar(QStringLiteral(
        "SELECT DISTINCT a.empr_nr_codigo_empresa, e.empr_tx_cidade FROM tb_empreendimento a "
        "JOIN tb_empresa e ON e.empr_nr_codigo = a.empr_nr_codigo_empresa"));
    QCOMPARE(nomeadas.rows.size(), size_t(1));
    QCOMPARE(packet::toText(nomeadas.rows[0][0]), QString::number(empresas + 1));
    QCOMPARE(packet::toText(nomeadas.rows[0][1]), QStringLiteral("Varonde"));
    QCOMPARE(destino.contar(QStringLiteral("tb_empreendimento")), qint64(2));
}

void TstTrocaEmpreendimentoJanela::codigoLivreNoTopo_data()
{
    QTest::addColumn<QList<int>>("guardados");
    QTest::addColumn<int>("codigo");
    QTest::newRow("the largest code alone: 1") << QList<int> {2147483647} << 1;
    QTest::newRow("a run up to the largest: 1") << QList<int> {2147483646, 2147483647} << 1;
    QTest::newRow("a gap lower down") << QList<int> {1, 2, 2147483647} << 3;
    QTest::newRow("1 free, the gap after 2") << QList<int> {2, 2147483647} << 3;
}

// An exchange file of the largest code stored as another undertaking (No to the replace
// question) beside stored codes whose lowest run reaches the largest: the gap query never
// answers past the column, and takes a free code lower down.
void TstTrocaEmpreendimentoJanela::codigoLivreNoTopo()
{
    QFETCH(QList<int>, guardados);
    QFETCH(int, codigo);
    RegistroMensagens mensagens;
    ServidorDeTeste &destino = m_destino->servidor();
    destino.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    for (const int c : guardados)
        m_destino->criarEmpreendimento(c, QStringLiteral("Guardado"), 1);
    packet::Dataset fonte = budgetio::LerEmpreendimento(*m_brokerOrigem, 7);
    celula(fonte, 0, "empr_nr_codigo") = qint64(2147483647);
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/topoXXXXXX")));
    budgetio::SalvarArquivoEmpreendimento(
        budgetio::CaminhoArquivoEmpreendimento(pasta.path(), 2147483647), fonte);

    mensagens.respostas = {shell::BotaoSim, shell::BotaoNao};
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&pasta](QDialog *d) {
        escolherPasta(d, pasta.path());
        clicarArquivo(d, QStringLiteral("EMP2147483647.VSK"));
        pressionar(d, "btnOK");
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.textos(),
        QStringList({Continuar,
            QStringLiteral("Já existe um empreendimento cadastrado com o número 2147483647, "
                           "deseja substituí-lo?")}));
    QCOMPARE(descricaoGuardada(*m_destino, codigo), Descricao);
    QCOMPARE(destino.contar(QStringLiteral("tb_empreendimento")), qint64(guardados.size() + 1));
    QCOMPARE(j.conjunto(QStringLiteral("cdsCadastro"))
                 ->fieldByName(QStringLiteral("empr_nr_codigo"))
                 ->asInteger(),
        qint64(codigo));
}

// In one window: a contractor's file imported, restructured (its schedule written with the
// works' controls quiet) and saved with its calculation, then another undertaking found. The
// works grid and the work's page kept showing the imported work: the schedule's writing left
// the works' controls asleep, so they followed no other undertaking, and a description typed
// on the work's page was saved into the work the dataset was on. Every control follows the
// undertaking found, and the edit lands on the work shown.
void TstTrocaEmpreendimentoJanela::localizarAposContratada()
{
    RegistroMensagens mensagens;
    ServidorDeTeste &s = m_destino->servidor();
    s.executar(QStringLiteral("DELETE FROM tb_empreendimento"));
    m_destino->criarEmpreendimento(1, QStringLiteral("Reforma"), 2);
    m_destino->criarLinhas(
        1, 1, {{1, "01000000000", "Pintura"}, {2, "01001000000", "Látex", "m2", 10, 5}});
    m_destino->criarLinhas(
        1, 2, {{1, "01000000000", "Reboco"}, {2, "01001000000", "Massa", "m2", 4, 5}});
    definirSenhaGaruv(garuv_teste::Senha());
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/grvXXXXXX")));
    gravarGaruv(pasta.path());
    // The import confirmed, the restructuring accepted.
    mensagens.respostas = {shell::BotaoSim, shell::BotaoSim};
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([&pasta](QDialog *d) {
        escolherPasta(d, pasta.path());
        clicarArquivo(d, QStringLiteral("OBRA31.GRV"));
        pressionar(d, "btnOK");
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(j.conjunto(QStringLiteral("cdsCadastro"))
                 ->fieldByName(QStringLiteral("empr_nr_codigo"))
                 ->asInteger(),
        qint64(31));
    mensagens.respostas = {shell::BotaoSim};
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY(!j.pendente());

    j.localizar(QStringLiteral("Reforma"));
    widgets::DBGrid *obras = j.grade(QStringLiteral("gridObras"));
    QCOMPARE(obras->model()->rowCount(), 2);
    QCOMPARE(
        linhaComTexto(obras, QStringLiteral("obra_tx_descricao"), QStringLiteral("Obra 2")), 1);
    j.navegar(Qt::Key_5);
    QCOMPARE(qobject_cast<QLineEdit *>(j.campo("rvpObra", "obra_tx_descricao"))->text(),
        QStringLiteral("Obra 1"));
    QCOMPARE(qobject_cast<QLineEdit *>(j.campo("rvpObra", "obra_tx_municipio"))->text(),
        QStringLiteral("Cidade 1"));
    redigitar(j.campo("rvpObra", "obra_tx_descricao"), QStringLiteral("EDITADA NA PAGINA VELHA"));
    mensagens.respostas = {shell::BotaoNao};
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY(!j.pendente());
    const packet::Dataset d
        = s.consultar(QStringLiteral("SELECT empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
                                     "obra_tx_municipio FROM tb_empreendimento_obra "
                                     "ORDER BY empr_nr_codigo, obra_nr_codigo"));
    QStringList gravadas;
    for (const packet::Row &r : d.rows) {
        gravadas << QStringLiteral("%1/%2 %3 (%4)")
                        .arg(packet::toText(r[0]), packet::toText(r[1]), packet::toText(r[2]),
                            packet::toText(r[3]));
    }
    QCOMPARE(gravadas,
        QStringList({"1/1 EDITADA NA PAGINA VELHA (Cidade 1)", "1/2 Obra 2 (Cidade 2)",
            "31/1 Escola Nova (Varonde)"}));
}

QTEST_MAIN(TstTrocaEmpreendimentoJanela)
#include "tst_trocaempreendimentojanela.moc"
