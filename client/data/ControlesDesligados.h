#pragma once

#include "client/data/ClientDataSet.h"

namespace vosk::data {

// The views of a dataset told nothing until the guard ends, then told everything at once, however
// the scope ends. Guards nest: the views wake when the outermost one ends.
class ControlesDesligados
{
public:
    explicit ControlesDesligados(ClientDataSet &ds)
        : m_ds(ds)
    {
        m_ds.disableControls();
    }
    ~ControlesDesligados() { m_ds.enableControls(); }
    ControlesDesligados(const ControlesDesligados &) = delete;
    ControlesDesligados &operator=(const ControlesDesligados &) = delete;

private:
    ClientDataSet &m_ds;
};

} // namespace vosk::data
