/*
 * Serves provider calls from tables kept in memory in a shared BancoMemoria, one SessaoMemoria per
 * connection. chamar dispatches on the lower-cased method name. StartTransaction gives the session
 * a deep copy of all tables, dados() routes reads and writes to that copy until Commit moves it
 * back or Rollback drops it, and otherwise to the shared tables. ApplyUpdates decodes the delta
 * and replays it on a copy of one table through aplicar, recursing into nested deltas. It collects
 * per-row errors and keeps the result only within the allowed error count. The bank's mutex guards
 * the tables.
 */
#include "tests/data/ServidorMemoria.h"

#include "tests/data/AmostrasDados.h"

#include "packet/PacketCodec.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"

#include <QMutexLocker>
#include <QThread>

using namespace vosk;
using packet::Change;

namespace {

// One refused delta row: the path of its delta, its index there, and the message.
struct ErroLinha
{
    QString caminho; // as the providers report it: "" or "3/tb_obra/0/tb_orcamento"
    int linha = 0;
    QString mensagem;
};

// This is an exact, case-sensitive match of any text value against "RECUSAR".
bool recusada(const packet::Row &linha)
{
    for (const packet::Value &v : linha) {
        if (const auto *s = std::get_if<QString>(&v); s && *s == QLatin1String("RECUSAR"))
            return true;
    }
    return false;
}

// Only key fields are compared, by position. On a table with no key fields every row matches, so
// the first row is returned, or -1 when the table is empty.
int acharPorChave(const packet::Dataset &t, const packet::Row &valores)
{
    for (size_t r = 0; r < t.rows.size(); ++r) {
        bool igual = true;
        for (int f = 0; f < t.fields.size() && igual; ++f) {
            if (t.fields.at(f).key)
                igual = t.rows[r][size_t(f)] == valores[size_t(f)];
        }
        if (igual)
            return int(r);
    }
    return -1;
}

void aplicar(
    packet::Dataset &t, const packet::Delta &delta, const QString &base, QList<ErroLinha> &erros);

// Each nested delta is keyed by field index, and the row's value there must hold a DatasetPtr, or
// std::get throws. For example, prefix "3" and field tb_obra give the path "3/tb_obra".
void aplicarDetalhes(packet::Row &linha, const packet::Delta &delta, const packet::DeltaRow &d,
    const QString &prefixo, QList<ErroLinha> &erros)
{
    for (const auto &[campo, sub] : d.details) {
        auto &ptr = std::get<packet::DatasetPtr>(linha[size_t(campo)]);
        aplicar(*ptr, *sub, prefixo + QLatin1Char('/') + delta.fields.at(campo).name, erros);
    }
}

// Rows in the delta's order; nested rows after their master's insert or change and before
// its delete; a refused row's nested rows are skipped.
void aplicar(
    packet::Dataset &t, const packet::Delta &delta, const QString &base, QList<ErroLinha> &erros)
{
    for (size_t i = 0; i < delta.rows.size(); ++i) {
        const packet::DeltaRow &d = delta.rows[i];
        // With base "" and i = 3 the prefix is "3"; with base "3/tb_obra" and i = 0 it becomes
        // "3/tb_obra/0".
        const QString prefixo
            = (base.isEmpty() ? QString() : base + QLatin1Char('/')) + QString::number(i);
        const auto recusar = [&](const QString &mensagem) {
            // The error records this delta's own path (base), not the row prefix.
            erros.append({base, int(i), mensagem});
        };
        if (d.change == Change::Insert) {
            // The "RECUSAR" check wins over a duplicate key. In both cases, continue skips the
            // row's nested deltas.
            if (recusada(d.current) || acharPorChave(t, d.current) >= 0) {
                recusar(recusada(d.current) ? QStringLiteral("Valor recusado pelo banco de dados.")
                                            : QStringLiteral("Violação de chave primária."));
                continue;
            }
            packet::Row nova = d.current;
            // Each nested column gets an empty dataset with the declared nested fields, so that
            // nested inserts have somewhere to go.
            for (int f = 0; f < t.fields.size(); ++f) {
                if (t.fields.at(f).type == packet::FieldType::Dataset) {
                    auto aninhado = std::make_shared<packet::Dataset>();
                    aninhado->fields = t.fields.at(f).fields;
                    nova[size_t(f)] = aninhado;
                }
            }
            aplicarDetalhes(nova, delta, d, prefixo, erros);
            t.rows.push_back(std::move(nova));
            continue;
        }
        // Edits and deletes find their row by the original key values.
        const int r = acharPorChave(t, d.original);
        if (r < 0) {
            recusar(QStringLiteral("Registro não encontrado."));
            continue;
        }
        // Nested deltas run against the row before it is erased.
        if (d.change == Change::Delete) {
            aplicarDetalhes(t.rows[size_t(r)], delta, d, prefixo, erros);
            t.rows.erase(t.rows.begin() + r);
            continue;
        }
        if (recusada(d.current)) {
            recusar(QStringLiteral("Valor recusado pelo banco de dados."));
            continue;
        }
        // Only the columns flagged as changed are overwritten.
        for (size_t f = 0; f < d.changed.size(); ++f) {
            if (d.changed[f])
                t.rows[size_t(r)][f] = d.current[f];
        }
        aplicarDetalhes(t.rows[size_t(r)], delta, d, prefixo, erros);
    }
}

// Deep copy: nested datasets are shared pointers.
packet::Dataset copiar(const packet::Dataset &d)
{
    packet::Dataset c;
    c.fields = d.fields;
    for (const packet::Row &linha : d.rows) {
        packet::Row nova = linha;
        for (packet::Value &v : nova) {
            if (auto *p = std::get_if<packet::DatasetPtr>(&v); p && *p)
                v = std::make_shared<packet::Dataset>(copiar(**p));
        }
        c.rows.push_back(std::move(nova));
    }
    return c;
}

std::map<QString, packet::Dataset> copiar(const std::map<QString, packet::Dataset> &m)
{
    std::map<QString, packet::Dataset> c;
    for (const auto &[nome, d] : m)
        c.emplace(nome, copiar(d));
    return c;
}

} // namespace

