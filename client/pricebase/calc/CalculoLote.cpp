#include "client/pricebase/calc/CalculoLote.h"

#include "client/pricebase/calc/CustoHorario.h"

#include <algorithm>

namespace vosk::pricebase {

namespace {

struct UsoAuxiliar
{
    ChaveItem servico;
    ChaveItem auxiliar;
};

QList<UsoAuxiliar> UsosAuxiliares(
    const BasePrecos &base, const QString &fonte, const Periodo &periodo)
{
    QList<UsoAuxiliar> usos;
    for (auto s = base.servicos.cbegin(); s != base.servicos.cend(); ++s) {
        const auto preco = s->precos.constFind(periodo);
        if (s.key().fonte != fonte || preco == s->precos.cend())
            continue;
        for (const LinhaComposicao &linha : preco->composicao) {
            if (linha.tipo == u'S')
                usos.append({s.key(), linha.item});
        }
    }
    return usos;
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
        if (calculo.situacao == ResultadoCustoEquipamento::Situacao::Erro)
            resultado.erros.append(
                QStringLiteral("Equipamento %1: %2").arg(TextoItem(insumo.key()), calculo.erro));
        if (calculo.situacao != ResultadoCustoEquipamento::Situacao::Calculado)
            continue;
        resultado.equipamentos.append({insumo.key(), calculo.custo});
    }
}

QHash<ChaveItem, int> NivelarServicos(
    const BasePrecos &base, const QString &fonte, const Periodo &periodo)
{
    QHash<ChaveItem, int> niveis;
    for (auto s = base.servicos.cbegin(); s != base.servicos.cend(); ++s) {
        if (s.key().fonte == fonte && s->precos.contains(periodo))
            niveis.insert(s.key(), 1);
    }
    const QList<UsoAuxiliar> usos = UsosAuxiliares(base, fonte, periodo);
    bool mudou = true;
    for (int nivel = 1; mudou && nivel < NivelMaximo; ++nivel) {
        mudou = false;
        for (const UsoAuxiliar &uso : usos) {
            const auto auxiliar = niveis.constFind(uso.auxiliar);
            if (auxiliar == niveis.cend() || *auxiliar != nivel)
                continue;
            int &usuario = niveis[uso.servico];
            if (usuario != nivel + 1) {
                usuario = nivel + 1;
                mudou = true;
            }
        }
    }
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

    const QHash<ChaveItem, int> niveis = NivelarServicos(base, fonte, periodo);
    QList<std::pair<int, ChaveItem>> ordem;
    ordem.reserve(niveis.size());
    for (auto it = niveis.cbegin(); it != niveis.cend(); ++it)
        ordem.append({it.value(), it.key()});
    std::sort(ordem.begin(), ordem.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.codigo < b.second.codigo;
    });
    // Input prices do not change while services are priced: one cache serves them all.
    CachePrecos cache(base, periodo, Variante::Lote);
    for (const auto &[nivel, chave] : ordem) {
        const PrecoServico &preco
            = base.servicos.constFind(chave)->precos.constFind(periodo).value();
        ServicoCalculado calculado;
        calculado.servico = chave;
        calculado.nivel = nivel;
        calculado.composicao = MontarComposicaoAnalitica(base, chave, preco, cache);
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
