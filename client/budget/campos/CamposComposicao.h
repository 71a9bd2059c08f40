/*
 * Gives each column of the composition table one shared string constant. A row is keyed by the
 * undertaking and the service's source and code, then names one item (an input or a service) by
 * its own source and code, with its quantity and costs.
 */
#pragma once

#include <QString>

// The columns of tb_empreendimento_composicao (a copied service's composition,
// cdsEmpreendimentoComposicao), kept by hand beside the table's script.
namespace vosk::budget::campos::composicao {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Fonte = QStringLiteral("font_sg_fonte"); // the service's
inline const QString Servico = QStringLiteral("serv_nr_codigo");
inline const QString Tipo = QStringLiteral("comp_in_tipo"); // "I" input, "S" service
// The item's own source, distinct from Fonte, which belongs to the service that owns the
// composition.
inline const QString FonteItem = QStringLiteral("comp_sg_fonte");
inline const QString CodigoItem = QStringLiteral("comp_nr_codigo");
inline const QString Quantidade = QStringLiteral("comp_qn_quantidade");
// Productivity and unproductivity sit beside the productive and unproductive costs below, as
// insu_vl_produtividade and insu_vl_improdutividade do for the inputs.
inline const QString Produtividade = QStringLiteral("comp_vl_produtividade");
inline const QString Improdutividade = QStringLiteral("comp_vl_improdutividade");
inline const QString TipoInsumo = QStringLiteral("comp_in_insumo");
inline const QString CustoUnitario = QStringLiteral("comp_vl_custo_unitario");
inline const QString CustoEncargo = QStringLiteral("comp_vl_custo_encargo");
inline const QString CustoProdutivo = QStringLiteral("comp_vl_custo_produtivo");
inline const QString CustoImprodutivo = QStringLiteral("comp_vl_custo_improdutivo");
inline const QString CustoTotal = QStringLiteral("comp_vl_custo_total");
inline const QString TotalEncargo = QStringLiteral("comp_vl_total_encargo");

} // namespace vosk::budget::campos::composicao