// tabelas.at throws std::out_of_range for an unknown provider.
packet::Dataset BancoMemoria::tabela(const QString &provider)
{
    QMutexLocker trava(&mutex);
    return copiar(tabelas.at(provider.toLower()));
}

SessaoMemoria::SessaoMemoria(BancoMemoria &banco)
    : m_banco(banco)
{ }

std::map<QString, packet::Dataset> &SessaoMemoria::dados()
{
    return m_transacao ? m_copia : m_banco.tabelas;
}

QCborArray SessaoMemoria::chamar(const QString &metodo, const QCborArray &args)
{
    const QString m = metodo.toLower();
    if (m == QLatin1String("login"))
        return {QStringLiteral("OK"), QStringLiteral("FIREBIRD"), QStringLiteral("ro_admin"),
            QStringLiteral("Teste")};
    if (m == QLatin1String("starttransaction")) {
        QMutexLocker trava(&m_banco.mutex);
        // A second StartTransaction discards the earlier copy.
        m_copia = copiar(m_banco.tabelas);
        m_transacao = true;
        return {};
    }
    if (m == QLatin1String("commit")) {
        QMutexLocker trava(&m_banco.mutex);
        // Commit replaces every table, including changes other sessions made meanwhile; without a
        // transaction it only clears the flag.
        if (m_transacao)
            m_banco.tabelas = std::move(m_copia);
        m_transacao = false;
        return {};
    }
    if (m == QLatin1String("rollback")) {
        m_transacao = false;
        m_copia.clear();
        return {};
    }
    if (m == QLatin1String("getrecords"))
        return getRecords(args);
    if (m == QLatin1String("applyupdates"))
        return applyUpdates(args);
    if (m == QLatin1String("getparams"))
        return getParams(args);
    throw remote::ErroChamada(QStringLiteral("Método desconhecido: %1").arg(metodo));
}

