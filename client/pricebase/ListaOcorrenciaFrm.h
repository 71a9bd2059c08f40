#pragma once

#include "client/shell/ChildFrm.h"

#include "packet/Packet.h"

#include <QPointer>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::pricebase {

// A where-used list: an item's code, description and unit above the distinct services whose
// composition of a period uses it ("Fonte", "Código", the description, "Unid."), sorted by a
// click on a column title; the open button (or a double-click) opens the chosen service.
class TListaOcorrenciaForm : public shell::TChildForm
{
    Q_OBJECT
public:
    struct Textos
    {
        QString nome; // the object name
        QString titulo;
        QString provedor;
        QString descricao; // the caption of the item's description
        QString servico; // the title of the services' description column
        QString abrir; // the open button's caption
    };
    TListaOcorrenciaForm(data::ConnectionBroker &broker, const Textos &textos, QWidget *parent);

    // What the open button does with the chosen service.
    void DefinirAbertura(std::function<void(const QString &fonte, int codigo)> abrir);
    void btnAbrirServicoClick();

    // The list of that kind the window `dono` opened and is still open (it is shown in the
    // main window's area, no child of its opener); null when there is none.
    template<class T> static T *DoDono(const QObject *dono)
    {
        for (TListaOcorrenciaForm *l : Abertas(dono)) {
            if (auto *t = qobject_cast<T *>(l))
                return t;
        }
        return nullptr;
    }
    static QList<TListaOcorrenciaForm *> Abertas(const QObject *dono);

protected:
    // Fills the header, opens the list with the parameters and shows the window.
    void Abrir(const QString &codigo, const QString &descricao, const QString &unidade,
        const packet::Params &parametros);
    QHBoxLayout *Botoes() const { return m_botoes; }

    data::ClientDataSet *cdsLista = nullptr; // named by the heir

private:
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUnidade = nullptr;
    widgets::DBGrid *gridServicos = nullptr;
    QPushButton *btnAbrirServico = nullptr;
    std::function<void(const QString &fonte, int codigo)> m_abrir;
    QHBoxLayout *m_botoes = nullptr;
    QPointer<QObject> m_dono; // the window that opened it
};

} // namespace vosk::pricebase
