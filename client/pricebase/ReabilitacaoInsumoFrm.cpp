#include "client/pricebase/ReabilitacaoInsumoFrm.h"

#include "client/pricebase/ManutencaoColeta.h"

namespace vosk::pricebase {

TReabilitacaoInsumoForm::TReabilitacaoInsumoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TReabilitacaoForm(broker,
        {QStringLiteral("ReabilitacaoInsumoForm"), QStringLiteral("Reabilitação de Insumos"),
            QStringLiteral("SELECT a.font_sg_fonte, a.insu_nr_codigo, a.insu_tx_descricao, "
                           "a.insu_sg_unidade FROM tb_insumo a, tb_config b WHERE "
                           "a.insu_in_desativado = 'S' AND a.font_sg_fonte = "
                           "b.conf_sg_fonte_padrao"),
            QStringLiteral("insu_nr_codigo"), QStringLiteral("insu_tx_descricao"),
            QStringLiteral("Descrição do Insumo"),
            QStringLiteral("font_sg_fonte 8 \"Fonte\"; insu_nr_codigo 8 \"Código\" fmt "
                           "\"00000\"; insu_tx_descricao 60 \"Descrição do Insumo\"; "
                           "insu_sg_unidade 6 \"Un.\""),
            ReabilitarInsumos},
        parent)
{ }

} // namespace vosk::pricebase
