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

// What the report windows read and choose with: the calls of the report procedures, a
// drop-down list over a dataset's rows, the sources, periods and configuration.
namespace vosk::reports {

// The rows of a report procedure as the client asks for them: "EXEC nome 'VOSK', 12" on SQL
// Server and "SELECT * FROM nome('VOSK', 12)" on Firebird, under each kind's name of the
// procedure (`nome` is the SQL Server one). Texts go through QuotedStr; numbers are written by
// the program.
QString ChamadaProcedimento(
    const QString &nome, const QList<packet::Value> &argumentos, bool firebird);

// A drop-down list (no free text) over the rows of a dataset: each row's text by `texto`,
// choosing a row positions the dataset on it. One that `podeLimpar` is emptied with Delete or
// Backspace (no row chosen).
class SeletorLista : public QComboBox
{
    Q_OBJECT
public:
    using Texto = std::function<QString(const data::ClientDataSet &)>;
    SeletorLista(data::ClientDataSet &lista, Texto texto, QWidget *parent = nullptr);

    bool podeLimpar = false;

    // Reads the dataset's rows again and shows its current row.
    void recarregar();
    // Shows and positions on the first row whose `campo` equals `valor`; false when none does
    // (the list then shows what it showed).
    bool posicionar(const QString &campo, const packet::Value &valor);
    // The same on several fields (separated by ';').
    bool posicionar(const QString &campos, const std::vector<packet::Value> &valores);
    // No row chosen.
    void limpar();
    bool vazio() const { return currentIndex() < 0; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void escolher(int indice);

    data::ClientDataSet &m_lista;
    Texto m_texto;
    bool m_carregando = false;
};

// cdsFonte: the sources over dspFonte by their code; the picker shows the code and the
// description.
void PrepararFontes(data::ClientDataSet &cdsFonte, data::ConnectionBroker &broker);
QString TextoFonte(const data::ClientDataSet &cdsFonte);
// Every source, by description (the list of sources).
QString SqlFontesPorDescricao();
// The installation's configuration row (dspConfig), opened.
void PrepararConfig(data::ClientDataSet &cdsConfig, data::ConnectionBroker &broker);
// Opens the sources and the configuration and shows the installation's default source
// (conf_sg_fonte_padrao; the first source when it is not one of them).
void AbrirFontePadrao(
    SeletorLista &lkpFonte, data::ClientDataSet &cdsFonte, data::ClientDataSet &cdsConfig);

// A field's text on the dataset's current row.
QString TextoDe(const data::ClientDataSet &ds, const QString &campo);
// A field's value on the current row where the dataset may lack the field: its text trimmed
// (empty without the field), its number (0 without the field or when null).
QString TextoAparado(const data::ClientDataSet &ds, const QString &campo);
double NumeroOuZero(const data::ClientDataSet &ds, const QString &campo);

// cdsPeriodo: the periods over dspPeriodo with the calculated `Periodo` ("junho/2003-1"),
// the latest first.
void PrepararPeriodos(data::ClientDataSet &cdsPeriodo, data::ConnectionBroker &broker);
// Opens them (only the closed ones when `soFechados`) on the first row.
void AbrirPeriodos(data::ClientDataSet &cdsPeriodo, bool soFechados);
// The `Periodo` text of the current row.
QString TextoDoPeriodo(const data::ClientDataSet &cdsPeriodo);
// The current row's year, month and order.
int AnoDe(const data::ClientDataSet &ds);
int MesDe(const data::ClientDataSet &ds);
int OrdemDe(const data::ClientDataSet &ds);

} // namespace vosk::reports
