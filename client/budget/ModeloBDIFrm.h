#pragma once

#include "client/budget/ModeloFrm.h"

class QLabel;

namespace vosk::budget {

// "Modelo de B.D.I.": the price base's BDI sheet that every undertaking copies. Rows are
// numbered as an outline (insert, outdent, indent, move up and down with Ctrl+arrows); every
// group row carries the sum of the percentages of its block, and the label shows the BDI
// percentage the sheet gives. Changed on the central installation by "ro_admin".
class TBDIForm : public TModeloForm
{
    Q_OBJECT
public:
    explicit TBDIForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

private:
    QLabel *lblBDI = nullptr;
    QAction *actVoltarNivel = nullptr;
    QAction *actAvancarNivel = nullptr;
    QAction *actSubirItem = nullptr;
    QAction *actBaixarItem = nullptr;
    bool Ocupado = false; // the window rewrites rows itself

    void actDesfazerExecute() override;
    void InserirItem();
    void ExcluirItem();
    void Movimentar(ComandoNumeracao comando);
    void TotalizarGrupos();
    void cdsCadastroinsu_nr_codigoValidate(data::Field &campo);
    void dbxInsumoBDICustomDlg();
    void mostrarBDI();
    ComandosEstrutura m_estrutura;
};

// The BDI percentage as the label shows it: "##,##0.00%".
QString TextoPercentualBDI(double bdi);

} // namespace vosk::budget
