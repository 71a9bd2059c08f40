// Long seeded sequences of what a user does in the undertaking window, against a real server over
// the small price base: rows inserted above and below a row and under a new group, a code typed
// into a row (its source, an "S" in the mark, the code, the quantity), a quantity, a row priced
// by hand, a row or a group deleted, Desfazer, saves with and without the calculation, an
// exchange file and a contractor's file imported, another undertaking found, a work's page
// edited, another work chosen, the work's and the undertaking's schedule pages looked at, and
// another user saving the same undertaking from a window of his own.
//
// The judge is a model of the test's own, never the window: the undertakings as the user made
// them (works, rows in outline order with their codes, numbers, descriptions, units, codes,
// quantities and unit costs, a typed code priced from the base at the undertaking's period) and
// the figures computed from them in exact decimals (each item's total, each group's as the sum
// of every item of its block, each work's direct cost, the undertaking's, the totals band's
// text). After every step the window holds the model; after every save (those Localizar and the
// imports make too) the database holds it, before anything else is opened; every other
// undertaking in the database is as it was stored; no message came that the step did not
// expect; nothing is pending right after an open.
//
// A run is a data row named by its seed, on a database of its own (a fresh copy of the one
// prepared once): a failure names it, with the steps that led to it, and VOSK_SEMENTE=N replays
// that seed alone. VOSK_PASSOS=N sets the steps of a run, VOSK_DETALHAR prints the sheet after
// every step. A failure of seed 41 at step 212 of 300 is replayed from build/ by running
// tests/budget/tst_sequenciasempreendimento with QT_QPA_PLATFORM=offscreen VOSK_SEMENTE=41
// VOSK_PASSOS=300 in its environment (fewer steps do as well, as long as they reach the step
// that failed: a run of fewer is the same run cut short).

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/widgets/DBGrid.h"
#include "server/MonitorConexoes.h"
#include "tests/budget-io/ArquivosGaruvTeste.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/fixtures/BasePrecosPequena.h"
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

#include <array>
#include <functional>
#include <optional>
#include <tuple>

using namespace vosk;
using namespace vosk::budget;

namespace {

constexpr int PassosPorSequencia = 150;

// --- exact decimals

// A figure in ten-thousandths: the sheet's quantities (4 decimals) and money (2) held exactly,
// so sums and products carry no binary drift.
struct Fixo
{
    qint64 u = 0;

    // Plain text ("1234.5", "-0.25"; an exponent too), rounded half away from zero to 4
    // decimals.
    static Fixo deTexto(QString t)
    {
        t = t.trimmed();
        if (t.contains(u'e') || t.contains(u'E'))
            t = QString::number(t.toDouble(), 'f', 8);
        const bool negativo = t.startsWith(u'-');
        if (negativo || t.startsWith(u'+'))
            t.remove(0, 1);
        const qsizetype ponto = t.indexOf(u'.');
        const QString inteira = ponto < 0 ? t : t.left(ponto);
        const QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
        qint64 u = inteira.toLongLong() * 10000;
        u += (fracao + QStringLiteral("0000")).left(4).toLongLong();
        if (fracao.size() > 4 && fracao.at(4) >= u'5')
            ++u;
        return {negativo ? -u : u};
    }
    static Fixo de(const packet::Value &v) { return deTexto(packet::toText(v)); }
    static Fixo deCentavos(qint64 c) { return {c * 100}; }

    // a x b to the cent, half away from zero.
    static Fixo produtoAoCentavo(Fixo a, Fixo b)
    {
        const qint64 p = a.u * b.u; // 8 decimals
        const qint64 c = (std::abs(p) + 500000) / 1000000;
        return deCentavos(p < 0 ? -c : c);
    }

    Fixo operator+(Fixo o) const { return {u + o.u}; }
    Fixo &operator+=(Fixo o)
    {
        u += o.u;
        return *this;
    }
    bool operator==(const Fixo &) const = default;

    // "1234.5600" (casas 4) or "1234.56" (casas 2, half away from zero).
    QString texto(int casas) const
    {
        const qint64 passo = casas == 2 ? 100 : 1;
        const qint64 a = (std::abs(u) + passo / 2) / passo;
        const qint64 escala = casas == 2 ? 100 : 10000;
        return QStringLiteral("%1%2.%3")
            .arg(u < 0 && a > 0 ? QStringLiteral("-") : QString(), QString::number(a / escala))
            .arg(a % escala, casas, 10, QLatin1Char('0'));
    }
    // As money is shown: "1.234,56".
    QString real() const
    {
        const QString t = texto(2);
        const bool negativo = t.startsWith(u'-');
        QString inteira = t.mid(negativo ? 1 : 0, t.indexOf(u'.') - (negativo ? 1 : 0));
        for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
            inteira.insert(i, u'.');
        return (negativo ? QStringLiteral("-") : QString()) + inteira + u','
            + t.mid(t.indexOf(u'.') + 1);
    }
};

// --- the model

// A budget row as the user made it.
struct Linha
{
    qint64 codigo = 0; // orca_nr_codigo: the row's identity
    QString numero; // 11 digits
    QString descricao;
    QString unidade;
    QString fonte;
    qint64 servico = 0;
    std::optional<Fixo> quantidade; // an item's
    Fixo custo; // an item's unit cost: typed by hand, or the base's for a code

    bool grupo() const { return unidade.isEmpty(); }
    bool vazia() const { return descricao.isEmpty() && unidade.isEmpty(); }
    QString texto() const
    {
        QString t = QStringLiteral("%1 #%2 %3")
                        .arg(FormatarNumeroItem(numero), QString::number(codigo), descricao);
        if (!unidade.isEmpty()) {
            t += QStringLiteral(" [%1] q=%2 c=%3")
                     .arg(unidade, quantidade ? quantidade->texto(4) : QStringLiteral("-"),
                         custo.texto(2));
        }
        if (!fonte.isEmpty() || servico > 0)
            t += QStringLiteral(" %1 %2").arg(fonte, QString::number(servico));
        return t;
    }
};

struct Obra
{
    QString descricao;
    QList<Linha> linhas; // in number order
    qint64 maiorExcluido = 0; // the largest code of a row deleted and not saved yet
};

// An undertaking as the user made it.
struct Modelo
{
    int codigo = 0;
    QString descricao;
    int ano = 2024;
    int mes = 2; // the reference period
    QMap<int, Obra> obras;
    // A contractor's file not calculated here yet: it carries the contractor's figures.
    bool daContratada = false;
};

int nivel(const QString &numero)
{
    int n = 1;
    for (int i = 2; i + 3 <= numero.size(); i += 3)
        n += numero.mid(i, 3) != QLatin1String("000");
    return n;
}

// The number's counters in use ("01002000000" -> "01002").
QString prefixo(const QString &numero)
{
    return numero.left(2 + 3 * (nivel(numero) - 1));
}

bool temFilhos(const QList<Linha> &linhas, qsizetype i)
{
    return i + 1 < linhas.size() && linhas[i + 1].numero.startsWith(prefixo(linhas[i].numero));
}

// The rows numbered as an outline, in their order and at their levels: each row the next
// counter of its level under the row above it of the level before; a row at most one level below
// the row before it (the first row of the first level), as a row left alone at the top when its
// item is deleted.
void numerar(QList<Linha> &linhas)
{
    std::array<int, 4> contadores {};
    int anterior = 0;
    for (Linha &l : linhas) {
        const int n = std::min(nivel(l.numero), anterior + 1);
        anterior = n;
        ++contadores[n - 1];
        std::fill(contadores.begin() + n, contadores.end(), 0);
        l.numero = QStringLiteral("%1%2%3%4")
                       .arg(contadores[0], 2, 10, QLatin1Char('0'))
                       .arg(contadores[1], 3, 10, QLatin1Char('0'))
                       .arg(contadores[2], 3, 10, QLatin1Char('0'))
                       .arg(contadores[3], 3, 10, QLatin1Char('0'));
    }
}

// A row's number at another level, before it is numbered again.
QString numeroNoNivel(int n)
{
    return QStringLiteral("01") + QStringLiteral("001").repeated(n - 1)
        + QStringLiteral("000").repeated(4 - n);
}

// A new row's code: the largest of its work + 1, never a code of the schedule's total rows.
qint64 codigoNovo(const QList<Linha> &linhas, qint64 maiorExcluido = 0)
{
    qint64 maior = maiorExcluido;
    for (const Linha &l : linhas)
        maior = std::max(maior, l.codigo);
    qint64 codigo = maior + 1;
    while (codigo == 8888 || codigo == 9999)
        ++codigo;
    return codigo;
}

// What a save keeps of the open work's sheet, numbered again: every row with a description, a
// unit or a code, and every row with such a row under it.
QList<Linha> mantidas(const QList<Linha> &linhas)
{
    QList<bool> manter(linhas.size());
    for (qsizetype i = linhas.size() - 1; i >= 0; --i) {
        manter[i] = !linhas[i].vazia() || linhas[i].servico > 0;
        for (qsizetype j = i + 1; j < linhas.size() && !manter[i]
             && linhas[j].numero.startsWith(prefixo(linhas[i].numero));
             ++j)
            manter[i] = manter[j];
    }
    QList<Linha> m;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (manter[i])
            m << linhas[i];
    }
    numerar(m);
    return m;
}

