// Long seeded sequences of what a user does in the undertaking window, against a real server over
// the small price base: rows inserted above and below a row and under a new group, a code typed
// into a row (its source, an "S" in the mark, the code, the quantity), a quantity, a row priced
// by hand, a row or a group deleted, Desfazer, saves with and without the calculation, an
// exchange file and a contractor's file imported, another undertaking found, a work's page
// edited, another work chosen. After every step the window holds what the user typed on the row
// and work he was on, and nothing else changed; every group and work total equals its rows and
// the totals band shows the work's; after every save, and whenever an undertaking is opened, the
// database holds what the window shows.
//
// A run is a data row named by its seed: a failure names it, with the steps that led to it.
// VOSK_SEMENTE=N runs that seed alone, VOSK_PASSOS=N sets the steps of a run.

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/paginas/Legendas.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/widgets/DBGrid.h"
#include "tests/budget-io/ArquivosGaruvTeste.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>

using namespace vosk;
using namespace vosk::budget;

namespace {

// A column of that name, as a packet built here lists it.
packet::FieldDef coluna(const QString &nome)
{
    packet::FieldDef f;
    f.name = nome;
    return f;
}

constexpr int PassosPorSequencia = 150;

// A budget row as the user made it: what must stay on it, whatever else is done.
struct Linha
{
    qint64 codigo = 0; // orca_nr_codigo: the row's identity
    QString numero;
    QString descricao;
    QString unidade;
    QString fonte;
    qint64 servico = 0;
    std::optional<double> quantidade;
    std::optional<double> custo; // a cost typed by hand (a row of the base takes the base's)
    bool grupo = false; // a group row: deleted with the rows under it

    // What the user sees of it, without its number (which inserts and deletes shift).
    QString texto() const
    {
        QString t = QStringLiteral("#%1 %2").arg(QString::number(codigo), descricao);
        if (!unidade.isEmpty())
            t += QStringLiteral(" [%1]").arg(unidade);
        if (!fonte.isEmpty() || servico > 0)
            t += QStringLiteral(" %1 %2").arg(fonte, QString::number(servico));
        if (quantidade)
            t += QStringLiteral(" q=%1").arg(*quantidade, 0, 'f', 4);
        if (custo)
            t += QStringLiteral(" c=%1").arg(*custo, 0, 'f', 2);
        return t;
    }
    bool vazia() const { return descricao.isEmpty() && unidade.isEmpty(); }
};

// The undertaking as the user made it: its works' descriptions and rows (in number order).
struct Estado
{
    int empreendimento = 0;
    QMap<int, QString> obras;
    QMap<int, QList<Linha>> linhas;
};

// A service the sequences type: its source, code, and what typing it brings.
struct Servico
{
    QString fonte;
    qint64 codigo = 0;
    QString descricao;
    QString unidade;
};

const packet::Value &campo(const packet::Dataset &d, const packet::Row &r, const char *nome)
{
    const int i = d.indexOf(QLatin1String(nome));
    Q_ASSERT(i >= 0);
    return r[size_t(i)];
}

QString textoDe(const packet::Dataset &d, const packet::Row &r, const char *nome)
{
    return packet::toText(campo(d, r, nome)).trimmed();
}

std::optional<double> numeroDe(const packet::Dataset &d, const packet::Row &r, const char *nome)
{
    const packet::Value &v = campo(d, r, nome);
    if (packet::isNull(v))
        return std::nullopt;
    return packet::toText(v).toDouble(); // exact decimals too, in plain text
}

double valorDe(const packet::Dataset &d, const packet::Row &r, const char *nome)
{
    return numeroDe(d, r, nome).value_or(0);
}

// A work's row (the window's or the database's): its code, description and direct cost.
QString obraComoTexto(const packet::Dataset &d, const packet::Row &r)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(valorDe(d, r, "obra_nr_codigo")), textoDe(d, r, "obra_tx_descricao"),
            QString::number(valorDe(d, r, "obra_vl_custo_direto"), 'f', 2));
}

// A row of the budget rows' packet (the window's or the database's) as the user made it; the
// cost only of a row without a code (priced by hand).
Linha linhaDe(const packet::Dataset &d, const packet::Row &r)
{
    Linha l;
    l.codigo = qint64(valorDe(d, r, "orca_nr_codigo"));
    l.numero = textoDe(d, r, "orca_nr_item");
    l.descricao = textoDe(d, r, "orca_tx_descricao");
    l.unidade = textoDe(d, r, "orca_sg_unidade");
    l.fonte = textoDe(d, r, "font_sg_fonte");
    l.servico = qint64(valorDe(d, r, "serv_nr_codigo"));
    l.grupo = textoDe(d, r, "orca_in_item") == QLatin1String("G");
    if (!l.unidade.isEmpty()) {
        l.quantidade = numeroDe(d, r, "orca_qn_quantidade_unico");
        if (l.servico <= 0)
            l.custo = numeroDe(d, r, "orca_vl_preco_custo");
    }
    return l;
}

QList<Linha> linhasEmOrdem(const packet::Dataset &d)
{
    QList<Linha> linhas;
    for (const packet::Row &r : d.rows)
        linhas.append(linhaDe(d, r));
    std::sort(linhas.begin(), linhas.end(),
        [](const Linha &a, const Linha &b) { return a.numero < b.numero; });
    return linhas;
}

// The rows one after the other, as a failure shows them.
QString textos(const QList<Linha> &linhas)
{
    QStringList t;
    for (const Linha &l : linhas)
        t << l.texto();
    return t.join(QStringLiteral(" | "));
}

int nivel(const QString &numero)
{
    int n = 1;
    for (int i = 2; i + 3 <= numero.size(); i += 3)
        n += numero.mid(i, 3) != QLatin1String("000");
    return n;
}

// The number's counters in use ("01002000000" -> 01, 002) and its parent's prefix.
QString prefixo(const QString &numero)
{
    return numero.left(2 + 3 * (nivel(numero) - 1));
}

