#include "client/pricebase/calc/CalculoLote.h"

#include "client/pricebase/calc/CustoHorario.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace vosk::pricebase {

namespace {

// The services of a source priced in a period, numbered in the snapshot's order, and their
// levels.
struct Niveis
{
    std::vector<const ChaveItem *> servicos;
    std::vector<const PrecoServico *> precos;
    std::vector<int> niveis;
};

// The services of one source by code: codes are small dense integers, so mostly an array
// (-1 for none); a code outside it (none in practice) goes to a hash.
class PorCodigo
{
public:
    void Inserir(int codigo, int indice)
    {
        if (codigo < 0 || codigo > MaiorEmArray) {
            m_raros.insert(codigo, indice);
            return;
        }
        if (size_t(codigo) >= m_indices.size())
            m_indices.resize(std::max(size_t(codigo) + 1, m_indices.size() * 2), -1);
        m_indices[size_t(codigo)] = indice;
    }
    int Indice(int codigo) const // -1 for none
    {
        if (codigo >= 0 && size_t(codigo) < m_indices.size())
            return m_indices[size_t(codigo)];
        return codigo >= 0 && codigo <= MaiorEmArray ? -1 : m_raros.value(codigo, -1);
    }

private:
    static constexpr int MaiorEmArray = 1 << 22;
    std::vector<int> m_indices;
    QHash<int, int> m_raros;
};

// serv_nr_nivel of every service of `fonte` priced in the period. The uses of auxiliary
// services are visited in the snapshot's order, pass after pass: a cycle rises one step per
// pass, and which of its services rises first follows that order.
Niveis Nivelar(const BasePrecos &base, const QString &fonte, const Periodo &periodo)
{
    Niveis n;
    PorCodigo porCodigo;
    for (auto s = base.servicos.cbegin(); s != base.servicos.cend(); ++s) {
        // The source first: the prices of other sources' services are not read at all.
        if (s.key().fonte != fonte)
            continue;
        const auto preco = s->precos.constFind(periodo);
        if (preco == s->precos.cend())
            continue;
        porCodigo.Inserir(s.key().codigo, int(n.servicos.size()));
        n.servicos.push_back(&s.key());
        n.precos.push_back(&*preco);
    }
    // Each use of an auxiliary service of the same source priced in the period: (user, used).
    std::vector<std::pair<int, int>> usos;
    for (size_t servico = 0; servico < n.servicos.size(); ++servico) {
        for (const LinhaComposicao &linha : n.precos[servico]->composicao) {
            if (linha.tipo != u'S' || linha.item.fonte != fonte)
                continue;
            const int auxiliar = porCodigo.Indice(linha.item.codigo);
            if (auxiliar >= 0)
                usos.emplace_back(int(servico), auxiliar);
        }
    }
    n.niveis.assign(n.servicos.size(), 1);
    bool mudou = true;
    for (int nivel = 1; mudou && nivel < NivelMaximo; ++nivel) {
        mudou = false;
        for (const auto &[servico, auxiliar] : usos) {
            if (n.niveis[size_t(auxiliar)] != nivel)
                continue;
            int &usuario = n.niveis[size_t(servico)];
            if (usuario != nivel + 1) {
                usuario = nivel + 1;
                mudou = true;
            }
        }
    }
    return n;
}

// The batch's equipment costs, stored in the snapshot for the services that use them.
void CalcularEquipamentosDoLote(
    BasePrecos &base, const QString &fonte, const DadosPeriodo &periodo, ResultadoLote &resultado)
{
    const qsizetype primeiro = resultado.equipamentos.size();
    CalcularEquipamentos(base, fonte, periodo, VarianteCusto::Lote, resultado);
    // No record reads another's costs, so they are stored once all are computed.
    for (qsizetype i = primeiro; i < resultado.equipamentos.size(); ++i) {
        const EquipamentoCalculado &novo = resultado.equipamentos.at(i);
        if (!novo.foraDaColuna)
            base.insumos[novo.insumo].equipamentos[periodo.periodo].custo = novo.custo;
    }
}

} // namespace