// Each row's cost total by its code: an item its quantity x unit cost to the cent, a group the
// sum of every item of its block, at any depth (the rows under an item, which a row with a unit
// may hold, count in the groups that hold the item, never in a group before it).
QMap<qint64, Fixo> totais(const QList<Linha> &linhas)
{
    QMap<qint64, Fixo> t;
    for (const Linha &l : linhas) {
        if (!l.grupo())
            t[l.codigo] = Fixo::produtoAoCentavo(l.quantidade.value_or(Fixo {}), l.custo);
    }
    for (const Linha &g : linhas) {
        if (!g.grupo())
            continue;
        Fixo soma;
        for (const Linha &l : linhas) {
            if (!l.grupo() && l.numero.startsWith(prefixo(g.numero)))
                soma += t.value(l.codigo);
        }
        t[g.codigo] = soma;
    }
    return t;
}

// A work's direct cost: its items' totals.
Fixo custoDireto(const QList<Linha> &linhas)
{
    const QMap<qint64, Fixo> t = totais(linhas);
    Fixo soma;
    for (const Linha &l : linhas) {
        if (!l.grupo())
            soma += t.value(l.codigo);
    }
    return soma;
}

QString rotuloTotais(const Obra &o)
{
    return QStringLiteral("Custo Direto da Obra  <b>%1</b>").arg(custoDireto(o.linhas).real());
}

QString textos(const QList<Linha> &linhas)
{
    QStringList t;
    for (const Linha &l : linhas)
        t << l.texto();
    return t.join(QStringLiteral("\n  "));
}

QStringList obrasComoTexto(const Modelo &m)
{
    QStringList t;
    for (auto o = m.obras.cbegin(); o != m.obras.cend(); ++o)
        t << QStringLiteral("%1 %2").arg(QString::number(o.key()), o->descricao);
    return t;
}

// The figures as "work/number total" lines, each work's direct cost and the undertaking's.
QStringList figurasDoModelo(const Modelo &m)
{
    QStringList f;
    Fixo empreendimento;
    for (auto o = m.obras.cbegin(); o != m.obras.cend(); ++o) {
        const QMap<qint64, Fixo> t = totais(o->linhas);
        for (const Linha &l : o->linhas) {
            f << QStringLiteral("%1/%2 %3")
                     .arg(QString::number(o.key()), FormatarNumeroItem(l.numero),
                         t.value(l.codigo).texto(2));
        }
        const Fixo direto = custoDireto(o->linhas);
        f << QStringLiteral("obra %1: %2").arg(QString::number(o.key()), direto.texto(2));
        empreendimento += direto;
    }
    f << QStringLiteral("empreendimento: %1").arg(empreendimento.texto(2));
    return f;
}

// Where the figures `obtidas` (the window's or the database's) differ from the model's, line by
// line.
QString diferencas(const QStringList &obtidas, const QStringList &esperadas)
{
    QStringList d;
    for (qsizetype i = 0; i < std::max(obtidas.size(), esperadas.size()); ++i) {
        if (obtidas.value(i) != esperadas.value(i))
            d << QStringLiteral("%1 (esperado %2)").arg(obtidas.value(i), esperadas.value(i));
    }
    return d.join(QStringLiteral("; "));
}

// --- rows read from a packet (the window's or the database's)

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

Fixo fixoDe(const packet::Dataset &d, const packet::Row &r, const char *nome)
{
    return Fixo::de(campo(d, r, nome));
}

qint64 inteiroDe(const packet::Dataset &d, const packet::Row &r, const char *nome)
{
    return textoDe(d, r, nome).toLongLong();
}

Linha linhaDe(const packet::Dataset &d, const packet::Row &r)
{
    Linha l;
    l.codigo = inteiroDe(d, r, "orca_nr_codigo");
    l.numero = textoDe(d, r, "orca_nr_item");
    l.descricao = textoDe(d, r, "orca_tx_descricao");
    l.unidade = textoDe(d, r, "orca_sg_unidade");
    l.fonte = textoDe(d, r, "font_sg_fonte");
    l.servico = inteiroDe(d, r, "serv_nr_codigo");
    if (!l.unidade.isEmpty()) {
        if (!packet::isNull(campo(d, r, "orca_qn_quantidade_unico")))
            l.quantidade = fixoDe(d, r, "orca_qn_quantidade_unico");
        l.custo = fixoDe(d, r, "orca_vl_preco_custo");
    }
    return l;
}

void ordenar(QList<Linha> &linhas)
{
    std::sort(linhas.begin(), linhas.end(),
        [](const Linha &a, const Linha &b) { return a.numero < b.numero; });
}

// A row's total as the packet holds it, as "work/number total".
QString figuraDe(int obra, const packet::Dataset &d, const packet::Row &r)
{
    return QStringLiteral("%1/%2 %3")
        .arg(QString::number(obra), FormatarNumeroItem(textoDe(d, r, "orca_nr_item")),
            fixoDe(d, r, "orca_vl_total_custo").texto(2));
}

// A packet column of that name, for a row built here.
packet::FieldDef coluna(const QString &nome)
{
    packet::FieldDef f;
    f.name = nome;
    return f;
}

// --- the fixture

// The rows the undertakings start with (each priced by hand): A's work 2 holds a row whose code
// sits below the schedule's total rows 8888, B's one below 9999, so new rows reach them.
struct LinhaInicial
{
    int empreendimento, obra, codigo;
    const char *numero, *descricao, *unidade;
    double quantidade, custo;
};
const LinhaInicial LinhasIniciais[] = {
    {1, 1, 1, "01000000000", "Fundações", "", 0, 0},
    {1, 1, 2, "01001000000", "Estaca", "m", 10, 50},
    {1, 1, 3, "01002000000", "Bloco", "m3", 2, 300},
    {1, 1, 4, "02000000000", "Estrutura", "", 0, 0},
    {1, 1, 5, "02001000000", "Pilar", "m3", 4, 900.5},
    {1, 2, 1, "01000000000", "Cobertura", "", 0, 0},
    {1, 2, 2, "01001000000", "Telha", "un", 400, 2.35},
    {1, 2, 8886, "01002000000", "Calha", "m", 12, 45.5},
    {2, 1, 1, "01000000000", "Pintura", "", 0, 0},
    {2, 1, 2, "01001000000", "Látex", "m2", 100, 5},
    {2, 1, 3, "01002000000", "Massa", "m2", 100, 5},
    {2, 1, 9997, "01003000000", "Rodapé", "m", 30, 12.5},
};

// The services typed, as the calculation of an undertaking of March 2024 without social charges
// prices them from the base's compositions (hand-computed: inputs as in February but VOSK 8,
// adopted at 0, and a composition row without price makes every cost of its service 0; the
// excavator at its stored hourly costs, productive 126.28 and unproductive 35.28).
struct PrecoMarco
{
    qint64 codigo;
    const char *valor;
};
const PrecoMarco PrecosMarco[] = {
    {10, "463.50"}, // 350 x 0.85 + 1.1 x 60.00 + 10 x 10.00
    {11, "37.37"}, // 25 x 0.50 + 0.02 x 463.50 + 0.8 x 12.00 + 0.6 x 10.00
    {12, "0.00"}, // 1 x VOSK 11 + 0.1 x VOSK 8 (no price) + 2 x SINAPI 900
    {20, "5.12"}, // (0.8 x 126.28 + 0.2 x 35.28 + 2 x 10.00) / 25
    {21, "10.06"}, // 0.5 x 5.12 + 0.05 x 150.00
};

// A service the sequences type: its source, code, and what typing it brings.
struct Servico
{
    QString fonte;
    qint64 codigo = 0;
    QString descricao;
    QString unidade;
};

// What a message the step expects says (a part of its text), the answer, and whether it may not
// come at all.
struct Esperada
{
    QString trecho;
    int resposta = shell::BotaoOk;
    bool opcional = false;
};

const QString TextoConflito = QStringLiteral("O empreendimento foi alterado ou excluído por outro");

} // namespace

class TstSequenciasEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sequencias_data();
    void sequencias();

