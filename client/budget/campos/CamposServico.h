/*
 * Gives the column names of the undertaking's copied services as shared inline QString constants.
 * Most are plain field names. The costs and prices can also be built from a prefix and a suffix,
 * so both the prefixes and the full names are kept here.
 */
#pragma once

#include <QString>

// The columns of tb_empreendimento_servico (the undertaking's copies of services,
// cdsEmpreendimentoServico), kept by hand beside the table's script.
namespace vosk::budget::campos::servico {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Fonte = QStringLiteral("font_sg_fonte");
inline const QString Codigo = QStringLiteral("serv_nr_codigo");
// This is the same text as the budget table's Item, so the two datasets share the item column
// name.
inline const QString Item = QStringLiteral("orca_nr_item");
inline const QString Descricao = QStringLiteral("serv_tx_descricao");
inline const QString Unidade = QStringLiteral("serv_sg_unidade");
inline const QString Grupo = QStringLiteral("gpsv_nr_codigo");
inline const QString Padrao = QStringLiteral("serv_in_padrao"); // "D" per crew hour, "U" per unit
inline const QString ProducaoEquipe = QStringLiteral("serv_vl_prod_equipe");
inline const QString Incorporacao = QStringLiteral("serv_dt_incorporacao");
inline const QString Revisao = QStringLiteral("serv_nr_revisao");
inline const QString Responsavel = QStringLiteral("serv_nm_responsavel");
inline const QString UltimaRevisao = QStringLiteral("serv_dt_ult_revisao");
// Unlike the budget table's Nivel, which the window calculates, this one is a stored column.
inline const QString Nivel = QStringLiteral("serv_nr_nivel");
// The six costs and the six prices: these prefixes and the parts' suffixes.
inline const QString PrefixoCusto = QStringLiteral("serv_vl_custo_");
inline const QString PrefixoPreco = QStringLiteral("serv_vl_preco_");
// The prefix plus the part's suffix gives the full name, for example PrefixoCusto plus "material"
// gives CustoMaterial. Because the full names are also spelled out, a change to a prefix must be
// made in both places.
inline const QString CustoUnitario = QStringLiteral("serv_vl_custo_unitario");
inline const QString CustoEquipamento = QStringLiteral("serv_vl_custo_equipamento");
inline const QString CustoMaterial = QStringLiteral("serv_vl_custo_material");
inline const QString CustoMaoDeObra = QStringLiteral("serv_vl_custo_maodeobra");
inline const QString CustoEncargoSocial = QStringLiteral("serv_vl_custo_encargosocial");
inline const QString CustoTerceiro = QStringLiteral("serv_vl_custo_terceiro");
inline const QString PrecoUnitario = QStringLiteral("serv_vl_preco_unitario");
inline const QString QuantidadeTotal = QStringLiteral("serv_qn_total");
inline const QString ValorTotal = QStringLiteral("serv_vl_total");
inline const QString PercentualTotal = QStringLiteral("serv_pr_total");

} // namespace vosk::budget::campos::servico
