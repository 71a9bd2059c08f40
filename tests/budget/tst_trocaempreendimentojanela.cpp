// The exchange of undertakings driven in the undertaking window against real servers: the export
// window writing the exchange file (asking before replacing one), the import window reading it
// and the whole undertaking stored in another installation's database, equal row for row; a
// stored undertaking of the same code replaced, kept beside or left alone; a refusal of the
// server during the replace leaving the old undertaking whole; bad files refused with nothing
// written; the consultation role and unsaved changes; a contractor file stored as an imported
// undertaking, and refused without its password; the undertaking's company travelling with it,
// stored in the other installation or found there by its CNPJ.

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget/ExportacaoEmpreendimentoFrm.h"
#include "client/budget/ImportacaoEmpreendimentoFrm.h"
#include "client/budget/JanelasTroca.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "core/EncryptIt.h"
#include "core/IniFile.h"
#include "packet/PacketVariant.h"
#include "tests/budget-io/ArquivosGaruvTeste.h"
#include "tests/budget-io/EmpreendimentoCompleto.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QDir>
#include <QFile>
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

using namespace vosk;
using namespace vosk::budget;

namespace {

const QString Descricao = QStringLiteral("Escola Estadual d'Oeste — reforma");
const QString Continuar = QStringLiteral(
    "Você escolheu a opção de importação de um empreendimento completo, deseja continuar?");
const QString JaExiste = QStringLiteral(
    "Já existe um empreendimento cadastrado com o número 00007, deseja substituí-lo?");

// A folder chosen in a dialog's folder tree, as a click on it chooses it.
void escolherPasta(QWidget *dialogo, const QString &pasta)
{
    auto *arvore = Achar<QTreeView>(dialogo, QStringLiteral("tvPastas"));
    auto *modelo = qobject_cast<QFileSystemModel *>(arvore->model());
    QVERIFY(modelo);
    const QModelIndex i = modelo->index(pasta);
    QVERIFY2(i.isValid(), qPrintable(pasta));
    arvore->setCurrentIndex(i);
}

// A file of the import window's list clicked.
void clicarArquivo(QWidget *dialogo, const QString &nome)
{
    auto *lista = Achar<QTreeWidget>(dialogo, QStringLiteral("lvArquivos"));
    const QList<QTreeWidgetItem *> itens = lista->findItems(nome, Qt::MatchExactly);
    QVERIFY2(itens.size() == 1, qPrintable(nome));
    lista->scrollToItem(itens.front());
    QTest::mouseClick(
        lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(itens.front()).center());
}

QStringList nomesListados(QWidget *dialogo)
{
    auto *lista = Achar<QTreeWidget>(dialogo, QStringLiteral("lvArquivos"));
    QStringList nomes;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        nomes << lista->topLevelItem(i)->text(0);
    return nomes;
}

void pressionar(QWidget *dialogo, const char *botao)
{
    auto *b = Achar<QPushButton>(dialogo, QLatin1String(botao));
    QVERIFY2(b->isEnabled(), botao);
    QTest::mouseClick(b, Qt::LeftButton);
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
    void exportarEImportarEmOutroBanco();
    void codigoJaGuardado_data();
    void codigoJaGuardado();
    void recusaNaSubstituicaoDeixaOAntigo();
    void arquivoRuimRecusado();
    void consultaEAlteracoesPendentes();
    void existenteComoNovo();
    void arquivoDeContratada();
    void arquivoDeContratadaRecusado_data();
    void arquivoDeContratadaRecusado();
    void empresaViajaComOEmpreendimento();

private:
    // The exchange file of undertaking 7 of the source database, in its folder.
    QString arquivoDeOrigem();
    // The destination holding only an undertaking 7 of its own ("Antigo", one work, two rows).
    void destinoComSeteAntigo();
    // The import window opened from a new window over the destination, the exchange file of
    // that folder chosen and confirmed.
    void importarArquivo(const QString &pasta, const QString &nome);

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

void TstTrocaEmpreendimentoJanela::importarArquivo(const QString &pasta, const QString &nome)
{
    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([pasta, nome](QDialog *d) {
        escolherPasta(d, pasta);
        clicarArquivo(d, nome);
        pressionar(d, "btnOK");
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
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
    QCOMPARE(descricaoGuardada(*m_destino, 7), QStringLiteral("Antigo"));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento")), qint64(1));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra")), qint64(1));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra_orca")), qint64(2));
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_servico")), qint64(0));
}

// A truncated exchange file: refused with its message when clicked, "&OK" stays off, nothing
// reaches the database.
void TstTrocaEmpreendimentoJanela::arquivoRuimRecusado()
{
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    QFile bom(arquivoDeOrigem());
    QVERIFY(bom.open(QIODevice::ReadOnly));
    const QByteArray bytes = bom.readAll();
    QFile ruim(m_pasta + QStringLiteral("/EMP00009.VSK"));
    QVERIFY(ruim.open(QIODevice::WriteOnly));
    ruim.write(bytes.left(bytes.size() - 40));
    ruim.close();
    const auto apagar = qScopeGuard([&ruim] { ruim.remove(); });

    JanelaEmpreendimento j(*m_brokerDestino);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([this](QDialog *d) {
        escolherPasta(d, m_pasta);
        clicarArquivo(d, QStringLiteral("EMP00009.VSK"));
        QVERIFY(!Achar<QPushButton>(d, QStringLiteral("btnOK"))->isEnabled());
        QVERIFY(Achar<QLineEdit>(d, QStringLiteral("dbeDescricao"))->text().isEmpty());
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY2(mensagens.itens[0].texto.startsWith(
                 QStringLiteral("O arquivo EMP00009.VSK não pode ser importado: ")),
        qPrintable(mensagens.itens[0].texto));
    QCOMPARE(mensagens.itens[0].tipo, shell::TipoMensagem::Erro);
    QCOMPARE(m_destino->servidor().contar(QStringLiteral("tb_empreendimento")), qint64(1));
    QCOMPARE(descricaoGuardada(*m_destino, 7), QStringLiteral("Antigo"));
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

// The contractor files' password of this computer (none for an empty one).
void definirSenhaGaruv(const QString &senha)
{
    IniFile ini(shell::ArquivoIniCliente());
    ini.gravarCifrado(QStringLiteral("VOSK"), QStringLiteral("SenhaArquivoGRV"),
        senha.isEmpty() ? QByteArray() : CifrarSenha(senha));
    QVERIFY(ini.salvar());
}

// A contractor file of work 31 in a folder of its own under the desktop.
void gravarGaruv(const QString &pasta)
{
    QFile f(pasta + QStringLiteral("/OBRA31.GRV"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(garuv_teste::Zip(garuv_teste::MembrosCompletos(31), garuv_teste::Senha()));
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

void TstTrocaEmpreendimentoJanela::arquivoDeContratadaRecusado_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("no password set on this computer")
        << QString() << QStringLiteral("não está configurada neste computador");
    QTest::newRow("a password that does not open it")
        << QStringLiteral("outra") << QStringLiteral("não abre este arquivo");
}

// Without the password, or with another one, the file is refused with its message when clicked
// and nothing reaches the database.
void TstTrocaEmpreendimentoJanela::arquivoDeContratadaRecusado()
{
    QFETCH(QString, senha);
    QFETCH(QString, motivo);
    RegistroMensagens mensagens;
    destinoComSeteAntigo();
    definirSenhaGaruv(senha);
    QTemporaryDir pasta(m_casa.filePath(QStringLiteral("Desktop/grvXXXXXX")));
    gravarGaruv(pasta.path());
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
    QCOMPARE(m_destino->servidor().contar(QStringLiteral("tb_empreendimento")), qint64(1));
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

QTEST_MAIN(TstTrocaEmpreendimentoJanela)
#include "tst_trocaempreendimentojanela.moc"
