#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace vosk::data {
class Field;
}

namespace vosk::widgets {

class DBGrid;

// Paints a DBGrid's cells with their styles and opens the cell editors for the fields' kinds.
class DelegadoGrade : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegadoGrade(DBGrid *grade);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    QWidget *editorAberto() const { return m_editor; }
    QModelIndex indiceAberto() const { return m_indice; }
    // The editor's value as the model takes it: a text, or an invalid QVariant for null.
    // Throws vosk::Erro when the text can't be read.
    QVariant valorDoEditor(QWidget *editor, const QModelIndex &index) const;
    // The last editor's text was refused (told through the grid's `erro`): the cell keeps its
    // value and the cursor stays there to type it again.
    bool escritaRecusada() const { return m_recusada; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    DBGrid *m_grade;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_indice;
    mutable bool m_recusada = false;
};

} // namespace vosk::widgets
