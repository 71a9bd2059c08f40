#pragma once

#include "packet/Packet.h"

#include <QComboBox>
#include <QList>
#include <QString>

#include <functional>

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::reports {
class DataSource;
class Report;
class Text;
} // namespace vosk::reports

// What the four collection reports share: their procedures' calls in both dialects, and the
// pickers over a dataset's rows.
namespace vosk::reports {

// The rows of a report procedure as the client asks for them: "EXEC nome 'VOSK', 12" on SQL
// Server and "SELECT * FROM nome('VOSK', 12)" on Firebird, under each kind's name of the
// procedure (`nome` is the SQL Server one). Texts go through QuotedStr; numbers are written by
// the program.
QString ChamadaProcedimento(
    const QString &nome, const QList<packet::Value> &argumentos, bool firebird);

// A drop-down list (no free text) over the rows of a dataset: each row's text by `texto`,
// choosing a row positions the dataset on it.
class SeletorLista : public QComboBox
{
    Q_OBJECT
public:
    using Texto = std::function<QString(const data::ClientDataSet &)>;
    SeletorLista(data::ClientDataSet &lista, Texto texto, QWidget *parent = nullptr);

    // Reads the dataset's rows again and shows its current row.
    void recarregar();
    // Shows and positions on the first row whose `campo` equals `valor`; false when none does.
    bool posicionar(const QString &campo, const packet::Value &valor);

private:
    void escolher(int indice);

    data::ClientDataSet &m_lista;
    Texto m_texto;
    bool m_carregando = false;
};

// cdsFonte: the sources over dspFonte by their code; the picker shows the code and the
// description and starts on the installation's default source (tb_config).
void PrepararFontes(data::ClientDataSet &cdsFonte, data::ConnectionBroker &broker);
QString TextoFonte(const data::ClientDataSet &cdsFonte);
// The installation's configuration row (dspConfig), opened.
void PrepararConfig(data::ClientDataSet &cdsConfig, data::ConnectionBroker &broker);
// "junho/2003-1" of the open period of tb_config.
QString PeriodoAberto(const data::ClientDataSet &cdsConfig);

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
