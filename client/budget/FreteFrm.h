#pragma once

#include "client/budget/ModelosCusto.h"
#include "client/shell/DBFrm.h"

#include <QHash>

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::budget {

// "Planilha de Cálculo do Frete": the freight model, pairs of inputs whose price difference is
// the freight per unit (the first input's price minus the second's, at the last closed period;
// empty unless both prices are above 0). Undertakings copy the pairs. Changed on the central
// installation by "ro_admin".
class TFreteForm : public shell::TDBForm
{
    Q_OBJECT
public:
    explicit TFreteForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TFreteForm() override;

    widgets::DBGrid *gridPlanilha = nullptr;
    shell::TDBFindForm *FindInsumo1 = nullptr;
    shell::TDBFindForm *FindInsumo2 = nullptr;

    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actDesfazerExecute() override;
    void dtsCadastroStateChange() override;
    void cdsCadastroCalcFields();
    void dbxInsumoCustomDlg(int lado);

protected:
    void FormCreate() override;
    void AposExibir() override;

private:
    void modoEdicao(bool editando);
    const std::optional<InsumoModelo> &insumo(const QString &fonte, int codigo);
    ConfigModelo m_config;
    QHash<QString, std::optional<InsumoModelo>> m_insumos; // by "source/code"
};

} // namespace vosk::budget
