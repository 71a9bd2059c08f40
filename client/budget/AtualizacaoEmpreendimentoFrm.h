#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vosk::budget {

// An index of the price base the update may follow (tb_indice).
struct IndiceAtualizacao
{
    int codigo = 0;
    QString descricao;
};

// "Atualização Monetária": the index, the undertaking's reference (the origin, read-only) and
// the closed period to update to. OK warns while the index or the destination is missing.
class TAtualizacaoEmpreendimentoForm : public QDialog
{
    Q_OBJECT
public:
    // `destinos`: the closed periods, the latest first.
    TAtualizacaoEmpreendimentoForm(const QList<IndiceAtualizacao> &indices,
        const QList<pricebase::Periodo> &destinos, const QString &origem,
        QWidget *parent = nullptr);

    std::optional<IndiceAtualizacao> Indice() const;
    std::optional<pricebase::Periodo> Destino() const;

private:
    void btnOKClick();

    QList<IndiceAtualizacao> m_indices;
    QList<pricebase::Periodo> m_destinos;
    QComboBox *lkpIndice = nullptr;
    QLineEdit *edtOrigem = nullptr;
    QComboBox *lkpRefDestino = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancela = nullptr;
};

} // namespace vosk::budget
