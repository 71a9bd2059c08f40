#include "Versao.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vosk_clt"));
    QApplication::setApplicationVersion(QStringLiteral(VOSK_VERSAO));
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("VOSK - Orçamento de Obras"));
    janela.setCentralWidget(new QMdiArea(&janela));
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
