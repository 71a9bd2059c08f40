/*
 * Copies a work's schedule between the rows of cdsEmpreendimentoObraCronograma and lists of
 * CronogramaGravado keyed by (budget row code, period). LerCronogramaGravado reads the rows into a
 * list. EscreverCronogramaGravado brings the rows in line with a list by deleting, editing or
 * appending only where they differ. CalcularCronogramasObras walks the works of cdsObra, builds
 * each chosen work's schedule with MontarCronogramaObra and writes it back, each time leaving the
 * work it started on current again. DeixarCronogramaAoBanco undoes pending schedule changes tied
 * to budget rows that are deleted or gone and returns those deleted codes by work. That result is
 * what EsquecerCronogramaDasExcluidas takes to drop those rows.
 */
#include "client/budget/EspelhoCronograma.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/data/Valores.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraCron.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "core/Decimal.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;

namespace {

// A field's value read once (a schedule's walks read hundreds of thousands of rows), as
// isNull and asInteger or asFloat would give it.
std::optional<int> inteiroOpcional(const Field *f)
{
    // The value is read once instead of calling isNull and then asInteger, which would read it
    // twice per row.
    const packet::Value v = f->value();
    return packet::isNull(v) ? std::optional<int>() : std::optional<int>(int(data::paraInteiro(v)));
}

std::optional<double> numeroOpcional(const Field *f)
{
    const packet::Value v = f->value();
    return packet::isNull(v) ? std::optional<double>() : std::optional<double>(data::paraDouble(v));
}

// A stored schedule row's fields, found once for a walk over the rows.
struct CamposCronograma
{
    // The field pointers belong to the data set they were found in, and are only valid for walks
    // over that data set.
    Field *orcamento, *periodo, *inicio, *duracao, *percentual, *valor, *percentualObra;

    explicit CamposCronograma(const ClientDataSet &ds)
    {
        orcamento = ds.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo);
        periodo = ds.fieldByName(tb_empreendimento_obra_cron::cron_nr_periodo);
        inicio = ds.fieldByName(tb_empreendimento_obra_cron::cron_nr_inicio);
        duracao = ds.fieldByName(tb_empreendimento_obra_cron::cron_nr_duracao);
        percentual = ds.fieldByName(tb_empreendimento_obra_cron::cron_pr_execucao);
        valor = ds.fieldByName(tb_empreendimento_obra_cron::cron_vl_execucao);
        percentualObra = ds.fieldByName(tb_empreendimento_obra_cron::cron_pr_obra);
    }
};

// A null value matches only a null value. Two values match when they are equal.
bool mesmoInteiro(const Field *f, const std::optional<int> &v)
{
    const std::optional<int> atual = inteiroOpcional(f);
    return atual ? v && *atual == *v : !v;
}

bool mesmoNumero(const Field *f, const std::optional<double> &v)
{
    const std::optional<double> atual = numeroOpcional(f);
    // Numbers match within 0.005, half the cent step that escreverNumero rounds to. A stored 12.34
    // and a computed 12.3449 (difference 0.0049) count as equal, so no edit is made.
    return atual ? v && std::abs(*atual - *v) < 0.005 : !v;
}

void escreverInteiro(Field *f, const std::optional<int> &v)
{
    if (v)
        f->setAsInteger(*v);
    else
        f->clear();
}

void escreverNumero(Field *f, const std::optional<double> &v)
{
    if (v)
        f->setAsDecimal(Decimal::fromDouble(*v, 2));
    else
        f->clear();
}

// The rows of a list by key (budget row code, period), for a walk that looks up each stored row
// once: found by halves in key order, the order the builders give them in (another list is
// sorted by its positions), the last of a key standing for it.
class OrdemGravados
{
public:
    // The list is only referenced, so it must outlive this object. If it is already in key order,
    // no index is built. Otherwise indices are stable-sorted, so equal keys keep their list order
    // and the last listed one stands for the key.
    explicit OrdemGravados(const QList<CronogramaGravado> &gravados)
        : m_gravados(gravados)
    {
        const auto menor = [](const CronogramaGravado &a, const CronogramaGravado &b) {
            return chave(a) < chave(b);
        };
        if (std::is_sorted(gravados.begin(), gravados.end(), menor))
            return;
        m_ordem.resize(size_t(gravados.size()));
        std::iota(m_ordem.begin(), m_ordem.end(), qsizetype(0));
        std::stable_sort(m_ordem.begin(), m_ordem.end(),
            [&](qsizetype a, qsizetype b) { return menor(gravados.at(a), gravados.at(b)); });
    }

