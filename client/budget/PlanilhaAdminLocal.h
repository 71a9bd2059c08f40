#pragma once

#include "client/budget/calc/AdministracaoLocal.h"
#include "packet/Packet.h"

#include <functional>

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::budget {

// The rows of a local-administration sheet held in a dataset (a model's or an undertaking's).

// The sheet's fields.
namespace camposadminlocal {
inline const QString Numero = QStringLiteral("adlc_nr_item");
inline const QString Codigo = QStringLiteral("adlc_nr_codigo");
inline const QString Unidade = QStringLiteral("adlc_sg_unidade");
inline const QString Descricao = QStringLiteral("adlc_tx_descricao");
inline const QString Fonte = QStringLiteral("font_sg_fonte");
inline const QString Marca = QStringLiteral("adlc_in_item");
inline const QString CodigoInsumo = QStringLiteral("adlc_nr_cod_insu_serv");
inline const QString Quantidade = QStringLiteral("adlc_qn_quantidade");
inline const QString Unitario = QStringLiteral("adlc_vl_unitario");
inline const QString Prazo = QStringLiteral("adlc_nr_prazo");
inline const QString Total = QStringLiteral("adlc_vl_total");
inline const QString TipoValor = QStringLiteral("adlc_in_tipo_valor");
} // namespace camposadminlocal

// The row the cursor is on (an empty kind reads as 'V').
LinhaAdminLocal LerLinhaAdminLocal(const data::ClientDataSet &ds);

// The mark I/S of a row: empty, "I" (input) or "S" (service); any other value refused with its
// warning, the field keeping its value.
void ValidarMarcaAdminLocal(data::Field &campo);

// Fills the undertaking's empty sheet `folha` with the model's rows, in the model's order, with
// `ocupado` set (the sheet's events then do nothing): the undertaking's code, the row code,
// number and kind; for a row naming an input or service its mark, source and code, then
// `precificar` runs on the row; the description and unit; quantity, term and unit cost each only
// when the model's is above 0; a group's total, an item's total from its figures. The cursor
// ends on the first row.
void CopiarModeloAdminLocal(data::ClientDataSet &folha, data::ClientDataSet &modelo,
    const packet::Value &empreendimento, bool &ocupado, const std::function<void()> &precificar);

} // namespace vosk::budget
