#pragma once

#include <QString>

// The columns of tb_empreendimento_encargo and tb_empreendimento_encargo_2 (the undertaking's
// hourly and monthly social-charges sheets) and of the models tb_encargo_social and
// tb_encargo_social_2 (the same with the period instead of the undertaking), kept by hand
// beside the tables' scripts.
namespace vosk::budget::campos::encargo {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Item = QStringLiteral("enci_nr_item");
inline const QString Descricao = QStringLiteral("enci_tx_descricao");
inline const QString Unidade = QStringLiteral("enci_sg_unidade");
inline const QString Formula = QStringLiteral("enci_tx_formula");
inline const QString Valor = QStringLiteral("enci_vl_item");
inline const QString Sinal = QStringLiteral("enci_in_sinal");
inline const QString Fonte = QStringLiteral("font_sg_fonte");
inline const QString Insumo = QStringLiteral("insu_nr_codigo");

} // namespace vosk::budget::campos::encargo
