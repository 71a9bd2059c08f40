#include "client/pricebase/ReabilitacaoInsumoFrm.h"

#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/ManutencaoColeta.h"
#include "client/pricebase/tabelas/TbInsumo.h"

namespace vosk::pricebase {

TReabilitacaoInsumoForm::TReabilitacaoInsumoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TReabilitacaoForm(broker,
        {QStringLiteral("ReabilitacaoInsumoForm"), QStringLiteral("Reabilitação de Insumos"),
            SqlInsumosDesativados(), tb_insumo::insu_nr_codigo, tb_insumo::insu_tx_descricao,
            QStringLiteral("Descrição do Insumo"),
            QStringLiteral("font_sg_fonte 8 \"Fonte\"; insu_nr_codigo 8 \"Código\" fmt "
                           "\"00000\"; insu_tx_descricao 60 \"Descrição do Insumo\"; "
                           "insu_sg_unidade 6 \"Un.\""),
            ReabilitarInsumos},
        parent)
{ }

} // namespace vosk::pricebase
