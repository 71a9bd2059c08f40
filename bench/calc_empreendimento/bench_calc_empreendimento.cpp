// Times of the whole calculation of an undertaking in memory: 5 works (or OBRAS) of 1,000 budget
// rows (900 items each) naming 800 distinct services of a synthetic price base of 3,000 services
// (auxiliary services two levels deep) and 2,000 inputs. The first calculation copies every
// service (with its auxiliary services) and input from the base; the next ones find everything
// in the undertaking: their median, and its cost per budget row, which stays flat as the works
// grow when the calculation is linear in rows and works.
//
// Usage: bench_calc_empreendimento [obras=5] [execucoes=5]
#include "client/budget/calc/BaseInstantaneo.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace vosk;
using namespace vosk::budget;

namespace {

const pricebase::Periodo Periodo {2024, 1, 1};
const QString Fonte = QStringLiteral("VOSK");
constexpr int Insumos = 2000;
constexpr int PorNivel[] = {1500, 1000, 500};
constexpr int ServicosUsados = 800;

pricebase::LinhaComposicao Linha(QChar tipo, int codigo, double quantidade, QChar insumo)
{
    pricebase::LinhaComposicao linha;
    linha.tipo = tipo;
    linha.item = {Fonte, codigo};
    linha.quantidade = quantidade;
    linha.produtividade = insumo == u'E' ? 0.7 : 0;
    linha.improdutividade = insumo == u'E' ? 0.3 : 0;
    linha.insumo = insumo;
    return linha;
}

QChar TipoInsumo(int codigo)
{
    return QChar(u"MPESM"[codigo % 5]);
}

// Level 1: 12 inputs; levels 2 and 3: 10 inputs and 2 services of the level below. One
// service in four per crew hour.
pricebase::BasePrecos Base()
{
    pricebase::BasePrecos base;
    base.periodos = {{Periodo, true, 120.5, 12.0}};
    base.ultimoFechado = Periodo;
    for (int i = 1; i <= Insumos; ++i) {
        pricebase::Insumo &insumo = base.insumos[{Fonte, i}];
        insumo.descricao = QStringLiteral("Insumo %1").arg(i);
        insumo.unidade = TipoInsumo(i) == u'P' ? QStringLiteral("h") : QStringLiteral("un");
        insumo.tipo = TipoInsumo(i);
        insumo.precos[Periodo] = {1.0 + (i % 97) * 0.37, 0.0};
        if (insumo.tipo == u'E')
            insumo.equipamentos[Periodo].custo = {0, 0, 0, 0, 0, 50.0 + i % 13, 10.0 + i % 7};
    }
    int codigo = 0, primeiroAbaixo = 0, quantosAbaixo = 0;
    for (int nivel = 0; nivel < 3; ++nivel) {
        const int primeiro = codigo + 1;
        for (int n = 0; n < PorNivel[nivel]; ++n) {
            pricebase::Servico &servico = base.servicos[{Fonte, ++codigo}];
            servico.descricao = QStringLiteral("Serviço %1").arg(codigo);
            servico.unidade = QStringLiteral("m2");
            pricebase::PrecoServico &preco = servico.precos[Periodo];
            preco.padrao = codigo % 4 == 0 ? u'D' : u'U';
            preco.producaoEquipe = 2.5;
            const int entradas = nivel == 0 ? 12 : 10;
            for (int r = 0; r < entradas; ++r) {
                const int insumo = 1 + (codigo * 7 + r * 131) % Insumos;
                preco.composicao.append(Linha(u'I', insumo, 0.5 + r * 0.25, TipoInsumo(insumo)));
            }
            for (int r = 0; nivel > 0 && r < 2; ++r)
                preco.composicao.append(
                    Linha(u'S', primeiroAbaixo + (codigo * 3 + r * 17) % quantosAbaixo, 1.5, u'O'));
        }
        primeiroAbaixo = primeiro;
        quantosAbaixo = PorNivel[nivel];
    }
    return base;
}

// 10 level-1 groups of 9 level-2 groups of 10 items: 1,000 rows; nine items in ten name one of
// the 800 services, the tenth an input; fractional quantities.
ObraOrcamento Obra(int codigo, int fator)
{
    ObraOrcamento obra;
    obra.codigo = codigo;
    obra.fator = fator;
    int linha = 0;
    for (int g1 = 1; g1 <= 10; ++g1) {
        LinhaOrcamento grupo;
        grupo.grupo = true;
        grupo.descricao = QStringLiteral("Grupo");
        grupo.codigo = ++linha;
        grupo.numero = NumeroItemDe({g1, 0, 0, 0});
        obra.linhas.append(grupo);
        for (int g2 = 1; g2 <= 9; ++g2) {
            grupo.codigo = ++linha;
            grupo.numero = NumeroItemDe({g1, g2, 0, 0});
            obra.linhas.append(grupo);
            for (int i = 1; i <= 10; ++i) {
                LinhaOrcamento item;
                item.codigo = ++linha;
                item.numero = NumeroItemDe({g1, g2, i, 0});
                item.fonte = Fonte;
                const int n = codigo * 1000 + linha;
                if (i == 10) {
                    item.servicoInsumo = u'I';
                    item.codigoItem = 1 + n % Insumos;
                    item.descricao = QStringLiteral("Insumo %1").arg(item.codigoItem);
                    item.unidade = TipoInsumo(item.codigoItem) == u'P' ? QStringLiteral("h")
                                                                       : QStringLiteral("un");
                } else {
                    // 800 services spread over the three levels.
                    item.servicoInsumo = u'S';
                    item.codigoItem = 1 + (n % ServicosUsados) * 3000 / ServicosUsados;
                    item.descricao = QStringLiteral("Serviço %1").arg(item.codigoItem);
                    item.unidade = QStringLiteral("m2");
                }
                item.quantidadeUnico = (linha % 7) + 0.3333;
                item.quantidade = *item.quantidadeUnico * fator;
                obra.linhas.append(item);
            }
        }
    }
    return obra;
}

Empreendimento EmpreendimentoDe(int obras)
{
    Empreendimento emp;
    emp.periodo = Periodo;
    emp.fontePadrao = Fonte;
    emp.orcamento.bdi = 25.5;
    emp.orcamento.encargoSocial = 118.6;
    for (int codigo = 1; codigo <= obras; ++codigo)
        emp.orcamento.obras.append(Obra(codigo, codigo == 2 ? 3 : 1));
    LinhaOrcamento &percentual = emp.orcamento.obras[4].linhas[2];
    percentual.servicoInsumo = QChar();
    percentual.fonte.clear();
    percentual.codigoItem = 0;
    percentual.tipoValor = ValorPercentual;
    percentual.percentualCusto = 5;
    return emp;
}

} // namespace

