#pragma once

#include <QTreeView>

class QFileSystemModel;

// The folder tree of the export, publication and update windows: the machine's folders, the
// chosen one given with its separator at the end ("" until one is chosen).
namespace vosk::pricebase {

class ArvorePastas : public QTreeView
{
    Q_OBJECT
public:
    explicit ArvorePastas(QWidget *parent = nullptr);

    QFileSystemModel *modelo() const { return m_modelo; }
    QString pasta() const { return m_pasta; }
    // Opens the tree down to that folder and chooses it.
    void escolher(const QString &pasta);

signals:
    void pastaEscolhida(const QString &pasta);

private:
    QFileSystemModel *m_modelo = nullptr;
    QString m_pasta;
};

} // namespace vosk::pricebase