    // The position of the key's row; -1 when there is none.
    qsizetype achar(int orcamento, int periodo) const
    {
        const std::pair<int, int> k {orcamento, periodo};
        // Upper-bound search: de ends at the first position whose key is greater than k.
        qsizetype de = 0, ate = m_gravados.size(); // the first past the key is in [de, ate]
        while (de < ate) {
            const qsizetype meio = de + (ate - de) / 2;
            if (k < chave(m_gravados.at(posicao(meio))))
                ate = meio;
            else
                de = meio + 1;
        }
        // The entry before de is the last one not greater than k. For keys
        // (5,1),(5,2),(5,2),(7,1), achar(5,2) gives the second (5,2). achar(6,1) lands after
        // (5,2), whose key differs, so it gives -1.
        if (de == 0 || chave(m_gravados.at(posicao(de - 1))) != k)
            return -1;
        return posicao(de - 1);
    }

private:
    static std::pair<int, int> chave(const CronogramaGravado &g)
    {
        return {g.orcamento, g.periodo};
    }
    qsizetype posicao(qsizetype i) const { return m_ordem.empty() ? i : m_ordem[size_t(i)]; }

    const QList<CronogramaGravado> &m_gravados;
    std::vector<qsizetype> m_ordem; // empty when the list is in key order
};

// A null field gives the caller's default instead of 0.
int inteiroDe(const ClientDataSet &ds, const QString &campo, int vazio)
{
    const Field *f = ds.fieldByName(campo);
    return f->isNull() ? vazio : int(f->asInteger());
}

} // namespace

QList<CronogramaGravado> LerCronogramaGravado(ClientDataSet &ds)
{
    QList<CronogramaGravado> gravados;
    // An inactive data set gives an empty list.
    if (!ds.active())
        return gravados;
    gravados.reserve(ds.recordCount());
    const CamposCronograma c(ds);
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            CronogramaGravado g;
            // A null budget code or period is read as 0 and keyed as such.
            g.orcamento = inteiroOpcional(c.orcamento).value_or(0);
            g.periodo = inteiroOpcional(c.periodo).value_or(0);
            g.inicio = inteiroOpcional(c.inicio);
            g.duracao = inteiroOpcional(c.duracao);
            g.percentual = numeroOpcional(c.percentual);
            g.valor = numeroOpcional(c.valor);
            g.percentualObra = numeroOpcional(c.percentualObra);
            gravados.append(g);
        });
    }
    return gravados;
}

void EscreverCronogramaGravado(
    ClientDataSet &ds, const QList<CronogramaGravado> &gravados, qint64 empreendimento, int obra)
{
    if (!ds.active())
        return;
    // vistos marks the list entries already matched to a row. Any left unmarked are appended at
    // the end.
    const OrdemGravados posicao(gravados);
    std::vector<bool> vistos(size_t(gravados.size()), false);
    const CamposCronograma c(ds);
    const auto escrever = [&](const CronogramaGravado &g) {
        escreverInteiro(c.inicio, g.inicio);
        escreverInteiro(c.duracao, g.duracao);
        escreverNumero(c.percentual, g.percentual);
        escreverNumero(c.valor, g.valor);
        escreverNumero(c.percentualObra, g.percentualObra);
    };
    const data::ControlesDesligados quieto(ds);
    // Rows are walked from the last to the first, so deleteRecord does not shift rows still to be
    // visited.
    for (int r = ds.recordCount(); r >= 1; --r) {
        ds.setRecNo(r);
        const qsizetype i = posicao.achar(
            inteiroOpcional(c.orcamento).value_or(0), inteiroOpcional(c.periodo).value_or(0));
        // A row with no entry in the list is deleted. So is a second row for a key already
        // matched, which leaves at most one row per key.
        if (i < 0 || vistos[size_t(i)]) {
            ds.deleteRecord();
            continue;
        }
        vistos[size_t(i)] = true;
        const CronogramaGravado &g = gravados.at(i);
        // Rows whose values all match are left alone, so unchanged rows are not put in edit.
        if (mesmoInteiro(c.inicio, g.inicio) && mesmoInteiro(c.duracao, g.duracao)
            && mesmoNumero(c.percentual, g.percentual) && mesmoNumero(c.valor, g.valor)
            && mesmoNumero(c.percentualObra, g.percentualObra)) {
            continue;
        }
        ds.edit();
        escrever(g);
        ds.post();
    }
    // Each unmatched entry is appended with the undertaking and work codes given by the caller.
    for (qsizetype i = 0; i < gravados.size(); ++i) {
        if (vistos[size_t(i)])
            continue;
        const CronogramaGravado &g = gravados.at(i);
        ds.append();
        ds.fieldByName(tb_empreendimento::empr_nr_codigo)->setAsInteger(empreendimento);
        ds.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->setAsInteger(obra);
        c.orcamento->setAsInteger(g.orcamento);
        c.periodo->setAsInteger(g.periodo);
        escrever(g);
        ds.post();
    }
}

