/*
 * Keeps the connection table of MonitorConexoes. novaConexao appends a row under the next ID,
 * autenticada and liberada move it through its states while keeping the authenticated count, and
 * tabela copies the rows, newest first, into a packet whose columns come from camposDoMonitor.
 * Every change takes the mutex, edits m_linhas, releases it and only then emits alterado, so a
 * slot run directly can read the table again without blocking on the same mutex.
 */
#include "server/MonitorConexoes.h"

#include "packet/Packet.h"

#include <QMutexLocker>

#include <algorithm>

namespace vosk::server {

using packet::FieldDef;
using packet::FieldType;

namespace {

// Widths of the text columns: novaConexao cuts each value to them, so no row holds more than the
// packet's field sizes declare (a 40-character name keeps its first 30).
const int TamComputador = 30;
const int TamEnderecoIP = 15;
const int TamVersion = 30;
const int TamUsuario = 30;
const int TamEnderecoReal = 45; // an IPv6 address

FieldDef campo(const QString &nome, FieldType tipo, int tamanho = 0)
{
    FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.size = tamanho;
    return f;
}

QList<FieldDef> camposDoMonitor()
{
    return {campo("Status", FieldType::Integer), campo("ID", FieldType::Integer),
        campo("Computador", FieldType::String, TamComputador),
        campo("EnderecoIP", FieldType::String, TamEnderecoIP),
        campo("Version", FieldType::String, TamVersion),
        campo("Usuario", FieldType::String, TamUsuario), campo("DataEntrada", FieldType::DateTime),
        campo("DataSaida", FieldType::DateTime), campo("Tentativas", FieldType::Integer),
        campo("EnderecoReal", FieldType::String, TamEnderecoReal)};
}

// A null time, such as the DataSaida of a live connection, goes into the packet as an empty value
// instead of a date.
packet::Value dataHora(const QDateTime &d)
{
    if (d.isNull())
        return std::monostate {};
    return d;
}

packet::Row linha(const Conexao &c)
{
    // Values in the order of camposDoMonitor; Tentativas is always empty.
    return {qint64(c.status), qint64(c.id), c.computador, c.enderecoIP, c.version, c.usuario,
        dataHora(c.dataEntrada), dataHora(c.dataSaida), std::monostate {}, c.enderecoReal};
}

} // namespace

MonitorConexoes::MonitorConexoes(const QString &versao, QObject *parent)
    : QObject(parent)
    , FVersao(versao)
{ }

int MonitorConexoes::novaConexao(const QString &computador, const QString &enderecoIP,
    const QString &versao, const QString &usuario, const QString &enderecoReal)
{
    int id = 0;
    {
        QMutexLocker trava(&m_mutex);
        Conexao c;
        // IDs only grow and rows are only appended, so m_linhas stays sorted by ID, which the
        // binary search in procurar needs; erasing rows keeps that order.
        c.id = id = ++FUltimoID;
        c.computador = computador.left(TamComputador);
        c.enderecoIP = enderecoIP.left(TamEnderecoIP);
        c.version = versao.left(TamVersion);
        c.usuario = usuario.left(TamUsuario);
        c.enderecoReal = enderecoReal.left(TamEnderecoReal);
        c.dataEntrada = QDateTime::currentDateTime();
        m_linhas.append(c);
    }
    emit alterado();
    return id;
}

void MonitorConexoes::autenticada(int id)
{
    {
        QMutexLocker trava(&m_mutex);
        Conexao *c = procurar(id);
        // Only a Conectado row moves on, so a second call, or one after release, leaves FConexoes
        // as it is.
        if (!c || c->status != Conexao::Conectado)
            return;
        c->status = Conexao::Autenticado;
        ++FConexoes;
    }
    emit alterado();
}

void MonitorConexoes::liberada(int id)
{
    {
        QMutexLocker trava(&m_mutex);
        Conexao *c = procurar(id);
        if (!c || c->status == Conexao::Desconectado)
            return;
        if (c->status == Conexao::Autenticado)
            --FConexoes;
        c->status = Conexao::Desconectado;
        c->dataSaida = QDateTime::currentDateTime();
        esquecerLiberadas();
    }
    emit alterado();
}

QList<Conexao> MonitorConexoes::linhas() const
{
    QMutexLocker trava(&m_mutex);
    QList<Conexao> copia = m_linhas;
    std::reverse(copia.begin(), copia.end());
    return copia;
}

packet::Dataset MonitorConexoes::tabela() const
{
    packet::Dataset d;
    d.fields = camposDoMonitor();
    const QList<Conexao> todas = linhas();
    d.rows.reserve(todas.size());
    for (const Conexao &c : todas)
        d.rows.push_back(linha(c));
    return d;
}

int MonitorConexoes::conexoes() const
{
    QMutexLocker trava(&m_mutex);
    return FConexoes;
}

int MonitorConexoes::ultimoId() const
{
    QMutexLocker trava(&m_mutex);
    return FUltimoID;
}

// Drops the oldest released rows past the last LinhasLiberadas.
void MonitorConexoes::esquecerLiberadas()
{
    // Counts the released rows, then erases from the front (oldest first), skipping live ones:
    // with 51 released, only the oldest released row goes.
    int liberadas = 0;
    for (const Conexao &c : m_linhas)
        liberadas += c.status == Conexao::Desconectado;
    for (auto it = m_linhas.begin(); liberadas > LinhasLiberadas && it != m_linhas.end();) {
        if (it->status == Conexao::Desconectado) {
            it = m_linhas.erase(it);
            --liberadas;
        } else {
            ++it;
        }
    }
}

// Called with m_mutex held; the pointer into m_linhas is good only until the list changes.
Conexao *MonitorConexoes::procurar(int id)
{
    // IDs grow with the position: a binary search finds the row.
    auto it = std::lower_bound(
        m_linhas.begin(), m_linhas.end(), id, [](const Conexao &c, int v) { return c.id < v; });
    if (it == m_linhas.end() || it->id != id)
        return nullptr;
    return &*it;
}

} // namespace vosk::server
