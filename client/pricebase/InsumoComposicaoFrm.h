#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/ChildFrm.h"

#include <functional>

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

// The services whose composition of a period uses an input as an input item; "Abrir Serv."
// (or a double-click) opens the one chosen in the services window.
class TInsumoComposicaoForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TInsumoComposicaoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    data::ClientDataSet *cdsInsumoComposicao = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUnidade = nullptr;
    widgets::DBGrid *gridServicos = nullptr;
    QPushButton *btnAbrirServico = nullptr; // "Abrir Serv."
    QPushButton *btnSubstituir = nullptr; // "&Substituir"

    // Fills the header, opens the list of the period and shows the window; `substituir` is
    // the enabling of "&Substituir".
    void Mostrar(const QString &fonte, int codigo, const QString &descricao, const QString &unidade,
        const Periodo &periodo, bool substituir);
    void btnAbrirServicoClick();
    void btnSubstituirClick();

    std::function<void(const QString &fonte, int codigo)> abrirServico;
};

} // namespace vosk::pricebase
