#include "client/budget/calc/Cronograma.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/TabelaGravados.h"
#include "client/pricebase/calc/Arredondamento.h"
#include "core/Dinheiro.h"
#include "core/Numeros.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace vosk::budget {

namespace {

// Sums and comparisons are exact at 2 decimals, as the fields hold the values and percentages.
const Decimal Zero {0, 2};
const Decimal Cem {10000, 2};

// An empty figure is 0.
Decimal duasCasas(std::optional<double> x)
{
    return x ? Decimal::fromDouble(*x, 2) : Zero;
}

double porcento(double parte, double todo)
{
    return todo > 0 ? pricebase::R2(parte / todo * 100.0) : 0.0;
}

using Gravados = TabelaGravados;

bool ehTotal(const LinhaCronograma &l)
{
    return l.orcamento == CodigoTotalSimples || l.orcamento == CodigoTotalAcumulado;
}

// The default start and duration of a period: on a row that is not a group, a period whose
// value is not zero (an empty value counts as not zero) and that has no start begins at 1 and
// lasts one period of the time unit.
void duracaoPadrao(CelulaCronograma &c, const LinhaCronograma &l, QChar unidade)
{
    if (l.tipo == u'G')
        return;
    if (c.valor && *c.valor == 0)
        return;
    if (c.inicio && *c.inicio != 0)
        return;
    c.inicio = 1;
    if (const int s = SubunidadesPeriodo(unidade); s > 0)
        c.duracao = s;
}

// Before a grid row is posted: a period without percentage is emptied; a group keeps no zero
// start or duration.
void limparPeriodos(LinhaCronograma &l)
{
    if (ehTotal(l))
        return;
    for (CelulaCronograma &c : l.periodos) {
        if (duasCasas(c.percentual) == Zero) {
            c.inicio.reset();
            c.duracao.reset();
            c.percentual.reset();
            c.valor.reset();
            c.percentualObra.reset();
        }
        if (l.tipo == u'G') {
            if (c.inicio == 0)
                c.inicio.reset();
            if (c.duracao == 0)
                c.duracao.reset();
        }
    }
}

// The stored row of a period from a grid cell: a budget row's period without percentage is
// stored empty; the total rows keep only the value and the percentage of the work.
CronogramaGravado gravadoDaCelula(int orcamento, int periodo, const CelulaCronograma &c, bool total)
{
    CronogramaGravado g;
    g.orcamento = orcamento;
    g.periodo = periodo;
    if (total) {
        g.valor = duasCasas(c.valor).toDouble();
        g.percentualObra = duasCasas(c.percentualObra).toDouble();
        return g;
    }
    if (c.percentual)
        g.percentual = duasCasas(c.percentual).toDouble();
    g.inicio = c.inicio;
    g.duracao = c.duracao;
    g.valor = duasCasas(c.valor).toDouble();
    g.percentualObra = duasCasas(c.percentualObra).toDouble();
    return NormalizarGravado(std::move(g));
}

CelulaCronograma celulaDoGravado(const CronogramaGravado &g)
{
    CelulaCronograma c;
    c.periodo = g.periodo;
    c.percentual = g.percentual;
    c.inicio = g.inicio;
    c.duracao = g.duracao;
    c.valor = g.valor;
    c.percentualObra = g.percentualObra;
    return c;
}

// A posted grid row written back into the stored rows, period by period.
void postar(LinhaCronograma &l, Gravados &gravados)
{
    limparPeriodos(l);
    const int codigo = *l.orcamento;
    for (int p = 1; p <= l.periodos.size(); ++p) {
        const CelulaCronograma &c = l.periodos.at(p - 1);
        const int periodo = c.periodo.value_or(p);
        gravados.gravar(gravadoDaCelula(codigo, periodo, c, ehTotal(l)));
    }
}

LinhaCronograma linhaDoOrcamento(const LinhaOrcamento &o, int periodos)
{
    LinhaCronograma l;
    l.orcamento = o.codigo;
    l.numero = o.numero;
    l.descricao = o.descricao;
    l.unidade = o.unidade;
    l.tipo = o.grupo ? u'G' : u'I';
    l.nivel = NivelItem(o.numero);
    l.valor = o.totalVenda;
    l.percentual = o.percentual;
    l.identacao = o.identacao;
    l.periodos.resize(periodos);
    return l;
}

// Whether a budget row is scheduled: one of its periods 1 to n holds a stored percentage above
// 0 (a contractor's schedule, say, stores only the periods in which a row is executed).
bool temPercentualGravado(int codigo, int n, const Gravados &gravados)
{
    for (int k = 1; k <= n; ++k) {
        const CronogramaGravado *g = gravados.achar(codigo, k);
        if (g && duasCasas(g->percentual).unidades > 0)
            return true;
    }
    return false;
}

// The cell of a work period k: its stored row, or (when it has none) the period number alone,
// with the default start and duration; a row not scheduled at all (`agendada` false) takes its
// whole value and 100 % in period 1, a scheduled one nothing in a period it never stored.
CelulaCronograma celulaInicial(const LinhaCronograma &l, int k, const Gravados &gravados,
    bool agendada, QChar unidade, bool &criada)
{
    const CronogramaGravado *g = gravados.achar(*l.orcamento, k);
    criada = !g;
    if (g)
        return celulaDoGravado(*g);
    CelulaCronograma c;
    c.periodo = k;
    if (k == 1 && !agendada) {
        c.valor = l.valor;
        c.percentual = 100.0;
    }
    duracaoPadrao(c, l, unidade);
    return c;
}

// A row's percentages made to add up to 100 without any going below 0: a percentage below 0
// reads as none; what is missing goes to the last period; what exceeds comes off the last
// periods first. Returns the period that took the difference, 0 when they made 100 already.
int fecharCem(LinhaCronograma &l)
{
    const int n = int(l.periodos.size());
    Decimal soma = Zero;
    for (CelulaCronograma &c : l.periodos) {
        if (c.percentual && *c.percentual < 0)
            c.percentual = 0.0;
        soma += duasCasas(c.percentual);
    }
    if (soma == Cem)
        return 0;
    if (soma.unidades < Cem.unidades) {
        CelulaCronograma &c = l.periodos[n - 1];
        c.percentual = (duasCasas(c.percentual) + Cem - soma).toDouble();
        return n;
    }
    Decimal excesso = soma - Cem;
    int ultimo = 0;
    for (int p = n; p >= 1; --p) {
        CelulaCronograma &c = l.periodos[p - 1];
        const Decimal atual = duasCasas(c.percentual);
        if (excesso.unidades > 0 && atual.unidades > 0) {
            const Decimal tirado = atual.unidades < excesso.unidades ? atual : excesso;
            c.percentual = (atual - tirado).toDouble();
            excesso -= tirado;
        }
        if (ultimo == 0 && duasCasas(c.percentual).unidades > 0)
            ultimo = p;
    }
    return std::max(ultimo, 1);
}

// A row completed: the percentages made to add up to 100 (fecharCem), each period's value from
// its percentage, the values to the row's value and the percentages of the work to its share
// (both in the period that took the percentages' difference, else the last with a value).
void completar(LinhaCronograma &l, double valorObra, QChar unidade, Gravados &gravados)
{
    const int n = int(l.periodos.size());
    const int fechado = fecharCem(l);
    Decimal somaV = Zero, somaO = Zero;
    int ultimo = 1;
    for (int p = 1; p <= n; ++p) {
        CelulaCronograma &c = l.periodos[p - 1];
        if (c.percentual && *c.percentual > 0) {
            c.valor = pricebase::R2(l.valor * *c.percentual / 100.0);
            c.percentualObra = porcento(*c.valor, valorObra);
        } else {
            c.valor = 0.0;
            c.percentualObra = 0.0;
        }
        somaO += duasCasas(c.percentualObra);
        somaV += duasCasas(c.valor);
        if (*c.valor > 0)
            ultimo = p;
    }
    if (fechado > 0)
        ultimo = fechado;
    CelulaCronograma &u = l.periodos[ultimo - 1];
    if (const Decimal v = duasCasas(l.valor); somaV != v)
        u.valor = (duasCasas(u.valor) + v - somaV).toDouble();
    if (const Decimal s = duasCasas(l.percentual); somaO != s)
        u.percentualObra = (duasCasas(u.percentualObra) + s - somaO).toDouble();
    for (CelulaCronograma &c : l.periodos)
        duracaoPadrao(c, l, unidade);
    postar(l, gravados);
}

// A group row from the amounts of its items in each period: percentages of its value, values,
// percentages of the whole (`todo`) completed to `parte`; the difference goes to the last period
// with a positive percentage (carried over from the group computed before when it has none).
void calcularGrupo(
    LinhaCronograma &l, const QList<Decimal> &somas, double todo, double parte, int &ultimo)
{
    Decimal somaP = Zero, somaO = Zero;
    for (int p = 1; p <= l.periodos.size(); ++p) {
        CelulaCronograma &c = l.periodos[p - 1];
        const double a = somas.at(p - 1).toDouble();
        c.percentual = l.valor > 0 ? pricebase::R2(a / l.valor * 100.0) : 0.0;
        c.valor = a;
        c.percentualObra = porcento(a, todo);
        somaP += duasCasas(c.percentual);
        somaO += duasCasas(c.percentualObra);
        if (*c.percentual > 0)
            ultimo = p;
    }
    CelulaCronograma &u = l.periodos[ultimo - 1];
    if (somaP != Cem)
        u.percentual = (duasCasas(u.percentual) + Cem - somaP).toDouble();
    if (const Decimal s = duasCasas(parte); somaO != s)
        u.percentualObra = (duasCasas(u.percentualObra) + s - somaO).toDouble();
    limparPeriodos(l);
}

// The two total rows over the per-period sums `t` of the items' values: the value and its
// percentage of the whole (PercentuaisPeriodos), and their running sums.
std::pair<LinhaCronograma, LinhaCronograma> totais(const QList<Decimal> &t, double todo)
{
    const int n = int(t.size());
    QList<double> valores;
    valores.reserve(n);
    for (const Decimal &v : t)
        valores.append(v.toDouble());
    QList<Decimal> o;
    o.reserve(n);
    for (const double x : PercentuaisPeriodos(valores, todo))
        o.append(duasCasas(x));
    LinhaCronograma simples, acumulado;
    simples.orcamento = CodigoTotalSimples;
    simples.numero = QLatin1String(NumeroTotalSimples);
    simples.descricao = QLatin1String(DescricaoTotalSimples);
    acumulado.orcamento = CodigoTotalAcumulado;
    acumulado.numero = QLatin1String(NumeroTotalAcumulado);
    acumulado.descricao = QLatin1String(DescricaoTotalAcumulado);
    Decimal somaT = Zero, somaO = Zero;
    for (int p = 1; p <= n; ++p) {
        somaT += t.at(p - 1);
        somaO += o.at(p - 1);
        simples.periodos.append({p, {}, {}, t.at(p - 1).toDouble(), {}, o.at(p - 1).toDouble()});
        acumulado.periodos.append({p, {}, {}, somaT.toDouble(), {}, somaO.toDouble()});
    }
    return {simples, acumulado};
}

// The groups and total rows of the work grid computed again from its items (walked from the
// last row up: a group of level 1 to 3 takes the sums of the items of its block, those below it
// since the previous group of its level or above, deeper than itself). The groups of a subtree
// whose percentages were just spread
// (`propagado`, the number prefix of its group) keep their values.
void calcularCronogramaObra(QList<LinhaCronograma> &linhas, double valorObra, int n,
    Gravados &gravados, const QString &propagado = {})
{
    std::array<QList<Decimal>, 3> a;
    for (auto &x : a)
        x = QList<Decimal>(n, Zero);
    QList<Decimal> t(n, Zero);
    int ultimo = 1;
    for (qsizetype i = linhas.size() - 1; i >= 0; --i) {
        LinhaCronograma &l = linhas[i];
        if (ehTotal(l))
            continue;
        if (l.tipo == u'I') {
            for (int p = 0; p < n; ++p) {
                const Decimal v = duasCasas(l.periodos.at(p).valor);
                t[p] += v;
                if (l.nivel > 1) // an item of level 1 belongs to no group's block
                    a[0][p] += v;
                if (l.nivel > 2)
                    a[1][p] += v;
                if (l.nivel > 3)
                    a[2][p] += v;
            }
            continue;
        }
        if (l.nivel < 1 || l.nivel > 3)
            continue;
        const bool mantido = !propagado.isEmpty() && l.numero.startsWith(propagado);
        if (!mantido)
            calcularGrupo(l, a[l.nivel - 1], valorObra, l.percentual, ultimo);
        for (int nivel = l.nivel; nivel <= 3; ++nivel)
            a[nivel - 1].fill(Zero);
        if (!mantido)
            postar(l, gravados);
    }
    auto [simples, acumulado] = totais(t, valorObra);
    postar(simples, gravados);
    postar(acumulado, gravados);
    linhas << simples << acumulado;
}

// Whether the stored rows are in key order (by budget row code, then period), each key once.
bool emOrdemDeChave(const QList<CronogramaGravado> &gravados)
{
    return std::adjacent_find(gravados.begin(), gravados.end(),
               [](const CronogramaGravado &a, const CronogramaGravado &b) {
                   return std::make_pair(a.orcamento, a.periodo)
                       >= std::make_pair(b.orcamento, b.periodo);
               })
        == gravados.end();
}

// The codes of a built work grid's stored rows and rows, each once.
std::vector<int> codigosDe(const CronogramaObra &cronograma)
{
    std::vector<int> codigos;
    codigos.reserve(size_t(cronograma.linhas.size()));
    for (const LinhaCronograma &l : cronograma.linhas) {
        if (l.orcamento)
            codigos.push_back(*l.orcamento);
    }
    for (const CronogramaGravado &g : cronograma.gravados) {
        if (codigos.empty() || codigos.back() != g.orcamento)
            codigos.push_back(g.orcamento);
    }
    return codigos;
}

QString doisDigitos(int obra)
{
    return QStringLiteral("%1").arg(obra, 2, 10, QLatin1Char('0'));
}

} // namespace

