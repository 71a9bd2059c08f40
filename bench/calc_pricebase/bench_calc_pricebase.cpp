// Prices a synthetic base of 10 000 compositions of 12 rows each, with auxiliary services
// three levels deep, and prints the time per composition: the median of many runs, in wall
// time and in the thread's own CPU time (which other processes on a loaded machine disturb
// far less), with the fastest run beside it. The batch's figure includes freeing the base it
// was given, as the batch frees the one it read; that freeing is also timed on its own.
//
// Usage: bench_calc_pricebase [execucoes=21] [--sem-assinatura] [--so-lote]
#include "client/pricebase/calc/CalculoComposicao.h"
#include "client/pricebase/calc/CalculoLote.h"
#include "core/Aplicacao.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <sys/resource.h>
#include <vector>

using namespace vosk::pricebase;

namespace {

const Periodo Jan {2024, 1, 1};
const QString Fonte = QStringLiteral("VOSK");
constexpr int Insumos = 2000;
constexpr int PorNivel[] = {4000, 3000, 3000};

LinhaComposicao Linha(QChar tipo, int codigo, double quantidade)
{
    LinhaComposicao linha;
    linha.tipo = tipo;
    linha.item = {Fonte, codigo};
    linha.quantidade = quantidade;
    linha.produtividade = 0.7;
    linha.improdutividade = 0.3;
    return linha;
}

void CriarInsumos(BasePrecos &base)
{
    const QChar tipos[] = {u'M', u'P', u'E', u'S', u'M'};
    for (int i = 1; i <= Insumos; ++i) {
        Insumo &insumo = base.insumos[{Fonte, i}];
        insumo.tipo = tipos[i % 5];
        insumo.precos[Jan] = {1.0 + (i % 97) * 0.37, 0.0};
        if (insumo.tipo == u'E')
            insumo.equipamentos[Jan].custo = {0, 0, 0, 0, 0, 50.0 + i % 13, 10.0 + i % 7};
    }
}

// Level 1: 12 inputs; levels 2 and 3: 10 inputs and 2 services of the level below.
void CriarServicos(BasePrecos &base)
{
    int codigo = 0, primeiroAbaixo = 0, quantosAbaixo = 0;
    for (int nivel = 0; nivel < 3; ++nivel) {
        const int primeiro = codigo + 1;
        for (int n = 0; n < PorNivel[nivel]; ++n) {
            PrecoServico &preco = base.servicos[{Fonte, ++codigo}].precos[Jan];
            preco.padrao = codigo % 4 == 0 ? u'D' : u'U';
            preco.producaoEquipe = 2.5;
            const int entradas = nivel == 0 ? 12 : 10;
            for (int r = 0; r < entradas; ++r)
                preco.composicao.append(
                    Linha(u'I', 1 + (codigo * 7 + r * 131) % Insumos, 0.5 + r * 0.25));
            for (int r = 0; nivel > 0 && r < 2; ++r)
                preco.composicao.append(
                    Linha(u'S', primeiroAbaixo + (codigo * 3 + r * 17) % quantosAbaixo, 1.5));
        }
        primeiroAbaixo = primeiro;
        quantosAbaixo = PorNivel[nivel];
    }
}

// Every figure of a priced composition, bit for bit, so a faster build can show it prices
// exactly as before.
class Assinatura
{
public:
    void Acrescentar(const ResultadoComposicao &c)
    {
        for (const LinhaPrecificada &l : c.linhas) {
            Numeros({l.custoAdotado, l.preco.adotado, l.preco.produtivo, l.preco.improdutivo});
            Custo(l.custo);
            Numeros({double(l.insumo.unicode()), double(l.semPreco)});
        }
        for (const LinhaResumo &r : c.resumo) {
            m_hash.addData((TextoItem(r.insumo) + r.tipo).toUtf8());
            Numeros({r.quantidades.quantidade, r.quantidades.produtiva, r.quantidades.improdutiva,
                r.preco.adotado});
            Custo(r.custo);
        }
        const TotaisServico &t = c.totais;
        Numeros({t.equipamento, t.material, t.maodeobra, t.encargoSocial, t.terceiro, t.unitario,
            double(c.semPreco)});
        m_hash.addData(c.erro.toUtf8());
    }
    QString Texto() const { return QString::fromLatin1(m_hash.result().toHex().left(16)); }

private:
    void Numeros(std::initializer_list<double> valores)
    {
        for (const double v : valores)
            m_hash.addData(QByteArrayView(reinterpret_cast<const char *>(&v), sizeof v));
    }
    void Custo(const CustoLinha &c)
    {
        Numeros({c.unitario, c.unitarioSemEncargo, c.produtivo, c.improdutivo, c.total,
            c.totalSemEncargo});
    }
    QCryptographicHash m_hash {QCryptographicHash::Sha256};
};

BasePrecos CriarBase()
{
    BasePrecos base;
    base.periodos = {{Jan, true, 120.5, 12.0}};
    base.ultimoFechado = Jan;
    CriarInsumos(base);
    CriarServicos(base);
    return base;
}

// Nanoseconds of CPU this thread has used.
qint64 CpuDaThread()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Page faults this thread has taken: fresh memory costs one per page touched, and on some
// machines (virtual ones) a fault costs more than pricing a composition.
long FaltasDaThread()
{
    rusage uso {};
    getrusage(RUSAGE_THREAD, &uso);
    return uso.ru_minflt + uso.ru_majflt;
}

// One timed run: microseconds per composition, in wall time and in CPU time, and the page
// faults taken.
struct Tempo
{
    double parede = 0;
    double cpu = 0;
    double faltas = 0;
};

template<class F> Tempo Medir(qsizetype composicoes, F &&f)
{
    QElapsedTimer relogio;
    const qint64 cpu = CpuDaThread();
    const long faltas = FaltasDaThread();
    relogio.start();
    f();
    const double n = double(composicoes) * 1000.0;
    return {
        relogio.nsecsElapsed() / n, (CpuDaThread() - cpu) / n, double(FaltasDaThread() - faltas)};
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The runs of one way of pricing, summed up on one line.
struct Serie
{
    std::vector<double> parede, cpu, faltas;
    void Acrescentar(const Tempo &t)
    {
        parede.push_back(t.parede);
        cpu.push_back(t.cpu);
        faltas.push_back(t.faltas);
    }
    void Imprimir(QTextStream &saida, const char *nome) const
    {
        saida << nome << ": mediana " << Mediana(parede) << " us por composicao (CPU "
              << Mediana(cpu) << " us), a mais rapida "
              << *std::min_element(parede.begin(), parede.end()) << " us (CPU "
              << *std::min_element(cpu.begin(), cpu.end()) << " us), faltas de pagina "
              << Mediana(faltas) << " por execucao\n";
    }
};

} // namespace

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada(); // as the client does
    bool assinar = true, janelaTambem = true;
    int execucoes = 21;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--sem-assinatura") == 0)
            assinar = false; // a profile then shows the pricing alone
        else if (qstrcmp(argv[i], "--so-lote") == 0)
            janelaTambem = false; // ... and with this, the batch alone (no other timing)
        else
            execucoes = std::max(1, atoi(argv[i]));
    }
    const BasePrecos base = CriarBase();
    const qsizetype servicos = base.servicos.size();
    QTextStream saida(stdout);

    // The batch takes its base by value and changes it (a service lends its new price to the
    // levels above): each run gets a base of its own, made before the clock starts, as the
    // batch gets the one it has just read. It hands each priced service over at once, as a
    // window storing them would.
    double somaLote = 0;
    qsizetype linhasResumo = 0;
    QStringList erros;
    Serie lote, liberar, janela;
    for (int execucao = 0; execucao <= execucoes; ++execucao) {
        BasePrecos propria = CriarBase();
        somaLote = 0;
        linhasResumo = 0;
        const Tempo t = Medir(servicos, [&] {
            erros = CalcularComposicoes(
                std::move(propria), Fonte, Jan, false, [&](const ServicoCalculado &s) {
                    somaLote += s.composicao.totais.unitario;
                    linhasResumo += s.composicao.resumo.size();
                }).erros;
        });
        if (execucao > 0) // the first run warms the caches and the allocator up
            lote.Acrescentar(t);
    }
    // The batch frees the base it read once it is done, and so does each run above (the base
    // is destroyed inside the clock): the same freeing alone, to tell it apart.
    for (int execucao = 0; janelaTambem && execucao <= execucoes; ++execucao) {
        BasePrecos propria = CriarBase();
        const Tempo t = Medir(servicos, [&] { BasePrecos liberada = std::move(propria); });
        if (execucao > 0)
            liberar.Acrescentar(t);
    }

    double somaJanela = 0;
    for (int execucao = 0; janelaTambem && execucao <= execucoes; ++execucao) {
        somaJanela = 0;
        const Tempo t = Medir(servicos, [&] {
            for (auto s = base.servicos.cbegin(); s != base.servicos.cend(); ++s) {
                const PrecoServico &preco = s->precos.constFind(Jan).value();
                somaJanela += MontarComposicaoAnalitica(base, s.key(), preco, Jan, Variante::Janela)
                                  .totais.unitario;
            }
        });
        if (execucao > 0)
            janela.Acrescentar(t);
    }

    // Untimed: the fingerprint of both runs.
    Assinatura assinaturaLote, assinaturaJanela;
    if (assinar) {
        CalcularComposicoes(base, Fonte, Jan, false,
            [&](const ServicoCalculado &s) { assinaturaLote.Acrescentar(s.composicao); });
        // In code order: the hash's own order changes from run to run.
        for (int codigo = 1; codigo <= servicos; ++codigo) {
            const ChaveItem chave {Fonte, codigo};
            assinaturaJanela.Acrescentar(MontarComposicaoAnalitica(base, chave,
                base.servicos.constFind(chave)->precos.constFind(Jan).value(), Jan,
                Variante::Janela));
        }
    }

    saida << "composicoes: " << servicos << ", linhas analiticas: " << linhasResumo
          << ", erros: " << erros.size() << ", " << execucoes << " execucoes de cada\n";
    lote.Imprimir(saida, "lote (custos horarios, niveis e precos)");
    if (janelaTambem) {
        liberar.Imprimir(saida, "  dos quais liberar a base lida");
        janela.Imprimir(saida, "janela (cada composicao com sua propria cache)");
    }
    saida << "soma dos precos: lote " << somaLote << ", janela " << somaJanela << "\n"
          << "assinatura dos resultados: lote " << assinaturaLote.Texto() << ", janela "
          << assinaturaJanela.Texto() << "\n";
    return erros.isEmpty() ? 0 : 1;
}
