#pragma once

#include "client/shell/ChildFrm.h"

#include <QPointer>

class QEventLoop;
class QLabel;
class QPushButton;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::shell {
class TDBTreeView;
}

namespace vosk::pricebase {

// "Insumos por Grupo": the multi-select input picker. The input-group tree, the active inputs
// of the group chosen (of the installation's default source, several may be marked), and the
// selection the user builds with "Adicionar" and "&Remover". "OK" ends it with mrOk and the
// chosen inputs are the rows of cdsInsumoSelecionado (font_sg_fonte, insu_nr_codigo,
// insu_tx_descricao, insu_sg_unidade); "Cancela" ends it with mrCancel. An input already
// selected, or already in the target dataset, is not added again.
class TFindInsumoGrupoForm : public shell::TChildForm
{
    Q_OBJECT
public:
    enum Resultado { mrCancel = 2, mrOk = 1 };

    TFindInsumoGrupoForm(
        data::ConnectionBroker &broker, data::ClientDataSet *alvo, QWidget *parent = nullptr);

    // Shows the picker modally; mrOk or mrCancel.
    int ShowModal();
    // The inputs chosen (valid after mrOk).
    data::ClientDataSet &Escolhidos() const { return *cdsInsumoSelecionado; }

    void cdsGrupoInsumoAfterScroll();
    void btnAdicionarClick();
    void btnRemoverClick();

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *event) override;

private:
    data::ClientDataSet *cdsGrupoInsumo = nullptr;
    data::ClientDataSet *cdsFindInsumoGrupo = nullptr;
    data::ClientDataSet *cdsInsumoSelecionado = nullptr;
    shell::TDBTreeView *treeGrupoInsumo = nullptr;
    widgets::DBGrid *gridInsumos = nullptr; // the group's inputs, several marked
    widgets::DBGrid *gridSelecionados = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancela = nullptr;
    void terminar(int resultado);
    bool jaEscolhido(const QString &fonte, qint64 codigo) const;

    data::ConnectionBroker &m_broker;
    QPointer<data::ClientDataSet> m_alvo;
    QString m_fontePadrao;
    QEventLoop *m_laco = nullptr;
    int m_resultado = mrCancel;
};

} // namespace vosk::pricebase
