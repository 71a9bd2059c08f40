#pragma once

#include "client/reports/TabelaPrecos.h"

class QLineEdit;
class QToolButton;

namespace vosk::reports {

// "Tabela de Preços dos Insumos": the inputs of a source with their adopted price in a closed
// period, by group, optionally one group with its subgroups; the inputs of the basic basket
// marked "#"; the total counts the inputs listed. Printed with the margins of its layout.
class TRptTabelaPrecosInsumoForm : public TRptTabelaPrecosForm
{
    Q_OBJECT
public:
    explicit TRptTabelaPrecosInsumoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // The group button: the input-group picker (any group, parents too) on the chosen group.
    void cbxGrupoInsumoButtonClick();
    // The group field left after typing: a group's path (as the picker shows it, whatever the
    // case) chooses that group, an empty field none; other text is refused with a message and
    // the field shows the chosen group again. False when refused.
    bool cbxGrupoInsumoExit();
    // Printed once the group field holds a group (or nothing).
    void GerarRelatorio() override;
    // The chosen group followed by its subgroups, separated by commas; empty when the group
    // field is empty.
    QString ListaGrupos();

protected:
    QList<packet::Value> ArgumentosLista() override;
    qint64 TotalGeral() override;

private:
    QLineEdit *cbxGrupoInsumo = nullptr; // "Grupo de Insumo": the chosen group's path
    QToolButton *btnGrupoInsumo = nullptr;
    qint64 GrupoEscolhido = 0; // 0: none

    QString CaminhoDoGrupo(qint64 grupo);
};

} // namespace vosk::reports
