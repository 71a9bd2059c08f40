/*
 * Runs the monetary-update dialog. The caller supplies the indices, the destination periods and
 * the origin text; the dialog lists the first two in combos that start with nothing chosen, beside
 * a read-only origin. Indice and Destino map the chosen combo position back to the supplied lists.
 * OK accepts only when ValidarEscolhaAtualizacao finds both chosen.
 */
#include "client/budget/AtualizacaoEmpreendimentoFrm.h"

#include "client/budget/calc/AtualizacaoMonetaria.h"
#include "client/shell/Mensagem.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::budget {

TAtualizacaoEmpreendimentoForm::TAtualizacaoEmpreendimentoForm(
    const QList<IndiceAtualizacao> &indices, const QList<pricebase::Periodo> &destinos,
    const QString &origem, QWidget *parent)
    : QDialog(parent)
    , m_indices(indices)
    , m_destinos(destinos)
{
    setObjectName(QStringLiteral("AtualizacaoEmpreendimentoForm"));
    setWindowTitle(QStringLiteral("Atualização Monetária"));
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    lkpIndice = new QComboBox(this);
    lkpIndice->setObjectName(QStringLiteral("lkpIndice"));
    for (const IndiceAtualizacao &i : indices)
        lkpIndice->addItem(i.descricao);
    // No index is preselected, so the user must choose one before OK accepts.
    lkpIndice->setCurrentIndex(-1);
    edtOrigem = new QLineEdit(origem, this);
    edtOrigem->setObjectName(QStringLiteral("edtOrigem"));
    edtOrigem->setReadOnly(true);
    lkpRefDestino = new QComboBox(this);
    lkpRefDestino->setObjectName(QStringLiteral("lkpRefDestino"));
    for (const pricebase::Periodo &p : destinos)
        lkpRefDestino->addItem(pricebase::TextoPeriodo(p));
    lkpRefDestino->setCurrentIndex(-1);
    campos->addRow(QStringLiteral("Índice"), lkpIndice);
    campos->addRow(QStringLiteral("Referência de Origem"), edtOrigem);
    campos->addRow(QStringLiteral("Referência de Destino"), lkpRefDestino);
    layout->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TAtualizacaoEmpreendimentoForm::btnOKClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<IndiceAtualizacao> TAtualizacaoEmpreendimentoForm::Indice() const
{
    const int i = lkpIndice->currentIndex();
    // The position is checked against the list, giving nullopt while nothing is chosen (index -1).
    return i >= 0 && i < m_indices.size() ? std::optional(m_indices.at(i)) : std::nullopt;
}

std::optional<pricebase::Periodo> TAtualizacaoEmpreendimentoForm::Destino() const
{
    const int i = lkpRefDestino->currentIndex();
    return i >= 0 && i < m_destinos.size() ? std::optional(m_destinos.at(i)) : std::nullopt;
}

void TAtualizacaoEmpreendimentoForm::btnOKClick()
{
    // An empty warning means both choices are made, and the dialog closes as accepted.
    const QString aviso = ValidarEscolhaAtualizacao(Indice().has_value(), Destino().has_value());
    if (aviso.isEmpty()) {
        accept();
        return;
    }
    // After the warning, focus goes to what is missing: the destination when an index is chosen,
    // otherwise the index.
    shell::Mensagem(aviso, shell::TipoMensagem::Aviso, shell::BotaoOk);
    (Indice() ? lkpRefDestino : lkpIndice)->setFocus();
}

} // namespace vosk::budget