// The sheet's numbers form an outline: each row under a parent the sheet has, its counter the
// next of its level there. Empty when they do; else what is wrong.
QString conferirNumeracao(const QList<Linha> &linhas)
{
    QMap<QString, int> ultimo; // a parent's prefix -> its last child's counter
    for (const Linha &l : linhas) {
        if (l.numero.size() != 11)
            return QStringLiteral("número %1 com %2 algarismos")
                .arg(l.numero, QString::number(l.numero.size()));
        const QString p = prefixo(l.numero);
        const QString pai = p.left(p.size() - (nivel(l.numero) == 1 ? 2 : 3));
        if (!pai.isEmpty() && !ultimo.contains(pai))
            return QStringLiteral("%1 sem o grupo acima dele").arg(l.numero);
        const int contador = p.right(nivel(l.numero) == 1 ? 2 : 3).toInt();
        if (contador != ultimo.value(pai) + 1)
            return QStringLiteral("%1 depois do item %2 do seu grupo")
                .arg(l.numero, QString::number(ultimo.value(pai)));
        ultimo[pai] = contador;
        ultimo[p] = 0;
    }
    return {};
}

QStringList obrasComoTexto(const Estado &e)
{
    QStringList t;
    for (auto o = e.obras.cbegin(); o != e.obras.cend(); ++o)
        t << QStringLiteral("%1 %2").arg(QString::number(o.key()), o.value());
    return t;
}

bool iguais(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

} // namespace

class TstSequenciasEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sequencias_data();
    void sequencias();

private:
    // --- the user's steps
    void inserir();
    void novoGrupo();
    void digitarCodigo();
    void digitarQuantidade();
    void digitarAMao();
    void excluir();
    void desfazer();
    void salvar(bool calcular);
    void localizar();
    void importarTroca();
    void importarContratada();
    void editarObra();
    void trocarObra();

    // --- what the user sees
    void irParaPlanilha();
    widgets::DBGrid *grade() const { return m_janela->grade(QStringLiteral("gridPlanilha")); }
    data::ClientDataSet &orcamento() const
    {
        return *m_janela->conjunto(QStringLiteral("cdsOrcamento"));
    }
    data::ClientDataSet &obras() const { return *m_janela->conjunto(QStringLiteral("cdsObra")); }
    // A visible row of the sheet clicked (in its column `campo`); its row code.
    qint64 clicarLinha(int linha, const char *campo);
    // The current work's sheet shown and a row of it drawn at random clicked in `campo`; the
    // rows the window shows then, checked against those expected, in `linhas`. The row's code,
    // or 0 when there is no work or no row, or the check failed.
    qint64 clicarAoAcaso(const char *campo, QList<Linha> &linhas);
    // The sheet's row showing the expected row `l` clicked in `campo`: `clicada` its code, or 0
    // when it is under a collapsed group or the check that it is that row failed.
    void clicarNaLinha(const Linha &l, const char *campo, qint64 &clicada);
    // The window's rows of the work (the row being typed as typed).
    QList<Linha> linhasDaJanela(int obra) const;
    Estado estadoDaJanela() const;
    Estado estadoGuardado(int empreendimento) const;
    int empreendimentoDaJanela() const;
    bool pendente() const { return m_janela->pendente(); }

    // --- the checks
    // The work's rows in the window as the user made them (the numbers taken from the window).
    void conferirLinhas(int obra, QList<Linha> &linhas);
    void conferir();
    void conferirTotais();
    void conferirGuardado();
    void aberto(); // another undertaking opened: what the database holds
    void registrar(const QString &passo);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
    QTemporaryDir m_casa;
    QString m_pasta; // the exchange and contractor files
    QList<Servico> m_servicos;

    // the run under way
    std::unique_ptr<JanelaEmpreendimento> m_janela;
    std::unique_ptr<RegistroMensagens> m_mensagens;
    QRandomGenerator m_sorte;
    Estado m_esperado;
    QStringList m_passos;
    int m_contador = 0;
};

void TstSequenciasEmpreendimento::initTestCase()
{
    QVERIFY(m_casa.isValid());
    qputenv("HOME", QFile::encodeName(m_casa.path()));
    m_pasta = m_casa.filePath(QStringLiteral("Desktop/arquivos"));
    QVERIFY(QDir().mkpath(m_pasta));
    QVERIFY(QDir().mkpath(m_casa.filePath(QStringLiteral("programa"))));
    shell::DefinirPastaPrograma(m_casa.filePath(QStringLiteral("programa")));
    definirSenhaGaruv(garuv_teste::Senha());

    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    ServidorDeTeste &s = m_srv->servidor();
    // The services typed, priced at the reference period (February 2024).
    s.executar(QStringLiteral("UPDATE tb_servico_preco SET svpr_vl_unitario = 10 + serv_nr_codigo "
                              "/ 4.0 WHERE peri_nr_ano = 2024 AND peri_nr_mes = 2 AND "
                              "font_sg_fonte = 'VOSK'"));
    const packet::Dataset servicos = s.consultar(
        QStringLiteral("SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, serv_sg_unidade "
                       "FROM tb_servico WHERE (font_sg_fonte = 'VOSK' AND serv_nr_codigo IN "
                       "(10, 11, 12, 20, 21)) OR (font_sg_fonte = 'SINAPI' AND serv_nr_codigo = "
                       "900) ORDER BY 1, 2"));
    for (const packet::Row &r : servicos.rows) {
        m_servicos.append({packet::toText(r[0]).trimmed(), packet::toText(r[1]).toLongLong(),
            packet::toText(r[2]).trimmed(), packet::toText(r[3]).trimmed()});
    }
    QCOMPARE(m_servicos.size(), 6);

    m_srv->criarEmpreendimento(1, QStringLiteral("Sequência A"), 2);
    m_srv->criarLinhas(1, 1,
        {{1, "01000000000", "Fundações"}, {2, "01001000000", "Estaca", "m", 10, 50},
            {3, "01002000000", "Bloco", "m3", 2, 300}, {4, "02000000000", "Estrutura"},
            {5, "02001000000", "Pilar", "m3", 4, 900.5}});
    m_srv->criarLinhas(
        1, 2, {{1, "01000000000", "Cobertura"}, {2, "01001000000", "Telha", "un", 400, 2.35}});
    m_srv->criarEmpreendimento(2, QStringLiteral("Sequência B"), 1);
    m_srv->criarLinhas(2, 1,
        {{1, "01000000000", "Pintura"}, {2, "01001000000", "Látex", "m2", 100, 5},
            {3, "01002000000", "Massa", "m2", 100, 5}});
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
    // Both stored as the window stores them (totals, shares) before any run.
    for (const char *descricao : {"Sequência A", "Sequência B"}) {
        RegistroMensagens mensagens;
        JanelaEmpreendimento j(*m_broker);
        j.localizar(QString::fromUtf8(descricao));
        j.clicar(QStringLiteral("actCalcular"));
        j.clicar(QStringLiteral("actSalvar"));
        QVERIFY(!j.pendente());
    }
    // The exchange file of A as stored now, and a contractor's file.
    QVERIFY(budgetio::ExportarEmpreendimento(
        *m_broker, 1, budgetio::CaminhoArquivoEmpreendimento(m_pasta, 1)));
    QFile garuv(m_pasta + QStringLiteral("/OBRA31.GRV"));
    QVERIFY(garuv.open(QIODevice::WriteOnly));
    garuv.write(garuv_teste::Zip(garuv_teste::MembrosCompletos(31), garuv_teste::Senha()));
}