private:
    // --- a run's database
    void prepararBanco();
    void prepararModelo();
    void lerPrecos();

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
    void cronogramaObra();
    void cronogramaEmpreendimento();
    void outroUsuario();

    // --- what the user sees
    void irParaPlanilha();
    widgets::DBGrid *grade() const { return m_janela->grade(QStringLiteral("gridPlanilha")); }
    data::ClientDataSet &orcamento() const
    {
        return *m_janela->conjunto(QStringLiteral("cdsOrcamento"));
    }
    data::ClientDataSet &obras() const { return *m_janela->conjunto(QStringLiteral("cdsObra")); }
    // A row of the sheet clicked (in its column `campo`): the row under the cursor must be the
    // model's row of the number drawn there. Its code.
    qint64 clicarLinha(int linha, const char *campo);
    // The current work's sheet shown and a row of it drawn at random clicked in `campo`. Its
    // index in the model's rows, or -1 when there is no work or no row, or a check failed.
    qsizetype clicarAoAcaso(const char *campo);
    // The sheet's row showing the model's row `i` clicked in `campo`; false when a check failed.
    bool clicarNaLinha(qsizetype i, const char *campo);
    // The window's rows of the work (the row being typed as typed), in number order.
    QList<Linha> linhasDaJanela(int obra) const;
    int empreendimentoDaJanela() const;
    bool pendente() const { return m_janela->pendente(); }
    QList<Linha> &linhasEsperadas() { return m_esperado.obras[m_janela->obraAtual()].linhas; }
    std::optional<Fixo> precoDaBase(const Modelo &m, const QString &fonte, qint64 codigo) const;
    // An item of the rows drawn at random: its index, -1 without items.
    qsizetype itemAoAcaso(const QList<Linha> &linhas)
    {
        QList<qsizetype> itens;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (!linhas[i].grupo())
                itens << i;
        }
        return itens.isEmpty() ? -1 : itens.at(int(m_sorte.bounded(itens.size())));
    }

    // --- the model and the database
    Modelo modeloInicial(int empreendimento, const QString &descricao) const;
    // An undertaking made elsewhere (a contractor's file) taken as the database holds it: its
    // rows as the user's, its figures computed.
    Modelo modeloGuardado(int empreendimento) const;
    // A query on the attachment the run keeps for its reads.
    packet::Dataset ler(const QString &sql, const packet::Params &valores = {}) const
    {
        return m_srv->servidor().consultarJuntas({{sql, valores}}).at(0);
    }
    // Every undertaking as stored: rows, works and totals, by code.
    QMap<int, QStringList> retratos() const;
    QStringList retrato(int empreendimento) const { return retratos().value(empreendimento); }
    // The undertaking's stored rows and figures against the model, and its snapshot taken anew.
    void conferirGuardado(const Modelo &m);

    // --- the checks
    void esperar(const QString &trecho, int resposta = shell::BotaoOk, bool opcional = false);
    // Whether the message expected as `trecho` came in this step.
    bool veio(const QString &trecho) const
    {
        return std::none_of(m_esperadas.cbegin(), m_esperadas.cend(),
            [&trecho](const Esperada &e) { return e.trecho == trecho; });
    }
    // Every message since the last check expected, every expected one come.
    void conferirMensagens();
    void conferir();
    void conferirFiguras();
    void conferirOutros();
    void aberto(); // an undertaking opened: the model of it, nothing pending
    void registrar(const QString &passo);

    QTemporaryDir m_casa;
    QString m_pasta; // the exchange and contractor files
    QList<Servico> m_servicos;

    // the database every run starts from, a copy of it each run's own
    QString m_bancoPreparado;
    QMap<int, Modelo> m_preparados; // each undertaking as stored there
    QMap<int, QStringList> m_retratosPreparados;

    // the run under way, on a database of its own
    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
    std::unique_ptr<data::ConnectionBroker> m_brokerOutro; // another user's
    // the base's price of a service by period: (year * 100 + month, source, code)
    QMap<std::tuple<int, QString, qint64>, Fixo> m_precos;
    std::unique_ptr<JanelaEmpreendimento> m_janela;
    std::unique_ptr<RegistroMensagens> m_mensagens;
    QList<Esperada> m_esperadas;
    QStringList m_inesperadas;
    QRandomGenerator m_sorte;
    Modelo m_esperado; // the window's undertaking, changes pending included
    QMap<int, Modelo> m_guardados; // each undertaking as stored
    Modelo m_exportado; // A as its exchange file holds it
    QMap<int, QStringList> m_retratos; // each undertaking's stored rows and totals
    // The window's undertaking as it read it or last stored it, what a plain Desfazer brings back.
    Modelo m_lido;
    // Another user saved the window's undertaking since the window read it.
    bool m_conflito = false;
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

// A server on a database of the run's own, a fresh copy of the one prepared for every run.
void TstSequenciasEmpreendimento::prepararBanco()
{
    if (m_bancoPreparado.isEmpty()) {
        prepararModelo();
        if (QTest::currentTestFailed())
            return;
    }
    m_srv = std::make_unique<ServidorOrcamento>(ServidorOrcamento::Copia {m_bancoPreparado});
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_guardados = m_preparados;
    m_retratos = m_retratosPreparados;
    m_exportado = m_guardados[1];
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
    m_brokerOutro = m_srv->entrar(QStringLiteral("orcamentista"));
}

// The database every run starts from: A (two works) and B (one), each calculated and saved
// through a window as a user would store them, and the exchange file of A. Made once, on a
// server stopped with no connection left, so its file is whole when copied.
void TstSequenciasEmpreendimento::prepararModelo()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    const auto parar = qScopeGuard([this] {
        m_broker.reset();
        m_srv.reset();
    });
    ServidorDeTeste &s = m_srv->servidor();
    // The services typed, published at the reference period (February 2024) at what the
    // undertaking's calculation makes of their compositions, as a base whose batch ran holds
    // them.
    for (const fixtures::ServicoEsperado &e : fixtures::EsperadoVoskFevereiro()) {
        s.executar(QStringLiteral("UPDATE tb_servico_preco SET svpr_vl_unitario = :v WHERE "
                                  "font_sg_fonte = :f AND serv_nr_codigo = :c AND peri_nr_ano = "
                                  "2024 AND peri_nr_mes = 2"),
            {{QStringLiteral("v"), e.totais.unitario}, {QStringLiteral("f"), e.servico.fonte},
                {QStringLiteral("c"), qint64(e.servico.codigo)}});
    }
    // And at the contractor's period (March 2024) at what its calculation makes of them: that
    // period has no social-charges model, so labour goes at its plain hourly cost.
    for (const PrecoMarco &p : PrecosMarco) {
        s.executar(QStringLiteral("UPDATE tb_servico_preco SET svpr_vl_unitario = %1 WHERE "
                                  "font_sg_fonte = 'VOSK' AND serv_nr_codigo = :c AND "
                                  "peri_nr_ano = 2024 AND peri_nr_mes = 3")
                       .arg(QLatin1String(p.valor)),
            {{QStringLiteral("c"), p.codigo}});
    }
    if (m_servicos.isEmpty()) {
        const packet::Dataset servicos = s.consultar(QStringLiteral(
            "SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, serv_sg_unidade "
            "FROM tb_servico WHERE (font_sg_fonte = 'VOSK' AND serv_nr_codigo IN "
            "(10, 11, 12, 20, 21)) OR (font_sg_fonte = 'SINAPI' AND serv_nr_codigo = "
            "900) ORDER BY 1, 2"));
        for (const packet::Row &r : servicos.rows) {
            m_servicos.append({packet::toText(r[0]).trimmed(), packet::toText(r[1]).toLongLong(),
                packet::toText(r[2]).trimmed(), packet::toText(r[3]).trimmed()});
        }
        QCOMPARE(m_servicos.size(), 6);
    }
    lerPrecos();

    for (int e : {1, 2}) {
        const QString descricao
            = e == 1 ? QStringLiteral("Sequência A") : QStringLiteral("Sequência B");
        m_srv->criarEmpreendimento(e, descricao, e == 1 ? 2 : 1);
        s.executar(QStringLiteral("UPDATE tb_empreendimento_obra SET obra_tx_descricao = "
                                  "obra_tx_descricao || :d WHERE empr_nr_codigo = :e"),
            {{QStringLiteral("d"), e == 1 ? QStringLiteral(" de A") : QStringLiteral(" de B")},
                {QStringLiteral("e"), qint64(e)}});
        for (int obra : {1, 2}) {
            QList<ServidorOrcamento::Linha> linhas;
            for (const LinhaInicial &l : LinhasIniciais) {
                if (l.empreendimento == e && l.obra == obra) {
                    linhas.append(
                        {l.codigo, QString::fromLatin1(l.numero), QString::fromUtf8(l.descricao),
                            QString::fromUtf8(l.unidade), l.quantidade, l.custo});
                }
            }
            if (!linhas.isEmpty())
                m_srv->criarLinhas(e, obra, linhas);
        }
        m_guardados[e] = modeloInicial(e, descricao);
    }
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
    // Both stored as the window stores them (totals, shares), calculated.
    for (int e : {1, 2}) {
        RegistroMensagens mensagens;
        JanelaEmpreendimento j(*m_broker);
        j.localizar(m_guardados[e].descricao);
        j.clicar(QStringLiteral("actCalcular"));
        j.clicar(QStringLiteral("actSalvar"));
        QVERIFY(!j.pendente());
        conferirGuardado(m_guardados[e]);
        if (QTest::currentTestFailed())
            return;
    }
    m_retratos = retratos();
    // The exchange file of A as stored now.
    QVERIFY(budgetio::ExportarEmpreendimento(
        *m_broker, 1, budgetio::CaminhoArquivoEmpreendimento(m_pasta, 1)));
    m_broker.reset();
    QTRY_COMPARE(s.monitor().conexoes(), 0);
    s.parar();
    const QString copia = m_casa.filePath(QStringLiteral("preparado.gdb"));
    QVERIFY(QFile::copy(s.caminhoBanco(), copia));
    m_bancoPreparado = copia;
    m_preparados = m_guardados;
    m_retratosPreparados = m_retratos;
}

