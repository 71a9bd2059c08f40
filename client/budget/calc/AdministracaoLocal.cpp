/*
 * Prices and totals the rows of the local-administration sheets and checks what a row may take.
 * TotalLinhaAdminLocal prices a row on an undertaking's sheet and TotalLinhaModeloAdminLocal one
 * on a model sheet; PrecificarLinhaAdminLocal fills a row from a price-base item and then totals
 * it with the undertaking rule. TotalizarGruposAdminLocal rolls the item totals up into the group
 * rows and the sheet's total. The remaining functions are checks on a row's unit, its "I/S" mark
 * and its value kind.
 */
#include "client/budget/calc/AdministracaoLocal.h"

#include "client/budget/calc/GruposPlanilha.h"

#include "core/Numeros.h"

#include <QDebug>

namespace vosk::budget {

namespace {

bool ehGrupo(const LinhaAdminLocal &linha)
{
    return linha.unidade.trimmed().isEmpty();
}

} // namespace

QDebug operator<<(QDebug debug, const LinhaAdminLocal &linha)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "LinhaAdminLocal(#" << linha.codigo << ' ' << linha.numero << ' '
                    << linha.unidade << ' ' << linha.quantidade.value_or(0) << " x "
                    << linha.prazo.value_or(0) << " x " << linha.valorUnitario.value_or(0) << " = "
                    << linha.total << ' ' << linha.tipoValor << ')';
    return debug;
}

// Unlike the model rule, zero or negative factors still multiply: quantity -1, term 2, unit 5
// gives -10 here but 0 on a model sheet. Example: 2 x 3 x 10.505 = 63.03.
double TotalLinhaAdminLocal(const LinhaAdminLocal &linha)
{
    if (!linha.quantidade || !linha.prazo || !linha.valorUnitario)
        return 0;
    return Arredondar(*linha.quantidade * *linha.prazo * *linha.valorUnitario, 2);
}

double TotalLinhaModeloAdminLocal(const LinhaAdminLocal &linha)
{
    const double quantidade = linha.quantidade.value_or(0);
    const double valor = linha.valorUnitario.value_or(0);
    const double prazo = linha.prazo.value_or(0);
    if (quantidade <= 0 || valor <= 0 || prazo <= 0)
        return 0;
    return Arredondar(quantidade * valor * prazo, 2);
}

TotaisAdminLocal TotalizarGruposAdminLocal(QList<LinhaAdminLocal> linhas)
{
    // The accumulator TotalizarNiveis drives: somar adds an item row's total, and aplicar writes
    // the sum, rounded to cents, into a group row.
    struct Soma
    {
        double total = 0;
        void somar(const LinhaAdminLocal &item) { total += item.total; }
        void aplicar(LinhaAdminLocal &grupo) const { grupo.total = Arredondar(total, 2); }
    };
    TotalizarNiveis<Soma>(linhas, ehGrupo);
    // Only item rows are summed, so group totals just written are not counted twice; the sum is
    // rounded once at the end rather than per row.
    Soma planilha;
    for (const LinhaAdminLocal &linha : std::as_const(linhas)) {
        if (!ehGrupo(linha))
            planilha.somar(linha);
    }
    return {linhas, Arredondar(planilha.total, 2)};
}

LinhaAdminLocal PrecificarLinhaAdminLocal(LinhaAdminLocal linha,
    const std::optional<ItemBaseAdminLocal> &item, double encargoSocialMensal)
{
    if (!item)
        return linha;
    linha.descricao = item->descricao;
    linha.unidade = item->unidade;
    // A row marked 'S' takes the price as it stands and ignores tipoGrupo. Labour example: price
    // 100 with 80% monthly charges gives 100 x 1.8 = 180.00.
    if (linha.insumoServico == QLatin1Char('S'))
        linha.valorUnitario = item->preco;
    else if (!item->tipoGrupo)
        linha.valorUnitario = 0.0;
    else if (*item->tipoGrupo == QLatin1Char('P'))
        linha.valorUnitario = Arredondar(item->preco * (1 + encargoSocialMensal / 100), 2);
    else
        linha.valorUnitario = item->preco;
    linha.total = TotalLinhaAdminLocal(linha);
    return linha;
}

bool AceitaInsumoAdminLocal(std::optional<QChar> tipoGrupo, const QString &unidade)
{
    // Only labour is restricted. Unit " h " is trimmed and upper-cased to "H" and passes; "DIA" is
    // refused.
    if (!tipoGrupo || *tipoGrupo != QLatin1Char('P'))
        return true;
    const QString u = unidade.trimmed().toUpper();
    return u == QLatin1String("H") || u == QLatin1String("MES") || u == QStringLiteral("MÊS");
}

bool RepreciaEncargosComplementares(int planilha, bool excluida, const QString &tipoValor)
{
    // Sheet 2 or 3 never reprices. On sheet 1, deleting an "E" row reprices, while posting one
    // does not.
    return planilha == 1 && (excluida || tipoValor.trimmed() != QLatin1String("E"));
}

bool MarcaAdminLocalValida(const QString &marca)
{
    // " s " becomes "S" and passes; "X" fails.
    const QString v = marca.trimmed().toUpper();
    return v.isEmpty() || v == QLatin1String("I") || v == QLatin1String("S");
}

QString AvisoMarcaAdminLocal()
{
    return QStringLiteral("Para o campo I/S só é permitido informar os seguintes valores: "
                          "I - Insumo ou S - Serviços.");
}

} // namespace vosk::budget
