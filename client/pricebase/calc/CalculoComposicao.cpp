#include "client/pricebase/calc/CalculoComposicao.h"

#include "client/pricebase/calc/MemoriaCalculo.h"

#include <algorithm>
#include <bit>
#include <limits>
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

// `destino` made the key of `fonte` and `codigo`. The text is copied only when it is not the
// very same characters already: a run's keys mostly share one text, and each copy of a shared
// text counts a reference.
void CopiarChave(ChaveItem &destino, const QString &fonte, int codigo)
{
    const qsizetype tamanho = fonte.size();
    if (!(tamanho > 0 && destino.fonte.size() == tamanho
            && destino.fonte.constData() == fonte.constData()))
        destino.fonte = fonte;
    destino.codigo = codigo;
}

void CopiarLinha(LinhaComposicao &destino, const LinhaComposicao &origem)
{
    destino.tipo = origem.tipo;
    CopiarChave(destino.item, origem.item.fonte, origem.item.codigo);
    destino.quantidade = origem.quantidade;
    destino.produtividade = origem.produtividade;
    destino.improdutividade = origem.improdutividade;
    destino.insumo = origem.insumo;
}

// `lista` with `n` elements, in its own storage when no one shares it (the elements it had
// are then written over, not made anew).
template<typename T> void Dimensionar(QList<T> &lista, qsizetype n)
{
    if (!lista.isDetached())
        lista.clear(); // fresh storage: the shared one stays as it was
    lista.resize(n);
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

    // `id`: the row's item in the run. Every field of `resultado` is written.
    void PrecificarLinha(const PrecoServico &preco, const LinhaComposicao &linha, double encargo,
        int id, LinhaPrecificada &resultado) const;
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
    FaixaPassos Passos(int id, const PrecoServico &preco);
    void Expandir(int id, double m);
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
    const PrecoItem &preco = cache.InsumoPorId(insumo);
    SomaResumo &nova = memoria.resumo.emplace_back(); // made in place: no copy of a new row
    nova.insumo = insumo;
    nova.tipo = preco.tipo();
    nova.preco = &preco;
    return nova;
}

void Montagem::EsvaziarResumo()
{
    for (const SomaResumo &r : memoria.resumo)
        memoria.posicaoNoResumo[size_t(r.insumo)] = -1;
    memoria.resumo.clear();
}

void Montagem::PrecificarLinha(const PrecoServico &preco, const LinhaComposicao &linha,
    double encargo, int id, LinhaPrecificada &resultado) const
{
    CopiarLinha(resultado.linha, linha);
    resultado.preco = {};
    resultado.custoAdotado = 0;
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
    if (!r.quantidades.Acumular(r.tipo, preco.padrao, preco.producaoEquipe, 1.0, l.quantidade,
            l.produtividade, l.improdutividade)
        && erro.isEmpty())
        erro = MensagemProducaoZero(servico);
}

// An auxiliary service's composition added to the analytic rows with multiplier m, and the
// compositions of the auxiliary services in it, down to their inputs: each service's rows are
// walked in the snapshot for every composition that uses it, their items' answers looked up
// once in the run, with the same products and sums in the same order (so the same figures, to
// the bit). A service met again on the path is a cycle.
void Montagem::ExpandirServicoAuxiliar(int id, double m)
{
    Expandir(id, m);
}

// The rows of the auxiliary service `id` (composition `preco`) that count when it is
// expanded, gathered once in the run: each item's id looked up, and whether it counts there.
FaixaPassos Montagem::Passos(int id, const PrecoServico &preco)
{
    std::vector<FaixaPassos> &faixas = memoria.faixas;
    if (size_t(id) < faixas.size() && faixas[size_t(id)].inicio >= 0)
        return faixas[size_t(id)];
    std::vector<PassoAuxiliar> &passos = memoria.passos;
    const int inicio = int(passos.size());
    for (const LinhaComposicao &l : preco.composicao) {
        const int item = cache.Id(l.item);
        // Inputs take their prices of P, and count whether or not a price was found.
        const bool servico = l.tipo == u'S';
        if (servico ? cache.ComposicaoAuxiliar(item) != nullptr
                    : cache.InsumoTemPrecoAuxiliar(item))
            passos.push_back({&l, item, servico});
    }
    if (size_t(id) >= faixas.size())
        faixas.resize(std::max(size_t(id) + 1, size_t(cache.Ids())));
    return faixas[size_t(id)] = {inicio, int(passos.size())};
}

