/*
 * A thin layer over MontarLista and formatValue for the cost-model reports. It fixes the row
 * height at 4.5 mm, turns on the currency line and sets the product line, so that every report
 * using it lays out the same way.
 */
#include "client/reports/ModelosCusto.h"

#include "client/reports/engine/Formatting.h"

namespace vosk::reports {

double MontarModeloCusto(Report &r, QPageLayout::Orientation orientacao, DataSource &dados,
    DataSource &empresa, const QString &titulo, const std::vector<Coluna> &colunas,
    bool &linhaBranca, const QString &identificador, bool referencia, Cabecalho *cabecalho)
{
    OpcoesLista opcoes;
    opcoes.cabecalho.referencia = referencia;
    opcoes.cabecalho.moeda = true;
    opcoes.produto = QString::fromUtf8(ProdutoOrcamento);
    return MontarLista(r, orientacao, dados, empresa, titulo, colunas, 4.5, linhaBranca,
        identificador, opcoes, cabecalho);
}

QString FormatarPercentual(const QVariant &valor, const QString &formato)
{
    return formatValue(valor, formato) + QLatin1Char('%');
}

void FonteDetalheNaBanda(Band &banda)
{
    // Only text items change, and other items are skipped. Items added to the band after this call
    // keep their own font.
    for (const auto &item : banda.items()) {
        if (auto *t = dynamic_cast<Text *>(item.get()))
            t->font = FonteDetalhe();
    }
}

} // namespace vosk::reports
