#include "client/pricebase/ReabilitacaoServicoFrm.h"

#include "client/pricebase/ManutencaoColeta.h"

namespace vosk::pricebase {

TReabilitacaoServicoForm::TReabilitacaoServicoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TReabilitacaoForm(broker,
        {QStringLiteral("ReabilitacaoServicoForm"), QStringLiteral("Reabilitação de Serviços"),
            QStringLiteral("SELECT a.font_sg_fonte, a.serv_nr_codigo, a.serv_tx_descricao, "
                           "a.serv_sg_unidade FROM tb_servico a, tb_config b WHERE "
                           "a.serv_in_desativado = 'S' AND a.font_sg_fonte = "
                           "b.conf_sg_fonte_padrao"),
            QStringLiteral("serv_nr_codigo"), QStringLiteral("serv_tx_descricao"),
            QStringLiteral("Descrição do Serviço"),
            QStringLiteral("font_sg_fonte 8 \"Fonte\"; serv_nr_codigo 8 \"Código\" fmt "
                           "\"00000\"; serv_tx_descricao 60 \"Descrição do Serviço\"; "
                           "serv_sg_unidade 6 \"Un.\""),
            ReabilitarServicos},
        parent)
{ }

} // namespace vosk::pricebase
