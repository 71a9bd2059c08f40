#include "client/pricebase/calc/CalculoComposicao.h"

#include "client/pricebase/calc/MemoriaCalculo.h"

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

// The state of one pricing: the analytic rows being built (in the run's scratch, reused from
// one composition to the next) and the services on the path.
class Montagem
{
public:
    Montagem(const BasePrecos &base, CachePrecos &cache)
        : base(base)
        , cache(cache)
        , memoria(cache.memoria())
        , p(cache.periodo())
        , variante(cache.variante())
        , periodoAuxiliar(PeriodoAuxiliar(base, p, variante))
    {
        memoria.resumo.clear();
        memoria.idsNoResumo.clear();
        memoria.caminho.clear();
    }
    ~Montagem() { EsvaziarResumo(); }

    // `id`: the row's item in the run.
    LinhaPrecificada PrecificarLinha(
        const PrecoServico &preco, const LinhaComposicao &linha, double encargo, int id) const;
    void AcumularDireta(
        const ChaveItem &servico, const PrecoServico &preco, const LinhaPrecificada &linha, int id);
    void ExpandirServicoAuxiliar(const ChaveItem &auxiliar, int id, double m);
    // Whether an input row of an auxiliary service's composition in period X counts
    // (ItemTemPreco), given the input as priced in P.
    bool InsumoTemPreco(
        const LinhaComposicao &linha, const PrecoItem &item, const Periodo &x) const;
    void EsvaziarResumo();

    const BasePrecos &base;
    CachePrecos &cache;
    MemoriaCalculo &memoria;
    const Periodo p;
    const Variante variante;
    const std::optional<Periodo> periodoAuxiliar; // where auxiliary services lend their composition
    QString erro;
    bool insumoAusente = false;

private:
    // An expansion being recorded: the quantities of the auxiliary rows on the way down.
    struct Gravacao
    {
        Expansao *expansao = nullptr;
        std::vector<double> fatores;
    };

    LinhaResumo &Resumo(int insumo, const PrecoItem &preco);
    void Expandir(const ChaveItem &auxiliar, int id, double m, Gravacao *gravacao);
    bool NoCaminho(int id) const
    {
        return std::find(memoria.caminho.begin(), memoria.caminho.end(), id)
            != memoria.caminho.end();
    }
};

LinhaResumo &Montagem::Resumo(int insumo, const PrecoItem &preco)
{
    std::vector<int> &posicoes = memoria.posicaoNoResumo;
    if (size_t(insumo) >= posicoes.size())
        posicoes.resize(size_t(cache.Ids()), -1);
    int &posicao = posicoes[size_t(insumo)];
    if (posicao >= 0)
        return memoria.resumo[size_t(posicao)];
    posicao = int(memoria.resumo.size());
    LinhaResumo &nova = memoria.resumo.emplace_back();
    nova.insumo = cache.Chave(insumo);
    nova.tipo = preco.tipo();
    nova.preco = preco;
    memoria.idsNoResumo.push_back(insumo);
    return nova;
}