CronogramaGravado NormalizarGravado(CronogramaGravado g)
{
    if (g.orcamento == CodigoTotalSimples || g.orcamento == CodigoTotalAcumulado)
        return g;
    if (duasCasas(g.percentual) == Zero) {
        g.percentual.reset();
        g.inicio.reset();
        g.duracao.reset();
        g.valor.reset();
        g.percentualObra.reset();
    }
    return g;
}

QList<double> PercentuaisPeriodos(const QList<double> &valores, double todo)
{
    QList<Decimal> partes;
    partes.reserve(valores.size());
    Decimal soma = Zero, somaValores = Zero;
    qsizetype ultimo = -1;
    for (qsizetype p = 0; p < valores.size(); ++p) {
        partes.append(duasCasas(porcento(valores.at(p), todo)));
        soma += partes.last();
        somaValores += duasCasas(valores.at(p));
        if (partes.last().unidades > 0)
            ultimo = p;
    }
    if (todo <= 0 && !partes.isEmpty())
        partes.last() = Cem; // a whole of 0 is all executed by the last period
    else if (ultimo >= 0 && somaValores == duasCasas(todo) && soma != Cem)
        partes[ultimo] += Cem - soma;
    QList<double> r;
    r.reserve(partes.size());
    for (const Decimal &x : std::as_const(partes))
        r.append(x.toDouble());
    return r;
}

