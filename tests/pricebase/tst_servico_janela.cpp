// The services window driven as a cost engineer drives it, against a real server on the small
// price base: search a published service, revise it into the open period, add an input (F4)
// and an auxiliary service (F5) to its composition, watch the totals follow, save, reopen: the
// stored prices are the engine's to the cent. Then the refusals, the where-used list, the group,
// a new service, rows inserted in the composition and their typed sources, the period of a price
// row (an own service priced in a second period), the old code and the bands of standard 'D'.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/DireitosCatalogo.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/CalculoComposicao.h"
#include "client/shell/DBTreeView.h"
#include "core/Formatos.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/pricebase/PilotoServico.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/TituloInteiro.h"

#include <QPushButton>
#include <QTest>

using namespace vosk;
using namespace vosk::pricebase;
using fixtures::Fevereiro2024;
using fixtures::Janeiro2024;
using fixtures::Marco2024;

namespace {

qint64 Centavos(double valor)
{
    return Decimal::fromDouble(valor, 2).unidades;
}

const QString Usuario = QStringLiteral("engenheira");
const QString Senha = QStringLiteral("orcar");

// A money text of the window ("1.234,56") as a number.
double Valor(const QString &texto)
{
    return QString(texto).remove(u'.').replace(u',', u'.').toDouble();
}

QString Moeda(double v)
{
    return formatarNumero(v, QStringLiteral("##,##0.00"));
}

QList<qint64> TotaisArmazenados(
    ServidorDeTeste &srv, const QString &fonte, int codigo, const Periodo &p)
{
    const packet::Dataset d = srv.consultar(
        QStringLiteral("SELECT svpr_vl_equipamento, svpr_vl_material, svpr_vl_maodeobra, "
                       "svpr_vl_encargosocial, svpr_vl_terceiro, svpr_vl_unitario "
                       "FROM tb_servico_preco WHERE font_sg_fonte = :f AND "
                       "serv_nr_codigo = :c AND peri_nr_ano = :a AND peri_nr_mes = :m AND "
                       "peri_nr_ordem = :o"),
        {{QStringLiteral("f"), fonte}, {QStringLiteral("c"), qint64(codigo)},
            {QStringLiteral("a"), qint64(p.ano)}, {QStringLiteral("m"), qint64(p.mes)},
            {QStringLiteral("o"), qint64(p.ordem)}});
    QList<qint64> v;
    if (d.rows.empty())
        return v;
    for (const packet::Value &x : d.rows.front())
        v << Centavos(packet::toText(x).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    return v;
}

// The values of a service's price row in a period, as text ("" for null), in the order asked.
QStringList LinhaDePreco(ServidorDeTeste &srv, const QString &colunas, const QString &fonte,
    int codigo, const Periodo &p)
{
    const packet::Dataset d = srv.consultar(
        QStringLiteral("SELECT %1 FROM tb_servico_preco WHERE font_sg_fonte = :f AND "
                       "serv_nr_codigo = :c AND peri_nr_ano = :a AND peri_nr_mes = :m AND "
                       "peri_nr_ordem = :o")
            .arg(colunas),
        {{QStringLiteral("f"), fonte}, {QStringLiteral("c"), qint64(codigo)},
            {QStringLiteral("a"), qint64(p.ano)}, {QStringLiteral("m"), qint64(p.mes)},
            {QStringLiteral("o"), qint64(p.ordem)}});
    QStringList v;
    for (const packet::Value &x : d.rows.empty() ? packet::Row() : d.rows.front())
        v << (packet::isNull(x) ? QString() : packet::toText(x));
    return v;
}

QList<qint64> TotaisArmazenados(ServidorDeTeste &srv, int codigo, const Periodo &p)
{
    return TotaisArmazenados(srv, QStringLiteral("VOSK"), codigo, p);
}

QList<qint64> Lista(const TotaisServico &t)
{
    return {Centavos(t.equipamento), Centavos(t.material), Centavos(t.maodeobra),
        Centavos(t.encargoSocial), Centavos(t.terceiro), Centavos(t.unitario)};
}

// The totals as the band of standard 'U' shows them.
QStringList Textos(const TotaisServico &t)
{
    return {Moeda(t.equipamento), Moeda(t.material), Moeda(t.maodeobra), Moeda(t.encargoSocial),
        Moeda(t.terceiro), Moeda(t.unitario)};
}

// Another period chosen for the price row on that line of the periods grid (of January, with
// composition items): refused with the window's message, the row keeps its period.
void TrocaDePeriodoRecusada(
    PilotoServico &j, RegistroMensagens &mensagens, int linha, const QString &periodo)
{
    const QString g = QStringLiteral("gridPeriodos");
    j.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabPeriodos"));
    j.irPara(g, linha, QStringLiteral("Periodo"));
    j.escolherNaCelula(g, QStringLiteral("Periodo"), periodo);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Não é possível alterar o período quando já existe pelo "
                                    "menos um item de composição.")});
    QCOMPARE(j.celula(g, linha, QStringLiteral("Periodo")), QStringLiteral("janeiro/2024-1"));
}

