/*
 * Starts the client. It applies the memory setting before the Qt application exists, then sets the
 * application's name, title, translations and version. Next it builds the main window, and each
 * module registers its reports and windows on it. After the window is shown maximized, FormCreate
 * runs; when it returns false the program ends with 0 without entering the event loop.
 */
#include "client/budget/Registro.h"
#include "client/pricebase/JanelasBasePrecos.h"
#include "client/pricebase/JanelasColeta.h"
#include "client/pricebase/JanelasFechamento.h"
#include "client/pricebase/JanelasPrecos.h"
#include "client/pricebase/JanelasReferencia.h"
#include "client/reports/Registro.h"
#include "client/shell/MainFrm.h"
#include "core/Aplicacao.h"
#include "core/Versao.h"

#include <QApplication>

// vosk_clt: the MDI client.
int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vosk_clt"));
    vosk::DefinirTituloAplicacao(QStringLiteral("VOSK - Orçamento de Obras de Brevane"));
    vosk::CarregarTraducoesQt(app);
    QApplication::setApplicationVersion(QStringLiteral(VOSK_VERSAO));
    vosk::shell::TMainForm janela;
    // Registration happens before FormCreate, so the window already knows every module when it
    // first acts.
    vosk::reports::RegistrarRelatorios(janela);
    vosk::budget::RegistrarJanelasOrcamento(janela);
    vosk::pricebase::RegistrarJanelasBasePrecos(janela);
    vosk::pricebase::RegistrarJanelasPrecos(janela);
    vosk::pricebase::RegistrarJanelasColeta(janela);
    vosk::pricebase::RegistrarJanelasFechamento(janela);
    vosk::pricebase::RegistrarJanelasReferencia(janela);
    janela.showMaximized();
    if (!janela.FormCreate())
        return 0;
    return app.exec();
}
