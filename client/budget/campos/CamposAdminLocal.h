#pragma once

#include <QString>

// The columns of tb_empreendimento_adm_local_01, _02 and _03 (the undertaking's three
// local-administration sheets) and of the models tb_admin_local_01 to _03 (the same but the
// undertaking's code), kept by hand beside the tables' scripts.
namespace vosk::budget::campos::adminlocal {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Codigo = QStringLiteral("adlc_nr_codigo");
inline const QString Numero = QStringLiteral("adlc_nr_item");
inline const QString Marca = QStringLiteral("adlc_in_item"); // "I" input, "S" service
inline const QString Fonte = QStringLiteral("font_sg_fonte");
inline const QString CodigoInsumo = QStringLiteral("adlc_nr_cod_insu_serv");
inline const QString Descricao = QStringLiteral("adlc_tx_descricao");
inline const QString Unidade = QStringLiteral("adlc_sg_unidade");
inline const QString Quantidade = QStringLiteral("adlc_qn_quantidade");
inline const QString Unitario = QStringLiteral("adlc_vl_unitario");
inline const QString Prazo = QStringLiteral("adlc_nr_prazo");
inline const QString Total = QStringLiteral("adlc_vl_total");
inline const QString TipoValor = QStringLiteral("adlc_in_tipo_valor");

} // namespace vosk::budget::campos::adminlocal
