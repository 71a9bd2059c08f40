#include "client/pricebase/calc/CalculoComposicao.h"

#include "client/pricebase/calc/IndicePorCodigo.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace vosk::pricebase {

namespace {

QString MensagemCiclo(const ChaveItem &servico)
{
    return QStringLiteral("O serviço %1 utiliza a si mesmo em sua composição, diretamente ou "
                          "por meio de serviços auxiliares. Corrija a composição antes de "
                          "calcular o preço.")
        .arg(TextoItem(servico));
}

QString MensagemProducaoZero(const ChaveItem &servico)
{
    return QStringLiteral("O serviço %1 está no Padrão DNER com produção da equipe igual a "
                          "zero. Informe a produção da equipe antes de calcular o preço.")
        .arg(TextoItem(servico));
}

// Analytic rows by source, then code. The few sources present are ranked once, so the rows
// sort on two integers and each wide row moves only once, into its place.
QList<LinhaResumo> PorFonteECodigo(QList<LinhaResumo> &linhas)
{
    QStringList fontes;
    for (const LinhaResumo &r : linhas) {
        if (!fontes.contains(r.insumo.fonte))
            fontes.append(r.insumo.fonte);
    }
    fontes.sort();
    struct Chave
    {
        qsizetype fonte;
        int codigo;
        qsizetype posicao;
    };
    std::vector<Chave> chaves;
    chaves.reserve(linhas.size());
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const ChaveItem &insumo = linhas.at(i).insumo;
        chaves.push_back({fontes.indexOf(insumo.fonte), insumo.codigo, i});
    }
    std::sort(chaves.begin(), chaves.end(), [](const Chave &a, const Chave &b) {
        return a.fonte != b.fonte ? a.fonte < b.fonte : a.codigo < b.codigo;
    });
    QList<LinhaResumo> ordenadas;
    ordenadas.reserve(linhas.size());
    for (const Chave &c : chaves)
        ordenadas.append(std::move(linhas[c.posicao]));
    return ordenadas;
}

// The state of one pricing: the analytic rows being built and the services on the path.
class Montagem
{
public:
    Montagem(const BasePrecos &base, CachePrecos &cache)
        : base(base)
        , cache(cache)
        , p(cache.periodo())
        , variante(cache.variante())
        , periodoAuxiliar(PeriodoAuxiliar(base, p, variante))
    { }

    LinhaPrecificada PrecificarLinha(
        const PrecoServico &preco, const LinhaComposicao &linha, double encargo) const;
    void AcumularDireta(
        const ChaveItem &servico, const PrecoServico &preco, const LinhaPrecificada &linha);
    void ExpandirServicoAuxiliar(const ChaveItem &auxiliar, double m);
    // Whether an input row of an auxiliary service's composition in period X counts
    // (ItemTemPreco), given the input as priced in P.
    bool InsumoTemPreco(
        const LinhaComposicao &linha, const PrecoItem &item, const Periodo &x) const;

    const BasePrecos &base;
    CachePrecos &cache;
    const Periodo p;
    const Variante variante;
    const std::optional<Periodo> periodoAuxiliar; // where auxiliary services lend their composition
    QList<ChaveItem> caminho;
    QList<LinhaResumo> resumo;
    IndicePorCodigo indice; // where each code's analytic rows are
    QString erro;
    bool insumoAusente = false;

private:
    LinhaResumo &Resumo(const ChaveItem &insumo, const PrecoItem &preco);
};

LinhaResumo &Montagem::Resumo(const ChaveItem &insumo, const PrecoItem &preco)
{
    const qsizetype i = indice.Procurar(insumo.codigo,
        [&](qsizetype posicao) { return resumo.at(posicao).insumo.fonte == insumo.fonte; });
    if (i >= 0)
        return resumo[i];
    indice.Inserir(insumo.codigo, resumo.size());
    LinhaResumo nova;
    nova.insumo = insumo;
    nova.tipo = preco.tipo();
    nova.preco = preco;
    resumo.append(std::move(nova));
    return resumo.last();
}

bool Montagem::InsumoTemPreco(
    const LinhaComposicao &linha, const PrecoItem &item, const Periodo &x) const
{
    if (linha.tipo == u'I' && variante == Variante::Lote)
        return item.encontrado();
    // An input priced in P points at its record in the base: ask it about X directly.
    if (item.insumo)
        return item.insumo->precos.contains(x);
    return ItemTemPreco(base, linha, x);
}

LinhaPrecificada Montagem::PrecificarLinha(
    const PrecoServico &preco, const LinhaComposicao &linha, double encargo) const
{
    LinhaPrecificada resultado;
    resultado.linha = linha;
    resultado.insumo = u'O';
    if (linha.tipo == u'S') {
        const double unitario = cache.Servico(linha.item).value_or(0.0);
        resultado.custo = CustoLinhaServico(unitario, linha.quantidade);
    } else {
        resultado.preco = cache.Insumo(linha.item);
        if (!resultado.preco.tipo().isNull())
            resultado.insumo = resultado.preco.tipo();
        resultado.custoAdotado = resultado.preco.adotado;
        resultado.custo = CustoLinhaInsumo(resultado.preco, preco.padrao, linha.quantidade,
            linha.produtividade, linha.improdutividade, encargo);
    }
    resultado.semPreco
        = SemPreco(preco.padrao, resultado.insumo, resultado.custo, variante == Variante::Janela);
    // The batch keeps the kind the row was stored with.
    if (variante == Variante::Lote)
        resultado.insumo = linha.insumo;
    return resultado;
}

