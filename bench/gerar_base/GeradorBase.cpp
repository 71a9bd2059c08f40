/*
 * Fills a Firebird database that has no inputs yet with a synthetic price base: three sources with
 * their inputs, services and compositions, and for every period the input prices plus the
 * equipment, service, composition and analytic rows the batch pricing calculation produces.
 * GerarBase first checks the database and reads the installation's own source. It then runs
 * Gerador::gerar, which writes reference rows, inputs, services and each period in order. Every
 * value comes from a Sorteio stream seeded by source, code and salt, so an item's data does not
 * depend on what was generated before it. All writes go through one Escrita, which commits after
 * every LinhasPorTransacao rows counted over all tables; each Tabela re-prepares its INSERT
 * whenever that transaction changes.
 */
#include "bench/gerar_base/GeradorBase.h"

#include "client/pricebase/ValoresLote.h"
#include "client/pricebase/calc/CalculoLote.h"
#include "core/Erro.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <memory>
#include <random>

using namespace vosk;
using packet::Row;
using packet::Value;

namespace gerador {

namespace {

using pricebase::ChaveItem;
using pricebase::CustoEquipamento;
using pricebase::DadosPeriodo;
using pricebase::Periodo;
using pricebase::ServicoCalculado;

// The count is shared by all tables, so a commit can fall in the middle of any table's rows: the
// 50000th row written overall commits, and the next row opens a new transaction.
constexpr qint64 LinhasPorTransacao = 50000;

// A source as written to tb_fonte; the constructor of Gerador multiplies Escala's input and
// service counts by parte.
struct Fonte
{
    QString sigla;
    QString descricao;
    // Stored in font_in_referencia: 'N' marks the installation's own source, 'S' a reference
    // source.
    QChar referencia;
    double parte; // share of the inputs and services
};

// The first is the installation's own source: "VOSK" on a database without one (the base is
// then the central installation's), else the one the installation's first-run set-up made.
const Fonte Fontes[] = {
    {QStringLiteral("VOSK"), QStringLiteral("Fonte VOSK"), u'N', 0.5},
    {QStringLiteral("SINAPI"), QStringLiteral("Sistema SINAPI"), u'S', 1.0 / 3.0},
    {QStringLiteral("DUVAK"), QStringLiteral("Tabela DUVAK (legada)"), u'S', 1.0 / 6.0},
};
// Indexes into Fontes, m_fontes and every per-source array; the own source is always index 0,
// which substitui and repontada test directly.
constexpr int Vosk = 0, Sinapi = 1, Duvak = 2;

// A random stream of its own for each item, so an item is the same whatever is generated
// before it.
class Sorteio
{
public:
    // The seed is multiplied and offset before it reaches the 64-bit Mersenne Twister, so
    // neighbouring values from Semente start unrelated streams.
    explicit Sorteio(quint64 semente)
        : m_gerador(semente * 0x9E3779B97F4A7C15ull + 12345)
    { }
    // Uniform in [a, b); each call advances the stream, so the order of draws inside a method
    // fixes every later value it draws.
    double entre(double a, double b)
    {
        return std::uniform_real_distribution<double>(a, b)(m_gerador);
    }
    // Inclusive at both ends: inteiro(5, 10) can return 5 or 10.
    int inteiro(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_gerador); }
    bool chance(double p) { return entre(0, 1) < p; }

private:
    std::mt19937_64 m_gerador;
};

// Source + 1 goes from bit 40, the code from bit 8 and the salt below. The salts here are 1 for
// the base price, 2 for technical data, 3 for the crew, 4 for the composition and 1000 + period
// for a period's variation. Example: Semente(1, 7, 2) = (2 << 40) ^ (7 << 8) ^ 2.
quint64 Semente(int fonte, int codigo, int sal)
{
    return (quint64(fonte + 1) << 40) ^ (quint64(codigo) << 8) ^ quint64(sal);
}

// The kind of an input by its code: 60 % material, 15 % labour, 15 % equipment, 10 %
// subcontracted services.
QChar Tipo(int codigo)
{
    // Codes cycle every 20: remainders 0–11 material, 12–14 labour, 15–17 equipment, 18–19
    // subcontracted. Code 33 has remainder 13 and is labour; the fuel codes 20 and 40 have
    // remainder 0 and are material.
    const int r = codigo % 20;
    if (r < 12)
        return u'M';
    if (r < 15)
        return u'P';
    return r < 18 ? QChar(u'E') : QChar(u'S');
}

// Group codes are the subgroups referencias inserts into tb_grupo_insumo; labour code 33 goes to
// 21 + 33 % 2 = 22.
int Grupo(int codigo)
{
    switch (Tipo(codigo).unicode()) {
    case u'M':
        return 11 + codigo % 5;
    case u'P':
        return 21 + codigo % 2;
    case u'E':
        return 31 + codigo % 2;
    default:
        return 41;
    }
}

// Money with two decimal places; Quatro keeps four for quantities, coefficients and rates.
Value Dinheiro(double v)
{
    return Decimal::fromDouble(v, 2);
}

Value Quatro(double v)
{
    return Decimal::fromDouble(v, 4);
}

// Every date is stored at 09:00 UTC of the given day.
Value Data(int ano, int mes, int dia)
{
    return QDateTime(QDate(ano, mes, dia), QTime(9, 0), Qt::UTC);
}

// The writing transaction, committed every LinhasPorTransacao rows of all tables together
// (a detail row needs its master in the same or an earlier transaction).
class Escrita
{
public:
    // No transaction is opened until the first call to transacao().
    explicit Escrita(fb::Attachment &anexo)
        : m_anexo(anexo)
    { }
    // Each new transaction raises m_geracao, so a Tabela holding a statement from an earlier,
    // committed transaction knows it must prepare again.
    fb::Transaction &transacao()
    {
        if (!m_transacao) {
            m_transacao = std::make_unique<fb::Transaction>(m_anexo);
            ++m_geracao;
        }
        return *m_transacao;
    }
    int geracao() const { return m_geracao; }
    // Tabela calls this after each executed row, so the row that reaches a multiple of
    // LinhasPorTransacao is committed with its transaction.
    void contar()
    {
        if (++m_linhas % LinhasPorTransacao == 0)
            confirmar();
    }
    // With no open transaction it only resets; in either case the next transacao() opens a new
    // transaction and generation.
    void confirmar()
    {
        if (m_transacao)
            m_transacao->commit();
        m_transacao.reset();
    }

private:
    fb::Attachment &m_anexo;
    std::unique_ptr<fb::Transaction> m_transacao;
    // Becomes 1 with the first transaction, so Tabela's initial -1 never matches it.
    int m_geracao = 0;
    qint64 m_linhas = 0;
};

// One table's INSERT, prepared again in each new transaction.
class Tabela
{
public:
    // Nothing is prepared here; the statement is prepared on the first row, inside whatever
    // transaction is open then.
    Tabela(Escrita &escrita, const QString &sql)
        : m_escrita(escrita)
        , m_sql(sql)
    { }