// A service of the own source "PROP" with price rows in the periods given, each with that many
// composition rows (cement, 1 kg each).
void ServicoProprio(ServidorDeTeste &srv, int codigo, const QList<QPair<Periodo, int>> &precos)
{
    srv.executar(QStringLiteral("INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, "
                                "serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, "
                                "serv_in_desativado) VALUES ('PROP', %1, 'Serviço próprio %1', "
                                "'m2', 11, 'N')")
                     .arg(codigo));
    for (const auto &[p, itens] : precos) {
        const QString chave = QStringLiteral("'PROP', %1, %2, %3, %4")
                                  .arg(codigo)
                                  .arg(p.ano)
                                  .arg(p.mes)
                                  .arg(p.ordem);
        srv.executar(QStringLiteral("INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, "
                                    "peri_nr_ano, peri_nr_mes, peri_nr_ordem, svpr_in_padrao, "
                                    "svpr_nr_revisao) VALUES (%1, 'U', 0)")
                         .arg(chave));
        for (int i = 1; i <= itens; ++i)
            srv.executar(QStringLiteral("INSERT INTO tb_composicao (font_sg_fonte, "
                                        "serv_nr_codigo, peri_nr_ano, peri_nr_mes, "
                                        "peri_nr_ordem, comp_in_tipo, comp_sg_fonte, "
                                        "comp_nr_codigo, comp_qn_quantidade) VALUES (%1, 'I', "
                                        "'VOSK', %2, 1)")
                             .arg(chave)
                             .arg(i));
    }
}

} // namespace

class TstServicoJanela : public QObject
{
    Q_OBJECT
private slots:
    void direitos_data();
    void direitos();
    void initTestCase();
    void cleanup();
    void revisarAcrescentarDesfazer_data();
    void revisarAcrescentarDesfazer();
    void revisarAcrescentarSalvarReabrir();
    void exclusaoDeServicoAuxiliarRecusada();
    void ondeUsado();
    void grupoDeServico();
    void inserirEmJanelaNovaDesfazer();
    void enterAposCodigoVaiParaQuantidade();
    void insercaoNaComposicao();
    void fonteDigitadaNaComposicao_data();
    void fonteDigitadaNaComposicao();
    void periodoDaLinhaDePreco();
    void servicoProprioEmOutroPeriodo();
    void periodoDeLinhaComItensGuardados();
    void codigoAntigoETotaisDner();
    void custoDosPeriodosEmReais();
    void linhaDePrecoNovaGuardada();
    void pesquisaSemResultado_data();
    void pesquisaSemResultado();
    void atualizarAposCalculoEmLote();

private:
    PilotoServico &abrir();
    // A new window on the service, changing it ("Alterar").
    PilotoServico &alterar(const QString &fonte, int codigo);
    std::unique_ptr<ServidorDeTeste> m_srv;
    data::ConnectionBroker m_broker;
    std::unique_ptr<PilotoServico> m_piloto;
};

// Role x installation x source mode (and the source's kind) -> the actions enabled.
void TstServicoJanela::direitos_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<bool>("central");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<bool>("referencia");
    QTest::addColumn<bool>("aposPesquisa");
    QTest::addColumn<QString>("acoes"); // I inserir, A alterar, D duplicar, F adicionar imagem

    QTest::newRow("admin, central, VOSK")
        << "ro_admin" << true << 0 << "VOSK" << true << false << "IADF";
    QTest::newRow("servico, central, VOSK")
        << "ro_servico" << true << 0 << "VOSK" << true << false << "IADF";
    QTest::newRow("orcamento, central, VOSK")
        << "ro_orcamento" << true << 0 << "VOSK" << true << false << "F";
    QTest::newRow("coleta, central, VOSK")
        << "ro_coleta" << true << 0 << "VOSK" << true << false << "F";
    QTest::newRow("admin, other installation, VOSK")
        << "ro_admin" << false << 0 << "VOSK" << true << false << "ID";
    QTest::newRow("admin, other installation, own source")
        << "ro_admin" << false << 0 << "PREF" << false << false << "IADF";
    QTest::newRow("admin, central, SINAPI reference")
        << "ro_admin" << true << 0 << "SINAPI" << true << false << "ID";
    QTest::newRow("admin, central, static source after a search")
        << "ro_admin" << true << 0 << "DUVAK" << true << true << "ID";
    QTest::newRow("admin, own static source after a search")
        << "ro_admin" << false << 0 << "PREF" << false << true << "IDF";
    QTest::newRow("admin, legacy mode")
        << "ro_admin" << true << 1 << "DUVAK" << true << false << "D";
    QTest::newRow("consulta, legacy mode")
        << "ro_consulta" << true << 1 << "DUVAK" << true << false << "";
}

void TstServicoJanela::direitos()
{
    QFETCH(QString, perfil);
    QFETCH(bool, central);
    QFETCH(int, modo);
    QFETCH(QString, fonte);
    QFETCH(bool, referencia);
    QFETCH(bool, aposPesquisa);
    QFETCH(QString, acoes);
    SituacaoDireitos s;
    s.perfil = perfil;
    s.fonte = fonte;
    s.fonteReferencia = referencia;
    s.fontePadrao = central ? QStringLiteral("VOSK") : QStringLiteral("PREF");
    s.indice1 = central ? QStringLiteral("DUVAK") : QStringLiteral("INCC");
    s.fonteEstatica = aposPesquisa;
    s.regraEstaticas = aposPesquisa;
    s.modoFontes = modo;
    const DireitosCatalogo d = CalcularDireitosServico(s);
    QString obtido;
    if (d.inserir)
        obtido += u'I';
    if (d.alterar)
        obtido += u'A';
    if (d.duplicar)
        obtido += u'D';
    if (d.adicionarImagem)
        obtido += u'F';
    QCOMPARE(obtido, acoes);
    QCOMPARE(d.periodoSomenteLeitura, referencia);
}

