#pragma once

#include <QString>

// The columns of tb_empreendimento_bdi (the undertaking's BDI sheet, cdsEmpreendimentoBDI) and
// of the price base's model sheet tb_bdi (those it shares: no undertaking, quantity, term or
// total), kept by hand beside the tables' scripts.
namespace vosk::budget::campos::bdi {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Codigo = QStringLiteral("bdii_nr_codigo");
inline const QString Numero = QStringLiteral("bdii_nr_item");
inline const QString Descricao = QStringLiteral("bdii_tx_descricao");
inline const QString Unidade = QStringLiteral("bdii_sg_unidade");
inline const QString Tipo = QStringLiteral("bdii_in_tipo"); // incidence: "N", "C" cost, "F" sale
inline const QString Quantidade = QStringLiteral("bdii_qn_quantidade");
inline const QString Prazo = QStringLiteral("bdii_nr_prazo");
inline const QString GrupoIncidencia = QStringLiteral("bdii_vl_incidencia");
inline const QString Percentual = QStringLiteral("bdii_pr_incidencia");
inline const QString Total = QStringLiteral("bdii_vl_total");
inline const QString Fonte = QStringLiteral("font_sg_fonte");
inline const QString Insumo = QStringLiteral("insu_nr_codigo");

} // namespace vosk::budget::campos::bdi
