#pragma once

#include "client/budget/calc/ChaveItem.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include <QHash>
#include <QObject>

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::budget {

class DocumentoEmpreendimento;
struct ConjuntosEmpreendimento;

// The undertaking's own services and inputs, a part of its document: the figures the
// composition and the summary show (from the undertaking's inputs and services' unit costs), the
// keys new rows take, a typed composition row checked, and a service built again (summary, costs,
// sale prices) when its composition or standard changes.
class ServicosInsumos : public QObject
{
    Q_OBJECT
public:
    // Wires the services', compositions', summaries' and inputs' datasets.
    explicit ServicosInsumos(DocumentoEmpreendimento &documento);
    ~ServicosInsumos() override;

    // What the composition's calculated fields read, taken again from the datasets.
    void RecarregarCustosServicos();
    // The current service's summary rebuilt from its composition (the inputs and auxiliary
    // services the undertaking lacks copied from the base), then its costs and sale prices (not
    // inside a bulk change).
    void MontarComposicaoAnalitica();

signals:
    // The undertaking changed where the record's own signals may not tell (a service rebuilt
    // after its composition changed): the window's commands follow.
    void alterado();

private:
    void ligar();
    void itemComposicaoDigitado(const data::Field &campo);
    void servicoGravado(data::ClientDataSet &ds);

    DocumentoEmpreendimento &doc;
    const ConjuntosEmpreendimento &c;
    // what the composition's calculated fields read
    QHash<ChaveItem, InsumoOrcamento> m_insumosServicos;
    QHash<ChaveItem, double> m_custoServicos;
    QString m_padraoAntes; // the service's standard as its edit began
};

} // namespace vosk::budget
