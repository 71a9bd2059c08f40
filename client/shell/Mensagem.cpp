#include "client/shell/Mensagem.h"

#include "client/shell/DlgEsperaFrm.h"
#include "core/Aplicacao.h"

#include <QApplication>
#include <QMessageBox>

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

void DefinirSinkMensagem(SinkMensagem sink)
{
    sinkAtual() = std::move(sink);
}

} // namespace vosk::shell
