#pragma once

#include "server/MonitorConexoes.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>

#include <optional>

namespace vosk::server::windows {

// The font colour of a monitor row by its Status: 0 blue, 1 green, 2 gray, 3 red; none for any
// other value.
std::optional<QColor> corDoStatus(int status);
// The picture of the Status column (one per status 0 to 3; none for other values).
QIcon iconeDoStatus(int status);

// The grid of the connection monitor over a snapshot of its rows, newest first. The window
// takes a new snapshot on its own thread whenever the monitor changes. Qt::UserRole gives the
// value to sort by.
class ModeloConexoes : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Coluna {
        Status,
        ID,
        Computador,
        EnderecoIP,
        Version,
        Usuario,
        DataEntrada,
        DataSaida,
        NumeroColunas
    };

    using QAbstractTableModel::QAbstractTableModel;

    void atualizar(const QList<server::Conexao> &linhas);
    const QList<server::Conexao> &linhas() const { return m_linhas; }

    // The width of each column in characters.
    static int largura(int coluna);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(
        int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QVariant texto(const server::Conexao &c, int coluna) const;
    QVariant valorDeOrdem(const server::Conexao &c, int coluna) const;

    QList<server::Conexao> m_linhas;
};

} // namespace vosk::server::windows
