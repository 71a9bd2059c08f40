#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

namespace vosk::data {

class ClientDataSet;
class Field;

// A grid's view of a dataset: one row per visible row of the dataset (its order, filter and
// range), one column per visible field or per named field. Edits go through the dataset: the
// cursor moves to the row (its scroll events may refuse), the row is put in edit state (when
// autoEdit) and the field set from the typed text, so validations, change events and the
// change log all apply; submit() posts and revert() cancels. Refusals give false; a rule's
// message is in ultimoErro() and the `erro` signal.
class DataSetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetTableModel(ClientDataSet *dataSet, QObject *parent = nullptr);

    ClientDataSet *dataSet() const { return m_dataSet; }
    // Field names in column order; empty: every visible field.
    void setColunas(const QStringList &campos);
    Field *campoDaColuna(int coluna) const;
    bool autoEdit = true;
    bool somenteLeitura = false;
    const QString &ultimoErro() const { return m_ultimoErro; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool submit() override;
    void revert() override;

signals:
    void erro(const QString &mensagem);
    void linhaAtualMudou(int linha);

private:
    void recarregar();
    void montarColunas();
    template<class F> bool tentar(F &&f);

    QPointer<ClientDataSet> m_dataSet;
    QStringList m_nomes;
    QList<Field *> m_colunas;
    int m_linhas = 0;
    QString m_ultimoErro;
};

} // namespace vosk::data
