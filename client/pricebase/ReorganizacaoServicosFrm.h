#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/ChildFrm.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::pricebase {

struct ProgressoReorganizacao;

// "Calculo de Composições de Preço": every service of one source priced in the checked closed
// periods, newest first, each period in a server transaction of its own.
class TReorganizacaoServicosForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TReorganizacaoServicosForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    QString FonteEscolhida() const;
    QList<Periodo> PeriodosMarcados() const;

    void btnIniciarClick();

protected:
    void FormCreate() override;

private:
    QComboBox *cmbFonte = nullptr; // "Sigla - Descrição"
    QListWidget *lstPeriodos = nullptr; // the closed periods, newest first, checkable
    QCheckBox *chkRecalcular = nullptr; // "Recalcular Existentes"
    QPushButton *btnIniciar = nullptr;
    QLabel *lblPeriodo = nullptr; // "Período: ..."
    QLabel *lblEtapa[3] = {};
    QProgressBar *pbEtapa[3] = {};
    QLabel *imgSeta[3] = {}; // the step under way
    QLabel *imgConcluida[3] = {}; // the steps done
    void Mostrar(const ProgressoReorganizacao &p);
    void Reiniciar();
    void Habilitar(bool ligado);

    data::ConnectionBroker &m_broker;
    QList<Periodo> m_periodos;
};

} // namespace vosk::pricebase
