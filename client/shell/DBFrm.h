#pragma once

#include "client/shell/ChildFrm.h"

#include <QList>

class QToolBar;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
class Field;
struct ReconcileError;
enum class ReconcileAction : quint8;
} // namespace vosk::data

namespace vosk::widgets {
class DataSource;
}

namespace vosk::shell {

class TDBFindForm;

// The data-entry window: browses, inserts or edits the record of cdsCadastro, and saves the
// changes of every dataset of the window in one server transaction.
//
// A heir, in its constructor: gives cdsCadastro its provider (and fields), creates its other
// datasets with CriarConjunto (Tag 0: opened at the first show; 99: never saved by Salvar),
// builds its controls into Corpo(), and sets gvFormIntegrator (Titulo; TableName, FieldIndex
// and FieldsWhere for new keys; SQLFind... for the search). Handlers are virtual: an heir that
// needs more overrides one and calls the base's where it should.
class TDBForm : public TChildForm
{
    Q_OBJECT
public:
    explicit TDBForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TDBForm() override;

    data::ConnectionBroker &broker() const { return m_broker; }
    // The window's datasets in creation order (cdsCadastro first).
    QList<data::ClientDataSet *> conjuntos() const;
    // A dataset of this window on the main connection.
    data::ClientDataSet *CriarConjunto(const QString &nome, const QString &provedor, int tag = 0);

    virtual void actInserirExecute();
    virtual void actAlterarExecute();
    virtual void actExcluirExecute();
    virtual void actLocalizarExecute();
    virtual void actSalvarExecute();
    virtual void actDesfazerExecute();
    virtual void actAtualizarExecute() { }
    virtual void dtsCadastroStateChange();
    // Every dataset's reconcile handler: rolls back, shows the server's message, aborts.
    virtual void cdsCadastroReconcileError(
        data::ClientDataSet &dataSet, const data::ReconcileError &erro);
    virtual void EdicaoIniciada() { }
    virtual void EdicaoFinalizada() { }

    // Work not saved yet: the closing question is asked.
    virtual bool HaAlteracoesPendentes() const { return ModoCadastro != Modo::Navegando; }

    // The condition of the current cdsCadastro row on these columns.
    QString MontarWhere(const QStringList &campos) const;

protected:
    // What heirs build on; tests find these by their object names.
    data::ClientDataSet *cdsCadastro = nullptr;
    // The controls' source over cdsCadastro: read-only while browsing (the actions start edits).
    widgets::DataSource *dtsCadastro = nullptr;
    QToolBar *tbrEditar = nullptr;
    QAction *actInserir = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actLocalizar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actDesfazer = nullptr;
    QAction *actAtualizar = nullptr;
    QAction *sepLocalizar = nullptr; // the tool bar's separator before Localizar

    // What the record of cdsCadastro is doing; heirs read it to lock their controls.
    enum class Modo : quint8 { Inserindo, Editando, Navegando };
    Modo ModoCadastro = Modo::Navegando;
    bool Inicializado = false;
    bool Salvando = false;
    TDBFindForm *FindForm = nullptr;

    void FormCreate() override;
    void AposExibir() override;
    void closeEvent(QCloseEvent *event) override;
    // The control focused when inserting or editing starts: the metadata's StartControl.
    virtual QWidget *controleInicial() const;
    // That control focused, on its page.
    void focarStartControl();

private:
    void aplicarAlteracoes(const QList<data::ClientDataSet *> &todos);
    void criarAcoes();
    data::ConnectionBroker &m_broker;
};

// Shows the page of a tab widget that holds `controle` (any depth), then focuses it.
void MostrarPaginaDe(QWidget *controle);

} // namespace vosk::shell