void TstSequenciasEmpreendimento::sequencias_data()
{
    QTest::addColumn<quint32>("semente");
    const QByteArray escolhida = qgetenv("VOSK_SEMENTE");
    if (!escolhida.isEmpty()) {
        QTest::newRow(qPrintable(QStringLiteral("semente %1").arg(escolhida.toUInt())))
            << quint32(escolhida.toUInt());
        return;
    }
    for (quint32 semente : {20261216u, 4u, 60u})
        QTest::newRow(qPrintable(QStringLiteral("semente %1").arg(semente))) << semente;
}

void TstSequenciasEmpreendimento::sequencias()
{
    QFETCH(quint32, semente);
    const int passos = qEnvironmentVariableIsSet("VOSK_PASSOS")
        ? qEnvironmentVariableIntValue("VOSK_PASSOS")
        : PassosPorSequencia;
    m_sorte.seed(semente);
    m_passos.clear();
    m_mensagens = std::make_unique<RegistroMensagens>();
    m_janela = std::make_unique<JanelaEmpreendimento>(*m_broker);
    const auto fim = qScopeGuard([this, semente] {
        if (QTest::currentTestFailed()) {
            qWarning().noquote() << QStringLiteral("Semente %1; os últimos passos:\n  %2")
                                        .arg(QString::number(semente),
                                            m_passos.mid(std::max(0, int(m_passos.size()) - 25))
                                                .join(QStringLiteral("\n  ")));
            QStringList linhas;
            for (const Linha &l : linhasDaJanela(m_janela->obraAtual()))
                linhas << l.numero + QLatin1Char(' ') + l.texto();
            if (m_mensagens)
                qWarning().noquote() << QStringLiteral("Mensagens do último passo: %1")
                                            .arg(m_mensagens->textos().join(QStringLiteral(" | ")));
            qWarning().noquote() << QStringLiteral("A planilha da obra %1 na janela:\n  %2")
                                        .arg(QString::number(m_janela->obraAtual()),
                                            linhas.join(QStringLiteral("\n  ")));
        }
        // The window closes without asking.
        if (pendente())
            m_janela->clicar(QStringLiteral("actDesfazer"));
        m_janela.reset();
        m_mensagens.reset();
    });
    m_janela->localizar(QStringLiteral("Sequência A"));
    aberto();
    if (QTest::currentTestFailed())
        return;

    struct Passo
    {
        int peso;
        std::function<void()> fazer;
    };
    const QList<Passo> cardapio {
        {8, [this] { inserir(); }},
        {3, [this] { novoGrupo(); }},
        {8, [this] { digitarCodigo(); }},
        {6, [this] { digitarQuantidade(); }},
        {5, [this] { digitarAMao(); }},
        {3, [this] { excluir(); }},
        {2, [this] { desfazer(); }},
        {3, [this] { salvar(false); }},
        {2, [this] { salvar(true); }},
        {2, [this] { localizar(); }},
        {1, [this] { importarTroca(); }},
        {1, [this] { importarContratada(); }},
        {2, [this] { editarObra(); }},
        {2, [this] { trocarObra(); }},
    };
    int total = 0;
    for (const Passo &p : cardapio)
        total += p.peso;
    for (int n = 1; n <= passos; ++n) {
        int sorteio = int(m_sorte.bounded(total));
        for (const Passo &p : cardapio) {
            if (sorteio < p.peso) {
                m_contador = n;
                p.fazer();
                break;
            }
            sorteio -= p.peso;
        }
        if (QTest::currentTestFailed())
            return;
        if (qEnvironmentVariableIsSet("VOSK_DETALHAR")) {
            QStringList linhas;
            for (const Linha &l : linhasDaJanela(m_janela->obraAtual()))
                linhas << l.numero + QLatin1Char(' ') + l.texto();
            qInfo().noquote() << m_passos.value(m_passos.size() - 1) << "\n  "
                              << linhas.join(QStringLiteral("\n   "));
        }
        conferir();
        if (QTest::currentTestFailed())
            return;
    }
}

void TstSequenciasEmpreendimento::registrar(const QString &passo)
{
    m_passos << QStringLiteral("%1. %2").arg(QString::number(m_contador), passo);
}

// --- what the user sees

// The sheet's page: an empty sheet is given its first row as the page opens.
void TstSequenciasEmpreendimento::irParaPlanilha()
{
    if (m_janela->paginaAtual() == IdPagina::Planilha)
        return;
    m_janela->navegar(Qt::Key_6);
    const int obra = m_janela->obraAtual();
    if (obra > 0 && m_esperado.linhas.value(obra).isEmpty()) {
        const QList<Linha> linhas = linhasDaJanela(obra);
        QVERIFY2(linhas.size() <= 1 && (linhas.isEmpty() || linhas.front().vazia()),
            qPrintable(textos(linhas)));
        m_esperado.linhas[obra] = linhas;
    }
}

