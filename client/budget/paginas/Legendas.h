#pragma once

#include <QList>
#include <QString>

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::widgets {
struct ItemFixo;
}

namespace vosk::budget {

// What several pages of the undertaking window show alike.

// Money as the window shows it: "1.234,56".
QString TextoReal(double valor);

// The captions of the BDI panels (pnlBDI1 ... pnlBDI4): with the undertaking's percentage when it
// is above 0 ("Vlr B.D.I. do Empreendimento(25,00)"), else "Valor do B.D.I." ("B.D.I." for
// panel 3).
QString LegendaBDI(const data::ClientDataSet &cadastro, int painel);

// The columns of the undertaking's and of a work's inputs.
QString ColunasInsumos();

// The columns of the undertaking's and of a work's services; the undertaking's unit cost is
// typed, a work's is not.
QString ColunasServicos(bool custoEditavel);

// The kinds of BDI and social charges: "Arbitrado" (A, typed) and "Calculado" (C, from the
// sheet).
QList<widgets::ItemFixo> TiposCalculo();

} // namespace vosk::budget
