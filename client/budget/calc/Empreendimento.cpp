#include "client/budget/calc/Empreendimento.h"

#include "core/Erro.h"

#include <QDebug>

#include <limits>

namespace vosk::budget {

QDebug operator<<(QDebug debug, const ServicoEmpreendimento &s)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "ServicoEmpreendimento(" << s.chave.codigo << '/' << s.chave.fonte << ' '
                    << s.padrao << " nivel " << s.nivel << " custo " << s.custo.equipamento << '/'
                    << s.custo.material << '/' << s.custo.maodeobra << '/' << s.custo.encargoSocial
                    << '/' << s.custo.terceiro << '/' << s.custo.unitario << " preco "
                    << s.preco.unitario << " total " << s.quantidadeTotal << ' ' << s.valorTotal
                    << ' ' << s.percentualTotal << "%)";
    return debug;
}

ChaveItem InsumoDoItemSemCodigo(const QString &fontePadrao, int obra, int codigoLinha)
{
    // The input that stands for such an item belongs to the installation's default source:
    // without one it could never be stored, so the calculation stops before changing anything.
    if (fontePadrao.trimmed().isEmpty())
        throw Erro(QStringLiteral("O item de código de linha %1 da obra %2 não tem serviço nem "
                                  "insumo, e esta instalação não tem Fonte Padrão para o insumo "
                                  "que o representa. Escolha a Fonte Padrão em Preferências ou "
                                  "informe o serviço ou o insumo do item.")
                       .arg(QString::number(codigoLinha), QString::number(obra)));
    // "99" + "00" + "00000": nine digits, the codes stored budgets already hold.
    if (obra >= 0 && obra < 100 && codigoLinha >= 0 && codigoLinha < 100000)
        return {fontePadrao, 990000000 + obra * 100000 + codigoLinha};
    // Past them that text has ten digits and no code holds it: the codes from 1,000,000,000
    // on, one per work and row.
    const qint64 codigo = 1000000000 + qint64(obra) * 1000000 + codigoLinha;
    if (obra < 0 || codigoLinha < 0 || codigoLinha >= 1000000
        || codigo > std::numeric_limits<int>::max())
        throw Erro(QStringLiteral("O item de código de linha %1 da obra %2 não tem serviço nem "
                                  "insumo, e não há mais códigos de insumo para itens assim "
                                  "nesta obra. Informe o serviço ou o insumo do item.")
                       .arg(QString::number(codigoLinha), QString::number(obra)));
    return {fontePadrao, int(codigo)};
}

bool FonteEstatica(const QStringList &fontesEstaticas, const QString &fonte)
{
    return !fonte.isEmpty() && fontesEstaticas.contains(fonte, Qt::CaseInsensitive);
}

} // namespace vosk::budget