QChar UnidadeTempoCronograma(const ClientDataSet &cdsCadastro)
{
    const QString u
        = cdsCadastro.fieldByName(tb_empreendimento::empr_in_periodo_cronograma)->asString();
    // The first character of the stored unit, or a null QChar when it is empty.
    return u.isEmpty() ? QChar() : u.at(0);
}

ObraCronograma LerObraCronograma(const ConjuntosEmpreendimento &c, const Orcamento &orcamento)
{
    const ClientDataSet &o = *c.cdsObra;
    ObraCronograma obra;
    obra.codigo = inteiroDe(o, tb_empreendimento_obra::obra_nr_codigo, 0);
    obra.descricao = o.fieldByName(tb_empreendimento_obra::obra_tx_descricao)->asString();
    // A null start period is read as 1. The period count is at least 1, so null or 0 both give 1.
    obra.inicio = inteiroDe(o, tb_empreendimento_obra::obra_nr_periodo_inicio, 1);
    obra.periodos
        = std::max(1, inteiroDe(o, tb_empreendimento_obra::obra_nr_periodo_cronograma, 1));
    obra.valor = o.fieldByName(tb_empreendimento_obra::obra_vl_faturamento)->asFloat();
    // The budget lines are taken only when the work appears in orcamento. Otherwise they stay as
    // ObraCronograma's default.
    if (const int i = IndiceObra(orcamento, obra.codigo); i >= 0)
        obra.linhas = orcamento.obras.at(i).linhas;
    obra.gravados = LerCronogramaGravado(*c.cdsEmpreendimentoObraCronograma);
    return obra;
}

QHash<int, QList<CronogramaGravado>> CalcularCronogramasObras(const ConjuntosEmpreendimento &c,
    const Orcamento &orcamento, const QList<int> &obras, QList<ObraCronograma> *lidas)
{
    QHash<int, QList<CronogramaGravado>> gravados;
    ClientDataSet &o = *c.cdsObra;
    if (!o.active() || o.isEmpty())
        return gravados;
    const QChar unidade = UnidadeTempoCronograma(*c.cdsCadastro);
    const qint64 empreendimento
        = c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->asInteger();
    // The current work is remembered and restored afterwards, but only if its position is still
    // within the records.
    const int atual = o.recNo();
    const data::ControlesDesligados quieto(o);
    for (int i = 1; i <= o.recordCount(); ++i) {
        o.setRecNo(i);
        ObraCronograma obra = LerObraCronograma(c, orcamento);
        // An empty obras list means every work is computed.
        if (obras.isEmpty() || obras.contains(obra.codigo)) {
            const CronogramaObra r = MontarCronogramaObra(obra, unidade);
            EscreverCronogramaGravado(
                *c.cdsEmpreendimentoObraCronograma, r.gravados, empreendimento, obra.codigo);
            gravados.insert(obra.codigo, r.gravados);
            // The dataset now holds these rows (in its own order): one list, shared, stands for
            // both.
            if (lidas)
                obra.gravados = r.gravados;
        }
        if (lidas)
            lidas->append(std::move(obra));
    }
    if (atual >= 1 && atual <= o.recordCount())
        o.setRecNo(atual);
    return gravados;
}

