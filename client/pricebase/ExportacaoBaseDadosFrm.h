#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/ChildFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::pricebase {

class ArvorePastas;
class TimGauge;

// "Exportação da Base de Dados": one period of the price base for the chosen sources, the
// checked tables written as a package or as one file per table (XML, fixed width or ";").
class TExportacaoBaseDadosForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TExportacaoBaseDadosForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    static const QString MensagemSemFonte;

    QString Pasta() const { return m_pasta; }
    Periodo PeriodoEscolhido() const;

    void ShellTreeViewChange(const QString &pasta);
    void btnOKClick();
    void btnCancelarClick();

protected:
    void FormCreate() override;

private:
    QComboBox *cmbPeriodo = nullptr; // newest first
    QCheckBox *chkUltimasAlteracoes = nullptr; // always disabled
    QComboBox *cmbFormato = nullptr;
    QLineEdit *edtNomeArquivo = nullptr; // "Nome do Arquivo de Saída", upper case
    QListWidget *gridFontes = nullptr; // multi-selection
    ArvorePastas *ShellTreeView = nullptr;
    QLabel *lblPasta = nullptr;
    QListWidget *lstTabelas = nullptr; // checkable
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    QLabel *lblProgresso = nullptr;
    TimGauge *Gauge = nullptr;
    void Habilitar(bool ligado);

    data::ConnectionBroker &m_broker;
    QString m_pasta;
};

} // namespace vosk::pricebase
