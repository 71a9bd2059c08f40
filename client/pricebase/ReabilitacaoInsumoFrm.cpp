/*
 * Builds the input re-enabling window by filling DefReabilitacao in its member order. The fields
 * are: the disabled-inputs query, the input code and description fields, the description caption,
 * a four-column layout (source, code padded to five digits, description, unit) and
 * ReabilitarInsumos as the action for the marked rows.
 */
#include "client/pricebase/ReabilitacaoInsumoFrm.h"

#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/ManutencaoColeta.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"

namespace vosk::pricebase {

TReabilitacaoInsumoForm::TReabilitacaoInsumoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TReabilitacaoForm(broker,
        {QStringLiteral("ReabilitacaoInsumoForm"), QStringLiteral("Reabilitação de Insumos"),
            SqlInsumosDesativados(), tb_insumo::insu_nr_codigo, tb_insumo::insu_tx_descricao,
            QStringLiteral("Descrição do Insumo"),
            QStringLiteral("%1 8 \"Fonte\"; %2 8 \"Código\" fmt \"00000\"; "
                           "%3 60 \"Descrição do Insumo\"; %4 6 \"Un.\"")
                .arg(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo,
                    tb_insumo::insu_tx_descricao, tb_insumo::insu_sg_unidade),
            ReabilitarInsumos},
        parent)
{ }

} // namespace vosk::pricebase
