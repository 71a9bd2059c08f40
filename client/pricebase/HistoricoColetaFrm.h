#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/ChildFrm.h"

class QEventLoop;
class QLineEdit;
class QLabel;
class QPushButton;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::pricebase {

// "Histórico de Coleta": every supplier's quote of one input in a period, each as a price per
// unit of the input ("Preço Coletado": the quote divided by the relation's factor, or by the
// input's conversion factor), the rows of the supplier stressed in bold. Shown modally by the
// closing window; "&OK" closes it.
class THistoricoColetaForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit THistoricoColetaForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // Reads the quotes of `insumo` in `periodo` (its description, the text of the period, its
    // conversion factor, the supplier to stress).
    void Carregar(const ChaveItem &insumo, const QString &descricao, const Periodo &periodo,
        double fatorInsumo, int fornecedorDestaque);
    // Shows the window modally until "&OK" (or closing).
    void Executar();
    void btnOKClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLabel *lblPeriodo = nullptr;
    data::ClientDataSet *cdsHistorico = nullptr;
    widgets::DBGrid *gridHistorico = nullptr;
    QPushButton *btnOK = nullptr;
    data::ConnectionBroker &m_broker;
    int m_destaque = -1;
    QEventLoop *m_laco = nullptr;
};

} // namespace vosk::pricebase