qint64 TstSequenciasEmpreendimento::clicarLinha(int linha, const char *nomeCampo)
{
    clicarCelula(grade(), linha, QLatin1String(nomeCampo));
    return qint64(valor(orcamento(), "orca_nr_codigo"));
}

qint64 TstSequenciasEmpreendimento::clicarAoAcaso(const char *campo, QList<Linha> &linhas)
{
    irParaPlanilha();
    widgets::DBGrid *g = grade();
    const int obra = m_janela->obraAtual();
    if (obra == 0 || g->model()->rowCount() == 0)
        return 0;
    const qint64 clicada = clicarLinha(int(m_sorte.bounded(g->model()->rowCount())), campo);
    conferirLinhas(obra, linhas);
    return QTest::currentTestFailed() ? 0 : clicada;
}

void TstSequenciasEmpreendimento::clicarNaLinha(const Linha &l, const char *campo, qint64 &clicada)
{
    clicada = 0;
    const int linha
        = linhaComTexto(grade(), QStringLiteral("orca_nr_item"), FormatarNumeroItem(l.numero));
    if (linha < 0)
        return;
    const qint64 codigo = clicarLinha(linha, campo);
    QCOMPARE(codigo, l.codigo);
    clicada = codigo;
}

QList<Linha> TstSequenciasEmpreendimento::linhasDaJanela(int obra) const
{
    QList<Linha> linhas;
    const packet::Dataset o = obras().data();
    for (const packet::Row &r : o.rows) {
        if (qint64(valorDe(o, r, "obra_nr_codigo")) != obra)
            continue;
        const auto &d = std::get<packet::DatasetPtr>(campo(o, r, "qryEmpreendimentoObraOrcamento"));
        linhas = linhasEmOrdem(*d);
    }
    // The row being typed, as typed.
    data::ClientDataSet &orc = const_cast<TstSequenciasEmpreendimento *>(this)->orcamento();
    if (obra == m_janela->obraAtual() && orc.state() != data::DataSetState::Browse) {
        packet::Dataset atual;
        packet::Row r;
        for (int i = 0; i < orc.fieldCount(); ++i) {
            const data::Field *f = orc.field(i);
            atual.fields.append(coluna(f->fieldName()));
            r.push_back(f->value());
        }
        atual.rows.push_back(r);
        const Linha digitada = linhaDe(atual, r);
        bool achada = false;
        for (Linha &l : linhas) {
            if (l.codigo == digitada.codigo) {
                l = digitada;
                achada = true;
            }
        }
        if (!achada)
            linhas.append(digitada);
        std::sort(linhas.begin(), linhas.end(),
            [](const Linha &a, const Linha &b) { return a.numero < b.numero; });
    }
    return linhas;
}

Estado TstSequenciasEmpreendimento::estadoDaJanela() const
{
    Estado e;
    e.empreendimento = empreendimentoDaJanela();
    const packet::Dataset o = obras().data();
    for (const packet::Row &r : o.rows) {
        const int obra = int(valorDe(o, r, "obra_nr_codigo"));
        e.obras[obra] = textoDe(o, r, "obra_tx_descricao");
        e.linhas[obra] = linhasDaJanela(obra);
    }
    const data::ClientDataSet &ob = obras();
    if (ob.state() != data::DataSetState::Browse)
        e.obras[m_janela->obraAtual()] = texto(ob, "obra_tx_descricao");
    return e;
}

Estado TstSequenciasEmpreendimento::estadoGuardado(int empreendimento) const
{
    Estado e;
    e.empreendimento = empreendimento;
    const packet::Params p {{QStringLiteral("c"), qint64(empreendimento)}};
    const packet::Dataset o = m_srv->servidor().consultar(
        QStringLiteral("SELECT obra_nr_codigo, obra_tx_descricao FROM tb_empreendimento_obra "
                       "WHERE empr_nr_codigo = :c"),
        p);
    for (const packet::Row &r : o.rows)
        e.obras[int(valorDe(o, r, "obra_nr_codigo"))] = textoDe(o, r, "obra_tx_descricao");
    const packet::Dataset l = m_srv->servidor().consultar(
        QStringLiteral("SELECT * FROM tb_empreendimento_obra_orca WHERE empr_nr_codigo = :c"), p);
    for (const packet::Row &r : l.rows)
        e.linhas[int(valorDe(l, r, "obra_nr_codigo"))].append(linhaDe(l, r));
    for (auto &linhas : e.linhas) {
        std::sort(linhas.begin(), linhas.end(),
            [](const Linha &a, const Linha &b) { return a.numero < b.numero; });
    }
    for (int obra : e.obras.keys())
        e.linhas[obra];
    return e;
}

int TstSequenciasEmpreendimento::empreendimentoDaJanela() const
{
    return int(m_janela->conjunto(QStringLiteral("cdsCadastro"))
                   ->fieldByName(QStringLiteral("empr_nr_codigo"))
                   ->asInteger());
}

// --- the checks

void TstSequenciasEmpreendimento::conferirLinhas(int obra, QList<Linha> &linhas)
{
    linhas = linhasDaJanela(obra);
    QCOMPARE(textos(linhas), textos(m_esperado.linhas.value(obra)));
    m_esperado.linhas[obra] = linhas;
}