void TstServicoJanela::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloBasePequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // The central installation: its own source is a reference source published to the users.
    m_srv->executar("UPDATE tb_fonte SET font_in_referencia = 'S' WHERE font_sg_fonte = 'VOSK'");
    m_srv->executar("UPDATE tb_servico_preco SET svpr_dt_publicacao = '2024-01-30 10:00:00' "
                    "WHERE font_sg_fonte = 'VOSK' AND serv_nr_codigo = 50");
    // An own source, whose price rows choose their periods.
    m_srv->executar("INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, font_in_referencia) "
                    "VALUES ('PROP', 'Fonte própria', 'N')");
    m_srv->criarUsuario(Usuario, Senha, QStringLiteral("ro_servico"));
    entrarComSessao(m_broker, m_srv->porta(), Usuario, Senha);
}

PilotoServico &TstServicoJanela::abrir()
{
    m_piloto = std::make_unique<PilotoServico>(m_broker);
    return *m_piloto;
}

PilotoServico &TstServicoJanela::alterar(const QString &fonte, int codigo)
{
    PilotoServico &j = abrir();
    j.abrir(fonte, codigo);
    j.clicar(QStringLiteral("actAlterar"));
    return j;
}

void TstServicoJanela::cleanup()
{
    if (m_piloto)
        m_piloto->fechar(shell::BotaoNao);
    m_piloto.reset();
}

// A revision with a new composition row dropped, by undo or by closing without saving: the
// published composition comes back and the window closes cleanly, nothing stored.
// Service 50 is revised into the open period (a new price row); service 10 has its row there
// already and is edited in place (its stored price row changed in memory).
void TstServicoJanela::revisarAcrescentarDesfazer_data()
{
    QTest::addColumn<int>("servico");
    QTest::addColumn<bool>("fechar");
    QTest::addColumn<int>("tecla");
    QTest::newRow("input chosen with F4, undo") << 50 << false << int(Qt::Key_F4);
    QTest::newRow("row inserted, undo") << 50 << false << int(Qt::Key_Insert);
    QTest::newRow("row appended with Down, undo") << 50 << false << int(Qt::Key_Down);
    QTest::newRow("input chosen with F4, closed without saving") << 50 << true << int(Qt::Key_F4);
    QTest::newRow("row appended with Down, closed without saving")
        << 50 << true << int(Qt::Key_Down);
    QTest::newRow("open period's row edited, input chosen with F4, undo")
        << 10 << false << int(Qt::Key_F4);
    QTest::newRow("open period's row edited, input chosen with F4, closed without saving")
        << 10 << true << int(Qt::Key_F4);
}

void TstServicoJanela::revisarAcrescentarDesfazer()
{
    QFETCH(int, servico);
    QFETCH(bool, fechar);
    QFETCH(int, tecla);
    RegistroMensagens mensagens;
    PilotoServico *j = &abrir();
    j->abrir(QStringLiteral("VOSK"), servico);
    const int linhas = j->composicao();
    const int precos = j->precos();
    const QString mostrado = j->periodo();
    const QList<qint64> armazenados = TotaisArmazenados(*m_srv, servico, Marco2024);
    const QStringList naJanela = j->totais();
    if (servico == 50)
        mensagens.respostas << shell::BotaoSim; // the revision's question
    j->clicar(QStringLiteral("actAlterar"));
    QVERIFY(j->editando());
    QCOMPARE(j->periodo(), QStringLiteral("Período: março/2024-1"));

    if (tecla == Qt::Key_F4) {
        j->adicionarItem(Qt::Key_F4, QStringLiteral("média"), QStringLiteral("0,05"));
        QCOMPARE(j->composicao(), linhas + 1);
        QVERIFY(j->totais() != naJanela);
    } else {
        j->novaLinha(Qt::Key(tecla));
        QCOMPARE(j->composicao(), linhas + 1);
    }

    if (fechar) {
        j->fechar(shell::BotaoNao);
        j = &abrir();
        j->abrir(QStringLiteral("VOSK"), servico);
    } else {
        j->clicar(QStringLiteral("actDesfazer"));
        QVERIFY(!j->editando());
    }
    QCOMPARE(j->periodo(), mostrado);
    QCOMPARE(j->precos(), precos);
    QCOMPARE(j->composicao(), linhas);
    QCOMPARE(j->totais(), naJanela);
    QCOMPARE(m_srv->contar("tb_servico_preco",
                 QStringLiteral("font_sg_fonte = 'VOSK' AND serv_nr_codigo = %1").arg(servico)),
        qint64(precos));
    QCOMPARE(TotaisArmazenados(*m_srv, servico, Marco2024), armazenados);
}

