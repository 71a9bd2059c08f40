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
    explicit Montagem(CachePrecos &cache)
        : cache(cache)
        , memoria(cache.memoria())
        , variante(cache.variante())
    {
        memoria.resumo.clear();
        memoria.caminho.clear();
    }
    ~Montagem() { EsvaziarResumo(); }

    // `id`: the row's item in the run.
    LinhaPrecificada PrecificarLinha(
        const PrecoServico &preco, const LinhaComposicao &linha, double encargo, int id) const;
    void AcumularDireta(
        const ChaveItem &servico, const PrecoServico &preco, const LinhaPrecificada &linha, int id);
    void ExpandirServicoAuxiliar(int id, double m);
    void EsvaziarResumo();

    CachePrecos &cache;
    MemoriaCalculo &memoria;
    const Variante variante;
    QString erro;
    bool insumoAusente = false;

private:
    // The analytic row of the input, added (with the input's kind) when it has none yet.
    SomaResumo &Resumo(int insumo);
    // `gravacao`: the expansion being recorded, if any.
    void Expandir(int id, double m, Expansao *gravacao);
    // The expansion of service `id` recorded earlier in the run, unless a service it meets is
    // on the path (null then, or when there is none).
    const Expansao *Gravada(int id) const;
    void Repetir(const Expansao &feita, double m, Expansao *gravacao);
    bool NoCaminho(int id) const
    {
        return std::find(memoria.caminho.begin(), memoria.caminho.end(), id)
            != memoria.caminho.end();
    }
};

SomaResumo &Montagem::Resumo(int insumo)
{
    std::vector<int> &posicoes = memoria.posicaoNoResumo;
    if (size_t(insumo) >= posicoes.size())
        posicoes.resize(size_t(cache.Ids()), -1);
    int &posicao = posicoes[size_t(insumo)];
    if (posicao >= 0)
        return memoria.resumo[size_t(posicao)];
    posicao = int(memoria.resumo.size());
    return memoria.resumo.emplace_back(
        SomaResumo {insumo, cache.InsumoPorId(insumo).tipo(), QuantidadesResumo {}});
}

void Montagem::EsvaziarResumo()
{
    for (const SomaResumo &r : memoria.resumo)
        memoria.posicaoNoResumo[size_t(r.insumo)] = -1;
    memoria.resumo.clear();
}

LinhaPrecificada Montagem::PrecificarLinha(
    const PrecoServico &preco, const LinhaComposicao &linha, double encargo, int id) const
{
    LinhaPrecificada resultado;
    resultado.linha = linha;
    resultado.insumo = u'O';
    if (linha.tipo == u'S') {
        const double unitario = cache.ServicoPorId(id).value_or(0.0);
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
        ExpandirServicoAuxiliar(id, l.quantidade);
        return;
    }
    if (!linha.preco.encontrado()) {
        insumoAusente = true;
        return;
    }
    SomaResumo &r = Resumo(id);
    if (!AcumularQuantidade(r.quantidades, r.tipo, preco.padrao, preco.producaoEquipe, 1.0,
            l.quantidade, l.produtividade, l.improdutividade)
        && erro.isEmpty())
        erro = MensagemProducaoZero(servico);
}

// An auxiliary service: expanded once in the run and the inputs it reaches replayed for every
// composition that uses it, with the same products and sums in the same order (so the same
// figures, to the bit). An expansion that meets a service on the path, or an error, goes the
// long way every time.
void Montagem::ExpandirServicoAuxiliar(int id, double m)
{
    if (!erro.isEmpty())
        return;
    if (const Expansao *feita = Gravada(id))
        return Repetir(*feita, m, nullptr);
    if (size_t(id) < memoria.expansoes.size() && memoria.expansoes[size_t(id)])
        return Expandir(id, m, nullptr); // recorded, but a cycle from here
    auto nova = std::make_unique<Expansao>();
    memoria.fatoresNoCaminho.clear();
    Expandir(id, m, nova.get());
    if (!erro.isEmpty())
        return;
    if (memoria.expansoes.size() <= size_t(id))
        memoria.expansoes.resize(size_t(cache.Ids()));
    memoria.expansoes[size_t(id)] = std::move(nova);
}

const Expansao *Montagem::Gravada(int id) const
{
    const Expansao *feita
        = size_t(id) < memoria.expansoes.size() ? memoria.expansoes[size_t(id)].get() : nullptr;
    if (!feita)
        return nullptr;
    const bool ciclo = std::any_of(
        feita->servicos.begin(), feita->servicos.end(), [this](int s) { return NoCaminho(s); });
    return ciclo ? nullptr : feita;
}

