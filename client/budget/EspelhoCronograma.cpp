#include "client/budget/EspelhoCronograma.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/data/Valores.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraCron.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "core/Decimal.h"

#include <cmath>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;

namespace {

// A field read once: empty, or its value.
std::optional<int> inteiroOpcional(const Field *f)
{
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

bool mesmoInteiro(const Field *f, const std::optional<int> &v)
{
    const packet::Value atual = f->value();
    return packet::isNull(atual) ? !v : v && data::paraInteiro(atual) == *v;
}

bool mesmoNumero(const Field *f, const std::optional<double> &v)
{
    const std::optional<double> atual = numeroOpcional(f);
    return !atual ? !v : v && std::abs(*atual - *v) < 0.005;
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

int inteiroDe(const ClientDataSet &ds, const QString &campo, int vazio)
{
    const Field *f = ds.fieldByName(campo);
    return f->isNull() ? vazio : int(f->asInteger());
}

} // namespace

QList<CronogramaGravado> LerCronogramaGravado(ClientDataSet &ds)
{
    QList<CronogramaGravado> gravados;
    if (!ds.active())
        return gravados;
    gravados.reserve(ds.recordCount());
    const CamposCronograma c(ds);
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            CronogramaGravado g;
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
    QHash<QPair<int, int>, qsizetype> posicao;
    posicao.reserve(gravados.size());
    for (qsizetype i = 0; i < gravados.size(); ++i)
        posicao.insert({gravados.at(i).orcamento, gravados.at(i).periodo}, i);
    QList<bool> vistos(gravados.size(), false);
    const CamposCronograma c(ds);
    const auto escrever = [&](const CronogramaGravado &g) {
        escreverInteiro(c.inicio, g.inicio);
        escreverInteiro(c.duracao, g.duracao);
        escreverNumero(c.percentual, g.percentual);
        escreverNumero(c.valor, g.valor);
        escreverNumero(c.percentualObra, g.percentualObra);
    };
    const data::ControlesDesligados quieto(ds);
    for (int r = ds.recordCount(); r >= 1; --r) {
        ds.setRecNo(r);
        const QPair<int, int> chave {
            inteiroOpcional(c.orcamento).value_or(0), inteiroOpcional(c.periodo).value_or(0)};
        const auto i = posicao.constFind(chave);
        if (i == posicao.constEnd() || vistos.at(*i)) {
            ds.deleteRecord();
            continue;
        }
        vistos[*i] = true;
        const CronogramaGravado &g = gravados.at(*i);
        if (mesmoInteiro(c.inicio, g.inicio) && mesmoInteiro(c.duracao, g.duracao)
            && mesmoNumero(c.percentual, g.percentual) && mesmoNumero(c.valor, g.valor)
            && mesmoNumero(c.percentualObra, g.percentualObra)) {
            continue;
        }
        ds.edit();
        escrever(g);
        ds.post();
    }
    for (qsizetype i = 0; i < gravados.size(); ++i) {
        if (vistos.at(i))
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
    return u.isEmpty() ? QChar() : u.at(0);
}

ObraCronograma LerObraCronograma(const ConjuntosEmpreendimento &c, const Orcamento &orcamento)
{
    const ClientDataSet &o = *c.cdsObra;
    ObraCronograma obra;
    obra.codigo = inteiroDe(o, tb_empreendimento_obra::obra_nr_codigo, 0);
    obra.descricao = o.fieldByName(tb_empreendimento_obra::obra_tx_descricao)->asString();
    obra.inicio = inteiroDe(o, tb_empreendimento_obra::obra_nr_periodo_inicio, 1);
    obra.periodos
        = std::max(1, inteiroDe(o, tb_empreendimento_obra::obra_nr_periodo_cronograma, 1));
    obra.valor = o.fieldByName(tb_empreendimento_obra::obra_vl_faturamento)->asFloat();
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
    const int atual = o.recNo();
    const data::ControlesDesligados quieto(o);
    for (int i = 1; i <= o.recordCount(); ++i) {
        o.setRecNo(i);
        ObraCronograma obra = LerObraCronograma(c, orcamento);
        if (obras.isEmpty() || obras.contains(obra.codigo)) {
            CronogramaObra r = MontarCronogramaObra(obra, unidade);
            EscreverCronogramaGravado(
                *c.cdsEmpreendimentoObraCronograma, r.gravados, empreendimento, obra.codigo);
            gravados.insert(obra.codigo, std::move(r.gravados));
            if (lidas)
                obra.gravados = LerCronogramaGravado(*c.cdsEmpreendimentoObraCronograma);
        }
        if (lidas)
            lidas->append(std::move(obra));
    }
    if (atual >= 1 && atual <= o.recordCount())
        o.setRecNo(atual);
    return gravados;
}

} // namespace vosk::budget
