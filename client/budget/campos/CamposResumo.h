/*
 * Gives the column names of the summary by input of a copied service as shared inline QString
 * constants, one object per name for the whole program. A row is keyed by the service's source and
 * code and by the input's own source and code.
 */
#pragma once

#include <QString>

// The columns of tb_empreendimento_comp_res (a copied service's summary by input,
// cdsEmpreendimentoComposicaoResumo), kept by hand beside the table's script.
namespace vosk::budget::campos::resumo {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Fonte = QStringLiteral("font_sg_fonte"); // the service's
inline const QString Servico = QStringLiteral("serv_nr_codigo");
// The input's source is its own column, apart from Fonte, so a service of one source can list
// inputs of another.
inline const QString FonteInsumo = QStringLiteral("font_sg_fonte_insu");
inline const QString Insumo = QStringLiteral("insu_nr_codigo");
inline const QString Quantidade = QStringLiteral("insu_qn_quantidade");
// Quantidade has a productive and an unproductive split, and each half has its own rate and cost
// column below.
inline const QString QuantidadeProdutiva = QStringLiteral("insu_qn_produtiva");
inline const QString QuantidadeImprodutiva = QStringLiteral("insu_qn_improdutiva");
inline const QString Produtividade = QStringLiteral("insu_vl_produtividade");
inline const QString Improdutividade = QStringLiteral("insu_vl_improdutividade");
inline const QString TipoInsumo = QStringLiteral("comp_in_insumo");
inline const QString CustoUnitario = QStringLiteral("comp_vl_custo_unitario");
inline const QString CustoEncargo = QStringLiteral("comp_vl_custo_encargo");
inline const QString CustoProdutivo = QStringLiteral("comp_vl_custo_produtivo");
inline const QString CustoImprodutivo = QStringLiteral("comp_vl_custo_improdutivo");
inline const QString CustoTotal = QStringLiteral("comp_vl_custo_total");
inline const QString TotalEncargo = QStringLiteral("comp_vl_total_encargo");

} // namespace vosk::budget::campos::resumo