// The price a code typed takes: the base's at the undertaking's period.
void TstSequenciasEmpreendimento::lerPrecos()
{
    m_precos.clear();
    const packet::Dataset d = m_srv->servidor().consultar(
        QStringLiteral("SELECT peri_nr_ano, peri_nr_mes, font_sg_fonte, serv_nr_codigo, "
                       "svpr_vl_unitario FROM tb_servico_preco WHERE peri_nr_ordem = 1"));
    for (const packet::Row &r : d.rows) {
        m_precos.insert(
            {int(textoDe(d, r, "peri_nr_ano").toInt() * 100 + textoDe(d, r, "peri_nr_mes").toInt()),
                textoDe(d, r, "font_sg_fonte"), inteiroDe(d, r, "serv_nr_codigo")},
            fixoDe(d, r, "svpr_vl_unitario"));
    }
}

std::optional<Fixo> TstSequenciasEmpreendimento::precoDaBase(
    const Modelo &m, const QString &fonte, qint64 codigo) const
{
    const auto p = m_precos.constFind({m.ano * 100 + m.mes, fonte, codigo});
    if (p == m_precos.cend())
        return std::nullopt;
    return *p;
}

Modelo TstSequenciasEmpreendimento::modeloInicial(
    int empreendimento, const QString &descricao) const
{
    Modelo m;
    m.codigo = empreendimento;
    m.descricao = descricao;
    for (int obra = 1; obra <= (empreendimento == 1 ? 2 : 1); ++obra)
        m.obras[obra].descricao
            = QStringLiteral("Obra %1 de %2")
                  .arg(QString::number(obra),
                      empreendimento == 1 ? QStringLiteral("A") : QStringLiteral("B"));
    for (const LinhaInicial &i : LinhasIniciais) {
        if (i.empreendimento != empreendimento)
            continue;
        Linha l;
        l.codigo = i.codigo;
        l.numero = QString::fromLatin1(i.numero);
        l.descricao = QString::fromUtf8(i.descricao);
        l.unidade = QString::fromUtf8(i.unidade);
        if (!l.unidade.isEmpty()) {
            l.quantidade = Fixo::deTexto(QString::number(i.quantidade, 'f', 4));
            l.custo = Fixo::deTexto(QString::number(i.custo, 'f', 2));
        }
        m.obras[i.obra].linhas.append(l);
    }
    return m;
}

Modelo TstSequenciasEmpreendimento::modeloGuardado(int empreendimento) const
{
    Modelo m;
    m.codigo = empreendimento;
    const packet::Params p {{QStringLiteral("c"), qint64(empreendimento)}};
    const packet::Dataset e = ler(
        QStringLiteral("SELECT empr_tx_descricao, peri_nr_ano, peri_nr_mes FROM tb_empreendimento "
                       "WHERE empr_nr_codigo = :c"),
        p);
    if (e.rows.empty())
        return m;
    m.descricao = textoDe(e, e.rows.front(), "empr_tx_descricao");
    m.ano = int(inteiroDe(e, e.rows.front(), "peri_nr_ano"));
    m.mes = int(inteiroDe(e, e.rows.front(), "peri_nr_mes"));
    const packet::Dataset o
        = ler(QStringLiteral("SELECT obra_nr_codigo, obra_tx_descricao FROM tb_empreendimento_obra "
                             "WHERE empr_nr_codigo = :c"),
            p);
    for (const packet::Row &r : o.rows)
        m.obras[int(inteiroDe(o, r, "obra_nr_codigo"))].descricao
            = textoDe(o, r, "obra_tx_descricao");
    const packet::Dataset l
        = ler(QStringLiteral("SELECT * FROM tb_empreendimento_obra_orca WHERE empr_nr_codigo = :c "
                             "ORDER BY obra_nr_codigo, orca_nr_item"),
            p);
    for (const packet::Row &r : l.rows)
        m.obras[int(inteiroDe(l, r, "obra_nr_codigo"))].linhas.append(linhaDe(l, r));
    return m;
}

QMap<int, QStringList> TstSequenciasEmpreendimento::retratos() const
{
    QMap<int, QStringList> r;
    // Read after every step: one attachment for the three.
    const QList<packet::Dataset> lidos = m_srv->servidor().consultarJuntas({
        {QStringLiteral("SELECT empr_nr_codigo, empr_tx_descricao, empr_vl_custo_direto, "
                        "empr_vl_faturamento FROM tb_empreendimento"),
            {}},
        {QStringLiteral("SELECT empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
                        "obra_vl_custo_direto, obra_vl_faturamento FROM tb_empreendimento_obra "
                        "ORDER BY empr_nr_codigo, obra_nr_codigo"),
            {}},
        {QStringLiteral("SELECT * FROM tb_empreendimento_obra_orca ORDER BY empr_nr_codigo, "
                        "obra_nr_codigo, orca_nr_item"),
            {}},
    });
    const packet::Dataset &e = lidos.at(0);
    for (const packet::Row &l : e.rows) {
        r[int(inteiroDe(e, l, "empr_nr_codigo"))]
            << QStringLiteral("%1 %2 %3")
                   .arg(textoDe(e, l, "empr_tx_descricao"),
                       fixoDe(e, l, "empr_vl_custo_direto").texto(2),
                       fixoDe(e, l, "empr_vl_faturamento").texto(2));
    }
    const packet::Dataset &o = lidos.at(1);
    for (const packet::Row &l : o.rows) {
        r[int(inteiroDe(o, l, "empr_nr_codigo"))]
            << QStringLiteral("obra %1 %2 %3 %4")
                   .arg(textoDe(o, l, "obra_nr_codigo"), textoDe(o, l, "obra_tx_descricao"),
                       fixoDe(o, l, "obra_vl_custo_direto").texto(2),
                       fixoDe(o, l, "obra_vl_faturamento").texto(2));
    }
    const packet::Dataset &d = lidos.at(2);
    for (const packet::Row &l : d.rows) {
        r[int(inteiroDe(d, l, "empr_nr_codigo"))]
            << QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
                   .arg(textoDe(d, l, "obra_nr_codigo"), linhaDe(d, l).texto(),
                       textoDe(d, l, "orca_in_item"), fixoDe(d, l, "orca_vl_total_custo").texto(2),
                       fixoDe(d, l, "orca_vl_total_venda").texto(2),
                       fixoDe(d, l, "orca_pr_item").texto(2),
                       fixoDe(d, l, "orca_vl_preco_venda").texto(2));
    }
    return r;
}