void Montagem::Expandir(int id, double m)
{
    if (!erro.isEmpty())
        return;
    if (NoCaminho(id)) {
        erro = MensagemCiclo(cache.Chave(id));
        return;
    }
    const PrecoServico *preco = cache.ComposicaoAuxiliar(id);
    if (!preco)
        return;
    memoria.caminho.push_back(id);
    // The rows are read where they are, in the snapshot (which does not change during a run),
    // each item's id and whether it counts there kept by the run: no copy of the composition.
    const FaixaPassos faixa = Passos(id, *preco);
    for (int i = faixa.inicio; i < faixa.fim; ++i) {
        if (!erro.isEmpty())
            break;
        // A copy: expanding a service met for the first time adds to the steps.
        const PassoAuxiliar passo = memoria.passos[size_t(i)];
        const LinhaComposicao &l = *passo.linha;
        if (passo.servico) {
            Expandir(passo.item, m * l.quantidade);
            continue;
        }
        SomaResumo &r = Resumo(passo.item);
        if (!r.quantidades.Acumular(r.tipo, preco->padrao, preco->producaoEquipe, m, l.quantidade,
                l.produtividade, l.improdutividade))
            erro = MensagemProducaoZero(cache.Chave(id));
    }
    memoria.caminho.pop_back();
}

// The places of the analytic rows of one source in the scratch, by code, their codes all
// between `menor` and `maior`: each code marks its bit in the span and keeps its place, and
// the bits are read in order (codes are unique: each input has one row).
const std::vector<quint64> &PorCodigoNaFaixa(
    MemoriaCalculo &memoria, const CachePrecos &cache, qint64 menor, qint64 maior)
{
    const size_t faixa = size_t(maior - menor) + 1;
    std::vector<quint64> &marcas = memoria.marcas;
    marcas.assign((faixa + 63) / 64, 0);
    std::vector<int> &lugarDoCodigo = memoria.lugarDoCodigo; // only the marked ones are read
    if (lugarDoCodigo.size() < faixa)
        lugarDoCodigo.resize(faixa);
    const size_t n = memoria.resumo.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t codigo = size_t(cache.Codigo(memoria.resumo[i].insumo) - menor);
        marcas[codigo / 64] |= quint64(1) << (codigo % 64);
        lugarDoCodigo[codigo] = int(i);
    }
    std::vector<quint64> &lugares = memoria.lugares;
    lugares.clear();
    for (size_t palavra = 0; palavra < marcas.size(); ++palavra) {
        for (quint64 bits = marcas[palavra]; bits != 0; bits &= bits - 1)
            lugares.push_back(
                quint64(lugarDoCodigo[palavra * 64 + size_t(std::countr_zero(bits))]));
    }
    return lugares;
}

// The places of the analytic rows in the scratch, by source, then code (each input has one
// row). The few sources present are ranked once by their text, so the rows sort on one
// integer each.
const std::vector<quint64> &PorFonteECodigo(MemoriaCalculo &memoria, const CachePrecos &cache)
{
    std::vector<int> &fontes = memoria.fontes; // the sources present, by their number in the run
    fontes.clear();
    qint64 menor = std::numeric_limits<qint64>::max(), maior = std::numeric_limits<qint64>::min();
    for (const SomaResumo &r : memoria.resumo) {
        const int fonte = cache.FonteDoId(r.insumo);
        if (std::find(fontes.begin(), fontes.end(), fonte) == fontes.end())
            fontes.push_back(fonte);
        const qint64 codigo = cache.Codigo(r.insumo);
        menor = std::min(menor, codigo);
        maior = std::max(maior, codigo);
    }
    // One source whose codes lie close together (the usual composition): a bit per code in
    // their span, read in order, instead of a sort.
    if (fontes.size() == 1 && maior - menor < 64 * qint64(memoria.resumo.size() + 1))
        return PorCodigoNaFaixa(memoria, cache, menor, maior);
    std::sort(fontes.begin(), fontes.end(),
        [&](int a, int b) { return cache.NomeFonte(a) < cache.NomeFonte(b); });
    const auto chave = [&](const SomaResumo &r) {
        // The usual composition has one source, which needs no search.
        const auto fonte = fontes.size() == 1
            ? fontes.begin()
            : std::find(fontes.begin(), fontes.end(), cache.FonteDoId(r.insumo));
        // Codes are ints: offset so that negative ones sort below the others.
        return (quint64(fonte - fontes.begin()) << 32)
            | quint64(qint64(cache.Codigo(r.insumo)) + 0x80000000LL);
    };
    std::vector<quint64> &lugares = memoria.lugares;
    lugares.clear();
    const size_t n = memoria.resumo.size();
    // Keys are unique, so where the ranks, codes and places fit in one word together, plain
    // words are sorted (much cheaper than pairs), and the places are kept of them in the end;
    // the usual composition has one source.
    int bitsFonte = 0;
    while ((size_t(1) << bitsFonte) < fontes.size())
        ++bitsFonte;
    if (bitsFonte <= 16 && n < (size_t(1) << (32 - bitsFonte))) {
        for (size_t i = 0; i < n; ++i)
            lugares.push_back((chave(memoria.resumo[i]) << (32 - bitsFonte)) | i);
        std::sort(lugares.begin(), lugares.end());
        const quint64 mascara = (quint64(1) << (32 - bitsFonte)) - 1;
        for (quint64 &lugar : lugares)
            lugar &= mascara;
        return lugares;
    }
    std::vector<OrdemResumo> &ordem = memoria.ordem;
    ordem.clear();
    for (size_t i = 0; i < n; ++i)
        ordem.push_back({chave(memoria.resumo[i]), i});
    std::sort(ordem.begin(), ordem.end(),
        [](const OrdemResumo &a, const OrdemResumo &b) { return a.chave < b.chave; });
    for (const OrdemResumo &o : ordem)
        lugares.push_back(o.linha);
    return lugares;
}