void TstServicoJanela::revisarAcrescentarSalvarReabrir()
{
    RegistroMensagens mensagens;
    PilotoServico &j = abrir();

    // search
    j.localizar(QStringLiteral("caiação"));
    QCOMPARE(j.codigo(), 50);
    QCOMPARE(j.precos(), 1);
    QCOMPARE(j.paginaAtual(QStringLiteral("pgcComposicao")), QStringLiteral("tabSintetica"));
    QCOMPARE(j.composicao(), 2);
    QCOMPARE(j.periodo(), QStringLiteral("Período: janeiro/2024-1"));

    // revise into the open period
    mensagens.respostas << shell::BotaoSim;
    j.clicar(QStringLiteral("actAlterar"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("O período selecionado já está fechado, portanto não pode "
                                    "sofrer alterações, deseja alterar o serviço atual para o "
                                    "novo período de \"março/2024-1\"?")});
    QVERIFY(j.editando());
    QCOMPARE(j.periodo(), QStringLiteral("Período: março/2024-1"));
    QCOMPARE(j.celulaAtual(QStringLiteral("gridPeriodos"), QStringLiteral("svpr_nr_revisao")),
        QStringLiteral("2"));
    QCOMPARE(j.composicao(), 2);
    const double totalCopia = Valor(j.total());
    QVERIFY(totalCopia > 0);

    // an input and an auxiliary service
    j.adicionarItem(Qt::Key_F4, QStringLiteral("média"), QStringLiteral("0,05"));
    const double comAreia = Valor(j.total());
    QCOMPARE(Centavos(comAreia), Centavos(R2(totalCopia + 0.05 * 60.00)));
    j.adicionarItem(Qt::Key_F5, QStringLiteral("Chapisco"), QStringLiteral("0,5"));
    // the auxiliary service lends its inputs to the analytic composition
    QVERIFY(Valor(j.total()) > comAreia);
    QCOMPARE(
        j.total(QStringLiteral("txtsvpr_vl_unitario"), QStringLiteral("tabAnalitica")), j.total());
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));

    // save
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY(!j.editando());
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));

    // what the engine gives the same composition
    BasePrecos base = fixtures::BasePrecosPequena();
    PrecoServico preco;
    const auto linha = [](QChar tipo, const ChaveItem &item, double quantidade) {
        LinhaComposicao l;
        l.tipo = tipo;
        l.item = item;
        l.quantidade = quantidade;
        return l;
    };
    preco.composicao = {linha(u'I', fixtures::Vosk(4), 0.2), linha(u'I', fixtures::Vosk(1), 1),
        linha(u'I', fixtures::Vosk(2), 0.05), linha(u'S', fixtures::Sinapi(900), 0.5)};
    base.servicos[fixtures::Vosk(50)].precos.insert(Marco2024, preco);
    const ResultadoComposicao esperado = pricebase::MontarComposicaoAnalitica(
        base, fixtures::Vosk(50), preco, Marco2024, Variante::Janela);
    QVERIFY(esperado.erro.isEmpty());
    QCOMPARE(TotaisArmazenados(*m_srv, 50, Marco2024), Lista(esperado.totais));
    QCOMPARE(m_srv->contar("tb_composicao",
                 "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 50 AND peri_nr_mes = 3"),
        qint64(4));
    QCOMPARE(m_srv->contar("tb_composicao_resumo",
                 "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 50 AND peri_nr_mes = 3"),
        qint64(esperado.resumo.size()));
    QCOMPARE(m_srv->contar("tb_servico_preco",
                 "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 50 AND svpr_nr_revisao = 2"),
        qint64(1));

    // reopen: the newest price row, its composition, the same totals
    j.abrir(QStringLiteral("VOSK"), 50);
    QCOMPARE(j.periodo(), QStringLiteral("Período: março/2024-1"));
    QCOMPARE(j.composicao(), 4);
    QCOMPARE(j.resumo(), int(esperado.resumo.size()));
    QCOMPARE(j.totais(), Textos(esperado.totais));
}

void TstServicoJanela::exclusaoDeServicoAuxiliarRecusada()
{
    RegistroMensagens mensagens;
    PilotoServico &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 10);
    j.clicar(QStringLiteral("actExcluir"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Este serviço está sendo utilizado em outros serviços como "
                                    "auxiliar, portanto não pode ser excluído.")});
    QCOMPARE(
        m_srv->contar("tb_servico", "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 10"), qint64(1));
}

void TstServicoJanela::ondeUsado()
{
    PilotoServico &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 10);
    QCOMPARE(j.periodo(), QStringLiteral("Período: março/2024-1"));
    j.clicar(QStringLiteral("actExibirServicos"));
    Piloto lista(j.widget(QStringLiteral("ServicoComposicaoForm")));
    QCOMPARE(lista.texto(QStringLiteral("edtCodigo")), QStringLiteral("000010/VOSK"));
    QCOMPARE(lista.linhas(QStringLiteral("gridServicos")), 1);
    QCOMPARE(lista.celula(QStringLiteral("gridServicos"), 0, QStringLiteral("serv_nr_codigo")),
        QStringLiteral("11"));
    lista.pressionar(QStringLiteral("btnAbrirServico"));
    QCOMPARE(j.codigo(), 11);
    lista.janela()->close();
}

// The group dialog closes with OK only on a group without sub-groups.
void TstServicoJanela::grupoDeServico()
{
    PilotoServico &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 20);
    QVERIFY(!j.widget(QStringLiteral("btnGrupoServico"))->isEnabled());
    j.clicar(QStringLiteral("actAlterar"));
    QList<bool> respostas;
    Piloto::aoAbrirDialogo([&respostas](QWidget *d) {
        QCOMPARE(d->objectName(), QStringLiteral("DlgGrupoServicoForm"));
        QVERIFY(TituloInteiro(d));
        auto *arvore = d->findChild<shell::TDBTreeView *>(QStringLiteral("treeGrupoServico"));
        QVERIFY(arvore);
        for (qint64 grupo : {1, 12}) {
            QTreeWidgetItem *no = arvore->noDoId(grupo);
            QVERIFY(no);
            arvore->setCurrentItem(no);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
            respostas << !d->isVisible();
        }
    });
    j.pressionar(QStringLiteral("btnGrupoServico"));
    QCOMPARE(respostas, (QList<bool> {false, true}));
    QCOMPARE(j.texto(QStringLiteral("gpsv_nr_codigo")), QStringLiteral("12"));
    j.clicar(QStringLiteral("actSalvar"));
    QCOMPARE(m_srv->contar("tb_servico",
                 "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 20 AND gpsv_nr_codigo = 12"),
        qint64(1));
}

