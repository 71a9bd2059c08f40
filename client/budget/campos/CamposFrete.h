#pragma once

#include <QString>

// The columns of tb_empreendimento_frete (the undertaking's freight pairs,
// cdsEmpreendimentoFrete) and of the model tb_insumo_frete (the pairs alone), kept by hand
// beside the tables' scripts.
namespace vosk::budget::campos::frete {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Fonte1 = QStringLiteral("font_sg_fonte_1");
inline const QString Insumo1 = QStringLiteral("insu_nr_codigo_1");
inline const QString Fonte2 = QStringLiteral("font_sg_fonte_2");
inline const QString Insumo2 = QStringLiteral("insu_nr_codigo_2");
inline const QString Obra = QStringLiteral("obra_nr_codigo");
inline const QString LinhaOrcamento = QStringLiteral("orca_nr_codigo");

} // namespace vosk::budget::campos::frete
