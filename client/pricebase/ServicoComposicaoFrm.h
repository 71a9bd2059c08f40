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

// "Ocorrência de Serviços Auxiliares em Serviços": the services whose composition of a period
// uses a service as an auxiliary item; "Abrir Serv" (or a double-click) opens the one chosen.
class TServicoComposicaoForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TServicoComposicaoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    data::ClientDataSet *cdsServicoComposicao = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUnidade = nullptr;
    widgets::DBGrid *gridServicos = nullptr;
    QPushButton *btnAbrirServico = nullptr;

    // Fills the fields, opens the list of the period and shows the window.
    void Mostrar(const QString &fonte, int codigo, const QString &descricao, const QString &unidade,
        const Periodo &periodo);
    void btnAbrirServicoClick();

    std::function<void(const QString &fonte, int codigo)> abrirServico;
};

} // namespace vosk::pricebase
