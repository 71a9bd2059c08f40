#pragma once

#include "client/reports/DadosRelatorios.h"
#include "packet/Packet.h"

#include <QList>
#include <QString>

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::reports {
class DataSource;
class Report;
class Text;
} // namespace vosk::reports

// What the four collection reports share: the open period's text, the suppliers' reads and the
// layout of the two lists of inputs.
namespace vosk::reports {

// "junho/2003-1" of the open period of tb_config.
QString PeriodoAberto(const data::ClientDataSet &cdsConfig);

// The suppliers by trade name, and one supplier (parameter :codigo).
QString SqlFornecedores();
QString SqlFornecedor();

// The active inputs of a source priced in a period with no supplier's price (not collected),
// by group and collection description; `cestaBasica`: only those of the basic basket. The same
// statement in both dialects; the source goes through QuotedStr, the period is numbers.
QString SqlInsumosNaoColetados(const QString &fonte, int ano, int mes, int ordem, bool cestaBasica);

// The layout of the two lists of inputs (not allocated for electronic collection, not
// collected): A4 portrait; the company's logo alone at the left, the title (and, when
// `periodo` is given, a caption below it that the window sets) and the print date and time at
// the right; three filled boxes of captions; groups by gpin_nr_codigo showing
// gpin_tx_descricao_tree; shaded rows of code/source, collection description and unit; the
// footer with `identificador`.
void MontarListaInsumos(Report &relatorio, DataSource &insumos, DataSource &empresa,
    const QString &titulo, const QString &identificador, bool &linhaBranca,
    Text **periodo = nullptr);

} // namespace vosk::reports
