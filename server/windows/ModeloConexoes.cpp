/*
 * Turns a list of connection records into a read-only table model for the monitor grid. atualizar
 * swaps in a whole new list. data then serves text for display, raw values under Qt::UserRole for
 * sorting, and status colours, both as row-wide text colour and as a circle painted in the status
 * column. Colunas holds each column's header and width in characters.
 */
#include "server/windows/ModeloConexoes.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace vosk::server::windows {

namespace {

struct InfoColuna
{
    const char16_t *titulo;
    int largura;
};

// Entries are indexed by column number, so their order has to match the model's column constants.
constexpr std::array<InfoColuna, ModeloConexoes::NumeroColunas> Colunas {{
    {u"*", 3},
    {u"ID", 5},
    {u"Computador", 20},
    {u"Endereço IP", 15},
    {u"Versão", 10},
    {u"Usuário", 20},
    {u"Entrada", 18},
    {u"Saída", 18},
}};

QString dataHora(const QDateTime &momento)
{
    // A null time shows as an empty cell instead of Qt's text for an invalid date.
    return momento.isNull() ? QString() : momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

std::optional<QColor> corDoStatus(int status)
{
    switch (status) {
    case server::Conexao::Conectado:
        return QColor(0, 0, 255);
    case server::Conexao::Autenticado:
        return QColor(0, 128, 0);
    case server::Conexao::Desconectado:
        return QColor(128, 128, 128);
    case server::Conexao::ConexaoPerdida:
        return QColor(255, 0, 0);
    default:
        // Any other status gets no icon and no colour, so the view's defaults apply.
        return std::nullopt;
    }
}

QIcon iconeDoStatus(int status)
{
    const std::optional<QColor> cor = corDoStatus(status);
    if (!cor)
        return QIcon();
    QPixmap imagem(14, 14);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // darker(150) divides the brightness by 1.5, so the outline stays visible against the fill.
    p.setPen(cor->darker(150));
    p.setBrush(*cor);
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    p.end();
    return QIcon(imagem);
}

void ModeloConexoes::atualizar(const QList<server::Conexao> &linhas)
{
    // A full reset instead of per-row changes: the view rebuilds from the new list.
    beginResetModel();
    m_linhas = linhas;
    endResetModel();
}

int ModeloConexoes::largura(int coluna)
{
    return coluna >= 0 && coluna < NumeroColunas ? Colunas[size_t(coluna)].largura : 0;
}

int ModeloConexoes::rowCount(const QModelIndex &pai) const
{
    // A valid parent would mean a child of some row; the table is flat, so no row has children.
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int ModeloConexoes::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : NumeroColunas;
}

QVariant ModeloConexoes::texto(const server::Conexao &c, int coluna) const
{
    switch (coluna) {
    case ID:
        return c.id;
    case Computador:
        return c.computador;
    case EnderecoIP:
        // What the client claims, and where the connection really comes from when it differs.
        if (c.enderecoReal.isEmpty() || c.enderecoReal == c.enderecoIP)
            return c.enderecoIP;
        return QStringLiteral("%1 (conexão de %2)").arg(c.enderecoIP, c.enderecoReal);
    case Version:
        return c.version;
    case Usuario:
        return c.usuario;
    case DataEntrada:
        return dataHora(c.dataEntrada);
    case DataSaida:
        return dataHora(c.dataSaida);
    default:
        // The status column falls here and has no text, only the icon under DecorationRole.
        return QVariant();
    }
}

QVariant ModeloConexoes::valorDeOrdem(const server::Conexao &c, int coluna) const
{
    switch (coluna) {
    case Status:
        return c.status;
    case DataEntrada:
        // Dates sort as QDateTime, by time, whereas the dd/MM/yyyy display text would sort by day
        // first.
        return c.dataEntrada;
    case DataSaida:
        return c.dataSaida;
    default:
        return texto(c, coluna);
    }
}

QVariant ModeloConexoes::data(const QModelIndex &indice, int papel) const
{
    // The bounds check answers empty for a row beyond the current list.
    if (!indice.isValid() || indice.row() >= m_linhas.size())
        return QVariant();
    const server::Conexao &c = m_linhas.at(indice.row());
    switch (papel) {
    case Qt::DisplayRole:
        return texto(c, indice.column());
    case Qt::UserRole:
        return valorDeOrdem(c, indice.column());
    case Qt::DecorationRole:
        return indice.column() == Status ? QVariant(iconeDoStatus(c.status)) : QVariant();
    case Qt::ForegroundRole: {
        // Every cell of a row takes its status colour for its text.
        const std::optional<QColor> cor = corDoStatus(c.status);
        return cor ? QVariant(*cor) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant ModeloConexoes::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0
        || secao >= NumeroColunas)
        return QVariant();
    return QString::fromUtf16(Colunas[size_t(secao)].titulo);
}

} // namespace vosk::server::windows