// What the user made is what the window holds, row by row and work by work; the numbers form an
// outline; when no row is being typed, the totals are the rows'.
void TstSequenciasEmpreendimento::conferir()
{
    const Estado janela = estadoDaJanela();
    QCOMPARE(janela.empreendimento, m_esperado.empreendimento);
    QCOMPARE(obrasComoTexto(janela), obrasComoTexto(m_esperado));
    for (int obra : m_esperado.obras.keys()) {
        const QList<Linha> linhas = janela.linhas.value(obra);
        QCOMPARE(textos(linhas), textos(m_esperado.linhas.value(obra)));
        const QString numeracao = conferirNumeracao(linhas);
        QVERIFY2(numeracao.isEmpty(),
            qPrintable(QStringLiteral("obra %1: %2").arg(QString::number(obra), numeracao)));
    }
    // The numbers, which the user does not type, follow the window's.
    m_esperado.linhas = janela.linhas;
    for (const RegistroMensagens::Item &m : std::as_const(m_mensagens->itens))
        QVERIFY2(m.tipo != shell::TipoMensagem::Erro, qPrintable(m.texto));
    m_mensagens->limpar();
    m_mensagens->respostas.clear();
    // An imported undertaking not restructured yet carries the contractor's figures.
    const bool daContratada
        = texto(*m_janela->conjunto(QStringLiteral("cdsCadastro")), "empr_in_imported")
        == QLatin1String("S");
    if (orcamento().state() == data::DataSetState::Browse
        && obras().state() == data::DataSetState::Browse && !daContratada)
        conferirTotais();
}

// Each group's total is its rows', each work's direct cost its items', the undertaking's its
// works'; the totals band shows the current work's.
void TstSequenciasEmpreendimento::conferirTotais()
{
    const packet::Dataset o = obras().data();
    double empreendimento = 0;
    for (const packet::Row &r : o.rows) {
        const int obra = int(valorDe(o, r, "obra_nr_codigo"));
        const auto &d
            = *std::get<packet::DatasetPtr>(campo(o, r, "qryEmpreendimentoObraOrcamento"));
        double itens = 0;
        QMap<QString, double> grupos; // a group's prefix -> its rows' sum
        QMap<QString, double> totaisGrupos;
        for (const packet::Row &l : d.rows) {
            const QString numero = textoDe(d, l, "orca_nr_item");
            const double total = valorDe(d, l, "orca_vl_total_custo");
            const bool grupo = textoDe(d, l, "orca_in_item") == QLatin1String("G");
            if (grupo)
                totaisGrupos[prefixo(numero)] = total;
            else
                itens += total;
            const QString p = prefixo(numero);
            const QString pai = p.left(p.size() - (nivel(numero) == 1 ? 2 : 3));
            if (!pai.isEmpty())
                grupos[pai] += total;
        }
        for (auto g = totaisGrupos.cbegin(); g != totaisGrupos.cend(); ++g) {
            QVERIFY2(iguais(g.value(), grupos.value(g.key())),
                qPrintable(QStringLiteral("obra %1, grupo %2: %3 e os seus itens somam %4")
                               .arg(QString::number(obra), g.key(), QString::number(g.value()),
                                   QString::number(grupos.value(g.key())))));
        }
        const double direto = valorDe(o, r, "obra_vl_custo_direto");
        QVERIFY2(iguais(direto, itens),
            qPrintable(
                QStringLiteral("obra %1: custo direto %2 e os seus itens somam %3")
                    .arg(QString::number(obra), QString::number(direto), QString::number(itens))));
        empreendimento += direto;
        if (obra == m_janela->obraAtual() && m_janela->paginaAtual() == IdPagina::Planilha) {
            QCOMPARE(m_janela->rotulo(QStringLiteral("lblTotaisObra"))->text(),
                QStringLiteral("Custo Direto da Obra  <b>%1</b>")
                    .arg(TextoReal(valorDe(o, r, "obra_vl_custo_direto_unico"))));
        }
    }
    QVERIFY2(
        iguais(valor(*m_janela->conjunto(QStringLiteral("cdsCadastro")), "empr_vl_custo_direto"),
            empreendimento),
        qPrintable(
            QStringLiteral("custo direto do empreendimento %1, das obras %2")
                .arg(QString::number(valor(*m_janela->conjunto(QStringLiteral("cdsCadastro")),
                         "empr_vl_custo_direto")),
                    QString::number(empreendimento))));
}

// Nothing pending, and the database holds what the window shows: every work's rows with their
// numbers and figures, the works' and the undertaking's direct costs.
void TstSequenciasEmpreendimento::conferirGuardado()
{
    QVERIFY2(!pendente(), "alterações pendentes depois de salvar");
    const int codigo = empreendimentoDaJanela();
    const packet::Params p {{QStringLiteral("c"), qint64(codigo)}};
    const auto figuras = [](const packet::Dataset &d, const packet::Row &r) {
        return QStringLiteral("%1/%2 %3 %4 %5 %6 %7 %8 %9")
            .arg(QString::number(valorDe(d, r, "obra_nr_codigo")),
                QString::number(valorDe(d, r, "orca_nr_codigo")), textoDe(d, r, "orca_nr_item"),
                textoDe(d, r, "orca_in_item"), textoDe(d, r, "orca_tx_descricao"),
                QString::number(valorDe(d, r, "orca_qn_quantidade_unico"), 'f', 4),
                QString::number(valorDe(d, r, "orca_vl_preco_custo"), 'f', 2),
                QString::number(valorDe(d, r, "orca_vl_total_custo"), 'f', 2),
                QString::number(valorDe(d, r, "orca_pr_item"), 'f', 2));
    };
    QStringList guardadas;
    const packet::Dataset l = m_srv->servidor().consultar(
        QStringLiteral("SELECT * FROM tb_empreendimento_obra_orca WHERE empr_nr_codigo = :c "
                       "ORDER BY obra_nr_codigo, orca_nr_item"),
        p);
    for (const packet::Row &r : l.rows)
        guardadas << figuras(l, r);
    QStringList naJanela;
    QStringList obrasNaJanela;
    const packet::Dataset o = obras().data();
    for (const packet::Row &r : o.rows) {
        obrasNaJanela << obraComoTexto(o, r);
        auto d = *std::get<packet::DatasetPtr>(campo(o, r, "qryEmpreendimentoObraOrcamento"));
        std::sort(d.rows.begin(), d.rows.end(), [&d](const packet::Row &a, const packet::Row &b) {
            return textoDe(d, a, "orca_nr_item") < textoDe(d, b, "orca_nr_item");
        });
        for (const packet::Row &linha : d.rows) {
            packet::Dataset comObra = d;
            comObra.fields.append(coluna(QStringLiteral("obra_nr_codigo")));
            packet::Row comCodigo = linha;
            comCodigo.push_back(campo(o, r, "obra_nr_codigo"));
            naJanela << figuras(comObra, comCodigo);
        }
    }
    std::sort(obrasNaJanela.begin(), obrasNaJanela.end());
    QCOMPARE(naJanela, guardadas);
    QStringList obrasGuardadas;
    const packet::Dataset og = m_srv->servidor().consultar(
        QStringLiteral("SELECT obra_nr_codigo, obra_tx_descricao, obra_vl_custo_direto FROM "
                       "tb_empreendimento_obra WHERE empr_nr_codigo = :c ORDER BY 1"),
        p);
    for (const packet::Row &r : og.rows) {
        obrasGuardadas << obraComoTexto(og, r);
    }
    QCOMPARE(obrasNaJanela, obrasGuardadas);
    const packet::Dataset e = m_srv->servidor().consultar(
        QStringLiteral("SELECT empr_vl_custo_direto FROM tb_empreendimento WHERE "
                       "empr_nr_codigo = :c"),
        p);
    QCOMPARE(QString::number(valorDe(e, e.rows.at(0), "empr_vl_custo_direto"), 'f', 2),
        QString::number(
            valor(*m_janela->conjunto(QStringLiteral("cdsCadastro")), "empr_vl_custo_direto"), 'f',
            2));
}

