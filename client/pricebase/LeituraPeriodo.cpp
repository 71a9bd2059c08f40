#include "client/pricebase/LeituraPeriodo.h"

#include "client/data/ConnectionBroker.h"
#include "packet/Table.h"

#include <QSet>

#include <functional>
#include <vector>

namespace vosk::pricebase {

namespace {

using packet::Row;
using packet::Value;

const QString ProvedorSql = QStringLiteral("dspSQL");
// Codes listed in one IN (...): Firebird takes at most 1,500.
constexpr qsizetype CodigosPorConsulta = 1000;

QString Texto(const Value &v)
{
    const auto *t = std::get_if<QString>(&v);
    return t ? *t : QString();
}

QChar Caractere(const Value &v)
{
    const QString t = Texto(v);
    return t.isEmpty() ? QChar() : t.at(0);
}

int Inteiro(const Value &v)
{
    return int(Numero(v));
}

template<typename T> std::optional<T> Opcional(const Value &v)
{
    if (packet::isNull(v))
        return std::nullopt;
    return T(Numero(v));
}

// One row of an answer: its values by position, and a run of them as a Row.
class LinhaLida
{
public:
    LinhaLida(const packet::Table &t, qsizetype linha)
        : m_t(t)
        , m_linha(linha)
    { }
    Value operator[](int coluna) const { return m_t.value(m_linha, coluna); }
    Row de(int primeira, int fim) const
    {
        Row r;
        r.reserve(size_t(fim - primeira));
        for (int c = primeira; c < fim; ++c)
            r.push_back(m_t.value(m_linha, c));
        return r;
    }
    Row ate(int primeira) const { return de(primeira, m_t.columnCount()); }

private:
    const packet::Table &m_t;
    qsizetype m_linha;
};

// Every row of an answer, in order.
template<class F> void paraCada(const packet::Table &t, F &&f)
{
    for (qsizetype i = 0; i < t.rowCount(); ++i)
        f(LinhaLida(t, i));
}

packet::Params ParametrosPeriodo(const Periodo &periodo)
{
    return {{QStringLiteral("ano"), qint64(periodo.ano)},
        {QStringLiteral("mes"), qint64(periodo.mes)},
        {QStringLiteral("ordem"), qint64(periodo.ordem)}};
}

packet::Params ParametrosFonte(const QString &fonte, const Periodo &periodo)
{
    packet::Params p = ParametrosPeriodo(periodo);
    p.emplace_back(QStringLiteral("fonte"), fonte);
    return p;
}

const QString NoPeriodo
    = QStringLiteral(" peri_nr_ano = :ano AND peri_nr_mes = :mes AND peri_nr_ordem = :ordem");

class Leitor
{
public:
    Leitor(data::ConnectionBroker &broker, const QString &fonte, const Periodo &periodo)
        : m_broker(broker)
        , m_fonte(fonte)
        , m_periodo(periodo)
        , m_fontes {fonte}
    { }

    LeituraPeriodo ler();
    LeituraPeriodo lerEquipamentosDaFonte();

private:
    // The rows of a query, handed to `tratar` as the broker decodes them (each value made as
    // it is read). The queries are sent ahead together by `executar`, and each answer is
    // handled, in the order asked, while the server runs the next: the handlers may rely on
    // those before them.
    using Tratar = std::function<void(const packet::Table &)>;
    void consultar(const QString &sql, const packet::Params &params, Tratar tratar)
    {
        m_fila.push_back({sql, params, std::move(tratar)});
    }
    void consultar(const QString &sql, Tratar tratar) { consultar(sql, {}, std::move(tratar)); }
    void executar();
    void lerPeriodosEConfiguracao();
    void lerInsumos();
    void lerEquipamentos();
    void lerServicos();
    void lerServicosDoPeriodo(const QString &onde, const packet::Params &params);
    void lerPrecosServico(const QString &onde, const packet::Params &params);
    void lerComposicoes(const QString &onde, const packet::Params &params);
    void lerResumos();
    void lerAuxiliares();
    void lerAuxiliaresQueFaltam();
    QString fonteDe(const Value &v);

