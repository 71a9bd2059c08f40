/*
 * Gives the column names of a work's services as shared inline QString constants. The table is
 * keyed by undertaking, work, source and service code.
 */
#pragma once

#include <QString>

// The columns of tb_empreendimento_obra_servico (a work's services,
// cdsEmpreendimentoObraServico), kept by hand beside the table's script.
namespace vosk::budget::campos::servicoobra {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Obra = QStringLiteral("obra_nr_codigo");
inline const QString Fonte = QStringLiteral("font_sg_fonte");
inline const QString Codigo = QStringLiteral("serv_nr_codigo");
inline const QString Item = QStringLiteral("orca_nr_item");
inline const QString Descricao = QStringLiteral("serv_tx_descricao");
inline const QString Unidade = QStringLiteral("serv_sg_unidade");
// Of the service costs, only the unit cost is kept here, under the same name as in the
// undertaking's service table.
inline const QString CustoUnitario = QStringLiteral("serv_vl_custo_unitario");
inline const QString QuantidadeTotal = QStringLiteral("serv_qn_total");
inline const QString ValorTotal = QStringLiteral("serv_vl_total");
inline const QString PercentualTotal = QStringLiteral("serv_pr_total");

} // namespace vosk::budget::campos::servicoobra
