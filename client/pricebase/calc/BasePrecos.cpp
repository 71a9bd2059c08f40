#include "BasePrecos.h"

namespace vosk::precos {

size_t qHash(const Periodo &periodo, size_t seed)
{
    return ::qHash((periodo.ano * 100 + periodo.mes) * 100 + periodo.ordem, seed);
}

size_t qHash(const ChaveItem &chave, size_t seed)
{
    return ::qHashMulti(seed, chave.fonte, chave.codigo);
}

QString TextoItem(const ChaveItem &chave)
{
    return QStringLiteral("%1/%2").arg(chave.codigo, 5, 10, QLatin1Char('0')).arg(chave.fonte);
}

const DadosPeriodo *BasePrecos::dadosPeriodo(const Periodo &periodo) const
{
    for (const DadosPeriodo &dados : periodos) {
        if (dados.periodo == periodo)
            return &dados;
    }
    return nullptr;
}

std::optional<Periodo> BasePrecos::periodoAnterior(const Periodo &periodo) const
{
    for (qsizetype i = 1; i < periodos.size(); ++i) {
        if (periodos.at(i).periodo == periodo)
            return periodos.at(i - 1).periodo;
    }
    return std::nullopt;
}

} // namespace vosk::precos
