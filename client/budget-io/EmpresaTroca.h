#pragma once

#include "packet/Packet.h"

#include <optional>

namespace vosk::data {
class ConnectionBroker;
}

// The undertaking's company ("Empreendedor") travels with it in the exchange file: the
// company's row of tb_empresa nested in the header under `ColunaEmpresa`, so the reports of the
// installation that imports it print the same company. There the company is found by its
// CNPJ/CPF (by its name when it has none), or stored as a new company when the installation
// lacks it; the imported undertaking names that one (docs/formats-troca.md).
namespace vosk::budgetio {

// The header's nested column of the company.
QString ColunaEmpresa();

// The stored undertaking's company (its row as dspEmpresa gives it) added to the packet read
// from the server, when the undertaking names a company this installation has.
void AnexarEmpresa(data::ConnectionBroker &broker, packet::Dataset &empreendimento);

// The company taken out of a packet read from a file, leaving the undertaking's own columns;
// none when the file carries none (written before the company travelled). Throws vosk::Erro
// when the column is not a table of one company.
std::optional<packet::Dataset> SepararEmpresa(packet::Dataset &empreendimento);
// The company put back where SepararEmpresa found it (at the header's end).
void RecolocarEmpresa(
    packet::Dataset &empreendimento, const std::optional<packet::Dataset> &empresa);

// The columns of the company as the file carries it: the nested column `ColunaEmpresa` holding
// the columns dspEmpresa gives, for the reader to check its values as it checks the others.
packet::FieldDef CampoEmpresa(data::ConnectionBroker &broker);

// The source's company settled in this installation, inside the transaction that stores the
// source (ImportarEmpreendimento), so a refused undertaking leaves no company behind: the
// stored company of the same CNPJ/CPF (its digits compared); when the source's company has
// none, of the same name (without regard to case); when it has neither, one stored without
// either; else the company stored with the next free code, its values checked against the
// server's columns. Returns the code the undertaking names then; nothing for a source that
// carries no company (a stored undertaking, a contractor file, an older exchange file), which
// keeps the code it names. Throws RecusaImportacao (ImportacaoEmpreendimento.h) when the
// company can't be stored, naming the column or giving the server's message.
std::optional<qint64> ResolverEmpresa(data::ConnectionBroker &broker, const packet::Dataset &fonte);

} // namespace vosk::budgetio
