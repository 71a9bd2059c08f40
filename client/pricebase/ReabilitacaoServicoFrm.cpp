/*
 * Builds the service re-enabling window by filling DefReabilitacao in its member order. The fields
 * are: the disabled-services query, the service code and description fields, the description
 * caption, a four-column layout (source, code padded to five digits, description, unit) and
 * ReabilitarServicos as the action for the marked rows.
 */
#include "client/pricebase/ReabilitacaoServicoFrm.h"

#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/ManutencaoColeta.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"

namespace vosk::pricebase {

TReabilitacaoServicoForm::TReabilitacaoServicoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TReabilitacaoForm(broker,
        {QStringLiteral("ReabilitacaoServicoForm"), QStringLiteral("Reabilitação de Serviços"),
            SqlServicosDesativados(), tb_servico::serv_nr_codigo, tb_servico::serv_tx_descricao,
            QStringLiteral("Descrição do Serviço"),
            QStringLiteral("%1 8 \"Fonte\"; %2 8 \"Código\" fmt \"00000\"; "
                           "%3 60 \"Descrição do Serviço\"; %4 6 \"Un.\"")
                .arg(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo,
                    tb_servico::serv_tx_descricao, tb_servico::serv_sg_unidade),
            ReabilitarServicos},
        parent)
{ }

} // namespace vosk::pricebase
