#pragma once

#include "client/data/DataSetTableModel.h"
#include "client/widgets/LayoutGrade.h"

namespace vosk::widgets {

// The item model of a DBGrid: a DataSetTableModel with the grid's columns (titles, formats,
// read-only columns, fixed values shown by caption, check boxes storing two values, lookup
// fields chosen in a list of their lookup dataset's rows). Rows are read from the dataset as
// they are shown; none is copied.
class ModeloGrade : public data::DataSetTableModel
{
    Q_OBJECT
public:
    explicit ModeloGrade(data::ClientDataSet *dataSet, QObject *parent = nullptr);

    // The columns shown, in order (hidden ones left out). Empty: every visible field.
    void setColunasGrade(const QList<ColunaGrade> &colunas);
    const QList<ColunaGrade> &colunasGrade() const { return m_layout; }
    // The column's layout (one built from the field when the grid has no layout).
    ColunaGrade colunaGrade(int coluna) const;
    int colunaDoCampo(const QString &campo) const; // -1 when not shown

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // A lookup field that a cell can change: its key fields, set from the row chosen in its
    // lookup dataset. Its edit value is the key (its key fields' texts joined).
    static bool lookupEditavel(const data::Field *campo);
    // The rows of the field's lookup dataset as choices: the result field shown, the key stored.
    static QList<ItemFixo> itensLookup(const data::Field *campo);
    // The view asks these at every row change and on an editor's Escape; the grid's dataset
    // posts when its cursor leaves the row and cancels on the grid's Escape, so they do nothing.
    bool submit() override { return true; }
    void revert() override { }

private:
    void nomearCampos();
    const ColunaGrade *layout(int coluna) const;
    bool escreverLookup(const QModelIndex &index, const data::Field *campo, const QString &chave);

    QList<ColunaGrade> m_layout; // the shown columns, in order
    // Column -> its entry of m_layout (-1 none), rebuilt after every reset.
    mutable QList<int> m_entrada;
    mutable bool m_entradaValida = false;
};

} // namespace vosk::widgets
