/*
 * ColetaManual reads one supplier's collection rows, picks the stored quotes out of them by source
 * and input code, and writes a save plan as a delta on dspFornecedorInsumoPreco followed by the
 * collection calculation, both inside one transaction. LerHistoricoColeta reads every supplier's
 * quote of one input in a period through the SQL provider and converts each one to a price per
 * unit of the input. The helpers read packet values without complaint: a null or a value of
 * another type becomes an empty string or an invalid date.
 */
#include "client/pricebase/ColetaPrecos.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/GravacaoLote.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/Transacao.h"
#include "core/Decimal.h"

namespace vosk::pricebase {

namespace {

using packet::FieldDef;
using packet::FieldType;
using packet::Value;

// Size and scale default to 0 for types that do not use them.
FieldDef Campo(const char *nome, FieldType tipo, int tamanho = 0, int escala = 0)
{
    return CampoDelta(QLatin1String(nome), tipo, tamanho, escala);
}

// The fields of a quote as dspFornecedorInsumoPreco writes it: the six key fields first.
QList<FieldDef> CamposCotacao()
{
    return {Campo("FORN_NR_CODIGO", FieldType::SmallInt),
        Campo("FONT_SG_FONTE", FieldType::String, 8), Campo("INSU_NR_CODIGO", FieldType::Integer),
        Campo("PERI_NR_ANO", FieldType::SmallInt), Campo("PERI_NR_MES", FieldType::SmallInt),
        Campo("PERI_NR_ORDEM", FieldType::Integer),
        Campo("FRIP_IN_TIPO_COLETA", FieldType::String, 1),
        Campo("FRIP_VL_UNITARIO", FieldType::Numeric, 0, 2),
        Campo("FRIP_DT_COLETA", FieldType::DateTime)};
}

QString Texto(const Value &v)
{
    const auto *t = std::get_if<QString>(&v);
    return t ? *t : QString();
}

QDateTime Data(const Value &v)
{
    const auto *d = std::get_if<QDateTime>(&v);
    return d ? *d : QDateTime();
}

// Dates travel as wall-clock times marked UTC.
Value ValorData(const QDateTime &d)
{
    if (!d.isValid())
        return {};
    return QDateTime(d.date(), d.time(), Qt::UTC);
}

const QString ProvedorSql = QStringLiteral("dspSQL");

} // namespace

ColetaManual::ColetaManual(data::ConnectionBroker &broker)
    : m_broker(broker)
{ }

packet::Dataset ColetaManual::Ler(int fornecedor)
{
    return m_broker.GetRecords(QStringLiteral("dspColetaManual"),
        {{QStringLiteral("FORN_NR_CODIGO"), qint64(fornecedor)}});
}

QHash<ChaveItem, PrecoArmazenado> ColetaManual::Armazenados(const packet::Dataset &linhas)
{
    // Column positions are looked up once by their upper-case names, as the provider returns them.
    const int fonte = linhas.indexOf(QStringLiteral("FONT_SG_FONTE"));
    const int codigo = linhas.indexOf(QStringLiteral("INSU_NR_CODIGO"));
    const int tipo = linhas.indexOf(QStringLiteral("FRIP_IN_TIPO_COLETA"));
    const int data = linhas.indexOf(QStringLiteral("FRIP_DT_COLETA"));
    const int preco = linhas.indexOf(QStringLiteral("FRIP_VL_UNITARIO"));
    QHash<ChaveItem, PrecoArmazenado> armazenados;
    for (const packet::Row &r : linhas.rows) {
        // A stored quote always has its type; an input without one has nothing there.
        if (packet::isNull(r[size_t(tipo)]) && packet::isNull(r[size_t(preco)]))
            continue;
        PrecoArmazenado p;
        p.tipo = Texto(r[size_t(tipo)]);
        p.data = Data(r[size_t(data)]);
        // A row with a type but a null price is kept, with its price left unset.
        if (!packet::isNull(r[size_t(preco)]))
            p.preco = Numero(r[size_t(preco)]);
        // QHash::insert replaces, so if a key repeated, the later row would win.
        armazenados.insert({Texto(r[size_t(fonte)]), int(Numero(r[size_t(codigo)]))}, p);
    }
    return armazenados;
}

void ColetaManual::Salvar(
    int fornecedor, const Periodo &aberto, const QList<AlteracaoColeta> &plano)
{
    DeltaTabela delta(QStringLiteral("dspFornecedorInsumoPreco"), CamposCotacao(), 6);
    for (const AlteracaoColeta &a : plano) {
        // Each quote is keyed by supplier, source, input code and the open period's year, month
        // and order.
        packet::Row chave {qint64(fornecedor), a.insumo.fonte, qint64(a.insumo.codigo),
            qint64(aberto.ano), qint64(aberto.mes), qint64(aberto.ordem)};
        if (a.tipo == TipoAlteracaoColeta::Excluir) {
            delta.Excluir(std::move(chave));
            continue;
        }
        // Inserted and altered quotes are written with type "M" and the price as a two-decimal
        // Decimal; exclusions carry the key alone.
        chave.insert(
            chave.end(), {QStringLiteral("M"), Decimal::fromDouble(a.preco, 2), ValorData(a.data)});
        if (a.tipo == TipoAlteracaoColeta::Inserir)
            delta.Inserir(std::move(chave));
        else
            delta.Alterar(std::move(chave));
    }
    // The calculation runs in the same transaction as the writes, so it works on the quotes just
    // written.
    EmTransacao(m_broker, [&] {
        delta.Aplicar(m_broker);
        m_broker.Execute(QStringLiteral("dspCalculoColeta"), {});
    });
}

void ColetaManual::Calcular()
{
    EmTransacao(m_broker, [&] { m_broker.Execute(QStringLiteral("dspCalculoColeta"), {}); });
}

QList<LinhaHistorico> LerHistoricoColeta(data::ConnectionBroker &broker, const ChaveItem &insumo,
    const Periodo &periodo, double fatorInsumo)
{
    // The loop below reads columns by position, so their order must follow this SELECT; the LEFT
    // JOIN keeps quotes whose supplier has no conversion factor for the input.
    const packet::Dataset d = broker.GetRecords(ProvedorSql,
        {{QStringLiteral("fonte"), insumo.fonte}, {QStringLiteral("codigo"), qint64(insumo.codigo)},
            {QStringLiteral("ano"), qint64(periodo.ano)},
            {QStringLiteral("mes"), qint64(periodo.mes)},
            {QStringLiteral("ordem"), qint64(periodo.ordem)}},
        QStringLiteral("SELECT a.forn_nr_codigo, b.forn_tx_fantasia, a.frip_vl_unitario, "
                       "a.frip_dt_coleta, a.frip_in_tipo_coleta, c.frin_vl_fator_conversao "
                       "FROM tb_fornecedor_insumo_preco a "
                       "JOIN tb_fornecedor b ON a.forn_nr_codigo = b.forn_nr_codigo "
                       "LEFT JOIN tb_fornecedor_insumo c ON c.forn_nr_codigo = a.forn_nr_codigo "
                       "AND c.font_sg_fonte = a.font_sg_fonte AND "
                       "c.insu_nr_codigo = a.insu_nr_codigo "
                       "WHERE a.font_sg_fonte = :fonte AND a.insu_nr_codigo = :codigo "
                       "AND a.peri_nr_ano = :ano AND a.peri_nr_mes = :mes "
                       "AND a.peri_nr_ordem = :ordem "
                       "ORDER BY b.forn_tx_fantasia, a.forn_nr_codigo"));
    QList<LinhaHistorico> linhas;
    for (const packet::Row &r : d.rows) {
        LinhaHistorico l;
        l.fornecedor = int(Numero(r[0]));
        l.fantasia = Texto(r[1]);
        l.cotado = Numero(r[2]);
        // The price per unit of the input combines the quoted price, the supplier's conversion
        // factor and the input's own factor.
        l.precoColetado = PrecoColetadoHistorico(l.cotado, Numero(r[5]), fatorInsumo);
        l.data = Data(r[3]);
        l.tipo = Texto(r[4]);
        linhas.append(l);
    }
    return linhas;
}

} // namespace vosk::pricebase
