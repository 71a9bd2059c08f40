#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vosk::providers {

// How the WHERE clause of a generated UPDATE or DELETE finds the row.
enum class ModoAtualizacao {
    SoChave, // the key fields' original values
    TodosCampos, // every field's original value (large text and binary columns left out)
};

// A query of the server object: its SQL, the table its changes go to and its nested detail
// queries, whose parameters take the master row's fields of the same names.
struct Consulta
{
    QString nome; // "qryInsumoPreco": also the name of the nested dataset field
    QString sql; // empty for dspSQL: the client's command text takes its place
    QString tabela; // empty: the first table after FROM
    QStringList chaves; // the key fields, in lower case
    std::vector<Consulta> detalhes;
    // A save counter of the table (lower case; empty: none): a change or delete of a row finds it
    // by its original value too, so one made from a copy read before another session's change
    // finds no row, and is refused as such.
    QString versao = {};
};

// A provider of the catalogue: a query and the options of its provider.
struct Provedor
{
    QString nome; // "dspInsumo"
    Consulta consulta;
    ModoAtualizacao modo = ModoAtualizacao::TodosCampos;
    bool somenteLeitura = false;
    bool cascata = false; // the database deletes and re-keys the nested rows itself
    bool textoLivre = false; // the client's command text replaces the SQL (dspSQL only)
};

// Every provider of the server object, in the order of the catalogue.
const std::vector<Provedor> &catalogo();

// The provider of that name, matched regardless of case; null when there is none.
const Provedor *acharProvedor(const QString &nome);

// The nested query of that name among `consulta`'s details, regardless of case; null if none.
const Consulta *acharDetalhe(const Consulta &consulta, const QString &nome);

} // namespace vosk::providers
