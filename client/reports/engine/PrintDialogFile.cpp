#include "client/reports/engine/PrintDialogFile.h"

#include "client/widgets/ArquivosSemLeitura.h"
#include "core/ArquivoComum.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>

namespace vosk::reports {

namespace {

// The "..." beside the output file: a chooser that lists without reading, starting at the file
// typed; the file chosen goes into the field, and the PDF file (the last of the printers) is
// chosen, as Qt's own chooser does. The chooser is built without a start file and only given it
// once its provider is set: built with one, Qt selects it with its own provider, which reads it.
void chooseWithoutReading(QPrintDialog &dialog, QLineEdit *field)
{
    auto *button = dialog.findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    if (!button || !printers)
        return;
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(button, &QAbstractButton::clicked, &dialog, [&dialog, field, printers] {
        QFileDialog chooser(&dialog, QPrintDialog::tr("Print To File ..."));
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setFileMode(QFileDialog::AnyFile);
        chooser.setOption(QFileDialog::DontConfirmOverwrite); // asked when the dialog prints
        widgets::PrepararDialogoArquivos(chooser);
        widgets::IniciarDialogoArquivos(chooser, field->text());
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
            return;
        field->setText(chooser.selectedFiles().constFirst());
        printers->setCurrentIndex(printers->count() - 1);
    });
}

// "Print" judges the output file before Qt's own checks (a folder, a file it can't write, the
// question before one is replaced), which open it.
void refuseSpecialFiles(QPrintDialog &dialog, QLineEdit *field)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    if (!buttons)
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, field] {
        const QString file = field->text();
        if (field->isEnabled() && !file.isEmpty() && !EhDestinoComum(file)) {
            QMessageBox::warning(&dialog, dialog.windowTitle(), MensagemDestinoEspecial(file));
            return;
        }
        if (!QMetaObject::invokeMethod(&dialog, "_q_checkFields"))
            dialog.accept();
    });
}

} // namespace

void prepareFileOutput(QPrintDialog &dialog)
{
    for (QFileSystemModel *model : dialog.findChildren<QFileSystemModel *>())
        model->setIconProvider(widgets::ProvedorIconesSemLeitura());
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!field)
        return;
    chooseWithoutReading(dialog, field);
    refuseSpecialFiles(dialog, field);
}

} // namespace vosk::reports
