/*
 * Gives the budget table's column names as shared QString constants, so code that reads or writes
 * a budget row uses a named constant instead of retyping the literal. Each constant is defined
 * inline in the header, so there is one object for the whole program however many files include
 * it. The texts must match the table's columns exactly, and a misspelt one is not caught at
 * compile time.
 */
#pragma once

#include <QString>

// The columns of tb_empreendimento_obra_orca (a work's budget rows, cdsOrcamento), kept by
// hand beside the table's script.
namespace vosk::budget::campos::orcamento {

// Empreendimento and Obra have the same text as the columns of the same name in the other tables,
// so one field name picks the matching key in each dataset.
inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Obra = QStringLiteral("obra_nr_codigo");
inline const QString Codigo = QStringLiteral("orca_nr_codigo");
inline const QString Item = QStringLiteral("orca_nr_item");
inline const QString Fonte = QStringLiteral("font_sg_fonte");
inline const QString CodigoItem = QStringLiteral("serv_nr_codigo"); // a service's or an input's
inline const QString Descricao = QStringLiteral("orca_tx_descricao");
inline const QString Unidade = QStringLiteral("orca_sg_unidade");
inline const QString Quantidade = QStringLiteral("orca_qn_quantidade");
// The _unico columns pair with Quantidade, TotalCusto and TotalVenda below: each of those has a
// second column of its own.
inline const QString QuantidadeUnico = QStringLiteral("orca_qn_quantidade_unico");
// The four _lici values mirror PrecoCusto, PrecoVenda, TotalCusto and TotalVenda below, and each
// is a separate column.
inline const QString PrecoCustoLicitacao = QStringLiteral("orca_vl_preco_custo_lici");
inline const QString PrecoVendaLicitacao = QStringLiteral("orca_vl_preco_venda_lici");
inline const QString TotalCustoLicitacao = QStringLiteral("orca_vl_total_custo_lici");
inline const QString TotalVendaLicitacao = QStringLiteral("orca_vl_total_venda_lici");
inline const QString PercentualLicitacao = QStringLiteral("orca_pr_item_lici");
inline const QString PercentualCusto = QStringLiteral("orca_pr_bdi_lici"); // a '%' row's share
inline const QString PrecoCusto = QStringLiteral("orca_vl_preco_custo");
inline const QString PrecoVenda = QStringLiteral("orca_vl_preco_venda");
inline const QString TotalCusto = QStringLiteral("orca_vl_total_custo");
inline const QString TotalVenda = QStringLiteral("orca_vl_total_venda");
inline const QString TotalCustoUnico = QStringLiteral("orca_vl_total_custo_unico");
inline const QString TotalVendaUnico = QStringLiteral("orca_vl_total_venda_unico");
inline const QString BDI = QStringLiteral("orca_pr_bdi");
inline const QString Percentual = QStringLiteral("orca_pr_item");
inline const QString TipoItem = QStringLiteral("orca_in_item"); // "G" group, "I" item
inline const QString TipoValor = QStringLiteral("orca_in_tipo_valor");
inline const QString Identacao = QStringLiteral("orca_in_identacao");
inline const QString ServicoInsumo = QStringLiteral("orca_in_serv_insu"); // "S" or "I"
// Calculated by the window: the row's level.
inline const QString Nivel = QStringLiteral("Nivel");

} // namespace vosk::budget::campos::orcamento
