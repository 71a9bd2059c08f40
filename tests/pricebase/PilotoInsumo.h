#pragma once

#include "tests/pricebase/PilotoCatalogo.h"

namespace vosk::data {
class ConnectionBroker;
}
namespace vosk::pricebase {
class TInsumoForm;
}

// The inputs window ("Insumo") driven as a cost engineer drives it.
class PilotoInsumo : public PilotoCatalogo
{
public:
    // A new window on the connection, shown (it deletes itself when closed).
    explicit PilotoInsumo(vosk::data::ConnectionBroker &broker);
    explicit PilotoInsumo(vosk::pricebase::TInsumoForm *janela);

    // The input opened by its key (as the supplier-input window opens it).
    void abrir(const QString &fonte, int codigo) const;

    int codigo() const;
    int precos() const { return linhas(QStringLiteral("gridPrecos")); }
    // The period of the current price row ("março/2024-1").
    QString periodo() const;
};
