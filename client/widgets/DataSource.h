#pragma once

#include "client/data/ClientDataSet.h"

#include <QObject>
#include <QPointer>

namespace vosk::widgets {

// What the data-aware controls and grids of a window bind to: one dataset, its state and its
// current row, told to every control bound to it. A window has one per dataset it shows
// (`dtsCadastro` over `cdsCadastro`).
//
// autoEdit: on, typing in a bound control puts a browsing dataset in edit; off, the controls
// are read-only while the dataset browses, and the window's own action starts the edit (data
// windows have it off, tree windows on).
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(data::ClientDataSet *dataSet, QObject *parent = nullptr);

    void setDataSet(data::ClientDataSet *dataSet);
    data::ClientDataSet *dataSet() const { return m_dataSet; }
    void setAutoEdit(bool on);
    bool autoEdit() const { return m_autoEdit; }

    // Inactive when there is no dataset.
    data::DataSetState state() const;
    bool editando() const; // inserting or editing
    bool ativo() const;

    // For a control the user starts to change: true when the dataset is inserting or editing,
    // after putting it in edit when it browses and autoEdit is on. A refusal of the dataset's
    // events goes on to the caller.
    bool edit();

    // Shows the row again in every bound control (a typed change they hold stays): after a
    // field's display format or edit mask changed (the CNPJ mask of a company that became a
    // person), which tells the controls nothing by itself.
    void reexibir() { emit dataChanged(); }

    // A message for the user from a bound control (a value that can't be read, a refused one):
    // emitted as `erro`, which the window shows.
    void reportarErro(const QString &mensagem);

signals:
    // The dataset's state, or autoEdit, changed (not while the dataset's controls are
    // disabled: enabling them tells the state it ended in).
    void stateChanged();
    // The current row moved or its values changed, or the dataset opened, closed, was sorted
    // or filtered.
    void dataChanged();
    void dataSetTrocado(); // another dataset (or none)
    void opened(); // the dataset opened, its fields set up by the window
    void erro(const QString &mensagem);

private:
    void aoMudarLinha(int linha);
    void anunciarEstado();

    QPointer<data::ClientDataSet> m_dataSet;
    QList<QMetaObject::Connection> m_conexoes;
    bool m_autoEdit = true;
    data::DataSetState m_estadoAnunciado = data::DataSetState::Inactive;
};

} // namespace vosk::widgets