void TstSequenciasEmpreendimento::sequencias()
{
    QFETCH(quint32, semente);
    const int passos = qEnvironmentVariableIsSet("VOSK_PASSOS")
        ? qEnvironmentVariableIntValue("VOSK_PASSOS")
        : PassosPorSequencia;
    m_sorte.seed(semente);
    m_passos.clear();
    m_conflito = false;
    const auto fim = qScopeGuard([this, semente] {
        if (QTest::currentTestFailed() && m_janela) {
            qWarning().noquote() << QStringLiteral("Semente %1; os últimos passos:\n  %2")
                                        .arg(QString::number(semente),
                                            m_passos.mid(std::max(0, int(m_passos.size()) - 25))
                                                .join(QStringLiteral("\n  ")));
            if (m_mensagens)
                qWarning().noquote() << QStringLiteral("Mensagens do último passo: %1")
                                            .arg(m_mensagens->textos().join(QStringLiteral(" | ")));
            qWarning().noquote() << QStringLiteral("A planilha da obra %1 na janela:\n  %2")
                                        .arg(QString::number(m_janela->obraAtual()),
                                            textos(linhasDaJanela(m_janela->obraAtual())));
        }
        if (m_mensagens)
            m_mensagens->responder = nullptr;
        // The window closes without asking.
        if (m_janela && pendente() && m_janela->acao(QStringLiteral("actDesfazer"))->isEnabled())
            m_janela->clicar(QStringLiteral("actDesfazer"));
        m_janela.reset();
        m_mensagens.reset();
        m_broker.reset();
        m_brokerOutro.reset();
        m_srv.reset();
    });
    prepararBanco();
    if (QTest::currentTestFailed())
        return;
    m_mensagens = std::make_unique<RegistroMensagens>();
    m_mensagens->responder
        = [this](const QString &texto, shell::TipoMensagem, shell::Botoes botoes) {
              for (qsizetype i = 0; i < m_esperadas.size(); ++i) {
                  if (texto.contains(m_esperadas[i].trecho)) {
                      const int resposta = m_esperadas[i].resposta;
                      m_esperadas.removeAt(i);
                      return resposta;
                  }
              }
              m_inesperadas << texto;
              return botoes.testFlag(shell::BotaoSim) ? int(shell::BotaoSim) : int(shell::BotaoOk);
          };
    m_janela = std::make_unique<JanelaEmpreendimento>(*m_broker);
    m_janela->localizar(QStringLiteral("Sequência A"));
    aberto();
    conferirMensagens();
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
        {1, [this] { cronogramaObra(); }},
        {1, [this] { cronogramaEmpreendimento(); }},
        {1, [this] { outroUsuario(); }},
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
            qInfo().noquote() << m_passos.value(m_passos.size() - 1) << "\n  "
                              << textos(linhasDaJanela(m_janela->obraAtual()));
        }
        conferirMensagens();
        conferir();
        conferirOutros();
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
    if (obra > 0 && m_esperado.obras.value(obra).linhas.isEmpty()) {
        const QList<Linha> linhas = linhasDaJanela(obra);
        QVERIFY2(linhas.size() <= 1 && (linhas.isEmpty() || linhas.front().vazia()),
            qPrintable(textos(linhas)));
        if (!linhas.isEmpty())
            QCOMPARE(
                linhas.front().codigo, codigoNovo({}, m_esperado.obras.value(obra).maiorExcluido));
        m_esperado.obras[obra].linhas = linhas;
    }
}

qint64 TstSequenciasEmpreendimento::clicarLinha(int linha, const char *nomeCampo)
{
    widgets::DBGrid *g = grade();
    const QString numero = g->model()
                               ->index(linha, g->colunaDoCampo(QStringLiteral("orca_nr_item")))
                               .data()
                               .toString();
    clicarCelula(g, linha, QLatin1String(nomeCampo));
    const qint64 codigo = qint64(valor(orcamento(), "orca_nr_codigo"));
    for (const Linha &l : std::as_const(linhasEsperadas())) {
        if (FormatarNumeroItem(l.numero) == numero) {
            if (codigo != l.codigo) {
                QTest::qFail(qPrintable(QStringLiteral("clique na linha %1 (#%2): o cursor na #%3")
                                            .arg(numero, QString::number(l.codigo),
                                                QString::number(codigo))),
                    __FILE__, __LINE__);
            }
            return codigo;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("a linha %1 desenhada não está no modelo").arg(numero)),
        __FILE__, __LINE__);
    return codigo;
}

qsizetype TstSequenciasEmpreendimento::clicarAoAcaso(const char *campo)
{
    irParaPlanilha();
    widgets::DBGrid *g = grade();
    const int obra = m_janela->obraAtual();
    if (obra == 0 || g->model()->rowCount() == 0 || QTest::currentTestFailed())
        return -1;
    const qint64 clicada = clicarLinha(int(m_sorte.bounded(g->model()->rowCount())), campo);
    if (QTest::currentTestFailed())
        return -1;
    const QList<Linha> &linhas = linhasEsperadas();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas[i].codigo == clicada)
            return i;
    }
    return -1;
}

bool TstSequenciasEmpreendimento::clicarNaLinha(qsizetype i, const char *campo)
{
    const int linha = linhaComTexto(grade(), QStringLiteral("orca_nr_item"),
        FormatarNumeroItem(linhasEsperadas().at(i).numero));
    if (linha < 0) {
        QTest::qFail(qPrintable(QStringLiteral("a linha %1 não está na grade")
                                    .arg(FormatarNumeroItem(linhasEsperadas().at(i).numero))),
            __FILE__, __LINE__);
        return false;
    }
    clicarLinha(linha, campo);
    return !QTest::currentTestFailed();
}

QList<Linha> TstSequenciasEmpreendimento::linhasDaJanela(int obra) const
{
    QList<Linha> linhas;
    const packet::Dataset o = obras().data();
    for (size_t i = 0; i < o.rows.size(); ++i) {
        if (inteiroDe(o, o.rows[i], "obra_nr_codigo") != obra)
            continue;
        if (const packet::Dataset *d
            = o.nested(i, QStringLiteral("qryEmpreendimentoObraOrcamento"))) {
            for (const packet::Row &r : d->rows)
                linhas.append(linhaDe(*d, r));
        }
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
    }
    ordenar(linhas);
    return linhas;
}

int TstSequenciasEmpreendimento::empreendimentoDaJanela() const
{
    return int(m_janela->conjunto(QStringLiteral("cdsCadastro"))
                   ->fieldByName(QStringLiteral("empr_nr_codigo"))
                   ->asInteger());
}

// --- the checks

void TstSequenciasEmpreendimento::esperar(const QString &trecho, int resposta, bool opcional)
{
    m_esperadas.append({trecho, resposta, opcional});
}

void TstSequenciasEmpreendimento::conferirMensagens()
{
    QStringList faltam;
    for (const Esperada &e : std::as_const(m_esperadas)) {
        if (!e.opcional)
            faltam << e.trecho;
    }
    const QStringList inesperadas = m_inesperadas;
    const QString vindas = m_mensagens->textos().join(QStringLiteral(" | "));
    m_esperadas.clear();
    m_inesperadas.clear();
    m_mensagens->limpar();
    QVERIFY2(inesperadas.isEmpty(),
        qPrintable(QStringLiteral("mensagens inesperadas: %1")
                       .arg(inesperadas.join(QStringLiteral(" | ")))));
    QVERIFY2(faltam.isEmpty(),
        qPrintable(QStringLiteral("mensagens esperadas que não vieram: %1 (vieram: %2)")
                       .arg(faltam.join(QStringLiteral(" | ")), vindas)));
}

// The window holds the model: its undertaking, works and every work's rows with their numbers;
// when no row is being typed, the figures too.
void TstSequenciasEmpreendimento::conferir()
{
    QCOMPARE(empreendimentoDaJanela(), m_esperado.codigo);
    Modelo janela;
    const packet::Dataset o = obras().data();
    for (const packet::Row &r : o.rows)
        janela.obras[int(inteiroDe(o, r, "obra_nr_codigo"))].descricao
            = textoDe(o, r, "obra_tx_descricao");
    if (obras().state() != data::DataSetState::Browse)
        janela.obras[m_janela->obraAtual()].descricao = texto(obras(), "obra_tx_descricao");
    QCOMPARE(obrasComoTexto(janela), obrasComoTexto(m_esperado));
    for (auto e = m_esperado.obras.cbegin(); e != m_esperado.obras.cend(); ++e) {
        QVERIFY2(textos(linhasDaJanela(e.key())) == textos(e->linhas),
            qPrintable(QStringLiteral("obra %1, na janela:\n  %2\nesperado:\n  %3")
                           .arg(QString::number(e.key()), textos(linhasDaJanela(e.key())),
                               textos(e->linhas))));
    }
    if (orcamento().state() == data::DataSetState::Browse
        && obras().state() == data::DataSetState::Browse && !m_esperado.daContratada)
        conferirFiguras();
}

// Each row's total, each work's direct cost and the undertaking's as the model computes them;
// the totals band of the sheet the model's text.
void TstSequenciasEmpreendimento::conferirFiguras()
{
    QStringList figuras;
    Fixo empreendimento;
    const packet::Dataset o = obras().data();
    for (size_t i = 0; i < o.rows.size(); ++i) {
        const int obra = int(inteiroDe(o, o.rows[i], "obra_nr_codigo"));
        if (const packet::Dataset *d
            = o.nested(i, QStringLiteral("qryEmpreendimentoObraOrcamento"))) {
            QStringList linhas;
            for (const packet::Row &r : d->rows)
                linhas << figuraDe(obra, *d, r);
            linhas.sort();
            figuras << linhas;
        }
        figuras << QStringLiteral("obra %1: %2")
                       .arg(QString::number(obra),
                           fixoDe(o, o.rows[i], "obra_vl_custo_direto").texto(2));
    }
    figuras << QStringLiteral("empreendimento: %1")
                   .arg(Fixo::deTexto(
                       QString::number(valor(*m_janela->conjunto(QStringLiteral("cdsCadastro")),
                                           "empr_vl_custo_direto"),
                           'f', 4))
                            .texto(2));
    const QStringList esperadas = figurasDoModelo(m_esperado);
    QVERIFY2(figuras == esperadas,
        qPrintable(QStringLiteral("na janela: %1").arg(diferencas(figuras, esperadas))));
    const int obra = m_janela->obraAtual();
    if (obra > 0 && m_janela->paginaAtual() == IdPagina::Planilha) {
        QCOMPARE(m_janela->rotulo(QStringLiteral("lblTotaisObra"))->text(),
            rotuloTotais(m_esperado.obras.value(obra)));
    }
}

