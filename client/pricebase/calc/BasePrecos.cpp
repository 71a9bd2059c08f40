#include "client/pricebase/calc/BasePrecos.h"

namespace vosk::pricebase {

size_t qHash(const Periodo &periodo, size_t seed)
{
    return ::qHash((periodo.ano * 100 + periodo.mes) * 100 + periodo.ordem, seed);
}

size_t qHash(const ChaveItem &chave, size_t seed)
{
    // Sources are a few short words and codes tell the items of one apart, so the characters
    // are folded in directly (FNV-1a) rather than through the general text hash, and the
    // result is mixed (the finaliser of MurmurHash3) because the table keeps its low bits.
    quint64 h = 0xcbf29ce484222325ull ^ seed;
    for (const QChar c : chave.fonte)
        h = (h ^ c.unicode()) * 0x100000001b3ull;
    h ^= quint64(quint32(chave.codigo)) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdull;
    h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53ull;
    return size_t(h ^ (h >> 33));
}

QString TextoPeriodo(const Periodo &periodo)
{
    static const char *const Meses[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
        "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    const QString mes = periodo.mes >= 1 && periodo.mes <= 12
        ? QString::fromUtf8(Meses[periodo.mes - 1])
        : QString::number(periodo.mes);
    return QStringLiteral("%1/%2-%3")
        .arg(mes, QString::number(periodo.ano), QString::number(periodo.ordem));
}

QString TextoItem(const ChaveItem &chave)
{
    return QStringLiteral("%1/%2").arg(
        QStringLiteral("%1").arg(chave.codigo, 5, 10, QLatin1Char('0')), chave.fonte);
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

} // namespace vosk::pricebase
