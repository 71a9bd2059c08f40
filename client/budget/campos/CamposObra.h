/*
 * Holds the column names of the works table as string constants. Each row is one work of an
 * undertaking, holding its place, schedule period, multiplier and built area as inputs. It also
 * holds the cost, sale, share, category and per-m2 figures that the totals compute into
 * ObraOrcamento.
 */
#pragma once

#include <QString>

// The columns of tb_empreendimento_obra (the works, cdsObra), kept by hand beside the table's
// script.
namespace vosk::budget::campos::obra {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Codigo = QStringLiteral("obra_nr_codigo");
inline const QString Descricao = QStringLiteral("obra_tx_descricao");
inline const QString Endereco = QStringLiteral("obra_tx_endereco");
inline const QString Bairro = QStringLiteral("obra_tx_bairro");
inline const QString Municipio = QStringLiteral("obra_tx_municipio");
inline const QString Povoado = QStringLiteral("obra_tx_povoado");
inline const QString CodigoCidade = QStringLiteral("loca_nr_codigo_cidade");
inline const QString CodigoPovoado = QStringLiteral("loca_nr_codigo_povoado");
inline const QString Estado = QStringLiteral("obra_sg_estado");
inline const QString PeriodoInicio = QStringLiteral("obra_nr_periodo_inicio");
inline const QString PeriodosCronograma = QStringLiteral("obra_nr_periodo_cronograma");
// Pairs with ObraOrcamento::custoBruto, the total cost of the work's rows not of kind '%'. In a
// full run, pass 1 builds the gross direct cost from which the '%' rows of pass 2 are priced.
inline const QString CustoBruto = QStringLiteral("obra_vl_custo_bruto");
inline const QString CustoDireto = QStringLiteral("obra_vl_custo_direto");
// These are the unit values before the multiplier. A full run puts each work's rounding residue on
// one of its rows so that the work's totals come to round2(unit value x multiplier).
inline const QString CustoDiretoUnico = QStringLiteral("obra_vl_custo_direto_unico");
inline const QString AdminCentral = QStringLiteral("obra_vl_admin_central");
inline const QString AdminObra = QStringLiteral("obra_vl_admin_obra");
inline const QString EncargoFiscal = QStringLiteral("obra_vl_encargo_fiscal");
inline const QString Lucro = QStringLiteral("obra_vl_lucro");
inline const QString Faturamento = QStringLiteral("obra_vl_faturamento");
inline const QString FaturamentoUnico = QStringLiteral("obra_vl_faturamento_unicio");
// The category totals: this prefix and the categories' suffixes.
inline const QString PrefixoCategorias = QStringLiteral("obra");
inline const QString TotalEquipamento = QStringLiteral("obra_vl_total_equipamento");
inline const QString TotalMaterial = QStringLiteral("obra_vl_total_material");
inline const QString TotalMaoDeObra = QStringLiteral("obra_vl_total_maodeobra");
inline const QString TotalEncargoSocial = QStringLiteral("obra_vl_total_encargosocial");
inline const QString TotalTerceiro = QStringLiteral("obra_vl_total_terceiro");
inline const QString TotalOutros = QStringLiteral("obra_vl_total_outros");
inline const QString Observacao = QStringLiteral("obra_tx_observacao");
// An empty value is written as 1 by a full run, so a work with no multiplier ends with totals
// equal to its unit values.
inline const QString FatorMultiplicador = QStringLiteral("obra_nr_fator_multiplicador");
inline const QString Percentual = QStringLiteral("obra_pr_total");
inline const QString AreaConstruida = QStringLiteral("obra_vl_area_construida");
// Both are tied to AreaConstruida and are filled together with the works' shares and categories at
// the end of either run.
inline const QString CustoMetro2 = QStringLiteral("obra_vl_custo_metro2");
inline const QString PrecoMetro2 = QStringLiteral("obra_vl_preco_metro2");

} // namespace vosk::budget::campos::obra
