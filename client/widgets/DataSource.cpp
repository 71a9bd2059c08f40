/*
 * Relays one ClientDataSet's signals to the bound controls as stateChanged and dataChanged.
 * setDataSet cuts the connections to the previous dataset, connects the new one, and announces the
 * swap, its state and its data. m_estadoAnunciado keeps the last state told, so a dataset-wide
 * change can tell a state that was not announced before. edit() is the entry point for a control
 * that starts a change.
 */
#include "client/widgets/DataSource.h"

namespace vosk::widgets {

using data::ClientDataSet;
using data::DataSetState;

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{ }

DataSource::DataSource(ClientDataSet *dataSet, QObject *parent)
    : QObject(parent)
{
    setDataSet(dataSet);
}

void DataSource::setDataSet(ClientDataSet *dataSet)
{
    // Setting the same dataset again re-emits nothing.
    if (dataSet == m_dataSet)
        return;
    // Cutting the old connections keeps the previous dataset from reaching the controls.
    for (const auto &c : std::as_const(m_conexoes))
        disconnect(c);
    m_conexoes.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        // While the dataset's controls are disabled its state changes are not told; enabling
        // them tells the state it ended in.
        const auto aoMudarEstado = [this] {
            if (!m_dataSet->controlsDisabled())
                anunciarEstado();
        };
        const auto aoMudarTudo = [this] {
            // The state is compared with the last one told, so a state that was not announced is
            // told once, before the data.
            if (state() != m_estadoAnunciado)
                anunciarEstado();
            emit dataChanged();
        };
        m_conexoes
            << connect(dataSet, &ClientDataSet::stateChanged, this, aoMudarEstado)
            << connect(dataSet, &ClientDataSet::dataSetChanged, this, aoMudarTudo)
            << connect(dataSet, &ClientDataSet::currentChanged, this, &DataSource::dataChanged)
            << connect(dataSet, &ClientDataSet::opened, this, &DataSource::opened)
            << connect(dataSet, &ClientDataSet::recordChanged, this, &DataSource::aoMudarLinha)
            << connect(dataSet, &ClientDataSet::recordRemoved, this, &DataSource::aoMudarLinha)
            << connect(dataSet, &ClientDataSet::recordInserted, this, &DataSource::aoMudarLinha)
            << connect(dataSet, &QObject::destroyed, this, [this] {
                   // Here the dataset is being destroyed, so the stored connections are simply
                   // forgotten and the controls are told what setDataSet(nullptr) would tell them.
                   m_conexoes.clear();
                   emit dataSetTrocado();
                   anunciarEstado();
                   emit dataChanged();
               });
    }
    // Emitted for a null dataset too, so the controls clear themselves.
    emit dataSetTrocado();
    anunciarEstado();
    emit dataChanged();
}

void DataSource::anunciarEstado()
{
    m_estadoAnunciado = state();
    emit stateChanged();
}

void DataSource::aoMudarLinha(int linha)
{
    // recNo counts from 1 and linha from 0. Only a change to the current row reaches the controls:
    // recNo 3 matches linha 2.
    if (m_dataSet && linha == m_dataSet->recNo() - 1)
        emit dataChanged();
}

void DataSource::setAutoEdit(bool on)
{
    if (on == m_autoEdit)
        return;
    m_autoEdit = on;
    // Told as a state change, since the controls' read-only state depends on autoEdit.
    anunciarEstado();
}

DataSetState DataSource::state() const
{
    return m_dataSet ? m_dataSet->state() : DataSetState::Inactive;
}

bool DataSource::editando() const
{
    const DataSetState s = state();
    return s == DataSetState::Insert || s == DataSetState::Edit;
}

bool DataSource::ativo() const
{
    return m_dataSet && m_dataSet->active();
}

bool DataSource::edit()
{
    if (editando())
        return true;
    // Only a browsing dataset with autoEdit on is put in edit; an inactive dataset, or one in any
    // other state, gives false.
    if (!m_autoEdit || state() != DataSetState::Browse)
        return false;
    m_dataSet->edit();
    // The result is the state reached, so a dataset still browsing after edit() gives false.
    return editando();
}

void DataSource::reportarErro(const QString &mensagem)
{
    emit erro(mensagem);
}

} // namespace vosk::widgets