namespace {

// The codes of the work's stored budget rows the save deletes: the rows of its store deleted
// and still on the server.
QSet<int> LinhasQueSaem(const ClientDataSet &orc)
{
    // The row store is read directly, since it still holds deleted rows. A row deleted and never
    // stored on the server is not counted.
    QSet<int> codigos;
    const data::RowStore *s = orc.rowStore();
    const int coluna
        = s ? packet::indexOfField(s->fields, tb_empreendimento_obra_orca::orca_nr_codigo) : -1;
    if (coluna < 0)
        return codigos;
    for (const data::RowId id : s->order) {
        const data::RowState *estado = s->state(id);
        if (estado && estado->deleted && estado->onServer())
            codigos.insert(int(data::paraInteiro(s->value(id, coluna))));
    }
    return codigos;
}

// Runs `f` on each work in turn (current, its details following it), quietly; the work current
// before is current again.
template<class F> void ParaCadaObra(const ConjuntosEmpreendimento &c, F &&f)
{
    ClientDataSet &obras = *c.cdsObra;
    // Both the works and the schedule data set must be open. Otherwise f is never called.
    if (!obras.active() || obras.isEmpty() || !c.cdsEmpreendimentoObraCronograma->active())
        return;
    const int atual = obras.recNo();
    const data::ControlesDesligados quietas(obras);
    const data::ControlesDesligados quieto(*c.cdsEmpreendimentoObraCronograma);
    for (int o = 1; o <= obras.recordCount(); ++o) {
        obras.setRecNo(o);
        f(int(obras.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger()));
    }
    // The work current before the walk is restored after all works have been visited.
    obras.setRecNo(atual);
}

} // namespace

LinhasPorObra DeixarCronogramaAoBanco(const ConjuntosEmpreendimento &c)
{
    LinhasPorObra excluidas;
    ClientDataSet &cronograma = *c.cdsEmpreendimentoObraCronograma;
    ParaCadaObra(c, [&](int obra) {
        // Called per work, so the budget data set is read as it stands with that work current.
        const QSet<int> saem = LinhasQueSaem(*c.cdsOrcamento);
        // The two total codes always count as sheet rows, so their inserted schedule rows are
        // kept.
        QSet<int> linhas {CodigoTotalSimples, CodigoTotalAcumulado};
        for (const LinhaPlanilha &l : LerPlanilha(*c.cdsOrcamento))
            linhas.insert(l.id);
        const Field *linha = cronograma.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo);
        // Unmodified rows are never reverted. Changed rows of a budget row being deleted are
        // reverted. Inserted rows whose budget row is no longer in the sheet are reverted too. For
        // example, a new schedule row for code 42 is undone once row 42 is gone.
        cronograma.revertRecords([&](data::UpdateStatus estado) {
            if (estado == data::UpdateStatus::Unmodified)
                return false;
            const int codigo = int(linha->asInteger());
            return saem.contains(codigo)
                || (estado == data::UpdateStatus::Inserted && !linhas.contains(codigo));
        });
        // Only works with deleted budget rows are recorded. An empty result makes
        // EsquecerCronogramaDasExcluidas return at once.
        if (!saem.isEmpty())
            excluidas.insert(obra, saem);
    });
    return excluidas;
}

void EsquecerCronogramaDasExcluidas(
    const ConjuntosEmpreendimento &c, const LinhasPorObra &excluidas)
{
    if (excluidas.isEmpty())
        return;
    ClientDataSet &cronograma = *c.cdsEmpreendimentoObraCronograma;
    ParaCadaObra(c, [&](int obra) {
        const auto saem = excluidas.constFind(obra);
        if (saem == excluidas.constEnd())
            return;
        const Field *linha = cronograma.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo);
        // For the works in the map, rows of the listed codes are dropped whatever their update
        // status.
        cronograma.dropRecords(
            [&](data::UpdateStatus) { return saem->contains(int(linha->asInteger())); });
    });
}

} // namespace vosk::budget
