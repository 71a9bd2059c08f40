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

// The source's company settled in this installation before the source is stored: the stored
// company of the same CNPJ/CPF (its digits compared), or, when the source's company has none,
// of the same name (without regard to case); else the company stored with the next free code.
// The source's header then names that company. A source that carries no company (a stored
// undertaking, a contractor file, an older exchange file) keeps the code it names. Throws
// vosk::Erro with the server's message when the company can't be stored.
void ResolverEmpresa(data::ConnectionBroker &broker, packet::Dataset &fonte);

} // namespace vosk::budgetio