    data::ConnectionBroker &m_broker;
    QString m_fonte;
    Periodo m_periodo;
    LeituraPeriodo m_leitura;
    QList<QString> m_fontes; // the sources met, each once
    struct Consulta
    {
        QString sql;
        packet::Params params;
        Tratar tratar;
    };
    std::vector<Consulta> m_fila; // asked, not sent yet
};

void Leitor::executar()
{
    std::vector<Consulta> fila;
    fila.swap(m_fila);
    for (const Consulta &c : fila)
        m_broker.AdiantarGetRecords(ProvedorSql, c.params, c.sql);
    try {
        for (const Consulta &c : fila)
            c.tratar(m_broker.ReceberTabela());
    } catch (...) {
        m_broker.DescartarAdiantadas(); // the connection goes on in step
        throw;
    }
}

// The source a row names, upper-cased as the snapshot keeps sources. A few sources are named
// on every row: each is kept once and shared by every key that names it, so the snapshot
// holds one text per source, not one per row (and a run tells keys' sources apart by their
// address first).
QString Leitor::fonteDe(const Value &v)
{
    const QString fonte = Texto(v).toUpper();
    for (const QString &conhecida : std::as_const(m_fontes)) {
        if (conhecida == fonte)
            return conhecida;
    }
    m_fontes.append(fonte);
    return fonte;
}

void Leitor::lerPeriodosEConfiguracao()
{
    consultar(QStringLiteral("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, peri_dt_fechamento, "
                             "peri_pr_encargo_social, peri_pr_juros FROM tb_periodo "
                             "ORDER BY peri_nr_ano, peri_nr_mes, peri_nr_ordem"),
        [this](const packet::Table &periodos) {
            paraCada(periodos, [&](const LinhaLida &r) {
                m_leitura.base.periodos.append({{Inteiro(r[0]), Inteiro(r[1]), Inteiro(r[2])},
                    !packet::isNull(r[3]), Numero(r[4]), Numero(r[5])});
            });
        });
    consultar(
        QStringLiteral("SELECT conf_nr_ano_fechado, conf_nr_mes_fechado, conf_nr_ordem_fechado, "
                       "conf_tx_bases_estaticas FROM tb_config"),
        [this](const packet::Table &config) {
            if (config.rowCount() == 0)
                return;
            const LinhaLida c(config, 0);
            m_leitura.base.ultimoFechado = {Inteiro(c[0]), Inteiro(c[1]), Inteiro(c[2])};
            for (const QString &fonte : Texto(c[3]).split(u';', Qt::SkipEmptyParts))
                m_leitura.fontesEstaticas.append(fonte.trimmed().toUpper());
        });
}

// Every input priced in the period, of every source: compositions may use any of them.
void Leitor::lerInsumos()
{
    consultar(QStringLiteral("SELECT p.font_sg_fonte, p.insu_nr_codigo, g.gpin_in_tipo, "
                             "p.inpr_vl_adotado, p.inpr_vl_previsto FROM tb_insumo_preco p "
                             "JOIN tb_insumo i ON i.font_sg_fonte = p.font_sg_fonte AND "
                             "i.insu_nr_codigo = p.insu_nr_codigo "
                             "LEFT JOIN tb_grupo_insumo g ON g.gpin_nr_codigo = i.gpin_nr_codigo "
                             "WHERE p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes AND "
                             "p.peri_nr_ordem = :ordem"),
        ParametrosPeriodo(m_periodo), [this](const packet::Table &d) {
            m_leitura.base.insumos.reserve(d.rowCount());
            paraCada(d, [&](const LinhaLida &r) {
                Insumo &insumo = m_leitura.base.insumos[{fonteDe(r[0]), Inteiro(r[1])}];
                insumo.tipo = Caractere(r[2]);
                insumo.precos.insert(m_periodo, {Numero(r[3]), Numero(r[4])});
            });
        });
}

// The period's equipment records of every source (their stored costs price compositions);
// the technical values and the crew only of the source, whose costs the batch computes.
void Leitor::lerEquipamentos()
{
    consultar(
        QStringLiteral("SELECT font_sg_fonte, insu_nr_codigo, ipeq_vl_depreciacao, "
                       "ipeq_vl_juros, ipeq_vl_manutencao, ipeq_vl_material, ipeq_vl_pessoal, "
                       "ipeq_vl_produtivo, ipeq_vl_improdutivo, ipeq_vl_aquisicao, "
                       "ineq_vl_potencia, ineq_nr_vida_util, ineq_nr_horas_trab_ano, "
                       "ineq_vl_coef_manutencao, ineq_vl_residual, ineq_pr_uso_material, "
                       "ipeq_in_imp_seguro, font_sg_fonte_comb, insu_nr_codigo_comb "
                       "FROM tb_insumo_preco_equipamento WHERE")
            + NoPeriodo,
        ParametrosPeriodo(m_periodo), [this](const packet::Table &d) {
            paraCada(d, [&](const LinhaLida &r) {
                const ChaveItem chave {fonteDe(r[0]), Inteiro(r[1])};
                RegistroEquipamento &e = m_leitura.base.insumos[chave].equipamentos[m_periodo];
                e.custo = {Numero(r[2]), Numero(r[3]), Numero(r[4]), Numero(r[5]), Numero(r[6]),
                    Numero(r[7]), Numero(r[8])};
                if (chave.fonte != m_fonte)
                    return;
                m_leitura.equipamentos.insert(chave.codigo, r.de(2, 9));
                e.dados = {Opcional<double>(r[9]), Opcional<double>(r[10]), Opcional<int>(r[11]),
                    Opcional<int>(r[12]), Opcional<double>(r[13]), Opcional<int>(r[14]),
                    Opcional<double>(r[15]), Texto(r[16])};
                e.combustivel = {fonteDe(r[17]), Inteiro(r[18])};
            });
        });
    // Read after the records: each crew row goes to its record.
    consultar(
        QStringLiteral("SELECT insu_nr_codigo, font_sg_fonte_maodeobra, insu_nr_codigo_maodeobra, "
                       "inem_qn_quantidade FROM tb_insumo_preco_equip_mao "
                       "WHERE font_sg_fonte = :fonte AND")
            + NoPeriodo,
        ParametrosFonte(m_fonte, m_periodo), [this](const packet::Table &equipe) {
            paraCada(equipe, [&](const LinhaLida &r) {
                auto insumo = m_leitura.base.insumos.find({m_fonte, Inteiro(r[0])});
                if (insumo == m_leitura.base.insumos.end())
                    return;
                auto registro = insumo->equipamentos.find(m_periodo);
                if (registro != insumo->equipamentos.end())
                    registro->equipe.append({{fonteDe(r[1]), Inteiro(r[2])}, Numero(r[3])});
            });
        });
}

void Leitor::lerServicos()
{
    consultar(
        QStringLiteral("SELECT serv_nr_codigo, serv_tx_descricao, serv_nr_nivel FROM tb_servico "
                       "WHERE font_sg_fonte = :fonte"),
        {{QStringLiteral("fonte"), m_fonte}}, [this](const packet::Table &d) {
            m_leitura.servicos.reserve(d.rowCount());
            paraCada(d, [&](const LinhaLida &r) {
                ServicoArmazenado &s = m_leitura.servicos[Inteiro(r[0])];
                s.descricao = Texto(r[1]);
                s.nivel = r[2];
            });
        });
    lerServicosDoPeriodo(QStringLiteral(" WHERE font_sg_fonte = :fonte AND") + NoPeriodo,
        ParametrosFonte(m_fonte, m_periodo));
}

// The price rows and composition rows of the period that `onde` picks (what follows the
// table's name in the query: a join, the WHERE), of whatever source each is. The price rows
// come first: a composition row needs its price row.
void Leitor::lerServicosDoPeriodo(const QString &onde, const packet::Params &params)
{
    lerPrecosServico(onde, params);
    lerComposicoes(onde, params);
}

void Leitor::lerPrecosServico(const QString &onde, const packet::Params &params)
{
    consultar(QStringLiteral("SELECT font_sg_fonte, serv_nr_codigo, svpr_in_padrao, "
                             "svpr_vl_prod_equipe, svpr_vl_equipamento, svpr_vl_material, "
                             "svpr_vl_maodeobra, svpr_vl_encargosocial, svpr_vl_terceiro, "
                             "svpr_vl_unitario FROM tb_servico_preco")
            + onde,
        params, [this](const packet::Table &d) {
            paraCada(d, [&](const LinhaLida &r) {
                const QString fonte = fonteDe(r[0]);
                const int codigo = Inteiro(r[1]);
                PrecoServico &preco = m_leitura.base.servicos[{fonte, codigo}].precos[m_periodo];
                const QChar padrao = Caractere(r[2]);
                preco.padrao = padrao.isNull() ? QChar(u'U') : padrao;
                preco.producaoEquipe = Numero(r[3]);
                preco.unitario = Numero(r[9]);
                if (fonte != m_fonte)
                    return;
                ServicoArmazenado &s = m_leitura.servicos[codigo];
                s.temPreco = true;
                s.totais = r.ate(4);
            });
        });
}

void Leitor::lerComposicoes(const QString &onde, const packet::Params &params)
{
    consultar(
        QStringLiteral("SELECT font_sg_fonte, serv_nr_codigo, comp_in_tipo, comp_sg_fonte, "
                       "comp_nr_codigo, comp_qn_quantidade, comp_vl_produtividade, "
                       "comp_vl_improdutividade, comp_in_insumo, comp_vl_custo_unitario, "
                       "comp_vl_custo_encargo, comp_vl_custo_produtivo, "
                       "comp_vl_custo_improdutivo, comp_vl_custo_total, comp_vl_total_encargo "
                       "FROM tb_composicao")
            + onde,
        params, [this](const packet::Table &d) {
            paraCada(d, [&](const LinhaLida &r) {
                const QString fonte = fonteDe(r[0]);
                const int codigo = Inteiro(r[1]);
                auto servico = m_leitura.base.servicos.find({fonte, codigo});
                if (servico == m_leitura.base.servicos.end())
                    return; // a composition row needs its price row: never here
                auto preco = servico->precos.find(m_periodo);
                if (preco == servico->precos.end())
                    return;
                LinhaComposicao linha;
                linha.tipo = Caractere(r[2]);
                linha.item = {fonteDe(r[3]), Inteiro(r[4])};
                linha.quantidade = Numero(r[5]);
                linha.produtividade = Numero(r[6]);
                linha.improdutividade = Numero(r[7]);
                linha.insumo = Caractere(r[8]);
                preco->composicao.append(linha);
                if (fonte == m_fonte)
                    m_leitura.servicos[codigo].composicao.push_back(
                        {linha.tipo, linha.item, r.ate(9)});
            });
        });
}

void Leitor::lerResumos()
{
    consultar(QStringLiteral("SELECT serv_nr_codigo, font_sg_fonte_insu, insu_nr_codigo, "
                             "insu_qn_quantidade, insu_qn_produtiva, insu_qn_improdutiva, "
                             "comp_in_insumo, comp_vl_custo_unitario, comp_vl_custo_encargo, "
                             "comp_vl_custo_produtivo, comp_vl_custo_improdutivo, "
                             "comp_vl_custo_total, comp_vl_total_encargo "
                             "FROM tb_composicao_resumo WHERE font_sg_fonte = :fonte AND")
            + NoPeriodo,
        ParametrosFonte(m_fonte, m_periodo), [this](const packet::Table &d) {
            paraCada(d, [&](const LinhaLida &r) {
                m_leitura.servicos[Inteiro(r[0])].resumo.insert(
                    {fonteDe(r[1]), Inteiro(r[2])}, r.ate(3));
            });
        });
}

// Auxiliary services of other sources lend their composition of the period. Those the
// source's compositions use, and the ones these use in turn to a few levels down, are read
// together with the rest of the period: `ServicosAuxiliares` gives them (a service of a cycle
// comes back once per level, and once is kept). Deeper ones, if any, are read after.
const QString ServicosAuxiliares = QStringLiteral(
    " JOIN (WITH RECURSIVE aux (fonte, servico, nivel) AS ("
    "SELECT DISTINCT v.comp_sg_fonte, v.comp_nr_codigo, 1 FROM tb_composicao v "
    "WHERE v.font_sg_fonte = :fonte AND v.peri_nr_ano = :ano AND v.peri_nr_mes = :mes AND "
    "v.peri_nr_ordem = :ordem AND v.comp_in_tipo = 'S' AND v.comp_sg_fonte <> :fonte "
    "UNION ALL "
    "SELECT c.comp_sg_fonte, c.comp_nr_codigo, a.nivel + 1 FROM aux a JOIN tb_composicao c "
    "ON c.font_sg_fonte = a.fonte AND c.serv_nr_codigo = a.servico AND c.peri_nr_ano = :ano "
    "AND c.peri_nr_mes = :mes AND c.peri_nr_ordem = :ordem "
    "WHERE c.comp_in_tipo = 'S' AND c.comp_sg_fonte <> :fonte AND a.nivel < 8) "
    "SELECT DISTINCT fonte, servico FROM aux) d "
    "ON font_sg_fonte = d.fonte AND serv_nr_codigo = d.servico WHERE");

void Leitor::lerAuxiliares()
{
    lerServicosDoPeriodo(ServicosAuxiliares + NoPeriodo, ParametrosFonte(m_fonte, m_periodo));
}

// The auxiliary services of other sources still missing, a list of codes at a time, until
// every composition read finds its own: each is asked for once.
void Leitor::lerAuxiliaresQueFaltam()
{
    QSet<ChaveItem> lidos;
    for (;;) {
        QHash<QString, QList<int>> faltam;
        for (const Servico &s : std::as_const(m_leitura.base.servicos)) {
            const auto preco = s.precos.constFind(m_periodo);
            if (preco == s.precos.cend())
                continue;
            for (const LinhaComposicao &l : preco->composicao) {
                if (l.tipo != u'S' || l.item.fonte == m_fonte || lidos.contains(l.item))
                    continue;
                lidos.insert(l.item);
                const auto lido = m_leitura.base.servicos.constFind(l.item);
                if (lido == m_leitura.base.servicos.cend() || !lido->precos.contains(m_periodo))
                    faltam[l.item.fonte].append(l.item.codigo);
            }
        }
        if (faltam.isEmpty())
            return;
        for (auto f = faltam.cbegin(); f != faltam.cend(); ++f) {
            for (qsizetype i = 0; i < f->size(); i += CodigosPorConsulta) {
                QStringList codigos;
                for (int codigo : f->mid(i, CodigosPorConsulta))
                    codigos.append(QString::number(codigo));
                const QString restricao = QStringLiteral(" WHERE font_sg_fonte = :fonte AND")
                    + NoPeriodo
                    + QStringLiteral(" AND serv_nr_codigo IN (%1)")
                          .arg(codigos.join(QLatin1Char(',')));
                lerServicosDoPeriodo(restricao, ParametrosFonte(f.key(), m_periodo));
            }
        }
        executar();
    }
}

LeituraPeriodo Leitor::ler()
{
    lerPeriodosEConfiguracao();
    lerInsumos();
    lerEquipamentos();
    lerServicos();
    lerResumos();
    lerAuxiliares();
    executar();
    lerAuxiliaresQueFaltam();
    return std::move(m_leitura);
}

LeituraPeriodo Leitor::lerEquipamentosDaFonte()
{
    lerPeriodosEConfiguracao();
    lerInsumos();
    lerEquipamentos();
    executar();
    return std::move(m_leitura);
}

} // namespace

double Numero(const packet::Value &valor)
{
    if (const auto *d = std::get_if<Decimal>(&valor))
        return d->toDouble();
    if (const auto *i = std::get_if<qint64>(&valor))
        return double(*i);
    if (const auto *r = std::get_if<double>(&valor))
        return *r;
    return 0.0;
}

qint64 ContarSql(data::ConnectionBroker &broker, const QString &sql)
{
    const packet::Table d = broker.Select(sql);
    return d.rowCount() == 0 || d.columnCount() == 0 ? 0 : qint64(Numero(d.value(0, 0)));
}

LeituraPeriodo LerPeriodo(
    data::ConnectionBroker &broker, const QString &fonte, const Periodo &periodo)
{
    return Leitor(broker, fonte.toUpper(), periodo).ler();
}

LeituraPeriodo LerEquipamentos(
    data::ConnectionBroker &broker, const QString &fonte, const Periodo &periodo)
{
    return Leitor(broker, fonte.toUpper(), periodo).lerEquipamentosDaFonte();
}

} // namespace vosk::pricebase