void SessaoMemoria::encerrar()
{
    m_transacao = false;
    m_copia.clear();
}

// args holds the provider name, then the params packet. A row is dropped when any param names an
// existing field, is not null, and differs; for example, insu_nr_codigo = 2 on insumos keeps only
// "Água".
QCborArray SessaoMemoria::getRecords(const QCborArray &args)
{
    packet::Params params;
    QString erro;
    if (!packet::decodeParams(*remote::bytesDoPacote(args.at(1)), &params, &erro))
        throw remote::ErroChamada(erro);
    QMutexLocker trava(&m_banco.mutex);
    const auto it = dados().find(args.at(0).toString().toLower());
    if (it == dados().end())
        throw remote::ErroChamada(
            QStringLiteral("Provedor desconhecido: %1").arg(args.at(0).toString()));
    packet::Dataset saida = copiar(it->second);
    std::erase_if(saida.rows, [&](const packet::Row &linha) {
        for (const auto &[nome, valor] : params) {
            const int f = saida.indexOf(nome);
            if (f >= 0 && !packet::isNull(valor) && !(linha[size_t(f)] == valor))
                return true;
        }
        return false;
    });
    return {remote::valorPacote(packet::encodeDataset(saida))};
}

QCborArray SessaoMemoria::getParams(const QCborArray &args)
{
    QMutexLocker trava(&m_banco.mutex);
    // The answer is one null param per key field, in field order.
    const packet::Dataset &t = dados().at(args.at(0).toString().toLower());
    packet::Params p;
    for (const packet::FieldDef &f : t.fields) {
        if (f.key)
            p.emplace_back(f.name, packet::Value());
    }
    return {remote::valorPacote(packet::encodeParams(p))};
}

QCborArray SessaoMemoria::applyUpdates(const QCborArray &args)
{
    // args holds the provider, the delta packet and the maximum error count.
    const QString provider = args.at(0).toString().toLower();
    packet::Delta delta;
    QString erro;
    if (!packet::decodeDelta(*remote::bytesDoPacote(args.at(1)), &delta, &erro))
        throw remote::ErroChamada(erro);
    const qint64 maximo = args.at(2).toInteger();
    QList<ErroLinha> erros;
    {
        QMutexLocker trava(&m_banco.mutex);
        // The raw delta is recorded even when the batch is then rejected.
        m_banco.deltas.push_back(*remote::bytesDoPacote(args.at(1)));
        packet::Dataset trabalho = copiar(dados().at(provider));
        aplicar(trabalho, delta, {}, erros);
        // A negative maximum keeps the applied rows whatever the errors. With maximo 0 and one
        // error, the table stays unchanged.
        if (maximo < 0 || erros.size() <= maximo)
            dados()[provider] = std::move(trabalho);
        ++m_banco.aplicacoes;
    }
    // The stall comes after the mutex is released, so other sessions are not blocked.
    if (provider == m_banco.provedorLento)
        QThread::msleep(ulong(m_banco.esperaMs));
    packet::Dataset pacote;
    pacote.fields = {amostras::campo(QStringLiteral("CAMINHO"), packet::FieldType::String, 250),
        amostras::campo(QStringLiteral("LINHA"), packet::FieldType::Integer),
        amostras::campo(QStringLiteral("MENSAGEM"), packet::FieldType::Memo),
        amostras::campo(QStringLiteral("CODIGO"), packet::FieldType::BigInt)};
    for (const ErroLinha &e : erros)
        pacote.rows.push_back({e.caminho, qint64(e.linha), e.mensagem, qint64(0)});
    // The answer is the error count, then a packet with one row per error and CODIGO always 0.
    return {qint64(erros.size()), remote::valorPacote(packet::encodeDataset(pacote))};
}
