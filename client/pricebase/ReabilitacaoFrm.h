#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/ChildFrm.h"

#include <QList>

#include <functional>

class QLineEdit;
class QPushButton;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::widgets {
class DataSource;
class DBGrid;
} // namespace vosk::widgets

namespace vosk::pricebase {

// What makes a re-enabling window: its items, how they are listed and turned back on.
struct DefReabilitacao
{
    QString nome; // the window's Name
    QString titulo;
    QString sql; // the disabled items of the default source
    QString campoCodigo; // "insu_nr_codigo", "serv_nr_codigo"
    QString campoDescricao;
    QString rotuloDescricao; // the description search's caption
    QString colunas; // the grid's layout
    std::function<void(data::ConnectionBroker &, const QList<ChaveItem> &)> reabilitar;
};

// The re-enabling windows: the disabled items of the installation's default source, listed
// when the window opens; "Reabilitar" turns the marked ones back on in one apply: they leave
// the list, and the marks are cleared.
class TReabilitacaoForm : public shell::TChildForm
{
    Q_OBJECT
public:
    TReabilitacaoForm(data::ConnectionBroker &broker, DefReabilitacao def, QWidget *parent);

    void btnHabilitarClick();
    QList<ChaveItem> Marcados() const;

protected:
    void FormCreate() override;

private:
    data::ClientDataSet *cdsLista = nullptr;
    widgets::DataSource *dtsLista = nullptr;
    widgets::DBGrid *gridLista = nullptr;
    QLineEdit *edtCodigo = nullptr; // "Código"
    QLineEdit *edtDescricao = nullptr;
    QPushButton *btnHabilitar = nullptr; // "Reabilitar"
    data::ConnectionBroker &m_broker;
    DefReabilitacao m_def;
};

} // namespace vosk::pricebase
