#pragma once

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
