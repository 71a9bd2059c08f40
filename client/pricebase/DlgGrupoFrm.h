#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::shell {
class TDBTreeView;
}

namespace vosk::pricebase {

// A group picker: the tree of a group table (`prefixo` "gpsv" for services, "gpin" for inputs:
// <prefixo>_nr_codigo, _nr_codigo_pai, _tx_descricao, _tx_descricao_tree), read-only,
// positioned on a group, with the chosen group's full path below. OK (or a double-click)
// closes only on a selected group without sub-groups, or on any group after
// DefinirQualquerGrupo(true).
class TDlgGrupoForm : public QDialog
{
    Q_OBJECT
public:
    struct Textos
    {
        QString nome; // the object name
        QString titulo;
        QString ok;
        QString cancelar;
    };
    TDlgGrupoForm(data::ClientDataSet *grupos, qint64 atual, const QString &prefixo,
        const Textos &textos, QWidget *parent = nullptr);

    // Any group may be chosen, not only one without sub-groups.
    void DefinirQualquerGrupo(bool qualquer) { m_qualquerGrupo = qualquer; }
    // The group chosen (the tree's current node).
    qint64 GrupoEscolhido() const;
    void btnOKClick();

protected:
    // The tree, named by the heir.
    shell::TDBTreeView *Arvore() const { return treeGrupo; }

private:
    shell::TDBTreeView *treeGrupo = nullptr;
    QLabel *lblCaminho = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    bool m_qualquerGrupo = false;
    bool folha() const;
    void mostrarCaminho();
    data::ClientDataSet *m_grupos;
    QString m_chave;
    QString m_caminho;
};

} // namespace vosk::pricebase
