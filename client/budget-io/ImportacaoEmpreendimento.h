#pragma once

#include "core/Erro.h"
#include "packet/Packet.h"

#include <QDateTime>
#include <QVariant>

namespace vosk::data {
class ConnectionBroker;
}
namespace vosk::packet {
class Table;
}

// A whole undertaking stored from an import source (an exchange file, a contractor file or a
// stored undertaking, each shaped as the `dspEmpreendimento` packet): the rows it inserts and
// their one transaction (docs/formats-troca.md).
namespace vosk::budgetio {

// Whether an undertaking of that code is stored (a bound query).
bool EmpreendimentoGuardado(data::ConnectionBroker &broker, qint64 codigo);
// The code a new undertaking takes: the gap query's answer (budget::SqlCodigoNovoEmpreendimento).
// Throws vosk::Erro with the message for the user when it gives none (every code is taken).
qint64 CodigoLivreEmpreendimento(data::ConnectionBroker &broker);
// That answer as the code: 1 to 2,147,483,647; anything else (empty, 0, past the column) throws
// vosk::Erro: "Não há código livre para um novo empreendimento: ...".
qint64 CodigoLivreDaConsulta(const QVariant &resposta);

// The insertion of the source as undertaking `codigo`, onto the server's columns (`campos`,
// CamposEmpreendimento): every column both have, nested tables included but the freight rows.
// The header takes the code, the registration time `agora`, "N" for the empty automatic
// transport and meal calculations and "A" with 0 % for empty monthly charges; every row the
// code; a work keeps its start and count when they fit the undertaking's schedule (an empty one
// taking period 1 and the undertaking's count, as a new work does), and one that does not fit is
// set over the whole schedule from its first period; a budget row "V" for an
// empty value kind, "S" for an empty service-or-input mark when it names a service, "N" for an
// empty indentation of a group. A value the server's column does not hold is refused
// (RecusaImportacao), never stored empty.
packet::Delta DeltaImportacaoEmpreendimento(const packet::Dataset &fonte,
    const QList<packet::FieldDef> &campos, qint64 codigo, const QDateTime &agora);

// The bytes of the request that stores `fonte`, read from a file into the row store, as
// undertaking `codigo` at `agora`: the frame of ApplyUpdates carrying the insertion
// DeltaImportacaoEmpreendimento makes of it (nothing of the company the import settles). Told
// row by row, without making the source's values whole, so a file too large for one request is
// known before it is read whole.
qint64 TamanhoRequisicaoImportacao(const packet::Table &fonte,
    const QList<packet::FieldDef> &campos, qint64 codigo, const QDateTime &agora);

// The reason a file's source is refused when the request that would store it passes `limite`,
// the body of a request the server takes (its MaxRequisicao, ConnectionBroker::limiteRequisicao):
// "o empreendimento que ele traz é gravado de uma só vez, numa só mensagem ao servidor, e ela
// teria ...", with what to do. Told as TamanhoRequisicaoImportacao tells it, under the widest code
// and time the import may give it and the company's code it may settle in the header; empty when
// it fits.
QString ForaDaRequisicao(
    const packet::Table &fonte, const QList<packet::FieldDef> &campos, qint64 limite);

// The server's refusal of an imported undertaking, for the user: "O empreendimento não pode ser
// importado: " and the reason, which names the table, row and columns of the source it refused
// (`motivo()` alone, for a caller that names the file the source came from).
class RecusaImportacao : public Erro
{
public:
    explicit RecusaImportacao(const QString &motivo);
    QString motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

// Stores the source as undertaking `codigo` in one transaction; with `substituir` the stored
// undertaking of that code is removed in the same transaction first. The company an exchange
// file brings is settled in it too (ResolverEmpresa, EmpresaTroca.h): found here, or stored with
// the undertaking. A refusal of the server rolls everything back (the stored undertaking stays
// as it was, no company is left behind) and is thrown as RecusaImportacao. Returns the notice for
// the user naming the works whose schedule did not fit the undertaking's and was set over the whole
// of it; empty when every work kept its own.
QString ImportarEmpreendimento(data::ConnectionBroker &broker, const packet::Dataset &fonte,
    qint64 codigo, bool substituir, const QDateTime &agora = QDateTime::currentDateTime());

} // namespace vosk::budgetio
