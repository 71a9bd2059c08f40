/*
 * Builds the calculation-options dialog in code: three option boxes, a checkable list of works,
 * the source-substitution box and OK/Cancel, stacked in one vertical layout. Preparar refills the
 * works list and resets the substitution box before each showing. After exec returns, the caller
 * reads ObrasMarcadas and the option getters. Nothing here resets the other boxes, so they keep
 * whatever state the last showing left.
 */
#include "client/budget/DlgConfCalculoFrm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::budget {

TDlgConfCalculoForm::TDlgConfCalculoForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgConfCalculoForm"));
    setWindowTitle(QStringLiteral("Opções de Cálculo"));
    resize(512, 341);
    auto *layout = new QVBoxLayout(this);
    // Each box gets its object name and starting state, then is appended to the layout in call
    // order, so the order of the caixa calls below is the order on screen.
    const auto caixa = [this, layout](const char *nome, const char *texto, bool marcada) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QLatin1String(nome));
        c->setChecked(marcada);
        layout->addWidget(c);
        return c;
    };
    chkPlanilha = caixa("chkPlanilha", "Cálculo da(s) Planilha(s)", true);
    // The sheet calculation is shown checked but disabled, so it cannot be turned off, and the
    // dialog offers no getter for it.
    chkPlanilha->setEnabled(false);
    chkCurvaABC = caixa("chkCurvaABC", "Cálculo da Curva ABC", true);
    chkCronograma = caixa("chkCronograma", "Cálculo do Cronograma", true);
    Label1 = new QLabel(
        QStringLiteral("Se não quiser calcular todas as obras marque as que você quer calcular:"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    chlObras = new QListWidget(this);
    chlObras->setObjectName(QStringLiteral("chlObras"));
    // Stretch factor 1 gives the works list all extra height when the dialog grows, while the
    // boxes keep their natural size.
    layout->addWidget(chlObras, 1);
    chkSubstFontes = caixa("chkSubstFontes", "Substituir fontes DUVAK/NUVA -> VOSK", false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK takes Enter pressed anywhere in the dialog.
    btnOK->setDefault(true);
    btnCanelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCanelar->setObjectName(QStringLiteral("btnCanelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCanelar);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TDlgConfCalculoForm::btnOKClick);
    connect(btnCanelar, &QPushButton::clicked, this, &TDlgConfCalculoForm::btnCanelarClick);
}

void TDlgConfCalculoForm::Preparar(const QStringList &itens, bool substituicaoPermitida)
{
    // Clearing first makes a second Preparar replace the items, not append to them, so no check is
    // carried over from an earlier showing.
    chlObras->clear();
    for (const QString &texto : itens) {
        auto *item = new QListWidgetItem(texto, chlObras);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The box is unchecked before it is enabled or disabled, so while it is disabled
    // SubstituirFontes returns false.
    chkSubstFontes->setChecked(false);
    chkSubstFontes->setEnabled(substituicaoPermitida);
}

QStringList TDlgConfCalculoForm::ObrasMarcadas() const
{
    // Items are walked in list order. With "01 - Escola", "02 - Posto" and "03 - Creche" listed
    // and the first and third checked, the result is their two texts in that order: the texts, not
    // indices.
    QStringList marcadas;
    for (int i = 0; i < chlObras->count(); ++i) {
        if (chlObras->item(i)->checkState() == Qt::Checked)
            marcadas << chlObras->item(i)->text();
    }
    return marcadas;
}

bool TDlgConfCalculoForm::CurvaABC() const
{
    return chkCurvaABC->isChecked();
}

bool TDlgConfCalculoForm::Cronograma() const
{
    return chkCronograma->isChecked();
}

bool TDlgConfCalculoForm::SubstituirFontes() const
{
    return chkSubstFontes->isChecked();
}

// OK checks nothing, so it also accepts when no work is checked.
void TDlgConfCalculoForm::btnOKClick()
{
    accept();
}

void TDlgConfCalculoForm::btnCanelarClick()
{
    reject();
}

} // namespace vosk::budget
