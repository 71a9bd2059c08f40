#pragma once

#include <QString>

// The columns of tb_empreendimento_insumo (the undertaking's inputs, cdsEmpreendimentoInsumo)
// and of tb_empreendimento_obra_insumo (a work's, cdsEmpreendimentoObraInsumo, the same but
// the last two and with the work's code), kept by hand beside the tables' script.
namespace vosk::budget::campos::insumo {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Obra = QStringLiteral("obra_nr_codigo"); // the work's table only
inline const QString Fonte = QStringLiteral("font_sg_fonte");
inline const QString Codigo = QStringLiteral("insu_nr_codigo");
inline const QString Descricao = QStringLiteral("insu_tx_descricao");
inline const QString Unidade = QStringLiteral("insu_sg_unidade");
inline const QString Tipo = QStringLiteral("insu_in_tipo");
inline const QString QuantidadeTotal = QStringLiteral("insu_qn_total");
inline const QString QuantidadeProdutiva = QStringLiteral("insu_qn_produtiva");
inline const QString QuantidadeImprodutiva = QStringLiteral("insu_qn_improdutiva");
inline const QString Produtividade = QStringLiteral("insu_vl_produtividade");
inline const QString Improdutividade = QStringLiteral("insu_vl_improdutividade");
inline const QString CustoUnitario = QStringLiteral("insu_vl_custo_unitario");
inline const QString CustoProdutivo = QStringLiteral("insu_vl_custo_produtivo");
inline const QString CustoImprodutivo = QStringLiteral("insu_vl_custo_improdutivo");
inline const QString ValorTotal = QStringLiteral("insu_vl_total");
inline const QString PercentualTotal = QStringLiteral("insu_pr_total");
inline const QString Responsavel = QStringLiteral("insu_tx_responsavel"); // the undertaking's only
inline const QString UltimaRevisao
    = QStringLiteral("insu_dt_ult_revisao"); // the undertaking's only

} // namespace vosk::budget::campos::insumo
