// Prices a synthetic base of 10 000 compositions of 12 rows each, with auxiliary services
// three levels deep, and prints the time per composition.
#include "client/pricebase/calc/CalculoComposicao.h"
#include "client/pricebase/calc/CalculoLote.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTextStream>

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

} // namespace

// "--sem-assinatura" leaves the fingerprint out, so a profile shows the pricing alone.
int main(int argc, char *argv[])
{
    const bool assinar = !(argc > 1 && qstrcmp(argv[1], "--sem-assinatura") == 0);
    BasePrecos base;
    base.periodos = {{Jan, true, 120.5, 12.0}};
    base.ultimoFechado = Jan;
    CriarInsumos(base);
    CriarServicos(base);
    const qsizetype servicos = base.servicos.size();
    QTextStream saida(stdout);

    // The batch hands each priced service over at once, as a window storing them would.
    double somaLote = 0;
    qsizetype linhasResumo = 0;
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoLote lote
        = CalcularComposicoes(base, Fonte, Jan, false, [&](const ServicoCalculado &s) {
              somaLote += s.composicao.totais.unitario;
              linhasResumo += s.composicao.resumo.size();
          });
    const double usLote = relogio.nsecsElapsed() / 1000.0 / servicos;

    relogio.restart();
    double somaJanela = 0;
    for (auto s = base.servicos.cbegin(); s != base.servicos.cend(); ++s) {
        const PrecoServico &preco = s->precos.constFind(Jan).value();
        somaJanela += MontarComposicaoAnalitica(base, s.key(), preco, Jan, Variante::Janela)
                          .totais.unitario;
    }
    const double usJanela = relogio.nsecsElapsed() / 1000.0 / servicos;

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
          << ", erros: " << lote.erros.size() << "\n"
          << "lote (custos horarios, niveis e precos): " << usLote << " us por composicao\n"
          << "janela (cada composicao com sua propria cache): " << usJanela
          << " us por composicao\n"
          << "soma dos precos: lote " << somaLote << ", janela " << somaJanela << "\n"
          << "assinatura dos resultados: lote " << assinaturaLote.Texto() << ", janela "
          << assinaturaJanela.Texto() << "\n";
    return lote.erros.isEmpty() ? 0 : 1;
}
