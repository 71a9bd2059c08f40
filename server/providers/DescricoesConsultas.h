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
// changes with the database's structure: it is forgotten whenever a session runs a script or
// a definition statement, and whenever an apply meets what the description did not foresee (a
// delta's field it does not know is described again before the delta is refused; a row the
// database refuses forgets every description, for the next apply). Sessions run on threads of
// their own: every access is under the mutex, and a description in use stays alive while
// another session forgets it.
class DescricoesConsultas
{
public:
    using Descricao = std::shared_ptr<const InfoConsulta>;

    // The description of `consulta` in the database `banco`, or null.
    Descricao achar(const QString &banco, const Consulta &consulta) const;
    void guardar(const QString &banco, const Consulta &consulta, Descricao descricao);
    // The database's structure may have changed: every description is asked again.
    void esquecer();

private:
    mutable QMutex m_mutex;
    std::map<std::pair<QString, const Consulta *>, Descricao> m_descricoes;
};

} // namespace vosk::providers