// A new service in a window that has shown none yet: insert mode with its first price row of
// the newest closed period, the cursor in the description, where what the user types goes;
// undone, nothing is stored.
void TstServicoJanela::inserirEmJanelaNovaDesfazer()
{
    const qint64 antes = m_srv->contar("tb_servico");
    RegistroMensagens mensagens;
    PilotoServico &j = abrir();
    j.clicar(QStringLiteral("actInserir"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(j.editando());
    QCOMPARE(j.precos(), 1);
    QCOMPARE(j.periodo(), QStringLiteral("Período: fevereiro/2024-1"));
    QCOMPARE(j.foco(), QStringLiteral("serv_tx_descricao"));
    j.digitarNoFoco(QStringLiteral("Piso de concreto"));
    QCOMPARE(j.texto(QStringLiteral("serv_tx_descricao")), QStringLiteral("Piso de concreto"));
    j.clicar(QStringLiteral("actDesfazer"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j.editando());
    QCOMPARE(j.texto(QStringLiteral("serv_tx_descricao")), QString());
    QCOMPARE(j.precos(), 0);
    QCOMPARE(m_srv->contar("tb_servico"), antes);
}

// In the composition grid, Enter after a typed code goes to the quantity, past the read-only
// description and unit; what the user types next is the quantity.
void TstServicoJanela::enterAposCodigoVaiParaQuantidade()
{
    RegistroMensagens mensagens;
    PilotoServico &j = alterar(QStringLiteral("VOSK"), 10);
    const QString g = QStringLiteral("gridSintetica");
    const int antes = j.composicao();
    j.novaLinha(Qt::Key_Down);
    QCOMPARE(j.celula(g, antes, QStringLiteral("comp_sg_fonte")), QStringLiteral("VOSK"));
    j.digitarCelula(g, QStringLiteral("comp_nr_codigo"), QStringLiteral("2"));
    QCOMPARE(j.campoAtual(g), QStringLiteral("comp_qn_quantidade"));
    QCOMPARE(
        j.celula(g, antes, QStringLiteral("DescricaoComp")), QStringLiteral("Areia média lavada"));
    j.tecla(g, Qt::Key_3);
    j.tecla(g, Qt::Key_Return);
    QCOMPARE(j.celula(g, antes, QStringLiteral("comp_qn_quantidade")), QStringLiteral("3,0000"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    j.clicar(QStringLiteral("actDesfazer"));
}

// Insert in the composition grid: the new row goes after the last one with the cursor on its
// code; Enter on it, still empty, stays in it, so what is typed next never lands on an item.
void TstServicoJanela::insercaoNaComposicao()
{
    RegistroMensagens mensagens;
    PilotoServico &j = alterar(QStringLiteral("VOSK"), 10);
    const QString g = QStringLiteral("gridSintetica");
    const QStringList codigos = j.coluna(g, QStringLiteral("comp_nr_codigo"));
    const QStringList quantidades = j.coluna(g, QStringLiteral("comp_qn_quantidade"));
    const int antes = j.composicao();
    j.irPara(g, 0, QStringLiteral("comp_qn_quantidade"));
    j.tecla(g, Qt::Key_Insert);
    QCOMPARE(j.composicao(), antes + 1);
    QCOMPARE(j.linhaAtual(g), antes);
    QCOMPARE(j.campoAtual(g), QStringLiteral("comp_nr_codigo"));
    QCOMPARE(j.coluna(g, QStringLiteral("comp_nr_codigo")).mid(0, antes), codigos);

    j.tecla(g, Qt::Key_Return);
    j.tecla(g, Qt::Key_Return);
    QCOMPARE(j.linhaAtual(g), antes);
    j.tecla(g, Qt::Key_7);
    j.tecla(g, Qt::Key_Return);
    QCOMPARE(j.coluna(g, QStringLiteral("comp_nr_codigo")).mid(0, antes), codigos);
    QCOMPARE(j.coluna(g, QStringLiteral("comp_qn_quantidade")).mid(0, antes), quantidades);
    QCOMPARE(j.celula(g, antes, QStringLiteral("comp_qn_quantidade")), QStringLiteral("7,0000"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    j.clicar(QStringLiteral("actDesfazer"));
}

// A source typed on a composition row is checked as a code is: a source the price base lacks,
// or one without the row's item, is refused once and the row keeps its source and costs.
void TstServicoJanela::fonteDigitadaNaComposicao_data()
{
    QTest::addColumn<bool>("linhaNova");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QString>("mensagem");
    const QString semFonte = QStringLiteral("A fonte informada não existe, favor corrigir.");
    QTest::newRow("unknown source on an item") << false << "183" << semFonte;
    QTest::newRow("source without the item")
        << false << "SINAPI"
        << "O insumo informado não existe ou não tem preço para o período de <março/2024-1>, "
           "favor corrigir.";
    QTest::newRow("unknown source on a new row") << true << "183" << semFonte;
}

void TstServicoJanela::fonteDigitadaNaComposicao()
{
    QFETCH(bool, linhaNova);
    QFETCH(QString, fonte);
    QFETCH(QString, mensagem);
    RegistroMensagens mensagens;
    PilotoServico &j = alterar(QStringLiteral("VOSK"), 10);
    const QString g = QStringLiteral("gridSintetica");
    const QStringList custos = j.coluna(g, QStringLiteral("CustoUnitarioSemEncargo"));
    const QString total = j.total();
    const int linha = linhaNova ? j.composicao() : 0;
    if (linhaNova)
        j.novaLinha(Qt::Key_Insert);
    j.digitarCelula(g, QStringLiteral("comp_sg_fonte"), fonte);
    QCOMPARE(j.celula(g, linha, QStringLiteral("comp_sg_fonte")), QStringLiteral("VOSK"));
    j.irPara(g, 1, QStringLiteral("comp_sg_fonte")); // the row left
    QCOMPARE(mensagens.textos(), QStringList {mensagem});
    QCOMPARE(j.coluna(g, QStringLiteral("CustoUnitarioSemEncargo")).mid(0, custos.size()), custos);
    QCOMPARE(j.total(), total);
    j.clicar(QStringLiteral("actDesfazer"));
}

// The period of a price row is chosen in the periods grid (an own source's rows only): a row
// without composition items moves to the chosen period; one with items is refused with the
// message and keeps its period.
void TstServicoJanela::periodoDaLinhaDePreco()
{
    ServicoProprio(*m_srv, 1, {{Janeiro2024, 0}});
    ServicoProprio(*m_srv, 2, {{Janeiro2024, 1}});
    const QString g = QStringLiteral("gridPeriodos");
    RegistroMensagens mensagens;
    PilotoServico &j = abrir();

    j.abrir(QStringLiteral("PROP"), 1);
    j.clicar(QStringLiteral("actAlterar"));
    j.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabPeriodos"));
    j.escolherNaCelula(g, QStringLiteral("Periodo"), QStringLiteral("fevereiro/2024-1"));
    QCOMPARE(j.celula(g, 0, QStringLiteral("Periodo")), QStringLiteral("fevereiro/2024-1"));
    QCOMPARE(j.periodo(), QStringLiteral("Período: fevereiro/2024-1"));
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(m_srv->contar("tb_servico_preco",
                 "font_sg_fonte = 'PROP' AND serv_nr_codigo = 1 AND peri_nr_mes = 2"),
        qint64(1));
    QCOMPARE(m_srv->contar("tb_servico_preco", "font_sg_fonte = 'PROP' AND serv_nr_codigo = 1"),
        qint64(1));

    j.abrir(QStringLiteral("PROP"), 2);
    QCOMPARE(j.composicao(), 1);
    j.clicar(QStringLiteral("actAlterar"));
    TrocaDePeriodoRecusada(j, mensagens, 0, QStringLiteral("fevereiro/2024-1"));
    j.clicar(QStringLiteral("actDesfazer"));

    // a reference source's rows keep their period: the cell opens no list
    j.abrir(QStringLiteral("VOSK"), 10);
    j.clicar(QStringLiteral("actAlterar"));
    j.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabPeriodos"));
    QVERIFY(!j.abreEditor(g, QStringLiteral("Periodo")));
    j.clicar(QStringLiteral("actDesfazer"));
}

// A service of the own source priced in a second period while its first price row has a
// composition: a new price row takes the period chosen (the other row's items don't count), gets
// its own composition, and is saved with it. Saving before its period is chosen is refused with a
// message: the row is kept, not dropped.
void TstServicoJanela::servicoProprioEmOutroPeriodo()
{
    ServicoProprio(*m_srv, 3, {{Janeiro2024, 1}});
    const QString g = QStringLiteral("gridPeriodos");
    RegistroMensagens mensagens;
    PilotoServico &j = abrir();
    j.abrir(QStringLiteral("PROP"), 3);
    QCOMPARE(j.composicao(), 1);
    // saved once as it is: its analytic composition and costs stored
    j.clicar(QStringLiteral("actAlterar"));
    j.clicar(QStringLiteral("actSalvar"));
    j.clicar(QStringLiteral("actAlterar"));
    j.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabPeriodos"));
    j.irPara(g, 0, QStringLiteral("Periodo"));
    j.tecla(g, Qt::Key_Insert);
    QCOMPARE(j.precos(), 2);

    j.clicar(QStringLiteral("actSalvar"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Escolha o período do novo preço antes de salvar.")});
    QVERIFY(j.editando());
    QCOMPARE(j.precos(), 2);
    mensagens.limpar();

    j.escolherNaCelula(g, QStringLiteral("Periodo"), QStringLiteral("fevereiro/2024-1"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j.periodo(), QStringLiteral("Período: fevereiro/2024-1"));
    j.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabSintetica"));
    QCOMPARE(j.composicao(), 0);
    j.adicionarItem(Qt::Key_F4, QStringLiteral("média"), QStringLiteral("2"));
    QCOMPARE(j.total(), QStringLiteral("120,00"));
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j.editando());

    const QString servico = QStringLiteral("font_sg_fonte = 'PROP' AND serv_nr_codigo = 3");
    QCOMPARE(m_srv->contar("tb_servico_preco", servico), qint64(2));
    QCOMPARE(m_srv->contar("tb_servico_preco",
                 servico
                     + QStringLiteral(" AND peri_nr_mes = 2 AND svpr_in_padrao = 'U' AND "
                                      "svpr_vl_unitario = 120 AND svpr_dt_revisao IS NOT NULL")),
        qint64(1));
    QCOMPARE(m_srv->contar("tb_composicao", servico + QStringLiteral(" AND peri_nr_mes = 2")),
        qint64(1));
    QCOMPARE(m_srv->contar("tb_composicao", servico + QStringLiteral(" AND peri_nr_mes = 1")),
        qint64(1));
    j.abrir(QStringLiteral("PROP"), 3);
    QCOMPARE(j.periodo(), QStringLiteral("Período: fevereiro/2024-1"));
    QCOMPARE(j.composicao(), 1);
}

// The period of a price row whose composition is stored but not the one shown (the newest row,
// without items, is shown): refused, so its items are not left behind in the former period.
void TstServicoJanela::periodoDeLinhaComItensGuardados()
{
    ServicoProprio(*m_srv, 4, {{Janeiro2024, 1}, {Fevereiro2024, 0}});
    RegistroMensagens mensagens;
    PilotoServico &j = abrir();
    j.abrir(QStringLiteral("PROP"), 4);
    QCOMPARE(j.periodo(), QStringLiteral("Período: fevereiro/2024-1"));
    QCOMPARE(j.composicao(), 0);
    j.clicar(QStringLiteral("actAlterar"));
    TrocaDePeriodoRecusada(j, mensagens, 1, QStringLiteral("março/2024-1"));
    j.clicar(QStringLiteral("actDesfazer"));
}

// The old code of a service ("Cód GaruvOrca": composition/source of its conversion row), the
// totals band of standard 'D' with the labour and its charges together, and the period's
// social charges shown through the display format.
void TstServicoJanela::codigoAntigoETotaisDner()
{
    m_srv->executar("INSERT INTO tb_servico_conversao (font_sg_fonte_ant, "
                    "comp_cd_composicao_ant, font_sg_fonte, serv_nr_codigo) VALUES ('DUVAK', "
                    "'02.07', 'VOSK', 20)");
    m_srv->executar("UPDATE tb_servico_preco SET svpr_vl_equipamento = 4.05, svpr_vl_material = "
                    "0, svpr_vl_maodeobra = 0.80, svpr_vl_encargosocial = 0.96, "
                    "svpr_vl_terceiro = 0, svpr_vl_unitario = 5.81 WHERE font_sg_fonte = 'VOSK' "
                    "AND serv_nr_codigo = 20 AND peri_nr_mes = 3");
    m_srv->executar("UPDATE tb_periodo SET peri_pr_encargo_social = 84.445 WHERE peri_nr_mes = 3");
    const auto voltar = qScopeGuard([this] {
        m_srv->executar(
            "UPDATE tb_periodo SET peri_pr_encargo_social = 120.5 WHERE peri_nr_mes = 3");
    });
    PilotoServico &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 20);
    QCOMPARE(j.texto(QStringLiteral("ServicoAntigo")), QStringLiteral("02.07/DUVAK"));
    QVERIFY(j.bandaDner());
    QVERIFY(j.bandaDner(QStringLiteral("tabAnalitica")));
    QCOMPARE(j.totais(),
        (QStringList {QStringLiteral("0,00"), QStringLiteral("4,05"), QStringLiteral("0,00"),
            QStringLiteral("1,76"), QStringLiteral("5,81")}));
    QCOMPARE(j.celula(QStringLiteral("gridPeriodos"), 0, QStringLiteral("EncargoSocial")),
        QStringLiteral("84,445%"));
    j.abrir(QStringLiteral("VOSK"), 10);
    QCOMPARE(j.texto(QStringLiteral("ServicoAntigo")), QString());
    QVERIFY(!j.bandaDner());
    QCOMPARE(j.totais().size(), 6);
}

// The unit cost of each price row on the page "Períodos" in Reais, with the thousands point.
void TstServicoJanela::custoDosPeriodosEmReais()
{
    m_srv->executar("UPDATE tb_servico_preco SET svpr_vl_unitario = 15822911.11 WHERE "
                    "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 21 AND peri_nr_mes = 3");
    const auto voltar = qScopeGuard([this] {
        m_srv->executar("UPDATE tb_servico_preco SET svpr_vl_unitario = 0 WHERE "
                        "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 21 AND peri_nr_mes = 3");
    });
    PilotoServico &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 21);
    j.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabPeriodos"));
    QCOMPARE(j.celula(QStringLiteral("gridPeriodos"), 0, QStringLiteral("Periodo")),
        QStringLiteral("março/2024-1"));
    QCOMPARE(j.celula(QStringLiteral("gridPeriodos"), 0, QStringLiteral("svpr_vl_unitario")),
        QStringLiteral("15.822.911,11"));
}

// A price row added in the periods grid of an own service is stored as a new service's first
// one: standard 'U', crew production 0, revision 0, the six totals 0 while it has no composition,
// revised now by the user.
void TstServicoJanela::linhaDePrecoNovaGuardada()
{
    ServicoProprio(*m_srv, 5, {{Janeiro2024, 1}});
    const QString g = QStringLiteral("gridPeriodos");
    RegistroMensagens mensagens;
    PilotoServico &j = alterar(QStringLiteral("PROP"), 5);
    j.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabPeriodos"));
    j.irPara(g, 0, QStringLiteral("Periodo"));
    j.tecla(g, Qt::Key_Insert);
    j.escolherNaCelula(g, QStringLiteral("Periodo"), QStringLiteral("fevereiro/2024-1"));
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j.editando());

    const QStringList linha = LinhaDePreco(*m_srv,
        QStringLiteral("svpr_in_padrao, svpr_vl_prod_equipe, svpr_nr_revisao, "
                       "svpr_vl_unitario, svpr_vl_material, svpr_nm_responsavel, "
                       "CAST(svpr_dt_revisao AS DATE)"),
        QStringLiteral("PROP"), 5, Fevereiro2024);
    QCOMPARE(linha.size(), 7);
    QCOMPARE(linha.mid(0, 5), (QStringList {"U", "0.0000", "0", "0.00", "0.00"}));
    QVERIFY2(linha.at(5).startsWith(QStringLiteral("Usuário: (%1) na Máquina: (").arg(Usuario)),
        qPrintable(linha.at(5)));
    QCOMPARE(linha.at(6), packet::toText(packet::Value(QDate::currentDate())));
    QCOMPARE(j.celula(g, 0, QStringLiteral("svpr_nr_revisao")), QStringLiteral("0"));
}

// A search that finds nothing, confirmed, from any page: the record is empty and nothing of the
// service shown before stays on screen: no price row, no row in either composition grid, the
// totals bands and the period band empty, the actions those of no service (nothing to change,
// delete, duplicate or look up). A search that finds the service shows it whole again.
void TstServicoJanela::pesquisaSemResultado_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::newRow("from the synthetic composition") << "tabSintetica";
    QTest::newRow("from the analytic composition") << "tabAnalitica";
    QTest::newRow("from the price rows") << "tabPeriodos";
}

void TstServicoJanela::pesquisaSemResultado()
{
    QFETCH(QString, pagina);
    const QString paginas = QStringLiteral("pgcComposicao");
    const QStringList bandas = {QStringLiteral("tabSintetica"), QStringLiteral("tabAnalitica")};
    // An own service priced in February, with two rows in each composition.
    const int codigo = 60;
    const QString descricao = QStringLiteral("Serviço próprio %1").arg(codigo);
    if (m_srv->contar("tb_servico", QStringLiteral("serv_nr_codigo = %1").arg(codigo)) == 0) {
        ServicoProprio(*m_srv, codigo, {{Fevereiro2024, 2}});
        for (int insumo = 1; insumo <= 2; ++insumo)
            m_srv->executar(QStringLiteral("INSERT INTO tb_composicao_resumo (font_sg_fonte, "
                                           "serv_nr_codigo, peri_nr_ano, peri_nr_mes, "
                                           "peri_nr_ordem, font_sg_fonte_insu, insu_nr_codigo, "
                                           "insu_qn_quantidade, comp_in_insumo) VALUES ('PROP', "
                                           "%1, 2024, 2, 1, 'VOSK', %2, 1, 'M')")
                                .arg(codigo)
                                .arg(insumo));
    }
    RegistroMensagens mensagens;
    PilotoServico &j = abrir();
    j.localizar(descricao);
    QCOMPARE(j.codigo(), codigo);
    QCOMPARE(j.precos(), 1);
    QCOMPARE(j.composicao(), 2);
    QCOMPARE(j.resumo(), 2);
    const QStringList totais = j.totais();
    QVERIFY(!j.total().isEmpty());
    j.mostrarPagina(paginas, pagina);

    j.localizarNada(QStringLiteral("nenhum serviço se chama assim"));
    QCOMPARE(j.texto(QStringLiteral("serv_nr_codigo")), QString());
    QCOMPARE(j.texto(QStringLiteral("serv_tx_descricao")), QString());
    QCOMPARE(j.paginaAtual(paginas), QStringLiteral("tabSintetica"));
    QCOMPARE(j.precos(), 0);
    QCOMPARE(j.composicao(), 0);
    QCOMPARE(j.resumo(), 0);
    for (const QString &banda : bandas)
        QCOMPARE(j.totais(banda), QStringList(totais.size(), QString()));
    QCOMPARE(j.periodo(), QStringLiteral("Período: "));
    for (const char *acao : {"actAlterar", "actExcluir", "actDuplicarServico", "actExibirServicos"})
        QVERIFY2(!j.habilitada(QLatin1String(acao)), acao);
    for (const char *acao : {"actInserir", "actLocalizar"})
        QVERIFY2(j.habilitada(QLatin1String(acao)), acao);
    j.mostrarPagina(paginas, QStringLiteral("tabAnalitica"));
    QCOMPARE(j.resumo(), 0);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));

    j.localizar(descricao);
    QCOMPARE(j.codigo(), codigo);
    QCOMPARE(j.precos(), 1);
    QCOMPARE(j.composicao(), 2);
    QCOMPARE(j.resumo(), 2);
    QCOMPARE(j.totais(), totais);
    for (const char *acao : {"actAlterar", "actDuplicarServico", "actExibirServicos"})
        QVERIFY2(j.habilitada(QLatin1String(acao)), acao);
}

// "Atualizar" after a batch calculation of the period shown: the service is read again on the
// same price row, with the totals the calculation stored and its auxiliary service's new price.
// (Last: the calculation changes the stored prices of February.)
void TstServicoJanela::atualizarAposCalculoEmLote()
{
    const QString g = QStringLiteral("gridPeriodos");
    const QString s = QStringLiteral("gridSintetica");
    RegistroMensagens mensagens;
    PilotoServico &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 11);
    j.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabPeriodos"));
    QCOMPARE(j.celula(g, 1, QStringLiteral("Periodo")), QStringLiteral("fevereiro/2024-1"));
    j.duploClique(g, 1, QStringLiteral("Periodo"));
    QCOMPARE(j.periodo(), QStringLiteral("Período: fevereiro/2024-1"));
    QCOMPARE(j.total(), QStringLiteral("0,00"));
    const int auxiliar
        = j.coluna(s, QStringLiteral("comp_nr_codigo")).indexOf(QStringLiteral("10"));
    QVERIFY(auxiliar >= 0);
    QCOMPARE(
        j.celula(s, auxiliar, QStringLiteral("CustoUnitarioSemEncargo")), QStringLiteral("0,00"));

    ReorganizacaoServicos lote(m_broker);
    lote.DefinirUsuario(Usuario, QStringLiteral("TESTE"));
    lote.CalcularComposicoes(QStringLiteral("VOSK"), Fevereiro2024);
    const QList<qint64> totais = TotaisArmazenados(*m_srv, 11, Fevereiro2024);
    const QList<qint64> auxiliares = TotaisArmazenados(*m_srv, 10, Fevereiro2024);
    QVERIFY(!totais.isEmpty() && totais.last() > 0);
    QVERIFY(!auxiliares.isEmpty() && auxiliares.last() > 0);

    j.clicar(QStringLiteral("actAtualizar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j.periodo(), QStringLiteral("Período: fevereiro/2024-1"));
    QStringList esperados;
    for (const qint64 centavos : totais)
        esperados << Moeda(centavos / 100.0);
    QCOMPARE(j.totais(), esperados);
    QCOMPARE(j.celula(s, auxiliar, QStringLiteral("CustoUnitarioSemEncargo")),
        Moeda(auxiliares.last() / 100.0));
}

QTEST_MAIN(TstServicoJanela)
#include "tst_servico_janela.moc"
