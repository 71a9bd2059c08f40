/*
 * Fills the window's price snapshot from the database on demand, each read a SQL statement through
 * the broker's "dspSQL" provider. CarregarPeriodos replaces the period list. GarantirComposicao is
 * the path a composition takes: GarantirInsumos and LerInsumos read its inputs in batches,
 * GarantirServico reads each service, and GarantirComposicaoServico reads each service's
 * composition of the auxiliary period, then recurses into the items it finds. The three "lidos"
 * sets record each key before its read, whether it is found or not, so no key is queried twice and
 * cycles between services end. Source acronyms are upper-cased before any lookup or read.
 */
#include "client/pricebase/PrecosJanela.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/calc/BuscaPreco.h"
#include "client/tabelas/TbPeriodo.h"

#include <QMap>

#include <algorithm>

namespace vosk::pricebase {

namespace {

using packet::Value;

const QString ProvedorSql = QStringLiteral("dspSQL");

// The string a column holds; empty for a null or any non-text value.
QString Texto(const Value &v)
{
    const auto *t = std::get_if<QString>(&v);
    return t ? *t : QString();
}

// The first non-blank character, upper-cased: " e " gives 'E'. A null, blank or non-text value
// gives a null QChar.
QChar Caractere(const Value &v)
{
    const QString t = Texto(v).trimmed();
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

// Finds the three period columns by name, so it serves datasets that place them at different
// positions (first in tb_periodo, after the code in the price tables); the dataset must hold all
// three.
Periodo PeriodoDaLinha(const packet::Dataset &d, const packet::Row &r)
{
    return {int(Numero(r[size_t(d.indexOf(tb_periodo::peri_nr_ano))])),
        int(Numero(r[size_t(d.indexOf(tb_periodo::peri_nr_mes))])),
        int(Numero(r[size_t(d.indexOf(tb_periodo::peri_nr_ordem))]))};
}

// Binds :fonte and :codigo for the single-item statements.
packet::Params ParametrosItem(const ChaveItem &chave)
{
    return {
        {QStringLiteral("fonte"), chave.fonte}, {QStringLiteral("codigo"), qint64(chave.codigo)}};
}

// Every line not marked 'S' counts as an input, including one with a blank type; GarantirInsumos
// later drops codes of zero or less.
QList<ChaveItem> InsumosDe(const QList<LinhaComposicao> &composicao)
{
    QList<ChaveItem> chaves;
    for (const LinhaComposicao &l : composicao) {
        if (l.tipo != u'S')
            chaves.append(l.item);
    }
    return chaves;
}

} // namespace

PrecosJanela::PrecosJanela(data::ConnectionBroker &broker)
    : m_broker(broker)
{ }

void PrecosJanela::CarregarPeriodos()
{
    // Ordered by year, month and order, so the list follows the periods in sequence. Columns 3 to
    // 5 are read by position and must follow this select.
    const packet::Dataset periodos = m_broker.GetRecords(ProvedorSql, {},
        QStringLiteral("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, peri_dt_fechamento, "
                       "peri_pr_encargo_social, peri_pr_juros FROM tb_periodo "
                       "ORDER BY peri_nr_ano, peri_nr_mes, peri_nr_ordem"));
    // Cleared first, so each call replaces the list instead of appending to it.
    m_base.periodos.clear();
    for (const packet::Row &r : periodos.rows) {
        DadosPeriodo d;
        d.periodo = PeriodoDaLinha(periodos, r);
        // A period counts as closed once it has a closing date.
        d.fechado = !packet::isNull(r[3]);
        d.encargoSocial = Numero(r[4]);
        d.juros = Numero(r[5]);
        m_base.periodos.append(d);
    }
    const packet::Dataset config = m_broker.GetRecords(ProvedorSql, {},
        QStringLiteral("SELECT conf_nr_ano_fechado, conf_nr_mes_fechado, conf_nr_ordem_fechado "
                       "FROM tb_config"));
    // With no tb_config row, the last closed period keeps its previous value.
    if (!config.rows.empty()) {
        const packet::Row &r = config.rows.front();
        m_base.ultimoFechado = {int(Numero(r[0])), int(Numero(r[1])), int(Numero(r[2]))};
    }
}

bool PrecosJanela::GarantirInsumo(const ChaveItem &chaveDada)
{
    // The answer is looked up under the upper-cased key, the same key LerInsumos stores under, so
    // "vosk" and "VOSK" name one input.
    const ChaveItem chave {chaveDada.fonte.toUpper(), chaveDada.codigo};
    GarantirInsumos({chave});
    return m_base.insumos.contains(chave);
}

// The inputs not read yet, a source at a time and up to LoteInsumos codes a statement: their
// records, price rows and equipment costs in three reads instead of three an input.
void PrecosJanela::GarantirInsumos(const QList<ChaveItem> &chaves)
{
    // Example: 450 codes of one source give three reads of each kind, with 200, 200 and 50 codes.
    constexpr int LoteInsumos = 200;
    QMap<QString, QList<int>> porFonte;
    for (const ChaveItem &dada : chaves) {
        const ChaveItem chave {dada.fonte.toUpper(), dada.codigo};
        // Codes of zero or less are never read. The key is marked before the read, so an input the
        // database lacks is not asked for again, and GarantirInsumo then reports it missing.
        if (chave.codigo <= 0 || m_insumosLidos.contains(chave))
            continue;
        m_insumosLidos.insert(chave);
        porFonte[chave.fonte].append(chave.codigo);
    }
    // QMap keeps the sources in name order, so the reads run source by source in that order.
    for (auto f = porFonte.cbegin(); f != porFonte.cend(); ++f) {
        for (qsizetype i = 0; i < f->size(); i += LoteInsumos)
            LerInsumos(f.key(), f->mid(i, LoteInsumos));
    }
}

void PrecosJanela::LerInsumos(const QString &fonte, const QList<int> &codigos)
{
    packet::Params params {{QStringLiteral("fonte"), fonte}};
    QStringList marcas;
    // One named parameter per code: three codes give ":c0, :c1, :c2" in the IN list. The same
    // parameters and list serve all three statements.
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        const QString nome = QStringLiteral("c%1").arg(i);
        params.emplace_back(nome, qint64(codigos.at(i)));
        marcas << QStringLiteral(":") + nome;
    }
    const QString lista = marcas.join(QLatin1String(", "));
    const packet::Dataset dados = m_broker.GetRecords(ProvedorSql, params,
        QStringLiteral("SELECT i.insu_nr_codigo, i.insu_tx_descricao, i.insu_sg_unidade, "
                       "g.gpin_in_tipo FROM tb_insumo i LEFT JOIN tb_grupo_insumo g "
                       "ON g.gpin_nr_codigo = i.gpin_nr_codigo "
                       "WHERE i.font_sg_fonte = :fonte AND i.insu_nr_codigo IN (%1)")
            .arg(lista));
    // When none is found, nothing enters the snapshot and the keys stay marked as read.
    if (dados.rows.empty())
        return;
    QHash<int, Insumo> lidos;
    for (const packet::Row &r : dados.rows) {
        // operator[] creates the entry; a code repeated in the result overwrites the fields of the
        // same entry.
        Insumo &insumo = lidos[int(Numero(r[0]))];
        insumo.descricao = Texto(r[1]);
        insumo.unidade = Texto(r[2]);
        insumo.tipo = Caractere(r[3]);
    }
    const packet::Dataset precos = m_broker.GetRecords(ProvedorSql, params,
        QStringLiteral("SELECT insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
                       "inpr_vl_adotado, inpr_vl_previsto FROM tb_insumo_preco "
                       "WHERE font_sg_fonte = :fonte AND insu_nr_codigo IN (%1)")
            .arg(lista));
    // Price rows of codes not found in tb_insumo are skipped; the rest are keyed by period.
    for (const packet::Row &r : precos.rows) {
        const auto insumo = lidos.find(int(Numero(r[0])));
        if (insumo != lidos.end())
            insumo->precos.insert(PeriodoDaLinha(precos, r), {Numero(r[4]), Numero(r[5])});
    }
    // The equipment cost table is read only when some input of the batch belongs to a group of
    // type 'E', and its rows are kept only for those inputs.
    const bool comEquipamento
        = std::any_of(lidos.cbegin(), lidos.cend(), [](const Insumo &i) { return i.tipo == u'E'; });
    if (comEquipamento) {
        const packet::Dataset equipamentos = m_broker.GetRecords(ProvedorSql, params,
            QStringLiteral("SELECT insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
                           "ipeq_vl_produtivo, ipeq_vl_improdutivo "
                           "FROM tb_insumo_preco_equipamento "
                           "WHERE font_sg_fonte = :fonte AND insu_nr_codigo IN (%1)")
                .arg(lista));
        for (const packet::Row &r : equipamentos.rows) {
            const auto insumo = lidos.find(int(Numero(r[0])));
            if (insumo == lidos.end() || insumo->tipo != u'E')
                continue;
            RegistroEquipamento registro;
            registro.custo.produtivo = Numero(r[4]);
            registro.custo.improdutivo = Numero(r[5]);
            insumo->equipamentos.insert(PeriodoDaLinha(equipamentos, r), registro);
        }
    }
    // The batch enters the snapshot under the source it was read for, which GarantirInsumos has
    // already upper-cased.
    for (auto i = lidos.cbegin(); i != lidos.cend(); ++i)
        m_base.insumos.insert({fonte, i.key()}, i.value());
}

bool PrecosJanela::GarantirServico(const ChaveItem &chaveDada)
{
    const ChaveItem chave {chaveDada.fonte.toUpper(), chaveDada.codigo};
    // A repeated call answers from the first one without a read, whether or not the service was
    // found.
    if (m_servicosLidos.contains(chave))
        return m_base.servicos.contains(chave);
    m_servicosLidos.insert(chave);
    const packet::Params params = ParametrosItem(chave);
    const packet::Dataset dados = m_broker.GetRecords(ProvedorSql, params,
        QStringLiteral("SELECT serv_tx_descricao, serv_sg_unidade FROM tb_servico "
                       "WHERE font_sg_fonte = :fonte AND serv_nr_codigo = :codigo"));
    // A service missing from tb_servico stays marked as read and is not stored.
    if (dados.rows.empty())
        return false;
    Servico servico;
    servico.descricao = Texto(dados.rows.front()[0]);
    servico.unidade = Texto(dados.rows.front()[1]);
    const packet::Dataset precos = m_broker.GetRecords(ProvedorSql, params,
        QStringLiteral("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, svpr_vl_unitario, "
                       "svpr_in_padrao, svpr_vl_prod_equipe FROM tb_servico_preco "
                       "WHERE font_sg_fonte = :fonte AND serv_nr_codigo = :codigo"));
    for (const packet::Row &r : precos.rows) {
        PrecoServico preco;
        preco.unitario = Numero(r[3]);
        // A blank or null standard indicator defaults to 'U'.
        preco.padrao = Caractere(r[4]).isNull() ? QChar(u'U') : Caractere(r[4]);
        preco.producaoEquipe = Numero(r[5]);
        servico.precos.insert(PeriodoDaLinha(precos, r), preco);
    }
    m_base.servicos.insert(chave, servico);
    return true;
}

void PrecosJanela::GarantirComposicao(const QList<LinhaComposicao> &composicao, const Periodo &p)
{
    // The period the auxiliary services lend their composition from. Without one, the services are
    // still read but none of their compositions are.
    const std::optional<Periodo> x = PeriodoAuxiliar(m_base, p, Variante::Janela);
    // Inputs are batched first, so the per-line GarantirInsumo calls below find each one already
    // marked and issue no read.
    GarantirInsumos(InsumosDe(composicao));
    for (const LinhaComposicao &linha : composicao) {
        if (linha.item.codigo <= 0)
            continue;
        if (linha.tipo == u'S') {
            if (GarantirServico(linha.item) && x)
                GarantirComposicaoServico(linha.item, *x);
        } else {
            GarantirInsumo(linha.item);
        }
    }
}

void PrecosJanela::GarantirComposicaoServico(const ChaveItem &chaveDada, const Periodo &x)
{
    const ChaveItem chave {chaveDada.fonte.toUpper(), chaveDada.codigo};
    // One mark per service and period: source VOSK, code 12 and period 7/3/1 give "VOSK/12/7-3-1".
    const QString marca
        = QStringLiteral("%1/%2/%3-%4-%5")
              .arg(chave.fonte, QString::number(chave.codigo), QString::number(x.ano),
                  QString::number(x.mes), QString::number(x.ordem));
    if (m_composicoesLidas.contains(marca))
        return;
    // Marked before the read, so a service that reaches itself through its own composition stops
    // the recursion here.
    m_composicoesLidas.insert(marca);
    auto servico = m_base.servicos.find(chave);
    // Nothing is read when the service is not in the snapshot or has no price row for x, because
    // the composition is stored inside that row.
    if (servico == m_base.servicos.end() || !servico->precos.contains(x))
        return;
    packet::Params params = ParametrosItem(chave);
    params.emplace_back(QStringLiteral("ano"), qint64(x.ano));
    params.emplace_back(QStringLiteral("mes"), qint64(x.mes));
    params.emplace_back(QStringLiteral("ordem"), qint64(x.ordem));
    const packet::Dataset linhas = m_broker.GetRecords(ProvedorSql, params,
        QStringLiteral("SELECT comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade, "
                       "comp_vl_produtividade, comp_vl_improdutividade, comp_in_insumo "
                       "FROM tb_composicao WHERE font_sg_fonte = :fonte AND "
                       "serv_nr_codigo = :codigo AND peri_nr_ano = :ano AND "
                       "peri_nr_mes = :mes AND peri_nr_ordem = :ordem "
                       "ORDER BY comp_in_tipo, comp_sg_fonte, comp_nr_codigo"));
    QList<LinhaComposicao> composicao;
    for (const packet::Row &r : linhas.rows) {
        LinhaComposicao l;
        l.tipo = Caractere(r[0]);
        // Sources are upper-cased here as well, so the nested keys match those GarantirServico and
        // LerInsumos store.
        l.item = {Texto(r[1]).toUpper(), int(Numero(r[2]))};
        l.quantidade = Numero(r[3]);
        l.produtividade = Numero(r[4]);
        l.improdutividade = Numero(r[5]);
        l.insumo = Caractere(r[6]);
        composicao.append(l);
    }
    servico = m_base.servicos.find(chave); // the hash may have grown meanwhile
    servico->precos[x].composicao = composicao;
    // The auxiliary service's own items, priced in x and in the period it lends from.
    GarantirInsumos(InsumosDe(composicao));
    // Nested services take their composition of the same x rather than a new auxiliary period; the
    // recursion ends once every mark is set.
    for (const LinhaComposicao &l : composicao) {
        if (l.tipo == u'S') {
            if (GarantirServico(l.item))
                GarantirComposicaoServico(l.item, x);
        } else {
            GarantirInsumo(l.item);
        }
    }
}

} // namespace vosk::pricebase