// The database holds the model of the undertaking: every work's rows with their numbers and
// figures, the works' and the undertaking's direct costs; no row takes a code of the schedule's
// total rows, which a calculated work's schedule holds beside its rows.
void TstSequenciasEmpreendimento::conferirGuardado(const Modelo &m)
{
    const Modelo guardado = modeloGuardado(m.codigo);
    QCOMPARE(guardado.descricao, m.descricao);
    QCOMPARE(obrasComoTexto(guardado), obrasComoTexto(m));
    for (auto e = m.obras.cbegin(); e != m.obras.cend(); ++e) {
        const QList<Linha> linhas = guardado.obras.value(e.key()).linhas;
        QVERIFY2(textos(linhas) == textos(e->linhas),
            qPrintable(QStringLiteral("empreendimento %1, obra %2 guardada:\n  %3\nesperado:\n  %4")
                           .arg(QString::number(m.codigo), QString::number(e.key()), textos(linhas),
                               textos(e->linhas))));
        for (const Linha &l : linhas)
            QVERIFY2(l.codigo != 8888 && l.codigo != 9999, qPrintable(l.texto()));
    }
    const packet::Params p {{QStringLiteral("c"), qint64(m.codigo)}};
    if (!m.daContratada) {
        QStringList figuras;
        const packet::Dataset l
            = ler(QStringLiteral("SELECT obra_nr_codigo, orca_nr_item, orca_vl_total_custo FROM "
                                 "tb_empreendimento_obra_orca WHERE empr_nr_codigo = :c"),
                p);
        const packet::Dataset o
            = ler(QStringLiteral("SELECT obra_nr_codigo, obra_vl_custo_direto FROM "
                                 "tb_empreendimento_obra WHERE empr_nr_codigo = :c ORDER BY 1"),
                p);
        for (const packet::Row &obra : o.rows) {
            const int codigo = int(inteiroDe(o, obra, "obra_nr_codigo"));
            QStringList linhas;
            for (const packet::Row &r : l.rows) {
                if (inteiroDe(l, r, "obra_nr_codigo") == codigo)
                    linhas << figuraDe(codigo, l, r);
            }
            linhas.sort();
            figuras << linhas
                    << QStringLiteral("obra %1: %2")
                           .arg(QString::number(codigo),
                               fixoDe(o, obra, "obra_vl_custo_direto").texto(2));
        }
        const packet::Dataset e
            = ler(QStringLiteral("SELECT empr_vl_custo_direto FROM tb_empreendimento WHERE "
                                 "empr_nr_codigo = :c"),
                p);
        figuras << QStringLiteral("empreendimento: %1")
                       .arg(fixoDe(e, e.rows.at(0), "empr_vl_custo_direto").texto(2));
        const QStringList esperadas = figurasDoModelo(m);
        QVERIFY2(figuras == esperadas,
            qPrintable(QStringLiteral("guardado: %1").arg(diferencas(figuras, esperadas))));
    }
    // The schedule's total rows, where there are any, stand apart from the budget rows.
    const packet::Dataset c
        = ler(QStringLiteral("SELECT c.obra_nr_codigo, c.orca_nr_codigo, COUNT(*) FROM "
                             "tb_empreendimento_obra_cron c WHERE c.empr_nr_codigo = :c AND "
                             "c.orca_nr_codigo IN (8888, 9999) GROUP BY 1, 2"),
            p);
    for (const packet::Row &r : c.rows) {
        const int obra = int(inteiroDe(c, r, "obra_nr_codigo"));
        for (const Linha &l : m.obras.value(obra).linhas)
            QVERIFY2(l.codigo != inteiroDe(c, r, "orca_nr_codigo"), qPrintable(l.texto()));
    }
    m_retratos[m.codigo] = retrato(m.codigo);
}

// The undertakings the window does not hold as they were stored; the window's as its last save
// left it.
void TstSequenciasEmpreendimento::conferirOutros()
{
    const QMap<int, QStringList> agora = retratos();
    QCOMPARE(agora.keys(), m_retratos.keys());
    for (auto r = agora.cbegin(); r != agora.cend(); ++r) {
        QVERIFY2(r.value() == m_retratos.value(r.key()),
            qPrintable(QStringLiteral("empreendimento %1 guardado:\n  %2\nantes:\n  %3")
                           .arg(QString::number(r.key()), r.value().join(QStringLiteral("\n  ")),
                               m_retratos.value(r.key()).join(QStringLiteral("\n  ")))));
    }
}

// Another undertaking in the window: the model of it, nothing pending, its works' grid listing
// every work, the work's page showing the current work.
void TstSequenciasEmpreendimento::aberto()
{
    QVERIFY2(!pendente(), "alterações pendentes ao abrir");
    const int codigo = empreendimentoDaJanela();
    QVERIFY2(m_guardados.contains(codigo), qPrintable(QString::number(codigo)));
    m_esperado = m_guardados.value(codigo);
    m_lido = m_esperado;
    m_conflito = false;
    conferir();
    if (QTest::currentTestFailed())
        return;
    widgets::DBGrid *g = m_janela->grade(QStringLiteral("gridObras"));
    QCOMPARE(g->model()->rowCount(), int(m_esperado.obras.size()));
    const int obra = m_janela->obraAtual();
    if (obra == 0)
        return;
    QCOMPARE(
        g->model()
            ->index(g->currentIndex().row(), g->colunaDoCampo(QStringLiteral("obra_nr_codigo")))
            .data()
            .toString()
            .toInt(),
        obra);
    m_janela->navegar(Qt::Key_5);
    QCOMPARE(qobject_cast<QLineEdit *>(m_janela->campo("rvpObra", "obra_tx_descricao"))->text(),
        m_esperado.obras.value(obra).descricao);
}

// --- the user's steps

// A row clicked, Insert: on a row of the first level, its first row under it; on the last row,
// the row after it; on any other, a row of its level in its place. Its code the work's largest
// + 1.
void TstSequenciasEmpreendimento::inserir()
{
    const qsizetype i = clicarAoAcaso("orca_nr_item");
    if (i < 0)
        return;
    QList<Linha> &linhas = linhasEsperadas();
    registrar(QStringLiteral("Insert na linha #%1 %2 (obra %3)")
                  .arg(QString::number(linhas[i].codigo), FormatarNumeroItem(linhas[i].numero),
                      QString::number(m_janela->obraAtual())));
    const int n = nivel(linhas[i].numero);
    Linha nova;
    nova.codigo = codigoNovo(linhas, m_esperado.obras[m_janela->obraAtual()].maiorExcluido);
    nova.numero = numeroNoNivel(n == 1 ? 2 : n);
    linhas.insert(n == 1 || i + 1 == linhas.size() ? i + 1 : i, nova);
    numerar(linhas);
    tecla(grade(), Qt::Key_Insert);
    QCOMPARE(qint64(valor(orcamento(), "orca_nr_codigo")), nova.codigo);
}

// The last row clicked, Insert (a row after it, under it when it is of the first level),
// Ctrl+Left: the new row one level up, then Insert on it: the row under it when it is of the
// first level, else the row after it.
void TstSequenciasEmpreendimento::novoGrupo()
{
    irParaPlanilha();
    widgets::DBGrid *g = grade();
    const int obra = m_janela->obraAtual();
    if (obra == 0 || g->model()->rowCount() == 0)
        return;
    clicarLinha(g->model()->rowCount() - 1, "orca_nr_item");
    if (QTest::currentTestFailed())
        return;
    QList<Linha> &linhas = linhasEsperadas();
    registrar(QStringLiteral("novo grupo no fim da obra %1").arg(obra));
    const int n = nivel(linhas.last().numero);
    const int nivelGrupo = (n == 1 ? 2 : n) - 1;
    Linha grupo;
    grupo.codigo = codigoNovo(linhas, m_esperado.obras[m_janela->obraAtual()].maiorExcluido);
    grupo.numero = numeroNoNivel(nivelGrupo);
    linhas.append(grupo);
    Linha filha;
    filha.codigo = codigoNovo(linhas, m_esperado.obras[m_janela->obraAtual()].maiorExcluido);
    filha.numero = numeroNoNivel(nivelGrupo == 1 ? 2 : nivelGrupo);
    linhas.append(filha);
    numerar(linhas);
    tecla(g, Qt::Key_Insert);
    tecla(g, Qt::Key_Left, Qt::ControlModifier);
    tecla(g, Qt::Key_Insert);
    QCOMPARE(qint64(valor(orcamento(), "orca_nr_codigo")), filha.codigo);
}

