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

// A one-letter field's letter, blanks ignored (a null QChar when the field is empty).
QChar LetraDoCampo(const data::Field *f);

// Every row in the dataset's order, with what the percentage reads of it.
QList<LinhaBDIEmpreendimento> LerLinhasBDI(data::ClientDataSet &ds);

// The same rows as the percentage and the group sums see them (an empty percentage counts 0).
QList<LinhaBDI> PlanilhaBDI(const QList<LinhaBDIEmpreendimento> &linhas);

} // namespace vosk::budget
