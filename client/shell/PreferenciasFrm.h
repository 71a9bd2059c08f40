#pragma once

#include "client/shell/ConfigCliente.h"
#include "client/shell/DBFrm.h"
#include "packet/Packet.h"

#include <QMarginsF>

#include <map>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace vosk {
class IniFile;
}

namespace vosk::shell {

// What the preferences keep in vosk_clt.ini: the version check, the working folders and the
// report margins (millimetres).
struct PreferenciasLocais
{
    ConfigAtualizacao atualizacao;
    QString DirDic;
    QString Especificacao;
    QString Imagens;
    // The password of the contractors' budget files (.GRV), kept enciphered.
    QString SenhaArquivoGRV;
    QMarginsF retrato {6.35, 6.35, 6.35, 6.35};
    QMarginsF paisagem {6.35, 6.35, 6.35, 6.35};
};

PreferenciasLocais LerPreferenciasLocais(const IniFile &ini);
void GravarPreferenciasLocais(IniFile &ini, const PreferenciasLocais &p);

// "Preferências": the installation's settings row (tb_config) and this computer's settings
// (vosk_clt.ini), changed together and saved together.
class TPreferenciasForm : public TDBForm
{
    Q_OBJECT
public:
    explicit TPreferenciasForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void dtsCadastroStateChange() override;
    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actDesfazerExecute() override;
    void chkAutoUpdateClick();
    void cdsCadastroconf_sg_fonte_padraoValidate(data::Field &campo);
    void cdsCadastroCalcFields(data::ClientDataSet &ds);

protected:
    void FormCreate() override;

private:
    data::ClientDataSet *cdsFonte = nullptr;
    data::ClientDataSet *cdsFonteComplemento = nullptr;
    data::ClientDataSet *cdsEmpreendedor = nullptr;
    data::ClientDataSet *cdsInsumo = nullptr;

    QTabWidget *pgcPreferencias = nullptr;
    QWidget *tabGeral = nullptr;
    QWidget *tabAtualizacoes = nullptr;
    QWidget *tabPastas = nullptr;
    QWidget *tabImpressora = nullptr;
    QWidget *tabEncargos = nullptr;
    QCheckBox *chkAutoUpdate = nullptr;
    QGroupBox *grpAtualizacao = nullptr;
    QComboBox *cboCaminho = nullptr;
    QLineEdit *edtPastaOrigem = nullptr;
    QLineEdit *edtArquivoInf = nullptr;
    QLineEdit *edtUrl = nullptr;
    QLineEdit *edtProxy = nullptr;
    QSpinBox *spnPorta = nullptr;
    QLineEdit *edtUsuarioProxy = nullptr;
    QLineEdit *edtSenhaProxy = nullptr;
    QLineEdit *edtDirDic = nullptr;
    QLineEdit *edtEspecificacao = nullptr;
    QLineEdit *edtImagens = nullptr;
    QLineEdit *edtSenhaArquivoGRV = nullptr;
    // Top, left, right, bottom of the portrait page, then of the landscape page.
    QDoubleSpinBox *spnMargem[8] = {};

    void montarGeral();
    void montarAtualizacoes();
    void montarPastas();
    void montarImpressora();
    void montarEncargos();
    void lerLocais();
    PreferenciasLocais locais() const;
    void paginasLocais(bool habilitadas);
    QString descricaoInsumo(const QString &fonte, qint64 codigo, const packet::Value &ano,
        const packet::Value &mes, const packet::Value &ordem);

    std::map<QString, QString> m_descricoes; // inputs already read, by source, code and period
};

} // namespace vosk::shell
