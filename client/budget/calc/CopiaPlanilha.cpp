/*
 * Builds the spreadsheet copy of a budget: the three header rows from the company, then one copy
 * row per budget row of every work, in the order the works and rows are held, and the
 * undertaking's billing total.
 */
#include "client/budget/calc/CopiaPlanilha.h"

#include "client/budget/calc/NumeroItem.h"

namespace vosk::budget {

QStringList CabecalhoCopiaPlanilha(
    const EmpresaCopiaPlanilha &empresa, qint64 codigo, const QString &descricao)
{
    const QChar espaco = u' ';
    // The parts are joined with single spaces, and city and state with a hyphen, so an empty part
    // still leaves its separator.
    const QString endereco = empresa.endereco + espaco + empresa.complemento + espaco
        + empresa.bairro + espaco + empresa.cidade + u'-' + empresa.estado
        + QStringLiteral(" CNPJ : ") + empresa.cnpj;
    return {empresa.nome, endereco,
        QStringLiteral("Empreendimento: %1 - %2")
            .arg(QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')), descricao)};
}

CopiaPlanilha MontarCopiaPlanilha(const EmpresaCopiaPlanilha &empresa, qint64 codigo,
    const QString &descricao, const Orcamento &orcamento)
{
    CopiaPlanilha copia;
    copia.cabecalho = CabecalhoCopiaPlanilha(empresa, codigo, descricao);
    // With one work or none, the item numbers carry no work prefix.
    copia.variasObras = orcamento.obras.size() > 1;
    copia.total = orcamento.faturamento;
    qsizetype linhas = 0;
    for (const ObraOrcamento &obra : orcamento.obras)
        linhas += obra.linhas.size();
    copia.linhas.reserve(linhas);
    for (const ObraOrcamento &obra : orcamento.obras) {
        const QString prefixo = copia.variasObras
            ? QStringLiteral("%1.").arg(obra.codigo, 2, 10, QLatin1Char('0'))
            : QString();
        for (const LinhaOrcamento &o : obra.linhas) {
            LinhaCopiaPlanilha l;
            l.item = prefixo + FormatarNumeroItem(o.numero) + EspacoInseparavel;
            l.descricao = o.descricao;
            l.total = o.totalVenda;
            l.percentual = o.percentual;
            l.grupo = o.grupo;
            // Group rows leave unit, quantity and price empty.
            if (!o.grupo) {
                l.unidade = o.unidade;
                l.quantidade = o.quantidade;
                l.preco = o.precoVenda;
            }
            copia.linhas.append(std::move(l));
        }
    }
    return copia;
}

} // namespace vosk::budget
