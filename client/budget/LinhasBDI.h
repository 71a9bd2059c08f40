#pragma once

#include "client/budget/calc/Empreendimento.h"
#include "client/budget/calc/PercentualBDI.h"

#include <QList>
#include <QString>

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::budget {

// The rows of a BDI sheet held in a dataset (the model's or an undertaking's).

// The sheet's fields.
namespace camposbdi {
inline const QString Numero = QStringLiteral("bdii_nr_item");
inline const QString Codigo = QStringLiteral("bdii_nr_codigo");
inline const QString Unidade = QStringLiteral("bdii_sg_unidade");
inline const QString Tipo = QStringLiteral("bdii_in_tipo");
inline const QString GrupoIncidencia = QStringLiteral("bdii_vl_incidencia");
inline const QString Percentual = QStringLiteral("bdii_pr_incidencia");
inline const QString Quantidade = QStringLiteral("bdii_qn_quantidade");
inline const QString Prazo = QStringLiteral("bdii_nr_prazo");
inline const QString Total = QStringLiteral("bdii_vl_total");
} // namespace camposbdi

// A one-letter field's letter, blanks ignored (a null QChar when the field is empty).
QChar LetraDoCampo(const data::Field *f);

// Every row in the dataset's order, with what the percentage reads of it.
QList<LinhaBDIEmpreendimento> LerLinhasBDI(data::ClientDataSet &ds);

// The same rows as the percentage and the group sums see them (an empty percentage counts 0).
QList<LinhaBDI> PlanilhaBDI(const QList<LinhaBDIEmpreendimento> &linhas);

} // namespace vosk::budget
