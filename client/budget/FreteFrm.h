#pragma once

#include "client/budget/ModeloFrm.h"

#include <QHash>

namespace vosk::budget {

// "Planilha de Cálculo do Frete": the freight model, pairs of inputs whose price difference is
// the freight per unit (the first input's price minus the second's, at the last closed period;
// empty unless both prices are above 0). Undertakings copy the pairs. Changed on the central
// installation by "ro_admin".
class TFreteForm : public TModeloForm
{
    Q_OBJECT
public:
    explicit TFreteForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TFreteForm() override;

protected:
    void FormCreate() override;

private:
    shell::TDBFindForm *FindInsumo1 = nullptr; // the inherited FindInsumo
    shell::TDBFindForm *FindInsumo2 = nullptr;

    void cdsCadastroCalcFields();
    void dbxInsumoCustomDlg(int lado);
    const std::optional<InsumoModelo> &insumo(const QString &fonte, int codigo);
    QHash<QString, std::optional<InsumoModelo>> m_insumos; // by "source/code"
};

} // namespace vosk::budget
