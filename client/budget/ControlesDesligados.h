#pragma once

#include "client/data/ClientDataSet.h"

namespace vosk::budget {

// The views of a dataset told nothing until the guard ends (then told everything at once).
class ControlesDesligados
{
public:
    explicit ControlesDesligados(data::ClientDataSet &ds)
        : m_ds(ds)
    {
        m_ds.disableControls();
    }
    ~ControlesDesligados() { m_ds.enableControls(); }
    ControlesDesligados(const ControlesDesligados &) = delete;
    ControlesDesligados &operator=(const ControlesDesligados &) = delete;

private:
    data::ClientDataSet &m_ds;
};

} // namespace vosk::budget
