/*
 * Builds the rows of the re-import chooser from the undertaking's services, and applies a
 * re-import to a copy of the undertaking. ReimportarServicos works in three passes. It erases each
 * marked service, collecting that service's summary inputs on the way. It then collects the inputs
 * of the spreadsheet rows. Finally it removes every collected input from the budget's input list
 * in one pass.
 */
#include "client/budget/calc/ReimportacaoServicos.h"

#include <QSet>

#include <algorithm>

namespace vosk::budget {

QList<ItemReimportacao> ItensReimportacao(const QList<ServicoEmpreendimento> &servicos)
{
    QList<ItemReimportacao> itens;
    itens.reserve(servicos.size());
    // Each row starts unmarked and shows the unit cost stored in the undertaking.
    for (const ServicoEmpreendimento &s : servicos)
        itens.append({false, s.chave, s.descricao, s.unidade, s.custo.unitario});
    return itens;
}

Empreendimento ReimportarServicos(
    Empreendimento emp, const OpcoesReimportacao &opcoes, BaseReferencia &base)
{
    const auto estatica
        = [&](const ChaveItem &chave) { return FonteEstatica(emp.fontesEstaticas, chave.fonte); };
    QSet<ChaveItem> insumos; // the inputs to delete
    // An input is collected only when its source is not static, its code is positive and the base
    // still holds it, so that it can be copied back later.
    const auto insumoReimportavel = [&](const ChaveItem &chave) {
        return !estatica(chave) && chave.codigo > 0 && base.Insumo(chave) != nullptr;
    };
    const bool algumaObraComServicos
        = std::any_of(emp.orcamento.obras.cbegin(), emp.orcamento.obras.cend(),
            [](const ObraOrcamento &obra) { return !obra.servicos.isEmpty(); });
    // When no work lists any service, no marked service is erased; only the spreadsheet inputs
    // below can still be dropped.
    if (algumaObraComServicos) {
        for (const ChaveItem &chave : opcoes.servicos) {
            if (estatica(chave) || chave.codigo <= 0 || !base.Servico(chave))
                continue;
            const auto servico = std::find_if(emp.servicos.begin(), emp.servicos.end(),
                [&](const ServicoEmpreendimento &s) { return s.chave == chave; });
            if (servico == emp.servicos.end())
                continue;
            if (opcoes.insumosRelacionados) {
                for (const ResumoEmpreendimento &r : servico->resumo) {
                    if (insumoReimportavel(r.insumo))
                        insumos.insert(r.insumo);
                }
            }
            // The summary is read through the iterator before erasing it. A key repeated in
            // opcoes.servicos finds no match the second time and is skipped.
            emp.servicos.erase(servico);
        }
    }
    if (opcoes.insumosPlanilha) {
        for (const ObraOrcamento &obra : std::as_const(emp.orcamento.obras)) {
            for (const LinhaOrcamento &linha : obra.linhas) {
                const ChaveItem chave {linha.fonte, linha.codigoItem};
                if (linha.servicoInsumo == u'I' && insumoReimportavel(chave))
                    insumos.insert(chave);
            }
        }
    }
    // Removal waits until both passes are done, and the set holds an input named by several
    // services or rows only once. Every budget input whose source and code are in the set is
    // removed.
    emp.orcamento.insumos.removeIf([&](const InsumoOrcamento &i) {
        return insumos.contains({i.fonte, i.codigo});
    });
    return emp;
}

} // namespace vosk::budget