int main(int argc, char *argv[])
{
    const int obras = argc > 1 ? std::max(5, atoi(argv[1])) : 5;
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTextStream saida(stdout);
    const pricebase::BasePrecos precos = Base();
    OpcoesCalculo opcoes;
    opcoes.obraAtual = 1;
    opcoes.usuario = QStringLiteral("bench");
    opcoes.agora = QDateTime::currentDateTimeUtc();

    // The base's answers made beforehand, as a window has them from the server: the calculation
    // alone is timed.
    QElapsedTimer relogio;
    relogio.start();
    BaseInstantaneo primeiraBase(precos, Periodo);
    for (auto s = precos.servicos.cbegin(); s != precos.servicos.cend(); ++s)
        primeiraBase.Servico({s.key().fonte, s.key().codigo});
    for (auto i = precos.insumos.cbegin(); i != precos.insumos.cend(); ++i)
        primeiraBase.Insumo({i.key().fonte, i.key().codigo});
    saida << "the base's answers (3,000 services summarised by the pricing engine): "
          << relogio.elapsed() << " ms\n";
    relogio.restart();
    const Empreendimento inicial = EmpreendimentoDe(obras);
    ResultadoCalculo r = CalcularEmpreendimento(inicial, opcoes, primeiraBase);
    const qint64 primeira = relogio.elapsed();
    saida << "first calculation, everything copied from the base: " << primeira << " ms ("
          << r.empreendimento.servicos.size() << " services, "
          << r.empreendimento.orcamento.insumos.size() << " inputs, direct cost "
          << QString::number(r.empreendimento.orcamento.custoDireto, 'f', 2) << ")\n";

    std::vector<double> vezes;
    for (int vez = 0; vez < execucoes; ++vez) {
        relogio.restart();
        r = CalcularEmpreendimento(std::move(r.empreendimento), opcoes, primeiraBase);
        vezes.push_back(relogio.nsecsElapsed() / 1e6);
    }
    std::sort(vezes.begin(), vezes.end());
    const double mediana = vezes[vezes.size() / 2];
    saida << "calculation again (" << execucoes << " runs, " << obras << " works): median "
          << QString::number(mediana, 'f', 1) << " ms, best "
          << QString::number(vezes.front(), 'f', 1) << " ms, "
          << QString::number(mediana * 1000 / (obras * 1000), 'f', 2)
          << " µs a budget row (direct cost "
          << QString::number(r.empreendimento.orcamento.custoDireto, 'f', 2) << ")\n";
    return 0;
}
