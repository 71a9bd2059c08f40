/*
 * Supplies texts that several undertaking pages share: money as text, the BDI panel captions read
 * from the undertaking record, the column layouts of the input and service grids, and the two
 * calculation kinds. None of the functions keeps state between calls; each builds its result from
 * its arguments and fixed text.
 */
#include "client/budget/paginas/Legendas.h"

#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/ItemFixo.h"
#include "core/Dinheiro.h"

#include <algorithm>

namespace vosk::budget {

// Every page formats money through formatarDinheiro, so all of them show it the same way.
QString TextoReal(double valor)
{
    return formatarDinheiro(valor);
}

QString LegendaBDI(const data::ClientDataSet &cadastro, int painel)
{
    // The caption without a value is used when the record is closed, when it is empty, or when the
    // percentage is 0 or below.
    const bool registro = cadastro.active() && !cadastro.isEmpty();
    const data::Field *bdi
        = registro ? cadastro.fieldByName(tb_empreendimento::empr_pr_bdi) : nullptr;
    if (!bdi || bdi->asFloat() <= 0)
        return painel == 3 ? QStringLiteral("B.D.I.") : QStringLiteral("Valor do B.D.I.");
    static const char *const Legendas[] = {"Vlr B.D.I. do Empreendimento(", "Vlr B.D.I. da Obra(",
        "B.D.I. da Obra(", "Vlr B.D.I. do Empreendimento("};
    // The panel number is clamped to 1–4, so panel 0 uses the first caption and panel 7 the
    // fourth. For example, panel 2 with a BDI of 25 gives "Vlr B.D.I. da Obra(" + TextoReal(25) +
    // ")".
    return QString::fromUtf8(Legendas[std::clamp(painel, 1, 4) - 1]) + TextoReal(bdi->asFloat())
        + QStringLiteral(")");
}

QString ColunasInsumos()
{
    // Each column is written as field, width, quoted title and flags (ro and an fmt mask), and
    // columns are separated by semicolons. Every input column is marked ro.
    return QStringLiteral("%1 8 \"Fonte\" ro; %2 8 \"Insumo\" ro; %3 50 \"Descrição\" ro; "
                          "%4 6 \"Unid.\" ro; %5 3 \"Tipo\" ro; "
                          "%6 12 \"Quant. Total\" ro fmt \"##,##0.00##\"; "
                          "%7 12 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
                          "%8 14 \"Valor Total\" ro fmt \"##,##0.00\"; "
                          "%9 8 \"(%)\" ro fmt \"##0.00\"")
        .arg(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo, tb_insumo::insu_tx_descricao,
            tb_insumo::insu_sg_unidade, tb_empreendimento_insumo::insu_in_tipo,
            tb_empreendimento_insumo::insu_qn_total,
            tb_empreendimento_insumo::insu_vl_custo_unitario,
            tb_empreendimento_insumo::insu_vl_total, tb_empreendimento_insumo::insu_pr_total);
}

QString ColunasServicos(bool custoEditavel)
{
    // The %9 placeholder comes right after the unit-cost title. It expands to nothing when the
    // cost may be typed and to " ro" otherwise, so it changes only that column's flag.
    return QStringLiteral("%1 8 \"Fonte\" ro; %2 8 \"Serviço\" ro; %3 50 \"Descrição\" ro; "
                          "%4 6 \"Unid.\" ro; %5 12 \"Quant. Total\" ro fmt \"##,##0.00##\"; "
                          "%6 12 \"Custo Unitário\"%9 fmt \"##,##0.00\"; "
                          "%7 14 \"Valor Total\" ro fmt \"##,##0.00\"; "
                          "%8 8 \"(%)\" ro fmt \"##0.00\"")
        .arg(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo, tb_servico::serv_tx_descricao,
            tb_servico::serv_sg_unidade, tb_empreendimento_servico::serv_qn_total,
            tb_empreendimento_servico::serv_vl_custo_unitario,
            tb_empreendimento_servico::serv_vl_total, tb_empreendimento_servico::serv_pr_total,
            custoEditavel ? QString() : QStringLiteral(" ro"));
}

QList<widgets::ItemFixo> TiposCalculo()
{
    // Each entry pairs the text shown with the one-letter code that is stored.
    return {{QStringLiteral("Arbitrado"), QStringLiteral("A")},
        {QStringLiteral("Calculado"), QStringLiteral("C")}};
}

} // namespace vosk::budget