int CodigoLinhaSeguinte(int maior)
{
    int codigo = maior + 1;
    while (codigo == CodigoTotalSimples || codigo == CodigoTotalAcumulado)
        ++codigo;
    return codigo;
}

int SubunidadesPeriodo(QChar unidade)
{
    switch (unidade.unicode()) {
    case 'H':
        return 60;
    case 'D':
        return 24;
    case 'S':
        return 7;
    case 'Q':
        return 15;
    case 'M':
        return 30;
    case 'T':
        return 3;
    case 'E':
        return 6;
    case 'A':
        return 12;
    default:
        return 0;
    }
}

CronogramaObra MontarCronogramaObra(const ObraCronograma &obra, QChar unidadeTempo)
{
    const int n = std::max(1, obra.periodos);
    QSet<int> codigos;
    std::vector<int> blocos {CodigoTotalSimples, CodigoTotalAcumulado};
    for (const LinhaOrcamento &o : obra.linhas) {
        codigos.insert(o.codigo);
        blocos.push_back(o.codigo);
    }
    Gravados gravados(std::move(blocos), n);
    for (const CronogramaGravado &g : obra.gravados) {
        const bool total = g.orcamento == CodigoTotalSimples || g.orcamento == CodigoTotalAcumulado;
        if (g.periodo >= 1 && g.periodo <= n && (total || codigos.contains(g.orcamento)))
            gravados.gravar(g);
    }
    CronogramaObra r;
    r.linhas.reserve(obra.linhas.size() + 2);
    for (const LinhaOrcamento &o : obra.linhas) {
        LinhaCronograma l = linhaDoOrcamento(o, n);
        const bool agendada = temPercentualGravado(o.codigo, n, gravados);
        for (int k = 1; k <= n; ++k) {
            bool criada = false;
            l.periodos[k - 1] = celulaInicial(l, k, gravados, agendada, unidadeTempo, criada);
        }
        postar(l, gravados);
        completar(l, obra.valor, unidadeTempo, gravados);
        r.linhas.append(std::move(l));
    }
    calcularCronogramaObra(r.linhas, obra.valor, n, gravados);
    r.gravados = gravados.lista();
    return r;
}