// A row without rows under it clicked in "Fonte": the source typed, Tab, an "S" in the mark,
// Tab, the code, Enter, the quantity, Enter; sometimes left for another row. The row takes the
// service's description, unit and price at the undertaking's period.
void TstSequenciasEmpreendimento::digitarCodigo()
{
    const qsizetype i = clicarAoAcaso("font_sg_fonte");
    if (i < 0)
        return;
    QList<Linha> &linhas = linhasEsperadas();
    // Only a row with nothing under it takes a code.
    if (temFilhos(linhas, i))
        return;
    const Servico &s = m_servicos.at(int(m_sorte.bounded(m_servicos.size())));
    const std::optional<Fixo> preco = precoDaBase(m_esperado, s.fonte, s.codigo);
    if (!preco)
        return; // not in the base at the undertaking's period
    const int quantidade = 1 + int(m_sorte.bounded(50));
    widgets::DBGrid *g = grade();
    registrar(QStringLiteral("código %1 %2 × %3 na linha #%4 (obra %5)")
                  .arg(s.fonte, QString::number(s.codigo), QString::number(quantidade),
                      QString::number(linhas[i].codigo), QString::number(m_janela->obraAtual())));
    digitarTeclas(g, s.fonte, Qt::Key_Tab);
    // A user's pause: an "S" typed after it starts a new search of the grid.
    QTest::qWait(QApplication::keyboardInputInterval() + 10);
    digitarTeclas(g, QStringLiteral("S"), Qt::Key_Tab);
    digitarTeclas(g, QString::number(s.codigo), Qt::Key_Return);
    digitarTeclas(g, QString::number(quantidade), Qt::Key_Return);
    Linha &l = linhas[i];
    l.fonte = s.fonte;
    l.servico = s.codigo;
    l.descricao = s.descricao;
    l.unidade = s.unidade;
    l.quantidade = Fixo::deCentavos(qint64(quantidade) * 100);
    l.custo = *preco;
    if (m_sorte.bounded(2) == 0 && g->model()->rowCount() > 1) {
        registrar(QStringLiteral("outra linha clicada"));
        clicarLinha(int(m_sorte.bounded(g->model()->rowCount())), "orca_nr_item");
    }
}

// An item's quantity typed (Enter).
void TstSequenciasEmpreendimento::digitarQuantidade()
{
    irParaPlanilha();
    const int obra = m_janela->obraAtual();
    if (obra == 0 || QTest::currentTestFailed())
        return;
    QList<Linha> &linhas = linhasEsperadas();
    const qsizetype i = itemAoAcaso(linhas);
    if (i < 0)
        return;
    if (!clicarNaLinha(i, "orca_qn_quantidade_unico"))
        return;
    const qint64 quartos = 1 + m_sorte.bounded(400);
    const Fixo quantidade {quartos * 2500};
    registrar(
        QStringLiteral("quantidade %1 na linha #%2 (obra %3)")
            .arg(quantidade.texto(4), QString::number(linhas[i].codigo), QString::number(obra)));
    digitarTeclas(grade(), quantidade.real(), Qt::Key_Return);
    linhas[i].quantidade = quantidade;
}

// An empty row priced by hand: its description, unit, quantity and unit cost typed, each with
// Enter.
void TstSequenciasEmpreendimento::digitarAMao()
{
    irParaPlanilha();
    const int obra = m_janela->obraAtual();
    if (obra == 0 || QTest::currentTestFailed())
        return;
    QList<Linha> &linhas = linhasEsperadas();
    QList<qsizetype> vazias;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas[i].vazia() && linhas[i].servico <= 0 && !temFilhos(linhas, i))
            vazias << i;
    }
    if (vazias.isEmpty())
        return;
    const qsizetype i = vazias.at(int(m_sorte.bounded(vazias.size())));
    if (!clicarNaLinha(i, "orca_tx_descricao"))
        return;
    const QString descricao = QStringLiteral("Item manual %1").arg(m_contador);
    const int quantidade = 1 + int(m_sorte.bounded(60));
    const Fixo custo = Fixo::deCentavos(1 + m_sorte.bounded(20000));
    registrar(QStringLiteral("à mão: %1, %2 × %3 na linha #%4 (obra %5)")
                  .arg(descricao, QString::number(quantidade), custo.real(),
                      QString::number(linhas[i].codigo), QString::number(obra)));
    widgets::DBGrid *g = grade();
    digitarTeclas(g, descricao, Qt::Key_Return);
    digitarTeclas(g, QStringLiteral("m2"), Qt::Key_Return);
    digitarTeclas(g, QString::number(quantidade), Qt::Key_Return);
    digitarTeclas(g, custo.real(), Qt::Key_Return);
    Linha &l = linhas[i];
    l.descricao = descricao;
    l.unidade = QStringLiteral("m2");
    l.quantidade = Fixo::deCentavos(qint64(quantidade) * 100);
    l.custo = custo;
}

// A row clicked, Ctrl+Delete, "Sim": it is gone, with the rows under it when it is a group; the
// sheet numbered again.
void TstSequenciasEmpreendimento::excluir()
{
    const qsizetype i = clicarAoAcaso("orca_nr_item");
    if (i < 0)
        return;
    QList<Linha> &linhas = linhasEsperadas();
    const Linha alvo = linhas[i];
    registrar(QStringLiteral("Ctrl+Delete na linha #%1 (%2, obra %3)")
                  .arg(QString::number(alvo.codigo), FormatarNumeroItem(alvo.numero),
                      QString::number(m_janela->obraAtual())));
    // A group goes with its block; an item alone, even one with rows under it (a row inserted
    // on an item of the first level).
    const QString bloco = prefixo(alvo.numero);
    qint64 &maiorExcluido = m_esperado.obras[m_janela->obraAtual()].maiorExcluido;
    for (const Linha &l : std::as_const(linhas)) {
        // Only a stored row stays in the window as deleted; a new one just goes.
        const QList<Linha> &lidas = m_lido.obras.value(m_janela->obraAtual()).linhas;
        const bool guardada = std::any_of(
            lidas.cbegin(), lidas.cend(), [&l](const Linha &g) { return g.codigo == l.codigo; });
        if (guardada && (l.codigo == alvo.codigo || (alvo.grupo() && l.numero.startsWith(bloco))))
            maiorExcluido = std::max(maiorExcluido, l.codigo);
    }
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(),
                     [&](const Linha &l) {
                         return l.codigo == alvo.codigo
                             || (alvo.grupo() && l.numero.startsWith(bloco));
                     }),
        linhas.end());
    numerar(linhas);
    esperar(QStringLiteral("exclu"), shell::BotaoSim);
    tecla(grade(), Qt::Key_Delete, Qt::ControlModifier);
}

// "Desfazer": the undertaking as the window read it or last stored it; after another user's
// save, that copy still (only a refused save's Desfazer reads the stored one).
void TstSequenciasEmpreendimento::desfazer()
{
    if (!m_janela->acao(QStringLiteral("actDesfazer"))->isEnabled())
        return;
    registrar(QStringLiteral("Desfazer"));
    m_janela->clicar(QStringLiteral("actDesfazer"));
    QVERIFY(!pendente());
    // The copy the window read: after another user's save, still older than the stored one.
    m_esperado = m_lido;
}

// "Salvar", the calculation before it answered: the open work's rows without description and
// unit and without rows kept under them dropped, its sheet numbered again, everything stored as
// the model holds it. After another user's save of the same undertaking, refused: nothing
// stored, everything pending; Desfazer then brings the undertaking as stored.
void TstSequenciasEmpreendimento::salvar(bool calcular)
{
    if (!m_janela->acao(QStringLiteral("actSalvar"))->isEnabled())
        return;
    registrar(calcular ? QStringLiteral("Salvar, calculando antes")
                       : QStringLiteral("Salvar sem calcular"));
    esperar(QStringLiteral("calcul"), calcular ? shell::BotaoSim : shell::BotaoNao, true);
    if (calcular) {
        // A contractor's period without social-charges models: its calculated sheets empty.
        for (int folha = 0; folha < 2; ++folha)
            esperar(QStringLiteral("Modelo de Encargo Social"), shell::BotaoOk, true);
    }
    if (m_conflito) {
        esperar(TextoConflito);
        m_janela->clicar(QStringLiteral("actSalvar"));
        conferirMensagens();
        QVERIFY2(pendente(), "alterações perdidas numa gravação recusada");
        conferirOutros();
        if (QTest::currentTestFailed())
            return;
        registrar(QStringLiteral("Desfazer"));
        m_janela->clicar(QStringLiteral("actDesfazer"));
        QVERIFY(!pendente());
        m_esperado = m_guardados.value(m_esperado.codigo);
        m_lido = m_esperado;
        m_conflito = false;
        conferir();
        return;
    }
    if (m_janela->obraAtual() > 0)
        linhasEsperadas() = mantidas(linhasEsperadas());
    m_janela->clicar(QStringLiteral("actSalvar"));
    QVERIFY2(!pendente(), "alterações pendentes depois de salvar");
    // Calculated when asked (an undertaking without rows, or with nothing to calculate, is not).
    if (calcular && veio(QStringLiteral("calcul")))
        m_esperado.daContratada = false;
    for (Obra &o : m_esperado.obras)
        o.maiorExcluido = 0;
    m_guardados[m_esperado.codigo] = m_esperado;
    m_lido = m_esperado;
    conferirGuardado(m_esperado);
}