// A recorded expansion with multiplier m; recorded in turn into `gravacao` (the expansion of a
// service that uses this one), behind the quantities on the way down to it.
void Montagem::Repetir(const Expansao &feita, double m, Expansao *gravacao)
{
    const std::vector<double> &caminho = memoria.fatoresNoCaminho;
    for (const Contribuicao &c : feita.contribuicoes) {
        double fator = m;
        for (int k = 0; k < c.fatores; ++k)
            fator = fator * feita.fatores[size_t(c.primeiroFator + k)];
        SomaResumo &r = Resumo(c.insumo);
        AcumularQuantidade(r.quantidades, r.tipo, c.padrao, c.producaoEquipe, fator, c.quantidade,
            c.produtividade, c.improdutividade);
        if (!gravacao)
            continue;
        Contribuicao &nova = gravacao->contribuicoes.emplace_back(c);
        nova.primeiroFator = int(gravacao->fatores.size());
        nova.fatores = int(caminho.size()) + c.fatores;
        gravacao->fatores.insert(gravacao->fatores.end(), caminho.begin(), caminho.end());
        gravacao->fatores.insert(gravacao->fatores.end(), feita.fatores.begin() + c.primeiroFator,
            feita.fatores.begin() + c.primeiroFator + c.fatores);
    }
    if (gravacao)
        gravacao->servicos.insert(
            gravacao->servicos.end(), feita.servicos.begin(), feita.servicos.end());
}

void Montagem::Expandir(int id, double m, Expansao *gravacao)
{
    if (!erro.isEmpty())
        return;
    if (NoCaminho(id)) {
        erro = MensagemCiclo(cache.Chave(id));
        return;
    }
    if (gravacao)
        gravacao->servicos.push_back(id);
    const PrecoServico *preco = cache.ComposicaoAuxiliar(id);
    if (!preco)
        return;
    std::vector<double> &caminho = memoria.fatoresNoCaminho;
    memoria.caminho.push_back(id);
    for (const LinhaComposicao &l : preco->composicao) {
        if (!erro.isEmpty())
            break;
        const int item = cache.Id(l.item);
        if (l.tipo == u'S') {
            if (!cache.ComposicaoAuxiliar(item))
                continue;
            if (gravacao)
                caminho.push_back(l.quantidade);
            // While recording, a service recorded already is replayed rather than expanded.
            const Expansao *feita = gravacao ? Gravada(item) : nullptr;
            if (feita)
                Repetir(*feita, m * l.quantidade, gravacao);
            else
                Expandir(item, m * l.quantidade, gravacao);
            if (gravacao)
                caminho.pop_back();
            continue;
        }
        // Inputs take their prices of P, and count whether or not a price was found.
        if (!cache.InsumoTemPrecoAuxiliar(item))
            continue;
        if (gravacao) {
            gravacao->contribuicoes.push_back(
                {item, preco->padrao, preco->producaoEquipe, l.quantidade, l.produtividade,
                    l.improdutividade, int(gravacao->fatores.size()), int(caminho.size())});
            gravacao->fatores.insert(gravacao->fatores.end(), caminho.begin(), caminho.end());
        }
        SomaResumo &r = Resumo(item);
        if (!AcumularQuantidade(r.quantidades, r.tipo, preco->padrao, preco->producaoEquipe, m,
                l.quantidade, l.produtividade, l.improdutividade))
            erro = MensagemProducaoZero(cache.Chave(id));
    }
    memoria.caminho.pop_back();
}

// The analytic rows by source, then code (each input has one row). The few sources present
// are ranked once by their text, so the rows sort on one integer each.
void PorFonteECodigo(MemoriaCalculo &memoria, const CachePrecos &cache)
{
    std::vector<int> &fontes = memoria.fontes; // the sources present, by their number in the run
    fontes.clear();
    for (const SomaResumo &r : memoria.resumo) {
        const int fonte = cache.FonteDoId(r.insumo);
        if (std::find(fontes.begin(), fontes.end(), fonte) == fontes.end())
            fontes.push_back(fonte);
    }
    std::sort(fontes.begin(), fontes.end(),
        [&](int a, int b) { return cache.NomeFonte(a) < cache.NomeFonte(b); });
    for (SomaResumo &r : memoria.resumo) {
        const auto fonte = std::find(fontes.begin(), fontes.end(), cache.FonteDoId(r.insumo));
        // Codes are ints: offset so that negative ones sort below the others.
        r.ordem = (quint64(fonte - fontes.begin()) << 32)
            | quint64(qint64(cache.Chave(r.insumo).codigo) + 0x80000000LL);
    }
    std::sort(memoria.resumo.begin(), memoria.resumo.end(),
        [](const SomaResumo &a, const SomaResumo &b) { return a.ordem < b.ordem; });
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
    Montagem montagem(cache);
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

    MemoriaCalculo &memoria = montagem.memoria;
    SomaCategorias categorias;
    resultado.resumo.reserve(qsizetype(memoria.resumo.size()));
    PorFonteECodigo(memoria, cache); // the rows' places are not looked up again
    for (const SomaResumo &soma : memoria.resumo) {
        const PrecoItem &insumo = cache.InsumoPorId(soma.insumo);
        const QuantidadesResumo &q = soma.quantidades;
        const CustoLinha custo = CustoLinhaResumo(
            insumo, soma.tipo, q.quantidade, q.produtiva, q.improdutiva, periodo->encargoSocial);
        resultado.resumo.emplaceBack(cache.Chave(soma.insumo), soma.tipo, q, insumo, custo);
        categorias.Somar({soma.tipo, custo.total, custo.totalSemEncargo});
    }
    if (!resultado.semPreco)
        resultado.totais = categorias.Totais();
    return resultado;
}

} // namespace vosk::pricebase