void AlterarInicioDuracaoCronograma(CronogramaObra &cronograma, qsizetype indice, int periodo,
    std::optional<int> inicio, std::optional<int> duracao)
{
    if (indice < 0 || indice >= cronograma.linhas.size())
        return;
    LinhaCronograma &l = cronograma.linhas[indice];
    if (ehTotal(l) || periodo < 1 || periodo > l.periodos.size())
        return;
    CelulaCronograma &c = l.periodos[periodo - 1];
    c.inicio = inicio;
    c.duracao = duracao;
    limparPeriodos(l);
    const int codigo = *l.orcamento;
    const int numero = c.periodo.value_or(periodo);
    const CronogramaGravado g = gravadoDaCelula(codigo, numero, c, false);
    for (CronogramaGravado &gravado : cronograma.gravados) {
        if (gravado.orcamento == codigo && gravado.periodo == numero)
            gravado = g;
    }
}

QString AlterarPercentualCronograma(CronogramaObra &cronograma, qsizetype indice, int periodo,
    std::optional<double> percentual, double valorObra, QChar unidadeTempo)
{
    if (indice < 0 || indice >= cronograma.linhas.size())
        return {};
    LinhaCronograma &l = cronograma.linhas[indice];
    const int n = int(l.periodos.size());
    if (ehTotal(l) || periodo < 1 || periodo > n)
        return {};
    if (percentual && *percentual < 0)
        return QStringLiteral("O percentual não pode ser negativo.");
    Decimal soma = duasCasas(percentual);
    for (int p = 1; p < n; ++p) {
        if (p != periodo)
            soma += duasCasas(l.periodos.at(p - 1).percentual);
    }
    if (periodo != n && soma.unidades > Cem.unidades)
        return QStringLiteral(
            "A soma dos percentuais do item/subitem atual não pode ultrapassar 100%");
    if (periodo == n && soma != Cem)
        return QStringLiteral(
            "A soma dos percentuais do item/subitem atual não pode ser diferente de 100%.");
    Gravados gravados(codigosDe(cronograma), n);
    for (const CronogramaGravado &g : std::as_const(cronograma.gravados))
        gravados.gravar(g);
    l.periodos[periodo - 1].percentual = percentual;
    completar(l, valorObra, unidadeTempo, gravados);
    // A group's percentages spread to every row below it, each completed.
    QString propagado;
    if (l.tipo == u'G') {
        propagado = PrefixoItem(l.numero);
        for (qsizetype i = indice + 1; i < cronograma.linhas.size(); ++i) {
            LinhaCronograma &sub = cronograma.linhas[i];
            if (ehTotal(sub) || !sub.numero.startsWith(propagado))
                break;
            for (int p = 0; p < n; ++p)
                sub.periodos[p].percentual = l.periodos.at(p).percentual;
            completar(sub, valorObra, unidadeTempo, gravados);
        }
    }
    while (!cronograma.linhas.isEmpty() && ehTotal(cronograma.linhas.last()))
        cronograma.linhas.removeLast();
    calcularCronogramaObra(cronograma.linhas, valorObra, n, gravados, propagado);
    cronograma.gravados = gravados.lista();
    return {};
}

