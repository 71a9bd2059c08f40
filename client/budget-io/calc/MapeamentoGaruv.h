#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantHash>

#include <optional>
#include <utility>

// The contractor budget file (".GRV") turned into an undertaking source: the rows of its three
// members mapped onto the columns of the undertaking packet. Plain functions over plain data:
// a member's row comes in as its values by column name (lower case, a null value as a null
// QVariant), a target row goes out as the values of its columns in order; the reader
// (client/budget-io/ArquivoGaruv.h) converts them to and from the packets.
namespace vosk::budgetio {

using RegistroGaruv = QVariantHash; // a member's row: lower-case column name -> value
using Colunas = QList<std::pair<QString, QVariant>>; // a target row: column -> value, in order

// The contractor system's schedule time unit ('A' weeks, 'B' fortnights, 'C' months,
// 'D' years) as the undertaking's: "S", "Q", "M", "A"; anything else (empty included) "M".
QString UnidadeTempoCronograma(const QVariant &codigo);

// "C" (calculated) when the contractor's indicator is "C", otherwise "A" (typed).
QString IndicadorCalculado(const QVariant &indicador);

// A start or duration of the contractor's schedule as a whole number, halves to the even one
// (2.5 gives 2, 3.5 gives 4); null stays null.
QVariant InteiroMetadePar(const QVariant &valor);

// A budget row's kind: "G" (group) at level 1 or without unit, "I" (item) otherwise, the level
// read from the 11-character item number.
QString TipoLinhaOrcamento(const QString &numeroItem, const QString &unidade);

// The undertaking code a file gets. `proposto` is the contractor's work code; when an
// undertaking of that code is stored, a preview keeps it (its source comes back empty) and a
// full load takes `lacuna`, the answer of the gap query (c + 1 for the smallest stored code c
// whose successor is free), or 1 when that is null, empty or 0.
qint64 CodigoEmpreendimentoGaruv(qint64 proposto, bool existe, bool previa, const QVariant &lacuna);

// The service a contractor's composition maps to (tb_servico_conversao).
struct ConversaoServico
{
    QString fonte; // font_sg_fonte
    QVariant servico; // serv_nr_codigo
};

// The header row (tb_empreendimento) of a row of Obra.dat; `agora` is the registration time.
// The contractor's BDI and social charges are also its bid's (empr_pr_bdi_lici,
// empr_pr_encargo_social_lici).
Colunas CabecalhoGaruv(const RegistroGaruv &obra, qint64 codigo, const QDateTime &agora);
// Its work, number 1 (tb_empreendimento_obra).
Colunas ObraGaruv(const RegistroGaruv &obra, qint64 codigo);
// A row of Orcamento.dat as a budget row of work 1; `conversao` is what the look-up of its
// composition found (nothing: a free-text row). Its prices, totals and share are also written
// to the bid columns (orca_vl_preco_custo_lici ... orca_pr_item_lici): the contractor's bid,
// against which the proposal analysis judges the undertaking once calculated.
Colunas OrcamentoGaruv(
    const RegistroGaruv &linha, qint64 codigo, const std::optional<ConversaoServico> &conversao);
// A row of Cronograma.dat as a schedule row of work 1.
Colunas CronogramaGaruv(const RegistroGaruv &linha, qint64 codigo);

// The field of the file a column of the mapping takes its value from, for a refusal that names
// what the file brings ("orca_qn_quantidade" for orca_qn_quantidade_unico; both factors for a
// cost total); empty for a column whose value the mapping sets itself.
QString CampoGaruv(const QString &coluna);

// The item numbers of Orcamento.dat (orca_nr_item, in file order) as the budget sheet numbers its
// rows: each in the sheet's own form (budget::NumeroItemNaForma), none twice, and each row's
// group among them, so the sheet keeps the outline the file gives. The reason of the refusal of
// the first that is not, naming its row and number ("seu membro Orcamento.dat traz na linha 2, em
// orca_nr_item o número de item \"01.001\", que não está na forma ..."); empty when all are.
QString MotivoNumerosItemGaruv(const QList<QVariant> &numeros);

// A row of Orcamento.dat as the save of the budget sheet numbers it: its item number (in the
// sheet's form) and whether it has a description or a unit (the save drops a row with neither).
struct LinhaNumeradaGaruv
{
    QString numero;
    bool comTexto = true;
};
// The item numbers the first save of the imported undertaking changes. The save numbers the
// sheet in sequence from its rows' levels (budget::RenumerarPlanilha), so a number the file
// skips (02.003 with no 02.001 nor 02.002) closes up, and the rows after one dropped move up.
// Each change as the file's number and the one the save gives (both in the sheet's form), in
// the sheet's order; none for a file numbered as the sheet numbers it.
QList<std::pair<QString, QString>> RenumeracaoGaruv(const QList<LinhaNumeradaGaruv> &linhas);
// The question the import asks before storing a file whose numbers the save changes, naming
// the file and the first changes; empty when there are none.
QString PerguntaRenumeracaoGaruv(
    const QString &arquivo, const QList<std::pair<QString, QString>> &mudancas);

} // namespace vosk::budgetio
