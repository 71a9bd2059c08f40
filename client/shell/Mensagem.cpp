#include "client/shell/Mensagem.h"

#include "client/shell/DlgEsperaFrm.h"
#include "core/Aplicacao.h"

#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

namespace vosk::shell {

namespace {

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

int caixa(const QString &texto, TipoMensagem tipo, Botoes botoes)
{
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
    // the title's text, the icon and the bar's buttons beside it
    const int largura = dialogo->fontMetrics().horizontalAdvance(dialogo->windowTitle()) + 120;
    if (auto *caixa = qobject_cast<QMessageBox *>(dialogo)) {
        if (auto *grade = qobject_cast<QGridLayout *>(caixa->layout()))
            grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grade->rowCount(), 0, 1, grade->columnCount());
        return;
    }
    dialogo->setMinimumWidth(std::max(dialogo->minimumWidth(), largura));
}

void Informar(const QString &texto)
{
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