// Ctrl+L: another undertaking found (saved first when something is pending); a contractor's
// not restructured yet asks to be, and is not.
void TstSequenciasEmpreendimento::localizar()
{
    if (pendente())
        salvar(false);
    if (QTest::currentTestFailed() || pendente())
        return;
    conferirMensagens();
    QStringList descricoes;
    for (const Modelo &m : std::as_const(m_guardados)) {
        if (!descricoes.contains(m.descricao))
            descricoes << m.descricao;
    }
    const QString descricao = descricoes.at(int(m_sorte.bounded(descricoes.size())));
    registrar(QStringLiteral("Localizar %1").arg(descricao));
    // A contractor's undertaking not restructured yet offers its restructuring as it opens:
    // declined, so nothing is pending.
    esperar(QStringLiteral("reestrutur"), shell::BotaoNao, true);
    m_janela->localizar(descricao);
    QCOMPARE(veio(QStringLiteral("reestrutur")),
        m_guardados.value(empreendimentoDaJanela()).daContratada);
    aberto();
}

// "Importar Empreendimento...": the exchange file of A, kept beside A under a new code.
void TstSequenciasEmpreendimento::importarTroca()
{
    if (pendente())
        salvar(true);
    if (QTest::currentTestFailed() || pendente())
        return;
    conferirMensagens();
    registrar(QStringLiteral("Importar o arquivo de troca EMP00001.VSK"));
    esperar(QStringLiteral("importa"), shell::BotaoSim);
    esperar(QStringLiteral("Já existe um empreendimento cadastrado com o número 00001"),
        shell::BotaoNao);
    m_janela->navegar(Qt::Key_1); // on the sheet, the menu imports items instead
    importarNaJanela(*m_janela, m_pasta, QStringLiteral("EMP00001.VSK"));
    const int codigo = empreendimentoDaJanela();
    QVERIFY2(!m_guardados.contains(codigo), qPrintable(QString::number(codigo)));
    Modelo m = m_exportado;
    m.codigo = codigo;
    m_guardados[codigo] = m;
    m_retratos[codigo] = {};
    conferirGuardado(m);
    aberto();
}

// "Importar Empreendimento...": the contractor's file, its restructuring accepted or not. Its
// rows are the contractor's, taken as stored.
void TstSequenciasEmpreendimento::importarContratada()
{
    if (pendente())
        salvar(false);
    if (QTest::currentTestFailed() || pendente())
        return;
    conferirMensagens();
    const bool reestruturar = m_sorte.bounded(2) == 0;
    registrar(QStringLiteral("Importar OBRA31.GRV, %1 reestruturar")
                  .arg(reestruturar ? QStringLiteral("a") : QStringLiteral("sem")));
    esperar(QStringLiteral("importa"), shell::BotaoSim);
    // A second import of the same file may find its code stored: kept beside it.
    esperar(QStringLiteral("Já existe um empreendimento cadastrado com o número"), shell::BotaoNao,
        true);
    esperar(QStringLiteral("reestrutur"), reestruturar ? shell::BotaoSim : shell::BotaoNao);
    // Its social charges are calculated, and its period has no model of them.
    esperar(QStringLiteral("Modelo de Encargo Social"), shell::BotaoOk, true);
    esperar(QStringLiteral("Modelo de Encargo Social"), shell::BotaoOk, true);
    m_janela->navegar(Qt::Key_1);
    importarNaJanela(*m_janela, m_pasta, QStringLiteral("OBRA31.GRV"));
    const int codigo = empreendimentoDaJanela();
    QVERIFY2(!m_guardados.contains(codigo), qPrintable(QString::number(codigo)));
    Modelo m = modeloGuardado(codigo);
    m.daContratada = true;
    m_guardados[codigo] = m;
    m_lido = m;
    m_retratos[codigo] = retrato(codigo);
    if (!reestruturar) {
        // Its charges sheets prepared for the period: changed, so pending.
        m_esperado = m;
        conferir();
        return;
    }
    // Restructured: calculated here, pending until saved.
    m_esperado = m;
    m_esperado.daContratada = false;
    conferirMensagens();
    conferir();
    if (QTest::currentTestFailed())
        return;
    salvar(false);
}

// The work's page: the page shows the current work; its description typed anew.
void TstSequenciasEmpreendimento::editarObra()
{
    const int obra = m_janela->obraAtual();
    if (obra == 0)
        return;
    m_janela->navegar(Qt::Key_5);
    auto *campo = qobject_cast<QLineEdit *>(m_janela->campo("rvpObra", "obra_tx_descricao"));
    QCOMPARE(campo->text(), m_esperado.obras.value(obra).descricao);
    const QString descricao = QStringLiteral("Obra editada %1").arg(m_contador);
    registrar(QStringLiteral("descrição da obra %1: %2").arg(QString::number(obra), descricao));
    redigitar(campo, descricao);
    QCOMPARE(m_janela->obraAtual(), obra);
    m_esperado.obras[obra].descricao = descricao;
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
    QVERIFY(m_esperado.obras.contains(obra));
    irParaPlanilha();
}

// The work's schedule page looked at, then the sheet again: the rows and figures as they were.
void TstSequenciasEmpreendimento::cronogramaObra()
{
    if (m_janela->obraAtual() == 0)
        return;
    registrar(QStringLiteral("cronograma da obra %1").arg(m_janela->obraAtual()));
    m_janela->navegar(Qt::Key_9);
    QCOMPARE(m_janela->paginaAtual(), IdPagina::CronogramaObra);
    conferir();
    irParaPlanilha();
}

// The undertaking's schedule page looked at (the works' schedules written when they changed),
// then another undertaking found and a work's page edited there: the works' grid and page
// follow the undertaking found.
void TstSequenciasEmpreendimento::cronogramaEmpreendimento()
{
    registrar(QStringLiteral("cronograma do empreendimento"));
    m_janela->navegar(Qt::Key_4);
    QCOMPARE(m_janela->paginaAtual(), IdPagina::CronogramaEmpreendimento);
    conferir();
    if (QTest::currentTestFailed())
        return;
    localizar();
    if (QTest::currentTestFailed())
        return;
    editarObra();
}

// Another user opens the window's undertaking in a window of his own (his own connection),
// types a quantity in its first work and saves. The window's copy is now old: its next save is
// refused.
void TstSequenciasEmpreendimento::outroUsuario()
{
    const int codigo = m_esperado.codigo;
    if (!m_guardados.contains(codigo) || m_guardados[codigo].daContratada)
        return;
    Modelo &guardado = m_guardados[codigo];
    int iguais = 0;
    for (const Modelo &m : std::as_const(m_guardados))
        iguais += m.descricao == guardado.descricao;
    if (iguais > 1 || guardado.obras.isEmpty())
        return; // the search would not tell them apart
    const int obra = guardado.obras.firstKey();
    QList<Linha> &linhas = guardado.obras[obra].linhas;
    const qsizetype i = itemAoAcaso(linhas);
    if (i < 0)
        return;
    const Fixo quantidade {(1 + m_sorte.bounded(400)) * 2500};
    registrar(
        QStringLiteral("outro usuário: quantidade %1 na linha #%2 (obra %3) e Salvar")
            .arg(quantidade.texto(4), QString::number(linhas[i].codigo), QString::number(obra)));
    {
        JanelaEmpreendimento outra(*m_brokerOutro);
        outra.localizar(guardado.descricao);
        QCOMPARE(outra.obraAtual(), obra);
        outra.navegar(Qt::Key_6);
        widgets::DBGrid *g = outra.grade(QStringLiteral("gridPlanilha"));
        const int linha = linhaComTexto(
            g, QStringLiteral("orca_nr_item"), FormatarNumeroItem(linhas[i].numero));
        QVERIFY(linha >= 0);
        clicarCelula(g, linha, QStringLiteral("orca_qn_quantidade_unico"));
        QCOMPARE(qint64(valor(*outra.conjunto(QStringLiteral("cdsOrcamento")), "orca_nr_codigo")),
            linhas[i].codigo);
        digitarTeclas(g, quantidade.real(), Qt::Key_Return);
        esperar(QStringLiteral("calcul"), shell::BotaoNao, true);
        outra.clicar(QStringLiteral("actSalvar"));
        QVERIFY(!outra.pendente());
    }
    QApplication::setActiveWindow(m_janela->janela());
    // His save keeps of his open work what any save keeps.
    linhas[i].quantidade = quantidade;
    linhas = mantidas(linhas);
    conferirGuardado(guardado);
    m_conflito = true;
}

QTEST_MAIN(TstSequenciasEmpreendimento)
#include "tst_sequenciasempreendimento.moc"