void CalcularEquipamentos(const BasePrecos &leitura, const QString &fonte,
    const DadosPeriodo &periodo, VarianteCusto variante, ResultadoLote &resultado)
{
    for (auto insumo = leitura.insumos.cbegin(); insumo != leitura.insumos.cend(); ++insumo) {
        if (insumo.key().fonte != fonte || insumo->tipo != u'E')
            continue;
        const auto registro = insumo->equipamentos.constFind(periodo.periodo);
        if (registro == insumo->equipamentos.cend())
            continue;
        const ResultadoCustoEquipamento calculo = CalcularCustoEquipamento(registro->dados,
            PrecosDoRegistro(leitura, *registro, periodo.periodo), periodo, variante);
        if (calculo.foraDaColuna) {
            resultado.equipamentos.append({insumo.key(), {}, calculo.foraDaColuna});
            continue;
        }
        if (calculo.situacao == ResultadoCustoEquipamento::Situacao::Erro)
            resultado.erros.append(
                QStringLiteral("Equipamento %1: %2").arg(TextoItem(insumo.key()), calculo.erro));
        if (calculo.situacao != ResultadoCustoEquipamento::Situacao::Calculado)
            continue;
        resultado.equipamentos.append({insumo.key(), calculo.custo, std::nullopt});
    }
}

QHash<ChaveItem, int> NivelarServicos(
    const BasePrecos &base, const QString &fonte, const Periodo &periodo)
{
    const Niveis n = Nivelar(base, fonte, periodo);
    QHash<ChaveItem, int> niveis;
    niveis.reserve(qsizetype(n.servicos.size()));
    for (size_t i = 0; i < n.servicos.size(); ++i)
        niveis.insert(*n.servicos[i], n.niveis[i]);
    return niveis;
}

bool CalculoPermitido(const QString &fonte, const Periodo &periodo)
{
    const bool legada = fonte == QLatin1String("DUVAK") || fonte == QLatin1String("NUVA");
    const bool desdeJulho2008 = (periodo.ano == 2008 && periodo.mes > 6) || periodo.ano > 2008;
    return !(legada && desdeJulho2008);
}

ResultadoLote CalcularComposicoes(
    BasePrecos base, const QString &fonte, const Periodo &periodo, bool fonteEstatica)
{
    QList<ServicoCalculado> servicos;
    ResultadoLote resultado = CalcularComposicoes(std::move(base), fonte, periodo, fonteEstatica,
        [&servicos](const ServicoCalculado &servico) { servicos.append(servico); });
    resultado.servicos = std::move(servicos);
    return resultado;
}

ResultadoLote CalcularComposicoes(BasePrecos base, const QString &fonte, const Periodo &periodo,
    bool fonteEstatica, const AoCalcularServico &aoCalcular)
{
    ResultadoLote resultado;
    const DadosPeriodo *dados = base.dadosPeriodo(periodo);
    if (!dados) {
        resultado.erros.append(QStringLiteral("O período informado não está cadastrado."));
        return resultado;
    }
    CalcularEquipamentosDoLote(base, fonte, *dados, resultado);

    const Niveis niveis = Nivelar(base, fonte, periodo);
    std::vector<std::pair<int, int>> ordem; // level and code, by service
    ordem.reserve(niveis.servicos.size());
    for (size_t i = 0; i < niveis.servicos.size(); ++i)
        ordem.emplace_back(niveis.niveis[i], niveis.servicos[i]->codigo);
    std::vector<int> indices(niveis.servicos.size());
    std::iota(indices.begin(), indices.end(), 0);
    std::sort(indices.begin(), indices.end(),
        [&](int a, int b) { return ordem[size_t(a)] < ordem[size_t(b)]; });
    // Input prices do not change while services are priced: one cache serves them all.
    CachePrecos cache(base, periodo, Variante::Lote);
    // One result, written over for each service: its lists keep their storage (unless
    // `aoCalcular` kept a copy, which then stays as it was).
    ServicoCalculado calculado;
    for (const int i : indices) {
        const ChaveItem &chave = *niveis.servicos[size_t(i)];
        const PrecoServico &preco = *niveis.precos[size_t(i)];
        calculado.servico = chave;
        calculado.nivel = niveis.niveis[size_t(i)];
        MontarComposicaoAnalitica(base, chave, preco, cache, calculado.composicao);
        if (!calculado.composicao.erro.isEmpty())
            resultado.erros.append(calculado.composicao.erro);
        calculado.precoAlterado = !fonteEstatica && calculado.composicao.erro.isEmpty();
        // Services of higher levels use the new price.
        if (calculado.precoAlterado)
            cache.DefinirPrecoServico(chave, calculado.composicao.totais.unitario);
        aoCalcular(calculado);
    }
    return resultado;
}

} // namespace vosk::pricebase