    // Values are bound to the ? marks in order, so a Row must give exactly the placeholder columns
    // of m_sql, in their sequence.
    void operator()(const Row &valores)
    {
        // Called before the generation test because it may itself open a new transaction and raise
        // the generation.
        fb::Transaction &t = m_escrita.transacao();
        if (m_geracao != m_escrita.geracao()) {
            // Resetting first releases the statement tied to the committed transaction before a
            // new one is prepared on the new transaction.
            m_comando.reset();
            m_comando = std::make_unique<fb::Statement>(t, m_sql);
            m_geracao = m_escrita.geracao();
        }
        int i = 0;
        for (const Value &v : valores)
            m_comando->definir(i++, v);
        m_comando->executar();
        ++m_linhas;
        m_escrita.contar();
    }
    qint64 linhas() const { return m_linhas; }

private:
    Escrita &m_escrita;
    QString m_sql;
    std::unique_ptr<fb::Statement> m_comando;
    // Forces the first row to prepare the statement.
    int m_geracao = -1;
    qint64 m_linhas = 0;
};

// A composition row: tipo 'I' for an input or 'S' for an auxiliary service, fonte an index into
// m_fontes; productivity and unproductivity are set only for equipment in 'D' compositions.
struct Linha
{
    QChar tipo;
    int fonte;
    int codigo;
    double quantidade;
    double produtividade = 0;
    double improdutividade = 0;
};

// 'U' by default; a 'D' composition has a team production and splits equipment time between
// productive and unproductive shares.
struct Composicao
{
    QChar padrao = u'U';
    double producao = 0;
    QList<Linha> linhas;
};

// The INSERTs of the rows written period by period.
struct Tabelas
{
    // The period tables live as long as the generation so each keeps its prepared statement across
    // periods, all sharing one Escrita. The service price INSERT writes svpr_nr_revisao as the
    // literal 1, so its Row carries one value fewer than its column list.
    explicit Tabelas(Escrita &escrita)
        : precoInsumo(escrita,
            "INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, "
            "peri_nr_mes, peri_nr_ordem, inpr_vl_previsto, inpr_vl_adotado, inpr_dt_revisao) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        , registro(escrita,
              "INSERT INTO tb_insumo_preco_equipamento (font_sg_fonte, insu_nr_codigo, "
              "peri_nr_ano, peri_nr_mes, peri_nr_ordem, ineq_vl_potencia, ineq_nr_vida_util, "
              "ineq_nr_horas_trab_ano, ineq_vl_coef_manutencao, ineq_vl_residual, "
              "font_sg_fonte_comb, insu_nr_codigo_comb, ineq_pr_uso_material, ipeq_vl_aquisicao, "
              "ipeq_in_imp_seguro, ipeq_vl_depreciacao, ipeq_vl_juros, ipeq_vl_manutencao, "
              "ipeq_vl_material, ipeq_vl_pessoal, ipeq_vl_produtivo, ipeq_vl_improdutivo) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        , membro(escrita,
              "INSERT INTO tb_insumo_preco_equip_mao (font_sg_fonte, insu_nr_codigo, "
              "peri_nr_ano, peri_nr_mes, peri_nr_ordem, font_sg_fonte_maodeobra, "
              "insu_nr_codigo_maodeobra, inem_qn_quantidade) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        , precoServico(escrita,
              "INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, "
              "peri_nr_mes, peri_nr_ordem, svpr_vl_equipamento, svpr_vl_material, "
              "svpr_vl_maodeobra, svpr_vl_encargosocial, svpr_vl_terceiro, svpr_vl_unitario, "
              "svpr_in_padrao, svpr_vl_prod_equipe, svpr_nr_revisao, svpr_dt_revisao) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)")
        , linha(escrita,
              "INSERT INTO tb_composicao (comp_sg_fonte, comp_nr_codigo, font_sg_fonte, "
              "serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, comp_in_tipo, "
              "comp_qn_quantidade, comp_vl_produtividade, comp_vl_improdutividade, "
              "comp_in_insumo, comp_vl_custo_unitario, comp_vl_custo_encargo, "
              "comp_vl_custo_produtivo, comp_vl_custo_improdutivo, comp_vl_custo_total, "
              "comp_vl_total_encargo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?)")
        , resumo(escrita,
              "INSERT INTO tb_composicao_resumo (font_sg_fonte, serv_nr_codigo, peri_nr_ano, "
              "peri_nr_mes, peri_nr_ordem, font_sg_fonte_insu, insu_nr_codigo, "
              "insu_qn_quantidade, insu_qn_produtiva, insu_qn_improdutiva, comp_in_insumo, "
              "comp_vl_custo_unitario, comp_vl_custo_encargo, comp_vl_custo_produtivo, "
              "comp_vl_custo_improdutivo, comp_vl_custo_total, comp_vl_total_encargo) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
    { }

    Tabela precoInsumo, registro, membro, precoServico, linha, resumo;
};

class Gerador
{
public:
    // Each source's counts are Escala's scaled by its parte, at least 40 inputs and 10 services:
    // 1200 inputs become 600, 400 and 200. Periods are monthly with order 1 from index 0, every
    // one closed except the last.
    Gerador(fb::Attachment &anexo, const Escala &escala,
        const std::function<void(const QString &, qint64)> &aoGravar, const QString &propria)
        : m_anexo(anexo)
        , m_escrita(anexo)
        , m_escala(escala)
        , m_aoGravar(aoGravar)
        , m_central(propria.isEmpty())
    {
        std::copy(std::begin(Fontes), std::end(Fontes), m_fontes);
        // An empty own acronym means tb_config named no source; the own source then keeps the
        // acronym VOSK.
        if (!m_central)
            m_fontes[Vosk].sigla = propria;
        for (int f = 0; f < 3; ++f) {
            m_insumos[f] = std::max(40, int(std::lround(escala.insumos * m_fontes[f].parte)));
            m_servicos[f] = std::max(10, int(std::lround(escala.servicos * m_fontes[f].parte)));
        }
        for (int i = 0; i < escala.periodos; ++i) {
            // Only the last period is open; referencias and instantaneo read the one before it as
            // the last closed, so the schedule needs at least two periods.
            const bool aberto = i == escala.periodos - 1;
            m_periodos.append({{2023 + i / 12, i % 12 + 1, 1}, !aberto, 120.5 + (i % 3), 12.0});
        }
    }

