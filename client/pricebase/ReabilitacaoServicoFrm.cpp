#include "client/pricebase/ReabilitacaoServicoFrm.h"

#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/ManutencaoColeta.h"
#include "client/pricebase/tabelas/TbServico.h"

namespace vosk::pricebase {

TReabilitacaoServicoForm::TReabilitacaoServicoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TReabilitacaoForm(broker,
        {QStringLiteral("ReabilitacaoServicoForm"), QStringLiteral("Reabilitação de Serviços"),
            SqlServicosDesativados(), tb_servico::serv_nr_codigo, tb_servico::serv_tx_descricao,
            QStringLiteral("Descrição do Serviço"),
            QStringLiteral("font_sg_fonte 8 \"Fonte\"; serv_nr_codigo 8 \"Código\" fmt "
                           "\"00000\"; serv_tx_descricao 60 \"Descrição do Serviço\"; "
                           "serv_sg_unidade 6 \"Un.\""),
            ReabilitarServicos},
        parent)
{ }

} // namespace vosk::pricebase
