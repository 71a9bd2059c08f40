#pragma once

#include <QProcess>
#include <QString>

#include <memory>

struct FetchMedido
{
    qint64 linhas = -1; // -1: the fetch failed (the message went to standard error)
    double segundos = 0; // from the transaction's start to its commit after the last row
};

// Every row of a query fetched straight with libfbclient's interfaces into the message
// buffer, nothing converted: the floor any layer above it is measured against. One
// attachment, kept, so repeated fetches find the engine warm as a running server does.
class FetchDireto
{
public:
    FetchDireto(const QString &banco, const QString &usuario);
    ~FetchDireto();
    FetchMedido medir(const QString &sql);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

// The straight fetches run in a child process of the benchmark (this program started again
// with --direto BANCO), on a copy of the database: the embedded engine keeps a database to one
// process. Its engine stays warm between fetches, as the server's does.
class FetchEmOutroProcesso
{
public:
    explicit FetchEmOutroProcesso(const QString &banco);
    ~FetchEmOutroProcesso();
    // The seconds of one fetch of `sql` (one line), or -1.
    double medir(const QString &sql);

private:
    QProcess m_processo;
};

// The child's side, for main: with arguments "--direto BANCO", fetches each statement read
// from standard input (one a line, until it closes) as `usuario` and answers with its seconds
// and rows; true when it was the child.
bool servirFetchDireto(int argc, char *argv[], const QString &usuario);
