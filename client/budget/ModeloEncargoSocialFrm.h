#pragma once

#include "client/budget/ModeloFrm.h"
#include "client/budget/calc/EncargosSociais.h"
#include "client/budget/calc/FormulasPlanilha.h"

#include <QStringList>

class QComboBox;
class QLabel;

namespace vosk::budget {

// "Modelo de Encargo Social Horista": the hourly social-charges model of each price period.
// Any period is shown; only the open period's model is changed (the previous period's model
// copied into it first when it is empty), on the central installation by "ro_admin". Every
// posted row computes the formulas that read it and totals the groups; the sum of the signed
// groups is the period's percentage, saved with the sheet in one transaction.
// TEncargoSocial2Form is the same window over the monthly model.
class TEncargoSocialForm : public TModeloForm
{
    Q_OBJECT
public:
    explicit TEncargoSocialForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

protected:
    struct Variante
    {
        QString provedor;
        QString campoPercentual;
        QString procedimento;
        QString titulo;
        QString nome;
    };
    TEncargoSocialForm(data::ConnectionBroker &broker, const Variante &variante, QWidget *parent);

    void FormCreate() override;
    void AposExibir() override;
    void modoEdicao(bool editando) override;

private:
    data::ClientDataSet *cdsPeriodo = nullptr; // every period, the newest first
    QComboBox *lkpPeriodo = nullptr;
    QLabel *lblValorTotal = nullptr; // the period's percentage
    QStringList ListaItens; // the items formulas may name, taken when the sheet opens
    bool Recalculando = false;

    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actDesfazerExecute() override;
    void lkpPeriodoChange();
    void cdsCadastroNewRecord();
    void cdsCadastroBeforeEdit();
    void cdsCadastroAfterPost();
    void cdsCadastroAfterDelete();
    void cdsCadastroenci_tx_formulaValidate(data::Field &campo);
    void cdsCadastroinsu_nr_codigoValidate(data::Field &campo);
    void cbxInsumoCustomDlg();
    void TotalizarEncargosSociais();
    void CarregarListaItens();

    PeriodoModelo PeriodoDaPlanilha() const { return m_periodo; }
    // The period's stored percentage field (peri_pr_encargo_social or _2).
    const QString &CampoPercentual() const { return m_campoPercentual; }

    void gravarPercentual(double total);
    void mostrarPercentual();
    void preencherPeriodos();
    bool periodoFechado(int linha) const;
    PeriodoModelo periodoDaLinha(int linha) const;
    PeriodoModelo periodoDosPrecos() const;

    Variante m_variante;
    QString m_campoPercentual;
    PeriodoModelo m_periodo;
    LinhaFormula m_antes;
};

} // namespace vosk::budget
