#include "client/budget/calc/Empreendimento.h"

#include <QDebug>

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
    const QString texto = QStringLiteral("99%1%2")
                              .arg(obra, 2, 10, QLatin1Char('0'))
                              .arg(codigoLinha, 5, 10, QLatin1Char('0'));
    return {fontePadrao, texto.toInt()};
}

bool FonteEstatica(const QStringList &fontesEstaticas, const QString &fonte)
{
    return !fonte.isEmpty() && fontesEstaticas.contains(fonte, Qt::CaseInsensitive);
}

} // namespace vosk::budget