// The analytic rows' prices in source and code order, and the category totals of the
// composition (unless some row had no price); ValorForaDaColuna past a column.
void PrecificarResumo(
    Montagem &montagem, const DadosPeriodo &periodo, ResultadoComposicao &resultado)
{
    MemoriaCalculo &memoria = montagem.memoria;
    const CachePrecos &cache = montagem.cache;
    SomaCategorias categorias;
    const FatorEncargo fator(periodo.encargoSocial);
    Dimensionar(resultado.resumo, qsizetype(memoria.resumo.size()));
    LinhaResumo *linha = resultado.resumo.data();
    TotaisExatos exatos; // every row's written over
    for (const quint64 lugar : PorFonteECodigo(memoria, cache)) {
        const SomaResumo &soma = memoria.resumo[size_t(lugar)];
        const PrecoItem &insumo = *soma.preco;
        const QuantidadesResumo q = soma.quantidades.Valores();
        CopiarChave(linha->insumo, cache.NomeFonte(cache.FonteDoId(soma.insumo)),
            cache.Codigo(soma.insumo));
        linha->tipo = soma.tipo;
        linha->quantidades = q;
        linha->preco = insumo;
        linha->custo = CustoLinhaResumo(
            insumo, soma.tipo, q.quantidade, q.produtiva, q.improdutiva, fator, exatos);
        categorias.Somar(soma.tipo, exatos);
        ++linha;
    }
    if (!resultado.semPreco)
        resultado.totais = categorias.Totais();
}

QString MensagemForaDaColuna(const ChaveItem &servico, const ValorForaDaColuna &e)
{
    return QStringLiteral("O preço do serviço %1 não pode ser calculado. %2")
        .arg(TextoItem(servico), e.mensagem());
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
    MontarComposicaoAnalitica(base, servico, preco, cache, resultado);
    return resultado;
}

// The snapshot is the one `cache` reads: everything about it, the period's row too, comes
// from there.
void MontarComposicaoAnalitica(const BasePrecos &, const ChaveItem &servico,
    const PrecoServico &preco, CachePrecos &cache, ResultadoComposicao &resultado)
{
    resultado.totais = {};
    resultado.semPreco = false;
    resultado.erro.clear();
    resultado.foraDaColuna.reset();
    const DadosPeriodo *periodo = cache.dadosPeriodo();
    if (!periodo) {
        resultado.linhas.clear();
        resultado.resumo.clear();
        resultado.erro = QStringLiteral("O período do serviço %1 não está cadastrado.")
                             .arg(TextoItem(servico));
        return;
    }
    Montagem montagem(cache);
    montagem.memoria.caminho.push_back(cache.Id(servico));
    Dimensionar(resultado.linhas, preco.composicao.size());
    LinhaPrecificada *precificada = resultado.linhas.data();
    for (const LinhaComposicao &linha : preco.composicao) {
        const int id = cache.Id(linha.item);
        montagem.PrecificarLinha(preco, linha, periodo->encargoSocial, id, *precificada);
        resultado.semPreco = resultado.semPreco || precificada->semPreco;
        montagem.AcumularDireta(servico, preco, *precificada, id);
        ++precificada;
    }
    if (!montagem.erro.isEmpty()) {
        resultado.resumo.clear();
        resultado.erro = montagem.erro;
        return;
    }
    // The batch empties the summary of a composition with an input it cannot price.
    if (cache.variante() == Variante::Lote && montagem.insumoAusente)
        montagem.EsvaziarResumo();

    try {
        PrecificarResumo(montagem, *periodo, resultado);
    } catch (const ValorForaDaColuna &e) {
        resultado.resumo.clear();
        resultado.totais = {};
        resultado.foraDaColuna = e;
        resultado.erro = MensagemForaDaColuna(servico, e);
    }
}

} // namespace vosk::pricebase
