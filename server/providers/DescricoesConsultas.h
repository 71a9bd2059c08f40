#pragma once

#include <QMutex>
#include <QString>

#include <map>
#include <memory>

namespace vosk::providers {

struct Consulta;
struct InfoConsulta;

// What the database told of the catalogue's queries for an apply (their fields' origins, the
// target table's columns), kept for every session of a server: describing a query and reading
// its table's columns costs a statement's preparation and a catalogue read per level, on every
// apply otherwise. The provider queries' texts are the catalogue's own, so a description only
// changes with the database's structure. Each is kept with the version of the structure it was
// taken under (the process's schema version, which a script or a definition statement run by any
// session makes newer): a newer version drops every description kept. An apply also forgets
// them when it meets what a description did not foresee, a change made outside this process (a
// delta's field it does not know is described again before the delta is refused; a row the
// database refuses forgets every description, for the next apply). Sessions run on threads of
// their own: every access is under the mutex, and a description in use stays alive while
// another session forgets it.
class DescricoesConsultas
{
public:
    using Descricao = std::shared_ptr<const InfoConsulta>;

    // The description of `consulta` in the database `banco` under the schema's version
    // `versao`, or null.
    Descricao achar(const QString &banco, const Consulta &consulta, quint64 versao) const;
    // Kept unless a newer version was seen; a newer version drops what an older one left.
    void guardar(
        const QString &banco, const Consulta &consulta, quint64 versao, Descricao descricao);
    // The database's structure may have changed outside this process: every description is
    // asked again.
    void esquecer();

private:
    mutable QMutex m_mutex;
    quint64 m_versao = 0; // of every description kept
    std::map<std::pair<QString, const Consulta *>, Descricao> m_descricoes;
};

// Where an apply finds the descriptions of the catalogue's queries kept by the server for the
// database `banco` (none: each apply describes its queries), and the version of the database's
// structure the apply runs under.
struct DescricoesDoBanco
{
    DescricoesConsultas *descricoes = nullptr;
    QString banco;
    quint64 versao = 0;
};

} // namespace vosk::providers