void Montagem::AcumularDireta(
    const ChaveItem &servico, const PrecoServico &preco, const LinhaPrecificada &linha)
{
    const LinhaComposicao &l = linha.linha;
    if (l.tipo == u'S') {
        ExpandirServicoAuxiliar(l.item, l.quantidade);
        return;
    }
    if (!linha.preco.encontrado()) {
        insumoAusente = true;
        return;
    }
    LinhaResumo &r = Resumo(l.item, linha.preco);
    if (!AcumularQuantidade(r.quantidades, r.tipo, preco.padrao, preco.producaoEquipe, 1.0,
            l.quantidade, l.produtividade, l.improdutividade)
        && erro.isEmpty())
        erro = MensagemProducaoZero(servico);
}

void Montagem::ExpandirServicoAuxiliar(const ChaveItem &auxiliar, double m)
{
    if (!erro.isEmpty())
        return;
    if (caminho.contains(auxiliar)) {
        erro = MensagemCiclo(auxiliar);
        return;
    }
    const std::optional<Periodo> &x = periodoAuxiliar;
    const auto servico = base.servicos.constFind(auxiliar);
    if (!x || servico == base.servicos.cend())
        return;
    const auto preco = servico->precos.constFind(*x);
    if (preco == servico->precos.cend())
        return;
    caminho.append(auxiliar);
    for (const LinhaComposicao &l : preco->composicao) {
        if (!erro.isEmpty())
            break;
        if (l.tipo == u'S') {
            if (ItemTemPreco(base, l, *x))
                ExpandirServicoAuxiliar(l.item, m * l.quantidade);
            continue;
        }
        // Inputs take their prices of P, and count whether or not a price was found.
        const PrecoItem &item = cache.Insumo(l.item);
        if (!InsumoTemPreco(l, item, *x))
            continue;
        LinhaResumo &r = Resumo(l.item, item);
        if (!AcumularQuantidade(r.quantidades, r.tipo, preco->padrao, preco->producaoEquipe, m,
                l.quantidade, l.produtividade, l.improdutividade))
            erro = MensagemProducaoZero(auxiliar);
    }
    caminho.removeLast();
}

} // namespace

ResultadoComposicao MontarComposicaoAnalitica(const BasePrecos &base, const ChaveItem &servico,
    const PrecoServico &preco, const Periodo &p, Variante variante)
{
    CachePrecos cache(base, p, variante);
    return MontarComposicaoAnalitica(base, servico, preco, cache);
}

ResultadoComposicao MontarComposicaoAnalitica(
    const BasePrecos &base, const ChaveItem &servico, const PrecoServico &preco, CachePrecos &cache)
{
    ResultadoComposicao resultado;
    const DadosPeriodo *periodo = base.dadosPeriodo(cache.periodo());
    if (!periodo) {
        resultado.erro = QStringLiteral("O período do serviço %1 não está cadastrado.")
                             .arg(TextoItem(servico));
        return resultado;
    }
    Montagem montagem(base, cache);
    montagem.caminho.append(servico);
    // Auxiliary services bring their own inputs: room for a few levels of them at once.
    montagem.resumo.reserve(std::max<qsizetype>(8 * preco.composicao.size(), 64));
    resultado.linhas.reserve(preco.composicao.size());
    for (const LinhaComposicao &linha : preco.composicao) {
        const LinhaPrecificada precificada
            = montagem.PrecificarLinha(preco, linha, periodo->encargoSocial);
        resultado.semPreco = resultado.semPreco || precificada.semPreco;
        montagem.AcumularDireta(servico, preco, precificada);
        resultado.linhas.append(precificada);
    }
    if (!montagem.erro.isEmpty()) {
        resultado.erro = montagem.erro;
        return resultado;
    }
    // The batch empties the summary of a composition with an input it cannot price.
    if (cache.variante() == Variante::Lote && montagem.insumoAusente)
        montagem.resumo.clear();

    QList<ParcelaCusto> parcelas;
    parcelas.reserve(montagem.resumo.size());
    for (LinhaResumo &r : montagem.resumo) {
        r.custo = CustoLinhaResumo(r.preco, r.tipo, r.quantidades.quantidade,
            r.quantidades.produtiva, r.quantidades.improdutiva, periodo->encargoSocial);
        parcelas.append({r.tipo, r.custo.total, r.custo.totalSemEncargo});
    }
    resultado.resumo = PorFonteECodigo(montagem.resumo);
    if (!resultado.semPreco)
        resultado.totais = TotalizarCategorias(parcelas);
    return resultado;
}

} // namespace vosk::pricebase
