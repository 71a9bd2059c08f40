#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace vosk::database {

// The five roles of the users, which are also the database's roles, in the columns' order of
// direitos.txt.
inline constexpr std::array<const char *, 5> PapeisDoBanco
    = {"ro_admin", "ro_servico", "ro_coleta", "ro_orcamento", "ro_consulta"};

// One row of direitos.txt: an object and what each role may do with it, or a procedure and the
// procedures that may call it.
struct DireitoObjeto
{
    QString objeto; // lower case, as written
    std::array<QString, PapeisDoBanco.size()> direitos; // letters of "SIUD" or "X"; empty: none
    QStringList chamadores; // procedures that may execute it (roles then have no right to it)

    bool procedimento() const;
};

// The table of rights (the resource database/direitos.txt) as written.
QString textoDosDireitos();

// Its rows. A row that can't be read throws std::runtime_error naming its line.
std::vector<DireitoObjeto> tabelaDeDireitos();
std::vector<DireitoObjeto> lerDireitos(const QString &texto);

} // namespace vosk::database
