#include "Versao.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vosk_restore"));
    QApplication::setApplicationVersion(QStringLiteral(VOSK_VERSAO));
    QMessageBox::information(nullptr, QStringLiteral("VOSK - Restauração"),
                             QStringLiteral("A restauração do banco de dados ainda não está "
                                            "disponível nesta versão."));
    return 0;
}
