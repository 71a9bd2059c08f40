#include "client/budget-io/calc/LimitesOrcamento.h"

#include "core/Decimal.h"
#include "core/Numeros.h"

#include <cmath>

namespace vosk::budgetio {

namespace {

bool Vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull()
        || (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

bool Real(const QVariant &v)
{
    const int tipo = v.metaType().id();
    return tipo == QMetaType::Double || tipo == QMetaType::Float;
}

// Whether the value, as a whole number the way the mapping takes it (a real rounded with halves
// to even), lies within the limits.
bool Dentro(const QVariant &v, const LimiteCampo &l)
{
    const double d = Real(v) ? std::nearbyint(v.toDouble()) : ValorNumerico(v);
    return std::isfinite(d) && d >= double(l.minimo) && d <= double(l.maximo);
}

QString Faixa(const LimiteCampo &l)
{
    return QStringLiteral("%1 vai de %2 a %3")
        .arg(l.descricao, QString::number(l.minimo), QString::number(l.maximo));
}

} // namespace

QString TextoDoValor(const QVariant &valor)
{
    if (Real(valor)) {
        const double d = valor.toDouble();
        if (std::isnan(d))
            return QStringLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("infinito") : QStringLiteral("menos infinito");
        return QString::number(d, 'g', 15);
    }
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>().toString();
    return valor.toString();
}

bool CodigoEmpreendimentoValido(qint64 codigo)
{
    return codigo >= 1 && codigo <= MaiorCodigoEmpreendimento;
}

QString MotivoCodigoInvalido(const QString &qual, const QVariant &codigo)
{
    return QStringLiteral("o código %1 (%2) não é um código de empreendimento válido.")
        .arg(qual, Vazio(codigo) ? QStringLiteral("em branco") : TextoDoValor(codigo));
}

QList<LimiteCampo> LimitesObraGaruv()
{
    return {
        {QStringLiteral("obra_nr_ano_ref"), 1, 9999, QStringLiteral("o ano de referência"), true},
        {QStringLiteral("obra_nr_mes_ref"), 1, 12, QStringLiteral("o mês de referência"), true},
        {QStringLiteral("obra_nr_periodo_exec"), 1, MaximoPeriodosCronograma,
            QStringLiteral("o prazo de execução, em períodos do cronograma,"), true},
    };
}

QList<LimiteCampo> LimitesCronogramaGaruv(qint64 periodos)
{
    return {
        {QStringLiteral("cron_nr_periodo"), 1, periodos,
            QStringLiteral("o período, no prazo de execução da obra,"), true},
        {QStringLiteral("cron_nr_inicio_fisico"), 0, MaximoSubunidadesCronograma,
            QStringLiteral("o início dentro do período"), false},
        {QStringLiteral("cron_nr_duracao_fisico"), 0, MaximoSubunidadesCronograma,
            QStringLiteral("a duração dentro do período"), false},
    };
}

QString ForaDosLimites(const RegistroGaruv &registro, const QList<LimiteCampo> &limites,
    const QString &membro, qsizetype linha)
{
    const QString onde = linha > 0
        ? QStringLiteral("seu membro %1 traz na linha %2,").arg(membro, QString::number(linha))
        : QStringLiteral("seu membro %1 traz").arg(membro);
    for (const LimiteCampo &l : limites) {
        const QVariant v = registro.value(l.campo);
        if (Vazio(v)) {
            if (l.obrigatorio)
                return QStringLiteral("%1 em %2 um valor em branco, e %3.")
                    .arg(onde, l.campo, Faixa(l));
            continue;
        }
        if (!Dentro(v, l))
            return QStringLiteral("%1 em %2 o valor %3, e %4.")
                .arg(onde, l.campo, TextoDoValor(v), Faixa(l));
    }
    return QString();
}

} // namespace vosk::budgetio
