#pragma once

#include "client/budget/ModeloFrm.h"
#include "client/budget/calc/AdministracaoLocal.h"

namespace vosk::budget {

// "Modelo de Planilha de Administração Local": the installation's model of one of the three
// local-administration sheets that undertakings copy. Rows are numbered as an outline; a row's
// input or service is priced at the last closed period; each row's total is quantity x unit cost
// x term; group rows carry the totals of their blocks. Changed on the central installation by
// "ro_admin". TAdminLocal01Form, TAdminLocal02Form and TAdminLocal03Form give it their table.
class TAdminLocalForm : public TModeloForm
{
    Q_OBJECT
protected:
    QAction *actVoltarNivel = nullptr;
    QAction *actAvancarNivel = nullptr;
    QAction *actSubirItem = nullptr;
    QAction *actBaixarItem = nullptr;
    double EncargoSocialMensal = 0; // of the last closed period, read when the window opens
    bool Ocupado = false;

    void actSalvarExecute() override;
    void InserirItem();
    void ExcluirItem();
    void Movimentar(ComandoNumeracao comando);
    void TotalizarGrupos();
    void cdsCadastroBeforePost();
    void cdsCadastroadlc_in_itemValidate(data::Field &campo);
    void cdsCadastroadlc_nr_cod_insu_servValidate(data::Field &campo);
    void dbxInsumoBDICustomDlg();

    QList<LinhaAdminLocal> LerLinhas() const;

    TAdminLocalForm(data::ConnectionBroker &broker, const QString &provedor, const QString &titulo,
        const QString &nome, QWidget *parent);
    void FormCreate() override;
    void AposExibir() override;

private:
    ComandosEstrutura m_estrutura;
};

} // namespace vosk::budget