// Another undertaking in the window: what the database holds for it, its works' grid listing
// every work, the work's page showing the current work.
void TstSequenciasEmpreendimento::aberto()
{
    m_esperado = estadoGuardado(empreendimentoDaJanela());
    if (!pendente())
        conferirGuardado();
    const int linhasObras = m_janela->grade(QStringLiteral("gridObras"))->model()->rowCount();
    QCOMPARE(linhasObras, int(m_esperado.obras.size()));
    const int obra = m_janela->obraAtual();
    const packet::Dataset d = m_srv->servidor().consultar(
        QStringLiteral("SELECT obra_tx_descricao, obra_tx_municipio FROM tb_empreendimento_obra "
                       "WHERE empr_nr_codigo = :c AND obra_nr_codigo = :o"),
        {{QStringLiteral("c"), qint64(m_esperado.empreendimento)},
            {QStringLiteral("o"), qint64(obra)}});
    if (d.rows.empty())
        return;
    m_janela->navegar(Qt::Key_5);
    QCOMPARE(qobject_cast<QLineEdit *>(m_janela->campo("rvpObra", "obra_tx_descricao"))->text(),
        textoDe(d, d.rows.front(), "obra_tx_descricao"));
    QCOMPARE(qobject_cast<QLineEdit *>(m_janela->campo("rvpObra", "obra_tx_municipio"))->text(),
        textoDe(d, d.rows.front(), "obra_tx_municipio"));
}

// --- the user's steps

// A row clicked, Insert: a new row above it (below it when it is the last), every other row as
// it was.
void TstSequenciasEmpreendimento::inserir()
{
    QList<Linha> antes; // leaving a row typed in posts it as it was typed
    const qint64 clicada = clicarAoAcaso("orca_nr_item", antes);
    if (clicada == 0)
        return;
    widgets::DBGrid *g = grade();
    const int obra = m_janela->obraAtual();
    registrar(QStringLiteral("Insert na linha #%1 (obra %2)")
                  .arg(QString::number(clicada), QString::number(obra)));
    tecla(g, Qt::Key_Insert);
    const QList<Linha> depois = linhasDaJanela(obra);
    QCOMPARE(depois.size(), antes.size() + 1);
    qsizetype nova = -1;
    for (qsizetype i = 0; i < depois.size(); ++i) {
        if (std::none_of(antes.begin(), antes.end(),
                [&](const Linha &l) { return l.codigo == depois[i].codigo; }))
            nova = i;
    }
    QVERIFY2(nova >= 0, "nenhuma linha nova");
    QVERIFY2(depois[nova].vazia(), qPrintable(depois[nova].texto()));
    QCOMPARE(orcamento().fieldByName(QStringLiteral("orca_nr_codigo"))->asInteger(),
        depois[nova].codigo);
    // Beside the row clicked: in its place, or after it.
    const bool antesDela = nova + 1 < depois.size() && depois[nova + 1].codigo == clicada;
    const bool depoisDela = nova > 0 && depois[nova - 1].codigo == clicada;
    QVERIFY2(antesDela || depoisDela,
        qPrintable(QStringLiteral("linha nova longe da linha #%1").arg(clicada)));
    QList<Linha> esperadas = antes;
    esperadas.insert(nova, depois[nova]);
    m_esperado.linhas[obra] = esperadas;
}

// The last row clicked, Insert, Ctrl+Left: a new group one level up, then Insert: a row under it.
void TstSequenciasEmpreendimento::novoGrupo()
{
    irParaPlanilha();
    widgets::DBGrid *g = grade();
    const int obra = m_janela->obraAtual();
    if (obra == 0 || g->model()->rowCount() == 0)
        return;
    clicarLinha(g->model()->rowCount() - 1, "orca_nr_item");
    QList<Linha> antes;
    conferirLinhas(obra, antes);
    if (QTest::currentTestFailed())
        return;
    registrar(QStringLiteral("novo grupo no fim da obra %1").arg(obra));
    tecla(g, Qt::Key_Insert);
    tecla(g, Qt::Key_Left, Qt::ControlModifier);
    tecla(g, Qt::Key_Insert);
    const QList<Linha> depois = linhasDaJanela(obra);
    QCOMPARE(depois.size(), antes.size() + 2);
    QCOMPARE(textos(depois.mid(0, antes.size())), textos(antes));
    for (const Linha &l : depois.mid(antes.size()))
        QVERIFY2(l.vazia(), qPrintable(l.texto()));
    m_esperado.linhas[obra] = depois;
}

