#pragma once

#include "client/pricebase/DadosJanelas.h"
#include "client/shell/ChildFrm.h"

#include <QHash>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::pricebase {

class ArvorePastas;

// "Publicacao de Preços p/ Internet" (the central installation's): the full package of a closed
// period for the checked sources, the publication recorded and "update.xml" written beside it.
class TPublicacaoInternetForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TPublicacaoInternetForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    static const QString MensagemSemPasta;

    QString Pasta() const { return m_pasta; }
    // "Data de Publicação" of a period: the publication date of its monthly package.
    QDateTime DataPublicacao(const Periodo &periodo) const { return m_publicacoes.value(periodo); }

    void ShellTreeViewChange(const QString &pasta);
    void btnOKClick();
    void btnCancelarClick();

protected:
    void FormCreate() override;

private:
    QTableWidget *gridPeriodos = nullptr; // the closed periods, newest first
    ArvorePastas *ShellTreeView = nullptr;
    QLabel *lblPasta = nullptr; // the chosen folder, "..." before one is chosen
    QListWidget *lstFontes = nullptr; // "Fontes", checkable
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    QLabel *lblProgresso = nullptr;
    QProgressBar *pbProgresso = nullptr;
    void LerPeriodos();
    void Habilitar(bool ligado);

    data::ConnectionBroker &m_broker;
    QList<LinhaPeriodo> m_periodos;
    QHash<Periodo, QDateTime> m_publicacoes;
    QString m_pasta;
};

} // namespace vosk::pricebase
