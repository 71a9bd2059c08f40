#include "client/budget/paginas/Legendas.h"

#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/widgets/ItemFixo.h"
#include "core/Dinheiro.h"

#include <algorithm>

namespace vosk::budget {

QString TextoReal(double valor)
{
    return formatarDinheiro(valor);
}

QString LegendaBDI(const data::ClientDataSet &cadastro, int painel)
{
    const bool registro = cadastro.active() && !cadastro.isEmpty();
    const data::Field *bdi = registro ? cadastro.fieldByName(campos::empreendimento::BDI) : nullptr;
    if (!bdi || bdi->asFloat() <= 0)
        return painel == 3 ? QStringLiteral("B.D.I.") : QStringLiteral("Valor do B.D.I.");
    static const char *const Legendas[] = {"Vlr B.D.I. do Empreendimento(", "Vlr B.D.I. da Obra(",
        "B.D.I. da Obra(", "Vlr B.D.I. do Empreendimento("};
    return QString::fromUtf8(Legendas[std::clamp(painel, 1, 4) - 1]) + TextoReal(bdi->asFloat())
        + QStringLiteral(")");
}

QString ColunasInsumos()
{
    return QStringLiteral(
        "font_sg_fonte 8 \"Fonte\" ro; insu_nr_codigo 8 \"Insumo\" ro; "
        "insu_tx_descricao 50 \"Descrição\" ro; insu_sg_unidade 6 \"Unid.\" ro; "
        "insu_in_tipo 3 \"Tipo\" ro; insu_qn_total 12 \"Quant. Total\" ro fmt \"##,##0.00##\"; "
        "insu_vl_custo_unitario 12 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
        "insu_vl_total 14 \"Valor Total\" ro fmt \"##,##0.00\"; "
        "insu_pr_total 8 \"(%)\" ro fmt \"##0.00\"");
}

QList<widgets::ItemFixo> TiposCalculo()
{
    return {{QStringLiteral("Arbitrado"), QStringLiteral("A")},
        {QStringLiteral("Calculado"), QStringLiteral("C")}};
}

} // namespace vosk::budget