// A row without rows under it clicked in "Fonte": the source typed, Tab, an "S" in the mark,
// Tab, the code, Enter, the quantity, Enter; sometimes left for another row.
void TstSequenciasEmpreendimento::digitarCodigo()
{
    QList<Linha> esperadas;
    const qint64 clicada = clicarAoAcaso("font_sg_fonte", esperadas);
    if (clicada == 0)
        return;
    widgets::DBGrid *g = grade();
    const int obra = m_janela->obraAtual();
    const qsizetype i = std::find_if(esperadas.begin(), esperadas.end(), [&](const Linha &l) {
        return l.codigo == clicada;
    }) - esperadas.begin();
    QVERIFY(i < esperadas.size());
    // Only a row with nothing under it takes a code.
    if (i + 1 < esperadas.size()
        && esperadas[i + 1].numero.startsWith(prefixo(esperadas[i].numero)))
        return;
    const Servico &s = m_servicos.at(int(m_sorte.bounded(m_servicos.size())));
    const int quantidade = 1 + int(m_sorte.bounded(50));
    registrar(QStringLiteral("código %1 %2 × %3 na linha #%4 (obra %5)")
                  .arg(s.fonte, QString::number(s.codigo), QString::number(quantidade),
                      QString::number(clicada), QString::number(obra)));
    digitarTeclas(g, s.fonte, Qt::Key_Tab);
    // A user's pause: an "S" typed after it starts a new search of the grid.
    QTest::qWait(QApplication::keyboardInputInterval() + 10);
    digitarTeclas(g, QStringLiteral("S"), Qt::Key_Tab);
    digitarTeclas(g, QString::number(s.codigo), Qt::Key_Return);
    digitarTeclas(g, QString::number(quantidade), Qt::Key_Return);
    Linha &l = esperadas[i];
    l.fonte = s.fonte;
    l.servico = s.codigo;
    l.descricao = s.descricao;
    l.unidade = s.unidade;
    l.quantidade = quantidade;
    l.custo.reset();
    m_esperado.linhas[obra] = esperadas;
    if (m_sorte.bounded(2) == 0 && g->model()->rowCount() > 1) {
        registrar(QStringLiteral("outra linha clicada"));
        clicarLinha(int(m_sorte.bounded(g->model()->rowCount())), "orca_nr_item");
    }
}

// An item's quantity typed (Enter).
void TstSequenciasEmpreendimento::digitarQuantidade()
{
    irParaPlanilha();
    widgets::DBGrid *g = grade();
    const int obra = m_janela->obraAtual();
    if (obra == 0)
        return;
    QList<Linha> esperadas;
    conferirLinhas(obra, esperadas);
    QList<qsizetype> itens;
    for (qsizetype i = 0; i < esperadas.size(); ++i) {
        if (!esperadas[i].unidade.isEmpty())
            itens << i;
    }
    if (itens.isEmpty() || QTest::currentTestFailed())
        return;
    const qsizetype i = itens.at(int(m_sorte.bounded(itens.size())));
    qint64 clicada = 0;
    clicarNaLinha(esperadas[i], "orca_qn_quantidade_unico", clicada);
    if (clicada == 0)
        return;
    const double quantidade = double(1 + m_sorte.bounded(400)) / 4;
    registrar(
        QStringLiteral("quantidade %1 na linha #%2 (obra %3)")
            .arg(QString::number(quantidade), QString::number(clicada), QString::number(obra)));
    digitarTeclas(g, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(quantidade, 'f', 2),
        Qt::Key_Return);
    esperadas[i].quantidade = quantidade;
    m_esperado.linhas[obra] = esperadas;
}

// An empty row priced by hand: its description, unit, quantity and unit cost typed, each with
// Enter.
void TstSequenciasEmpreendimento::digitarAMao()
{
    irParaPlanilha();
    widgets::DBGrid *g = grade();
    const int obra = m_janela->obraAtual();
    if (obra == 0)
        return;
    QList<Linha> esperadas;
    conferirLinhas(obra, esperadas);
    if (QTest::currentTestFailed())
        return;
    QList<qsizetype> vazias;
    for (qsizetype i = 0; i < esperadas.size(); ++i) {
        const bool folha = i + 1 >= esperadas.size()
            || !esperadas[i + 1].numero.startsWith(prefixo(esperadas[i].numero));
        if (esperadas[i].vazia() && esperadas[i].servico <= 0 && folha)
            vazias << i;
    }
    if (vazias.isEmpty())
        return;
    const qsizetype i = vazias.at(int(m_sorte.bounded(vazias.size())));
    qint64 clicada = 0;
    clicarNaLinha(esperadas[i], "orca_tx_descricao", clicada);
    if (clicada == 0)
        return;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString descricao = QStringLiteral("Item manual %1").arg(m_contador);
    const int quantidade = 1 + int(m_sorte.bounded(60));
    const double custo = double(1 + m_sorte.bounded(20000)) / 100;
    registrar(QStringLiteral("à mão: %1, %2 × %3 na linha #%4 (obra %5)")
                  .arg(descricao, QString::number(quantidade), QString::number(custo),
                      QString::number(clicada), QString::number(obra)));
    digitarTeclas(g, descricao, Qt::Key_Return);
    digitarTeclas(g, QStringLiteral("m2"), Qt::Key_Return);
    digitarTeclas(g, QString::number(quantidade), Qt::Key_Return);
    digitarTeclas(g, br.toString(custo, 'f', 2), Qt::Key_Return);
    Linha &l = esperadas[i];
    l.descricao = descricao;
    l.unidade = QStringLiteral("m2");
    l.quantidade = quantidade;
    l.custo = custo;
    m_esperado.linhas[obra] = esperadas;
}