void Montagem::EsvaziarResumo()
{
    for (const int id : memoria.idsNoResumo)
        memoria.posicaoNoResumo[size_t(id)] = -1;
    memoria.idsNoResumo.clear();
    memoria.resumo.clear();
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
    const PrecoServico &preco, const LinhaComposicao &linha, double encargo, int id) const
{
    LinhaPrecificada resultado;
    resultado.linha = linha;
    resultado.insumo = u'O';
    if (linha.tipo == u'S') {
        const double unitario = cache.Servico(linha.item).value_or(0.0);
        resultado.custo = CustoLinhaServico(unitario, linha.quantidade);
    } else {
        resultado.preco = cache.InsumoPorId(id);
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
    const ChaveItem &servico, const PrecoServico &preco, const LinhaPrecificada &linha, int id)
{
    const LinhaComposicao &l = linha.linha;
    if (l.tipo == u'S') {
        ExpandirServicoAuxiliar(l.item, id, l.quantidade);
        return;
    }
    if (!linha.preco.encontrado()) {
        insumoAusente = true;
        return;
    }
    LinhaResumo &r = Resumo(id, linha.preco);
    if (!AcumularQuantidade(r.quantidades, r.tipo, preco.padrao, preco.producaoEquipe, 1.0,
            l.quantidade, l.produtividade, l.improdutividade)
        && erro.isEmpty())
        erro = MensagemProducaoZero(servico);
}

// An auxiliary service of a composition's own row: expanded once in the run and the inputs
// it reaches replayed for every composition that uses it, with the same products and sums in
// the same order (so the same figures, to the bit). An expansion that meets a service on the
// path, or an error, goes the long way every time.
void Montagem::ExpandirServicoAuxiliar(const ChaveItem &auxiliar, int id, double m)
{
    if (!erro.isEmpty())
        return;
    if (memoria.expansoes.size() <= size_t(id))
        memoria.expansoes.resize(size_t(cache.Ids()));
    const Expansao *feita = memoria.expansoes[size_t(id)].get();
    if (feita) {
        const bool ciclo = std::any_of(
            feita->servicos.begin(), feita->servicos.end(), [this](int s) { return NoCaminho(s); });
        if (ciclo)
            return Expandir(auxiliar, id, m, nullptr);
        for (const Contribuicao &c : feita->contribuicoes) {
            double fator = m;
            for (int k = 0; k < c.fatores; ++k)
                fator = fator * feita->fatores[size_t(c.primeiroFator + k)];
            LinhaResumo &r = Resumo(c.insumo, cache.InsumoPorId(c.insumo));
            AcumularQuantidade(r.quantidades, r.tipo, c.padrao, c.producaoEquipe, fator,
                c.quantidade, c.produtividade, c.improdutividade);
        }
        return;
    }
    auto nova = std::make_unique<Expansao>();
    Gravacao gravacao {nova.get(), {}};
    Expandir(auxiliar, id, m, &gravacao);
    if (erro.isEmpty())
        memoria.expansoes[size_t(id)] = std::move(nova);
}

void Montagem::Expandir(const ChaveItem &auxiliar, int id, double m, Gravacao *gravacao)
{
    if (!erro.isEmpty())
        return;
    if (NoCaminho(id)) {
        erro = MensagemCiclo(auxiliar);
        return;
    }
    if (gravacao)
        gravacao->expansao->servicos.push_back(id);
    const std::optional<Periodo> &x = periodoAuxiliar;
    const auto servico = base.servicos.constFind(auxiliar);
    if (!x || servico == base.servicos.cend())
        return;
    const auto preco = servico->precos.constFind(*x);
    if (preco == servico->precos.cend())
        return;
    memoria.caminho.push_back(id);
    for (const LinhaComposicao &l : preco->composicao) {
        if (!erro.isEmpty())
            break;
        if (l.tipo == u'S') {
            if (!ItemTemPreco(base, l, *x))
                continue;
            if (gravacao)
                gravacao->fatores.push_back(l.quantidade);
            Expandir(l.item, cache.Id(l.item), m * l.quantidade, gravacao);
            if (gravacao)
                gravacao->fatores.pop_back();
            continue;
        }
        // Inputs take their prices of P, and count whether or not a price was found.
        const int insumo = cache.Id(l.item);
        const PrecoItem &item = cache.InsumoPorId(insumo);
        if (!InsumoTemPreco(l, item, *x))
            continue;
        if (gravacao) {
            Expansao &e = *gravacao->expansao;
            e.contribuicoes.push_back(
                {insumo, preco->padrao, preco->producaoEquipe, l.quantidade, l.produtividade,
                    l.improdutividade, int(e.fatores.size()), int(gravacao->fatores.size())});
            e.fatores.insert(e.fatores.end(), gravacao->fatores.begin(), gravacao->fatores.end());
        }
        LinhaResumo &r = Resumo(insumo, item);
        if (!AcumularQuantidade(r.quantidades, r.tipo, preco->padrao, preco->producaoEquipe, m,
                l.quantidade, l.produtividade, l.improdutividade))
            erro = MensagemProducaoZero(auxiliar);
    }
    memoria.caminho.pop_back();
}

// Analytic rows by source, then code (each input has one row). The few sources present are
// ranked once, so the rows sort on one integer each and each wide row moves only once.
QList<LinhaResumo> PorFonteECodigo(std::vector<LinhaResumo> &linhas)
{
    std::vector<const QString *> fontes;
    for (const LinhaResumo &r : linhas) {
        if (std::none_of(fontes.begin(), fontes.end(),
                [&](const QString *f) { return *f == r.insumo.fonte; }))
            fontes.push_back(&r.insumo.fonte);
    }
    std::sort(
        fontes.begin(), fontes.end(), [](const QString *a, const QString *b) { return *a < *b; });
    std::vector<std::pair<quint64, quint32>> chaves;
    chaves.reserve(linhas.size());
    for (size_t i = 0; i < linhas.size(); ++i) {
        const ChaveItem &insumo = linhas[i].insumo;
        quint64 fonte = 0;
        while (*fontes[fonte] != insumo.fonte)
            ++fonte;
        // Codes are ints: offset so that negative ones sort below the others.
        chaves.emplace_back(
            (fonte << 32) | quint64(qint64(insumo.codigo) + 0x80000000LL), quint32(i));
    }
    std::sort(chaves.begin(), chaves.end());
    QList<LinhaResumo> ordenadas;
    ordenadas.reserve(qsizetype(linhas.size()));
    for (const auto &[chave, i] : chaves)
        ordenadas.append(std::move(linhas[i]));
    return ordenadas;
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
    montagem.memoria.caminho.push_back(cache.Id(servico));
    resultado.linhas.reserve(preco.composicao.size());
    for (const LinhaComposicao &linha : preco.composicao) {
        const int id = cache.Id(linha.item);
        LinhaPrecificada precificada
            = montagem.PrecificarLinha(preco, linha, periodo->encargoSocial, id);
        resultado.semPreco = resultado.semPreco || precificada.semPreco;
        montagem.AcumularDireta(servico, preco, precificada, id);
        resultado.linhas.append(std::move(precificada));
    }
    if (!montagem.erro.isEmpty()) {
        resultado.erro = montagem.erro;
        return resultado;
    }
    // The batch empties the summary of a composition with an input it cannot price.
    if (cache.variante() == Variante::Lote && montagem.insumoAusente)
        montagem.EsvaziarResumo();

    QList<ParcelaCusto> &parcelas = montagem.memoria.parcelas;
    parcelas.clear();
    parcelas.reserve(qsizetype(montagem.memoria.resumo.size()));
    for (LinhaResumo &r : montagem.memoria.resumo) {
        r.custo = CustoLinhaResumo(r.preco, r.tipo, r.quantidades.quantidade,
            r.quantidades.produtiva, r.quantidades.improdutiva, periodo->encargoSocial);
        parcelas.append({r.tipo, r.custo.total, r.custo.totalSemEncargo});
    }
    resultado.resumo = PorFonteECodigo(montagem.memoria.resumo);
    if (!resultado.semPreco)
        resultado.totais = TotalizarCategorias(parcelas);
    return resultado;
}

} // namespace vosk::pricebase