CronogramaEmpreendimento MontarCronogramaEmpreendimento(
    const QList<ObraCronograma> &obras, int periodos, double valor, QChar unidadeTempo)
{
    const int total = std::max(1, periodos);
    CronogramaEmpreendimento r;
    for (const ObraCronograma &obra : obras) {
        const int n = std::max(1, obra.periodos);
        std::vector<int> blocos;
        for (const LinhaOrcamento &o : obra.linhas)
            blocos.push_back(o.codigo);
        for (const CronogramaGravado &g : obra.gravados) {
            if (blocos.empty() || blocos.back() != g.orcamento)
                blocos.push_back(g.orcamento);
        }
        Gravados gravados(std::move(blocos), n);
        for (const CronogramaGravado &g : obra.gravados)
            gravados.gravar(g);
        bool criou = false;
        LinhaCronograma cabeca;
        cabeca.obra = obra.codigo;
        cabeca.numero = doisDigitos(obra.codigo) + QStringLiteral("00000000000");
        cabeca.descricao = obra.descricao;
        cabeca.tipo = u'G';
        cabeca.nivel = 1;
        cabeca.valor = obra.valor;
        cabeca.percentual = porcento(obra.valor, valor);
        cabeca.periodos.resize(total);
        r.linhas.append(cabeca);
        for (const LinhaOrcamento &o : obra.linhas) {
            LinhaCronograma l = linhaDoOrcamento(o, total);
            l.obra = obra.codigo;
            l.numero = doisDigitos(obra.codigo) + o.numero;
            l.nivel += 1;
            const bool agendada = temPercentualGravado(o.codigo, n, gravados);
            for (int k = 1; k <= n; ++k) {
                bool criada = false;
                CelulaCronograma c = celulaInicial(l, k, gravados, agendada, unidadeTempo, criada);
                if (criada) {
                    // A period 1 created here takes its percentage of the work as the work's
                    // completion would give it.
                    if (c.valor)
                        c.percentualObra = porcento(*c.valor, obra.valor);
                    gravados.gravar(gravadoDaCelula(o.codigo, k, c, false));
                    criou = true;
                }
                const int coluna = obra.inicio + k - 1;
                if (coluna >= 1 && coluna <= total)
                    l.periodos[coluna - 1] = c;
            }
            limparPeriodos(l);
            r.linhas.append(std::move(l));
        }
        // A work's stored rows all there already, in key order, are its list as it came (one
        // list, shared, for a schedule of every row in every period).
        r.gravados.append(
            !criou && emOrdemDeChave(obra.gravados) ? obra.gravados : gravados.lista());
    }
    std::stable_sort(r.linhas.begin(), r.linhas.end(),
        [](const LinhaCronograma &x, const LinhaCronograma &y) { return x.numero < y.numero; });

    // Work, group and total rows as percentages of the undertaking's value.
    std::array<QList<Decimal>, 4> a;
    for (auto &x : a)
        x = QList<Decimal>(total, Zero);
    QList<Decimal> t(total, Zero);
    int ultimo = 1;
    for (qsizetype i = r.linhas.size() - 1; i >= 0; --i) {
        LinhaCronograma &l = r.linhas[i];
        if (l.tipo == u'I') {
            for (int p = 0; p < total; ++p) {
                const Decimal v = duasCasas(l.periodos.at(p).valor);
                t[p] += v;
                for (int nivel = 1; nivel < l.nivel && nivel <= 4; ++nivel)
                    a[nivel - 1][p] += v;
            }
            continue;
        }
        if (l.nivel < 1 || l.nivel > 4)
            continue;
        // A work row is completed to its share of the undertaking; a group row to its own
        // share of the undertaking's value.
        const double parte = l.orcamento ? porcento(l.valor, valor) : l.percentual;
        calcularGrupo(l, a[l.nivel - 1], valor, parte, ultimo);
        for (int nivel = l.nivel; nivel <= 4; ++nivel)
            a[nivel - 1].fill(Zero);
    }
    auto [simples, acumulado] = totais(t, valor);
    r.linhas << simples << acumulado;
    return r;
}

} // namespace vosk::budget
