#pragma once

#include "tests/pricebase/Piloto.h"

// What the services and the inputs windows' drivers share: the window made and shown, the
// search of the tool bar, closing with the answer to the question about pending changes.
class PilotoCatalogo : public Piloto
{
public:
    using Piloto::Piloto;

    // "&Localizar": the text searched in the window's search, its only row chosen.
    void localizar(const QString &texto) const;
    // "&Localizar": a text that finds nothing searched, and "&OK".
    void localizarNada(const QString &texto) const;
    // Closed, answering the question about pending changes; waits until it is gone.
    void fechar(int resposta) const;
    bool editando() const { return habilitada(QStringLiteral("actSalvar")); }

protected:
    // The new window shown; it deletes itself when closed.
    static QWidget *exibida(QWidget *janela);
};
