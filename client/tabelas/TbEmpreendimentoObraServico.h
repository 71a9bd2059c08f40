#pragma once

#include <QLatin1String>

// tb_empreendimento_obra_servico: a work's services (cdsEmpreendimentoObraServico).
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); obra_nr_codigo
// (tb_empreendimento_obra); font_sg_fonte (tb_fonte); serv_nr_codigo, serv_tx_descricao,
// serv_sg_unidade (tb_servico); orca_nr_item (tb_empreendimento_obra_orca); serv_vl_custo_unitario,
// serv_qn_total, serv_vl_total, serv_pr_total (tb_empreendimento_servico).
namespace vosk::tb_empreendimento_obra_servico {

inline constexpr QLatin1String Tabela("tb_empreendimento_obra_servico");

} // namespace vosk::tb_empreendimento_obra_servico
