/*
 * Shows the client's messages through one entry point. Mensagem first closes the wait dialog, then
 * hands the message either to an installed sink or to a QMessageBox that is widened to fit its
 * title. Informar writes notices to the status bar instead.
 */
#include "client/shell/Mensagem.h"

#include "client/shell/DlgEsperaFrm.h"
#include "core/Aplicacao.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

namespace vosk::shell {

namespace {

// Created on first use and empty until DefinirSinkMensagem sets it. An empty function tests false,
// which sends messages to the box.
SinkMensagem &sinkAtual()
{
    static SinkMensagem sink;
    return sink;
}

QMessageBox::Icon icone(TipoMensagem tipo)
{
    switch (tipo) {
    case TipoMensagem::Aviso:
        return QMessageBox::Warning;
    case TipoMensagem::Erro:
        return QMessageBox::Critical;
    case TipoMensagem::Informacao:
        return QMessageBox::Information;
    case TipoMensagem::Confirmacao:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The width a window needs for its whole title in the title bar.
int LarguraDoTitulo(const QWidget *janela)
{
    // Title bars write the caption bold, often a size above the window's own font.
    QFont barra = janela->font();
    barra.setBold(true);
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead: 12 px
    // becomes 15 px, while 10 pt becomes 12.5 pt.
    if (barra.pointSizeF() > 0)
        barra.setPointSizeF(barra.pointSizeF() * 1.25);
    else
        barra.setPixelSize(barra.pixelSize() * 5 / 4);
    // the caption, the icon and the bar's buttons beside it
    return QFontMetrics(barra).horizontalAdvance(janela->windowTitle()) + 160;
}

int caixa(const QString &texto, TipoMensagem tipo, Botoes botoes)
{
    // Botao's values equal QMessageBox's standard buttons, so the flags pass through unchanged and
    // exec() returns the pressed button's value as a Botao.
    QMessageBox caixa(icone(tipo), TituloAplicacao(), texto,
        QMessageBox::StandardButtons(int(botoes)), QApplication::activeWindow());
    AjustarLarguraAoTitulo(&caixa);
    return caixa.exec();
}

} // namespace

int Mensagem(const QString &texto, TipoMensagem tipo, Botoes botoes, int)
{
    FecharEspera();
    if (sinkAtual())
        return sinkAtual()(texto, tipo, botoes);
    return caixa(texto, tipo, botoes);
}

void AjustarLarguraAoTitulo(QWidget *dialogo)
{
    const int largura = LarguraDoTitulo(dialogo);
    if (auto *caixa = qobject_cast<QMessageBox *>(dialogo)) {
        // The spacer takes a new last row that spans every column and has zero height. A box whose
        // layout is not a grid is left as it is.
        if (auto *grade = qobject_cast<QGridLayout *>(caixa->layout()))
            grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grade->rowCount(), 0, 1, grade->columnCount());
        return;
    }
    dialogo->setMinimumWidth(std::max(dialogo->minimumWidth(), largura));
}

void Informar(const QString &texto)
{
    // Every top-level main window named MainForm shows the text with no timeout, so it stays until
    // another message replaces it.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *principal = qobject_cast<QMainWindow *>(w);
        if (principal && principal->objectName() == QLatin1String("MainForm"))
            principal->statusBar()->showMessage(texto);
    }
}

void DefinirSinkMensagem(SinkMensagem sink)
{
    sinkAtual() = std::move(sink);
}

} // namespace vosk::shell
