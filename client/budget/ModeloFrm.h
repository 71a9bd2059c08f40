#pragma once

#include "client/budget/ComandosEstrutura.h"
#include "client/budget/ModelosCustoJanela.h"
#include "client/shell/DBFrm.h"

#include <functional>

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::budget {

// What the cost-model windows share: one sheet grid over cdsCadastro, read-only until
// "Alterar", which is enabled on the central installation for "ro_admin" only (the BDI,
// local-administration and freight models also want the default source "VOSK"); the
// installation's settings, read when the window first shows; an input search; the inherited
// insert, delete and search commands hidden.
class TModeloForm : public shell::TDBForm
{
    Q_OBJECT
public:
    ~TModeloForm() override;

    // The sheet made editable (the base's edit without editing a row: the sheet may be empty).
    void actAlterarExecute() override;
    // The base's save and undo; the sheet read-only again.
    void actSalvarExecute() override;
    void actDesfazerExecute() override;
    void dtsCadastroStateChange() override;

protected:
    widgets::DBGrid *gridPlanilha = nullptr;
    shell::TDBFindForm *FindInsumo = nullptr;

    const ConfigModelo &Config() const { return m_config; }

    TModeloForm(data::ConnectionBroker &broker, const QString &titulo, const QString &nome,
        bool exigirFontePadrao, QWidget *parent);
    void FormCreate() override;
    void AposExibir() override;
    // The grid editable (typing edits the row) or read-only.
    virtual void modoEdicao(bool editando);
    // An outline sheet's commands wired: the four level actions on the tool bar and, when the
    // window is created, in the menu "Movimentação da Planilha" (enabled while the sheet may be
    // changed); the grid's Ctrl+arrows, Insert running `inserir` and Ctrl+Delete deleting the
    // current row after its question. Answers the four actions.
    QList<QAction *> LigarEstrutura(ComandosEstrutura &estrutura, std::function<void()> inserir);

private:
    ConfigModelo m_config;
    bool m_exigirFontePadrao;
    QList<QAction *> m_acoesEstrutura;
};

} // namespace vosk::budget