// A row clicked, Ctrl+Delete, "Sim": it is gone, with the rows under it when it is a group.
void TstSequenciasEmpreendimento::excluir()
{
    QList<Linha> esperadas;
    const qint64 clicada = clicarAoAcaso("orca_nr_item", esperadas);
    if (clicada == 0)
        return;
    widgets::DBGrid *g = grade();
    const int obra = m_janela->obraAtual();
    const auto alvo = std::find_if(
        esperadas.begin(), esperadas.end(), [&](const Linha &l) { return l.codigo == clicada; });
    QVERIFY(alvo != esperadas.end());
    const QString bloco = prefixo(alvo->numero);
    const bool grupo = alvo->grupo;
    registrar(QStringLiteral("Ctrl+Delete na linha #%1 (%2, obra %3)")
                  .arg(QString::number(clicada), alvo->numero, QString::number(obra)));
    // A group goes with its block; an item alone, even one with rows under it (a row inserted
    // on an item of the first level).
    esperadas.erase(std::remove_if(esperadas.begin(), esperadas.end(),
                        [&](const Linha &l) {
                            return l.codigo == clicada || (grupo && l.numero.startsWith(bloco));
                        }),
        esperadas.end());
    m_mensagens->respostas = {shell::BotaoSim};
    tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    m_esperado.linhas[obra] = esperadas;
}

// "Desfazer": the undertaking as stored.
void TstSequenciasEmpreendimento::desfazer()
{
    if (!m_janela->acao(QStringLiteral("actDesfazer"))->isEnabled())
        return;
    registrar(QStringLiteral("Desfazer"));
    m_janela->clicar(QStringLiteral("actDesfazer"));
    QVERIFY(!pendente());
    m_esperado = estadoGuardado(m_esperado.empreendimento);
    conferirGuardado();
}

// "Salvar", the calculation before it answered: the open work's rows without description and
// unit dropped, everything else stored as the window shows it.
void TstSequenciasEmpreendimento::salvar(bool calcular)
{
    if (!m_janela->acao(QStringLiteral("actSalvar"))->isEnabled())
        return;
    registrar(calcular ? QStringLiteral("Salvar, calculando antes")
                       : QStringLiteral("Salvar sem calcular"));
    const int obra = m_janela->obraAtual();
    QList<Linha> linhas;
    conferirLinhas(obra, linhas);
    if (QTest::currentTestFailed())
        return;
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(),
                     [](const Linha &l) { return l.vazia() && l.servico <= 0; }),
        linhas.end());
    m_esperado.linhas[obra] = linhas;
    m_mensagens->respostas = {calcular ? shell::BotaoSim : shell::BotaoNao};
    m_janela->clicar(QStringLiteral("actSalvar"));
    conferirGuardado();
}

// Ctrl+L: another undertaking found (saved first when something is pending).
void TstSequenciasEmpreendimento::localizar()
{
    if (pendente())
        salvar(false);
    if (QTest::currentTestFailed())
        return;
    const QString descricao
        = m_sorte.bounded(2) == 0 ? QStringLiteral("Sequência A") : QStringLiteral("Sequência B");
    registrar(QStringLiteral("Localizar %1").arg(descricao));
    m_janela->localizar(descricao);
    aberto();
}

// "Importar Empreendimento...": the exchange file of A, kept beside A under a new code.
void TstSequenciasEmpreendimento::importarTroca()
{
    if (pendente())
        salvar(true);
    if (QTest::currentTestFailed())
        return;
    registrar(QStringLiteral("Importar o arquivo de troca EMP00001.VSK"));
    m_mensagens->respostas = {shell::BotaoSim, shell::BotaoNao};
    m_janela->navegar(Qt::Key_1); // on the sheet, the menu imports items instead
    importarNaJanela(*m_janela, m_pasta, QStringLiteral("EMP00001.VSK"));
    QVERIFY(empreendimentoDaJanela() != 1);
    aberto();
}

// "Importar Empreendimento...": the contractor's file, its restructuring accepted or not.
void TstSequenciasEmpreendimento::importarContratada()
{
    if (pendente())
        salvar(false);
    if (QTest::currentTestFailed())
        return;
    const bool reestruturar = m_sorte.bounded(2) == 0;
    registrar(QStringLiteral("Importar OBRA31.GRV, %1 reestruturar")
                  .arg(reestruturar ? QStringLiteral("a") : QStringLiteral("sem")));
    // A second import of the same file finds its code stored: kept beside it.
    m_mensagens->respostas = {shell::BotaoSim};
    if (m_srv->servidor().contar(
            QStringLiteral("tb_empreendimento"), QStringLiteral("empr_nr_codigo = 31"))
        > 0)
        m_mensagens->respostas << shell::BotaoNao;
    m_mensagens->respostas << (reestruturar ? shell::BotaoSim : shell::BotaoNao);
    m_janela->navegar(Qt::Key_1);
    importarNaJanela(*m_janela, m_pasta, QStringLiteral("OBRA31.GRV"));
    aberto();
}

// The work's page: its description typed anew.
void TstSequenciasEmpreendimento::editarObra()
{
    const int obra = m_janela->obraAtual();
    if (obra == 0)
        return;
    m_janela->navegar(Qt::Key_5);
    const QString descricao = QStringLiteral("Obra editada %1").arg(m_contador);
    registrar(QStringLiteral("descrição da obra %1: %2").arg(QString::number(obra), descricao));
    redigitar(m_janela->campo("rvpObra", "obra_tx_descricao"), descricao);
    QCOMPARE(m_janela->obraAtual(), obra);
    m_esperado.obras[obra] = descricao;
}

// Another work clicked in the undertaking's works grid.
void TstSequenciasEmpreendimento::trocarObra()
{
    m_janela->navegar(Qt::Key_1);
    widgets::DBGrid *g = m_janela->grade(QStringLiteral("gridObras"));
    if (g->model()->rowCount() == 0)
        return;
    const int linha = int(m_sorte.bounded(g->model()->rowCount()));
    clicarCelula(g, linha, QStringLiteral("obra_tx_descricao"));
    const int obra = int(g->model()
                             ->index(linha, g->colunaDoCampo(QStringLiteral("obra_nr_codigo")))
                             .data()
                             .toString()
                             .toInt());
    registrar(QStringLiteral("obra %1 escolhida").arg(obra));
    QCOMPARE(m_janela->obraAtual(), obra);
    irParaPlanilha();
}

QTEST_MAIN(TstSequenciasEmpreendimento)
#include "tst_sequenciasempreendimento.moc"
