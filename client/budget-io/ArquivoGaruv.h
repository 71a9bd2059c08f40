#pragma once

#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/budget-io/calc/MapeamentoGaruv.h"
#include "packet/Packet.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace vosk {
class IniFile;
}
namespace vosk::data {
class ConnectionBroker;
}

// The contractor budget file (".GRV", read only): a ZIP archive whose members "Obra.dat",
// "Orcamento.dat" and "Cronograma.dat", enciphered with one password, are datasets in the
// packet file form (docs/formats-troca.md). The archive and its members are read in memory:
// nothing is extracted to disk, so no member of an earlier file can ever be read in place of
// one this file lacks.
namespace vosk::budgetio {

// The members, by name.
inline constexpr char MembroObra[] = "Obra.dat";
inline constexpr char MembroOrcamento[] = "Orcamento.dat";
inline constexpr char MembroCronograma[] = "Cronograma.dat";

// The columns each member must carry, with their types (those the reader does not use
// included).
const QList<packet::FieldDef> &CamposObraGaruv();
const QList<packet::FieldDef> &CamposOrcamentoGaruv();
const QList<packet::FieldDef> &CamposCronogramaGaruv();

// The password of the contractor files: the setting "SenhaArquivoGRV" of section "VOSK" of
// vosk_clt.ini, enciphered as the other passwords there. Throws vosk::Erro with a message for
// the user when it is not set.
inline constexpr char ChaveSenhaGaruv[] = "SenhaArquivoGRV";
QString SenhaArquivoGaruv(const IniFile &ini);

// Bounds on what reading trusts: the archive's size, a member's size once deciphered, the cells
// of a member (a row counts as its columns and two more), and the rows of the budget and of the
// schedule, which keep the undertaking the file makes within what an undertaking holds
// (calc/LimitesOrcamento.h).
struct LimitesGaruv
{
    qint64 arquivo = qint64(64) * 1024 * 1024;
    qint64 membro = qint64(64) * 1024 * 1024;
    qint64 celulas = qint64(8) * 1024 * 1024;
    qint64 linhasOrcamento = MaximoLinhasOrcamentoGaruv;
    qint64 linhasCronograma = MaximoLinhasCronogramaGaruv;
};

struct MembrosGaruv
{
    packet::Dataset obra;
    packet::Dataset orcamento;
    packet::Dataset cronograma;
};

// The three members of the archive, deciphered in memory and read, each checked against its
// columns (every value of its column's type, texts within their size, a whole number where the
// column holds whole numbers) and held as it declares them (a count or a code written as 3.00
// is the whole number 3); their values within what a budget holds (calc/LimitesOrcamento.h), no
// figure below 0 and no share above 100 %, no budget row of a total row's code, every schedule
// row of a budget row the file brings, and their item numbers as
// the budget sheet numbers its rows (MotivoNumerosItemGaruv). Throws
// vosk::Erro ("O arquivo ... não pode ser importado: ...") for a damaged or truncated archive, a
// wrong password, a member missing, too large or not a dataset, a column missing or of another
// kind, a value refused.
MembrosGaruv LerMembrosGaruv(
    const QByteArray &zip, const QString &senha, const LimitesGaruv &limites = {});
MembrosGaruv LerMembrosGaruv(
    const QString &caminho, const QString &senha, const LimitesGaruv &limites = {});

// The service a composition of the contractor maps to, or nothing.
using ConverterComposicao = std::function<std::optional<ConversaoServico>(
    const QString &fonte, const QString &composicao)>;

// The undertaking source the members make, shaped as the undertaking packet (`campos`,
// nested tables included): one header row of code `codigo` and its work 1; a full load (not
// `previa`) adds every budget row (their compositions looked up with `converter`) and every
// schedule row to that work. Values are converted to their columns (floats become the columns'
// fixed-point values); one that does not fit its column is refused (vosk::Erro) naming the
// member, row and field of the file it came from.
packet::Dataset MontarEmpreendimentoGaruv(const MembrosGaruv &membros,
    const QList<packet::FieldDef> &campos, qint64 codigo, bool previa,
    const ConverterComposicao &converter, const QDateTime &agora);

// CarregarArquivoGaruv: the file read and checked, its code settled through the server (the
// contractor's code when free or in a preview, else the gap query's), the compositions looked
// up in tb_servico_conversao with bound values. Nothing is written to the database.
packet::Dataset CarregarArquivoGaruv(data::ConnectionBroker &broker, const QString &caminho,
    const QString &senha, bool previa, const LimitesGaruv &limites = {});

// The question the import asks before storing the full load `fonte` of the file at `caminho`
// when the save of the undertaking would number its budget rows otherwise than the file does
// (RenumeracaoGaruv, PerguntaRenumeracaoGaruv): the bid's numbers are what the contractor and
// the proposal analysis refer to. Empty when the save keeps every number.
QString PerguntaNumerosGaruv(const packet::Dataset &fonte, const QString &caminho);

} // namespace vosk::budgetio