    qint64 gerar();

private:
    // Called once per table after all its rows are committed, adding its count to m_total and
    // reporting it.
    void avisar(const Tabela &t, const QString &nome)
    {
        m_total += t.linhas();
        if (m_aoGravar)
            m_aoGravar(nome, t.linhas());
    }
    void referencias();
    void insumos();
    void servicos();
    void periodo(int p, Tabelas &t);
    void custearEquipamentos(pricebase::BasePrecos &base, const Periodo &periodo) const;
    void precificar(int p, Tabelas &t);
    void equipamentos(int f, const Periodo &k, const QHash<ChaveItem, CustoEquipamento> &custos,
        Tabelas &t) const;
    void servico(const ServicoCalculado &s, int f, const Periodo &k, Tabelas &t) const;
    double preco(int fonte, int codigo, int periodo) const;
    bool substitui(int fonte, int codigo, const int (&total)[3]) const;
    Composicao composicao(int fonte, int codigo) const;
    Composicao repontada(const Composicao &legada) const;
    pricebase::DadosTecnicosEquipamento dadosEquipamento(int fonte, int codigo) const;
    pricebase::RegistroEquipamento registro(int fonte, int codigo) const;
    pricebase::BasePrecos instantaneo(int periodo, bool legados) const;

    fb::Attachment &m_anexo;
    Escrita m_escrita;
    Escala m_escala;
    std::function<void(const QString &, qint64)> m_aoGravar;
    bool m_central; // the installation had no own source: it becomes the central one
    // Codes run from 1 to these counts in each source; every code of a source exists as an input
    // or a service.
    Fonte m_fontes[3];
    int m_insumos[3];
    int m_servicos[3];
    QList<DadosPeriodo> m_periodos;
    // Each service's composition, by source at index code - 1: with the legacy components the
    // batch re-points, and as it leaves them.
    QList<Composicao> m_legadas[3];
    QList<Composicao> m_repontadas[3];
    QHash<ChaveItem, int> m_niveis; // serv_nr_nivel
    // Rows of the tables passed to avisar; the tb_fonte, tb_periodo, tb_combustivel and group rows
    // are not added. gerar returns it.
    qint64 m_total = 0;
};

// The base depends only on source, code and type (salt 1); each period index adds 0.4 % and its
// own stream varies the result by up to 2 %, rounded to cents. A base of 100 at period 10 becomes
// 104 times 0.98 to 1.02, between 101.92 and 106.08.
double Gerador::preco(int fonte, int codigo, int periodo) const
{
    Sorteio s(Semente(fonte, codigo, 1));
    double base = 0;
    switch (Tipo(codigo).unicode()) {
    case u'M':
        base = s.entre(0.5, 500);
        break;
    case u'P':
        base = s.entre(8, 40);
        break;
    case u'E':
        base = s.entre(50, 400);
        break;
    default:
        base = s.entre(5, 200);
    }
    Sorteio variacao(Semente(fonte, codigo, 1000 + periodo));
    return std::round(base * (1 + 0.004 * periodo) * variacao.entre(0.98, 1.02) * 100) / 100;
}

// Whether the own source's item `codigo` replaces the legacy item of the same code (it
// names it in its columns ending in _ant); `total`: the items of each source.
bool Gerador::substitui(int fonte, int codigo, const int (&total)[3]) const
{
    // Own-source items whose code also exists in the legacy source and is a multiple of 3: with
    // 200 legacy inputs, own inputs 3, 6, …, 198. Passing m_servicos instead tests services
    // against the legacy service count.
    return fonte == Vosk && codigo <= total[Duvak] && codigo % 3 == 0;
}

pricebase::DadosTecnicosEquipamento Gerador::dadosEquipamento(int fonte, int codigo) const
{
    // Salt 2 belongs to the technical data; adding or moving a draw changes every field drawn
    // after it.
    Sorteio s(Semente(fonte, codigo, 2));
    pricebase::DadosTecnicosEquipamento d;
    d.aquisicao = std::round(s.entre(50000, 500000));
    d.potencia = std::round(s.entre(50, 300));
    d.vidaUtil = s.inteiro(5, 10);
    d.horasAno = s.inteiro(10, 20) * 100;
    d.coefManutencao = std::round(s.entre(0.5, 1.0) * 100) / 100;
    d.residual = s.inteiro(10, 30);
    d.usoMaterial = std::round(s.entre(0.1, 0.2) * 100) / 100;
    d.incideSeguro = s.chance(0.5) ? QStringLiteral("S") : QStringLiteral("N");
    return d;
}

// An equipment input's record (the same in every period): its technical values, its fuel (input
// 20 or 40 of its source) and its crew, the labour inputs of its block of 20 codes (one or two;
// the second counts 2 an hour).
pricebase::RegistroEquipamento Gerador::registro(int fonte, int codigo) const
{
    const QString &sigla = m_fontes[fonte].sigla;
    pricebase::RegistroEquipamento r;
    r.dados = dadosEquipamento(fonte, codigo);
    // Code 35 gives (35 / 40) % 2 = 0 and fuel 20; code 55 gives fuel 40. Both fuels are the codes
    // insumos writes to tb_combustivel, and the floor of 40 inputs makes both exist.
    r.combustivel = {sigla, (codigo / 40) % 2 == 0 ? 20 : 40};
    // An equipment code has remainder 15–17, so bloco + 12 and bloco + 13 are labour codes below
    // it and exist: equipment 35 has block 20, crew member 32 at 1 an hour and, half the time, 33
    // at 2.
    const int bloco = codigo / 20 * 20;
    r.equipe.append({{sigla, bloco + 12}, 1});
    if (Sorteio(Semente(fonte, codigo, 3)).chance(0.5))
        r.equipe.append({{sigla, bloco + 13}, 2});
    return r;
}

Composicao Gerador::composicao(int fonte, int codigo) const
{
    // One stream (salt 4) feeds every draw below, so their order fixes the composition.
    Sorteio s(Semente(fonte, codigo, 4));
    Composicao c;
    // About one composition in ten is 'D', with a team production rounded from 5–50.
    if (s.chance(0.1)) {
        c.padrao = u'D';
        c.producao = std::round(s.entre(5, 50));
    }
    // The mean aims at linhasPorPeriodo composition rows over all services: 3000 rows over 600
    // services give 5 - 0.33 = 4.67, and with a draw in [-2, 2) rounded the count is 3 to 7, never
    // below 1.
    const double media
        = std::max(1.0, double(m_escala.linhasPorPeriodo) / m_escala.servicos - 0.33);
    const int entradas = std::max(1, int(std::lround(media + s.entre(-2.0, 2.0))));
    QSet<qint64> usados;
    for (int i = 0; i < entradas; ++i) {
        int f = fonte;
        // About one own-source input in ten is taken from a reference source instead, split evenly
        // between them.
        if (fonte == Vosk && s.chance(0.1))
            f = s.chance(0.5) ? Sinapi : Duvak;
        const int item = s.inteiro(1, m_insumos[f]);
        // A repeated pick is skipped, not redrawn, so a composition can have fewer rows than
        // entradas.
        if (usados.contains(qint64(f) << 32 | item))
            continue;
        usados.insert(qint64(f) << 32 | item);
        Linha l {u'I', f, item, 0};
        switch (Tipo(item).unicode()) {
        case u'M':
            l.quantidade = std::round(s.entre(0.001, 50) * 10000) / 10000;
            break;
        case u'P':
            l.quantidade = std::round(s.entre(0.1, 8) * 10000) / 10000;
            break;
        case u'E':
            l.quantidade = std::round(s.entre(0.01, 2) * 10000) / 10000;
            // Only 'D' compositions split equipment time; the two shares add up to 1 within
            // rounding.
            if (c.padrao == u'D') {
                l.produtividade = std::round(s.entre(0.5, 0.9) * 100) / 100;
                l.improdutividade = std::round((1 - l.produtividade) * 100) / 100;
            }
            break;
        default:
            l.quantidade = std::round(s.entre(0.01, 1) * 10000) / 10000;
        }
        c.linhas.append(l);
    }
    // Auxiliary services of lower codes (no cycles; levels build up), now and then one of
    // another source.
    if (codigo > 20 && s.chance(0.3))
        c.linhas.append(
            {u'S', fonte, s.inteiro(1, codigo - 1), std::round(s.entre(0.01, 3) * 10000) / 10000});
    // A Sinapi service at quantity 1; Sinapi compositions only use Sinapi items, so this link
    // cannot form a cycle, and precificar prices Sinapi before the own source.
    if (fonte == Vosk && s.chance(0.03))
        c.linhas.append({u'S', Sinapi, s.inteiro(1, m_servicos[Sinapi]), 1});
    return c;
}

// The composition as the batch leaves it from July 2008 on: each legacy input that an input of
// the own source replaces points to its successor (a successor the composition already has
// keeps its row alone).
Composicao Gerador::repontada(const Composicao &legada) const
{
    // Filled first so a legacy input whose successor is already present can be dropped instead of
    // duplicated.
    QSet<int> proprios; // the own source's inputs the composition has
    for (const Linha &l : legada.linhas) {
        if (l.tipo == u'I' && l.fonte == Vosk)
            proprios.insert(l.codigo);
    }
    Composicao c = legada;
    c.linhas.clear();
    for (Linha l : legada.linhas) {
        // Only legacy inputs with an own-source successor move; services and Sinapi rows stay.
        // With Duvak 6 and Vosk 6 the Duvak row goes; with Duvak 6 alone it becomes Vosk 6 at the
        // same quantity.
        if (l.tipo == u'I' && l.fonte == Duvak && substitui(Vosk, l.codigo, m_insumos)) {
            if (proprios.contains(l.codigo))
                continue;
            l.fonte = Vosk;
        }
        c.linhas.append(l);
    }
    return c;
}

// The base as the pricing engine reads it in one period: every input with its price and
// equipment record (their stored costs 0: the calculation computes them), every service with
// its composition, re-pointed unless `legados`.
pricebase::BasePrecos Gerador::instantaneo(int periodo, bool legados) const
{
    // Prices and compositions are entered only under the chosen period's key, though the base
    // lists every period.
    pricebase::BasePrecos base;
    base.periodos = m_periodos;
    // The second-to-last period is taken as the last closed one.
    base.ultimoFechado = m_periodos.at(m_periodos.size() - 2).periodo;
    const Periodo &k = m_periodos.at(periodo).periodo;
    for (int f = 0; f < 3; ++f) {
        const QString &sigla = m_fontes[f].sigla;
        for (int c = 1; c <= m_insumos[f]; ++c) {
            pricebase::Insumo &insumo = base.insumos[{sigla, c}];
            insumo.tipo = Tipo(c);
            const double coletado = preco(f, c, periodo);
            insumo.precos.insert(k, {coletado, coletado}); // adopted, collected
            // Records start without costs; custearEquipamentos and precificar fill them in.
            if (insumo.tipo == u'E')
                insumo.equipamentos.insert(k, registro(f, c));
        }
        // legados selects the compositions before re-pointing, used for a last closed period left
        // uncalculated.
        const QList<Composicao> &composicoes = legados ? m_legadas[f] : m_repontadas[f];
        for (int c = 1; c <= m_servicos[f]; ++c) {
            const Composicao &comp = composicoes.at(c - 1);
            pricebase::PrecoServico preco;
            preco.padrao = comp.padrao;
            preco.producaoEquipe = comp.producao;
            for (const Linha &l : comp.linhas) {
                pricebase::LinhaComposicao linha;
                linha.tipo = l.tipo;
                linha.item = {m_fontes[l.fonte].sigla, l.codigo};
                linha.quantidade = l.quantidade;
                linha.produtividade = l.produtividade;
                linha.improdutividade = l.improdutividade;
                // Service rows get input kind 'O'; input rows take the kind of their code.
                linha.insumo = l.tipo == u'I' ? Tipo(l.codigo) : QChar(u'O');
                preco.composicao.append(linha);
            }
            base.servicos[{sigla, c}].precos.insert(k, preco);
        }
    }
    return base;
}

void Gerador::referencias()
{
    // The own source keeps the row and description the first-run set-up gave it; it is marked
    // as the installation's own ("N"), the others as reference sources ("S").
    Tabela fonte(m_escrita,
        "UPDATE OR INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, font_in_referencia) "
        "VALUES (?, COALESCE((SELECT font_tx_descricao FROM tb_fonte WHERE font_sg_fonte = ?), ?), "
        "?) MATCHING (font_sg_fonte)");
    // The acronym is bound twice: once as the key and once for the COALESCE lookup of an existing
    // description.
    for (const Fonte &f : m_fontes)
        fonte({f.sigla, f.sigla, f.descricao, QString(f.referencia)});
    Tabela periodo(m_escrita,
        "INSERT INTO tb_periodo (peri_nr_ano, peri_nr_mes, peri_nr_ordem, peri_dt_abertura, "
        "peri_dt_fechamento, peri_pr_juros, peri_pr_encargo_social, peri_pr_encargo_social_2) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const DadosPeriodo &p : std::as_const(m_periodos)) {
        const Periodo &k = p.periodo;
        // Periods open on the 1st and closed ones close on the 28th; the open one has no closing
        // date. The second social-charge column is the first minus 40.
        periodo({qint64(k.ano), qint64(k.mes), qint64(k.ordem), Data(k.ano, k.mes, 1),
            p.fechado ? Data(k.ano, k.mes, 28) : Value {}, Dinheiro(p.juros),
            Quatro(p.encargoSocial), Quatro(p.encargoSocial - 40)});
    }
    // Committed before the separate transaction below, which would not see this transaction's
    // uncommitted source and period rows.
    m_escrita.confirmar();
    const Periodo fechado = m_periodos.at(m_periodos.size() - 2).periodo;
    const Periodo aberto = m_periodos.last().periodo;
    fb::Transaction t(m_anexo);
    // Only without an own source does the installation get VOSK as its default source and DUVAK as
    // index.
    if (m_central)
        fb::executar(t,
            "UPDATE tb_config SET conf_sg_fonte_padrao = 'VOSK', conf_sg_indice_1 = "
            "'DUVAK'");
    fb::executar(t,
        "UPDATE tb_config SET conf_tx_bases_estaticas = 'DUVAK', conf_nr_ano_fechado = :fa, "
        "conf_nr_mes_fechado = :fm, conf_nr_ordem_fechado = 1, conf_nr_ano_aberto = :aa, "
        "conf_nr_mes_aberto = :am, conf_nr_ordem_aberto = 1",
        {{"fa", qint64(fechado.ano)}, {"fm", qint64(fechado.mes)}, {"aa", qint64(aberto.ano)},
            {"am", qint64(aberto.mes)}});
    // Each entry gives code, parent code, description and type; the code is also written as
    // gpin_tx_estrutura.
    const char *const grupos[][4] = {{"1", "0", "Materiais", "M"}, {"11", "1", "Agregados", "M"},
        {"12", "1", "Aglomerantes", "M"}, {"13", "1", "Combustíveis e lubrificantes", "M"},
        {"14", "1", "Metais", "M"}, {"15", "1", "Madeiras", "M"}, {"2", "0", "Mão de obra", "P"},
        {"21", "2", "Mão de obra civil", "P"}, {"22", "2", "Mão de obra especializada", "P"},
        {"3", "0", "Equipamentos", "E"}, {"31", "3", "Equipamentos de terraplenagem", "E"},
        {"32", "3", "Equipamentos de pavimentação", "E"}, {"4", "0", "Serviços de terceiros", "S"},
        {"41", "4", "Locações", "S"}};
    // Parents before their subgroups, without the path shown in the trees: the database gives
    // each group its parent's path followed by its description ("Materiais / Agregados").
    for (const auto &g : grupos) {
        fb::executar(t,
            "INSERT INTO tb_grupo_insumo (gpin_nr_codigo, gpin_nr_codigo_pai, gpin_tx_descricao, "
            "gpin_tx_estrutura, gpin_in_tipo) VALUES (:c, :p, :d, :e, :t)",
            {{"c", QString::fromUtf8(g[0]).toLongLong()},
                {"p", QString::fromUtf8(g[1]).toLongLong()}, {"d", QString::fromUtf8(g[2])},
                {"e", QString::fromUtf8(g[0])}, {"t", QString::fromUtf8(g[3])}});
    }
    // Groups 1–4 are roots and 5–20 hang under them in turn: (g - 1) % 4 + 1 puts 5 under 1, 8
    // under 4 and 9 under 1 again.
    for (int g = 1; g <= 20; ++g)
        fb::executar(t,
            "INSERT INTO tb_grupo_servico (gpsv_nr_codigo, gpsv_nr_codigo_pai, gpsv_tx_descricao) "
            "VALUES (:c, :p, :d)",
            {{"c", qint64(g)}, {"p", qint64(g <= 4 ? 0 : (g - 1) % 4 + 1)},
                {"d", QStringLiteral("Grupo de serviços %1").arg(g)}});
    t.commit();
}

void Gerador::insumos()
{
    Tabela insumo(m_escrita,
        "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
        "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo, "
        "insu_in_desativado, font_sg_fonte_ant, insu_nr_codigo_ant) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 'N', ?, ?)");
    Tabela combustivel(m_escrita, "INSERT INTO tb_combustivel VALUES (?, ?)");
    static const char *const unidades[] = {"kg", "h", "h", "m2"};
    for (int f = 0; f < 3; ++f) {
        const QString sigla = m_fontes[f].sigla;
        for (int c = 1; c <= m_insumos[f]; ++c) {
            const QChar tipo = Tipo(c);
            // Units by type: material kg, labour and equipment h, other inputs m2.
            const int u = tipo == u'M' ? 0 : tipo == u'P' ? 1 : tipo == u'E' ? 2 : 3;
            // An own input that replaces a legacy one names the Duvak input of the same code in
            // its _ant columns; other inputs leave them null.
            const bool legado = substitui(f, c, m_insumos);
            const QString descricao
                = QStringLiteral("Insumo %1 %2 de teste").arg(sigla, QString::number(c));
            insumo({sigla, qint64(c), descricao, descricao, QString::fromLatin1(unidades[u]),
                QString::fromLatin1(unidades[u]), qint64(Grupo(c)),
                legado ? Value {m_fontes[Duvak].sigla} : Value {},
                legado ? Value {qint64(c)} : Value {}});
        }
        // Every source registers its inputs 20 and 40 as fuels, the codes registro points to.
        for (int c : {20, 40})
            combustivel({sigla, qint64(c)});
    }
    // Committed before the count is reported, so the report follows written rows; the
    // tb_combustivel rows are not reported.
    m_escrita.confirmar();
    avisar(insumo, QStringLiteral("tb_insumo"));
}

// The services with their levels, as the batch gives them (every period has the same
// compositions).
void Gerador::servicos()
{
    // All compositions are built before any is priced, because levels and re-pointing read other
    // services; index c - 1 holds code c.
    for (int f = 0; f < 3; ++f) {
        for (int c = 1; c <= m_servicos[f]; ++c) {
            m_legadas[f].append(composicao(f, c));
            m_repontadas[f].append(repontada(m_legadas[f].last()));
        }
    }
    // Levels are computed on the re-pointed compositions of the first period; each source's levels
    // are merged into m_niveis.
    const pricebase::BasePrecos base = instantaneo(0, false);
    for (const Fonte &f : m_fontes)
        m_niveis.insert(pricebase::NivelarServicos(base, f.sigla, m_periodos.first().periodo));
    Tabela servico(m_escrita,
        "INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
        "serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel, serv_in_desativado, font_sg_fonte_ant, "
        "serv_nr_codigo_ant) VALUES (?, ?, ?, 'm2', ?, ?, 'N', ?, ?)");
    for (int f = 0; f < 3; ++f) {
        const QString sigla = m_fontes[f].sigla;
        for (int c = 1; c <= m_servicos[f]; ++c) {
            const bool legado = substitui(f, c, m_servicos);
            // Group c % 16 + 5 keeps services in groups 5–20; a service missing from m_niveis gets
            // level 1.
            servico({sigla, qint64(c),
                QStringLiteral("Serviço %1 %2 de teste").arg(sigla, QString::number(c)),
                qint64(c % 16 + 5), qint64(m_niveis.value({sigla, c}, 1)),
                legado ? Value {m_fontes[Duvak].sigla} : Value {},
                legado ? Value {qint64(c)} : Value {}});
        }
    }
    m_escrita.confirmar();
    avisar(servico, QStringLiteral("tb_servico"));
}

// One period, as an installation's base grows month after month (a period's rows lie together
// in each table's pages): the inputs' prices, then everything the batch calculation prices. The
// open period is as a base is between closings: every input collected and its price adopted,
// every service priced from them.
void Gerador::periodo(int p, Tabelas &t)
{
    // Collected and adopted prices are the same value, revised on the 20th.
    const Periodo &k = m_periodos.at(p).periodo;
    for (int f = 0; f < 3; ++f) {
        for (int c = 1; c <= m_insumos[f]; ++c) {
            const Value coletado = Dinheiro(preco(f, c, p));
            t.precoInsumo({m_fontes[f].sigla, qint64(c), qint64(k.ano), qint64(k.mes),
                qint64(k.ordem), coletado, coletado, Data(k.ano, k.mes, 20)});
        }
    }
    precificar(p, t);
}

// Every source's equipment hourly costs in the period, lent to the snapshot before any service
// is priced, as the batch finds them stored: a source's compositions use other sources'
// equipment (the legacy source's, re-pointed to the own source's successors), and no record
// reads another's costs. A record the batch would refuse is left to the pricing of its source.
void Gerador::custearEquipamentos(pricebase::BasePrecos &base, const Periodo &periodo) const
{
    // One result collects every source's equipment, so a record used by another source's
    // composition already has its cost when that source is priced.
    pricebase::ResultadoLote r;
    for (const Fonte &f : m_fontes)
        pricebase::CalcularEquipamentos(
            base, f.sigla, *base.dadosPeriodo(periodo), pricebase::VarianteCusto::Lote, r);
    for (const pricebase::EquipamentoCalculado &e : std::as_const(r.equipamentos)) {
        // A record out of the column keeps no cost here; the per-source run in precificar throws
        // for it.
        if (!e.foraDaColuna)
            base.insumos[e.insumo].equipamentos[periodo].custo = e.custo;
    }
}

// The equipment records' costs and the services' prices, composition rows and analytic rows of
// period p, as the batch calculation computes them: every source's equipment costs first, then
// the sources whose services others use first, each source's results lent to the next. With
// Escala::ultimoFechadoPorCalcular the last closed period is not calculated yet: its rows hold
// what the calculation gave the period before, and its legacy components are not re-pointed.
void Gerador::precificar(int p, Tabelas &t)
{
    // Only with the flag and only for the second-to-last period: with 14 periods, p = 12 is priced
    // from the snapshot of period 11 with legacy compositions, yet its rows are stored under
    // period 12.
    const bool porCalcular = m_escala.ultimoFechadoPorCalcular && p == m_periodos.size() - 2;
    const int q = porCalcular ? std::max(p - 1, 0) : p;
    const Periodo &k = m_periodos.at(p).periodo;
    const Periodo &calculado = m_periodos.at(q).periodo;
    pricebase::BasePrecos base = instantaneo(q, porCalcular);
    custearEquipamentos(base, calculado);
    // Reference sources first, since own-source compositions use Sinapi services and re-pointed
    // legacy items; results go back into base for the sources that follow.
    for (const int f : {Duvak, Sinapi, Vosk}) {
        const QString &sigla = m_fontes[f].sigla;
        const pricebase::ResultadoLote r = pricebase::CalcularComposicoes(
            base, sigla, calculado, false, [&](const ServicoCalculado &s) {
                servico(s, f, k, t);
                // Storing each unit price in the snapshot lets a service priced later find it when
                // it is used as an auxiliary service.
                base.servicos[s.servico].precos[calculado].unitario = s.composicao.totais.unitario;
            });
        // Any calculation error ends the whole generation through gerar and GerarBase.
        if (!r.erros.isEmpty())
            throw Erro(r.erros.first());
        QHash<ChaveItem, CustoEquipamento> custos;
        for (const pricebase::EquipamentoCalculado &e : r.equipamentos) {
            if (e.foraDaColuna)
                throw *e.foraDaColuna;
            custos.insert(e.insumo, e.custo);
            base.insumos[e.insumo].equipamentos[calculado].custo = e.custo;
        }
        equipamentos(f, k, custos, t);
    }
}

// One record row per equipment input of source f with its technical data and computed costs, and
// one row per crew member; an equipment without a computed cost stops the generation.
void Gerador::equipamentos(
    int f, const Periodo &k, const QHash<ChaveItem, CustoEquipamento> &custos, Tabelas &t) const
{
    const QString &sigla = m_fontes[f].sigla;
    const Value ano = qint64(k.ano), mes = qint64(k.mes), ordem = qint64(k.ordem);
    for (int c = 1; c <= m_insumos[f]; ++c) {
        if (Tipo(c) != u'E')
            continue;
        const auto custo = custos.constFind({sigla, c});
        if (custo == custos.cend())
            throw Erro(QStringLiteral("O custo horário do equipamento %1 não foi calculado.")
                           .arg(pricebase::TextoItem({sigla, c})));
        const pricebase::RegistroEquipamento r = registro(f, c);
        const pricebase::DadosTecnicosEquipamento &d = r.dados;
        // Fifteen values follow the INSERT's columns up to ipeq_in_imp_seguro;
        // AcrescentarCustosEquipamento has to append the remaining seven cost columns in order.
        Row linha {sigla, qint64(c), ano, mes, ordem, Quatro(*d.potencia), qint64(*d.vidaUtil),
            qint64(*d.horasAno), Quatro(*d.coefManutencao), qint64(*d.residual),
            r.combustivel.fonte, qint64(r.combustivel.codigo), Quatro(*d.usoMaterial),
            Dinheiro(*d.aquisicao), d.incideSeguro};
        pricebase::AcrescentarCustosEquipamento(linha, *custo);
        t.registro(linha);
        for (const pricebase::MembroEquipe &m : r.equipe)
            t.membro({sigla, qint64(c), ano, mes, ordem, m.maodeobra.fonte,
                qint64(m.maodeobra.codigo), Dinheiro(m.quantidade)});
    }
}

// A priced service's rows of period k: its price row, its composition rows with their stored
// costs, its analytic rows (auxiliary services exploded).
void Gerador::servico(const ServicoCalculado &s, int f, const Periodo &k, Tabelas &t) const
{
    const pricebase::ResultadoComposicao &r = s.composicao;
    if (!r.erro.isEmpty())
        throw Erro(r.erro);
    const QString &sigla = m_fontes[f].sigla;
    const Value codigo = qint64(s.servico.codigo);
    const Value ano = qint64(k.ano), mes = qint64(k.mes), ordem = qint64(k.ordem);
    // The legacy composition supplies padrao and producao; repontada copies both, so either
    // version gives the same.
    const Composicao &comp = m_legadas[f].at(s.servico.codigo - 1);
    Row preco {sigla, codigo, ano, mes, ordem};
    pricebase::AcrescentarTotais(preco, r.totais);
    // After the totals appended by AcrescentarTotais come the standard, the team production (only
    // for 'D') and the revision date on the 25th.
    preco.insert(preco.end(),
        {QString(comp.padrao), comp.padrao == u'D' ? Quatro(comp.producao) : Value {},
            Data(k.ano, k.mes, 25)});
    t.precoServico(preco);
    for (const pricebase::LinhaPrecificada &l : r.linhas) {
        const pricebase::LinhaComposicao &c = l.linha;
        // Productivity and unproductivity are stored only for equipment rows of 'D' compositions,
        // null otherwise.
        const bool porHora = comp.padrao == u'D' && c.insumo == u'E';
        // The composition key puts the component's source and code before the service's.
        Row linha {c.item.fonte, qint64(c.item.codigo), sigla, codigo, ano, mes, ordem,
            QString(c.tipo), Quatro(c.quantidade), porHora ? Quatro(c.produtividade) : Value {},
            porHora ? Quatro(c.improdutividade) : Value {}, QString(c.insumo)};
        pricebase::AcrescentarCustosLinha(linha, l);
        t.linha(linha);
    }
    for (const pricebase::LinhaResumo &l : r.resumo) {
        Row linha {sigla, codigo, ano, mes, ordem, l.insumo.fonte, qint64(l.insumo.codigo)};
        pricebase::AcrescentarValoresResumo(linha, l);
        t.resumo(linha);
    }
}

// References first, then inputs and services; services must come before the periods, whose pricing
// reads m_legadas, m_repontadas and m_niveis. Period tables are reported only after the final
// commit.
qint64 Gerador::gerar()
{
    referencias();
    insumos();
    servicos();
    Tabelas t(m_escrita);
    for (int p = 0; p < m_periodos.size(); ++p)
        periodo(p, t);
    m_escrita.confirmar();
    avisar(t.precoInsumo, QStringLiteral("tb_insumo_preco"));
    avisar(t.registro, QStringLiteral("tb_insumo_preco_equipamento"));
    avisar(t.membro, QStringLiteral("tb_insumo_preco_equip_mao"));
    avisar(t.precoServico, QStringLiteral("tb_servico_preco"));
    avisar(t.linha, QStringLiteral("tb_composicao"));
    avisar(t.resumo, QStringLiteral("tb_composicao_resumo"));
    return m_total;
}

} // namespace

// The counts scale by fator with floors of 240 inputs and 60 services, and at least one
// composition row per service: factor 0.1 turns 1200 inputs into 120, raised to 240.
Escala Escala::vezes(double fator) const
{
    Escala e = *this;
    e.insumos = std::max(240, int(std::lround(insumos * fator)));
    e.servicos = std::max(60, int(std::lround(servicos * fator)));
    e.linhasPorPeriodo = std::max(e.servicos, int(std::lround(linhasPorPeriodo * fator)));
    return e;
}

Resumo GerarBase(const QString &banco, const Escala &escala,
    const std::function<void(const QString &, qint64)> &aoGravar)
{
    QElapsedTimer relogio;
    relogio.start();
    // A missing file is created empty with SYSDBA; an existing file is only checked.
    if (!QFileInfo::exists(banco))
        fb::criarBanco(banco, QStringLiteral("SYSDBA"), QString());
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = QStringLiteral("SYSDBA");
    fb::Attachment anexo = fb::Attachment::conectar(p);
    QString propria;
    {
        fb::Transaction t(anexo);
        // Both reads share one transaction, committed before Gerador starts writing.
        const packet::Dataset d = fb::consultar(t, "SELECT COUNT(*) FROM tb_insumo");
        const packet::Dataset config
            = fb::consultar(t, "SELECT TRIM(conf_sg_fonte_padrao) FROM tb_config");
        t.commit();
        // Refuses any database that already holds inputs, since the generated codes would collide
        // with them.
        if (std::get<qint64>(d.rows.at(0).at(0)) > 0)
            throw Erro(QStringLiteral("O banco %1 já tem insumos; a base sintética só é gerada "
                                      "num banco sem base de preços.")
                           .arg(banco));
        // No config row, or a non-string value in it, leaves propria empty and makes this the
        // central installation.
        const QString *fonte
            = config.rows.empty() ? nullptr : std::get_if<QString>(&config.rows.front().at(0));
        if (fonte)
            propria = *fonte;
    }
    // Covers indices Sinapi through Duvak: an own acronym equal to a reference source's would make
    // two sources share one acronym.
    for (int f = Sinapi; f <= Duvak; ++f) {
        if (propria == Fontes[f].sigla)
            throw Erro(QStringLiteral("A fonte própria desta instalação, %1, é uma das fontes de "
                                      "referência da base sintética; a base não foi gerada.")
                           .arg(propria));
    }
    Gerador gerador(anexo, escala, aoGravar, propria);
    Resumo resumo;
    resumo.linhas = gerador.gerar();
    anexo.desconectar();
    resumo.segundos = relogio.nsecsElapsed() / 1e9;
    // Reports the last closed period, index periodos - 2: with 14 periods, index 12 is month 1 of
    // the base year plus one.
    const int fechado = escala.periodos - 2;
    resumo.ano = 2023 + fechado / 12;
    resumo.mes = fechado % 12 + 1;
    return resumo;
}

} // namespace gerador
