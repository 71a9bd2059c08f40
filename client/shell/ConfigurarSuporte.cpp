#include "client/shell/ConfigCliente.h"
#include "core/EncryptIt.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

// vosk_clt_suporte: writes the support account's password of this installation, enciphered,
// into vosk_clt.ini beside the client ("Serial" of section "VOSK"), and marks the first run
// ("PrimeiraExecução" = "Sim"). The password is read from standard input; the server's
// "vosk_svr --senha-suporte" stores the same password on its side.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream entrada(stdin);
    const QString senha = entrada.readLine();
    if (senha.isEmpty()) {
        std::fputs("vosk_clt_suporte: a senha não pode ser vazia.\n", stderr);
        return 1;
    }
    const QString pasta = app.arguments().size() > 1 ? app.arguments().at(1)
                                                     : QCoreApplication::applicationDirPath();
    vosk::IniFile ini(QDir(pasta).filePath(QStringLiteral("vosk_clt.ini")));
    const QString secao = QString::fromLatin1(vosk::shell::SecaoVosk);
    ini.gravarCifrado(secao, QStringLiteral("Serial"), vosk::CifrarSenha(senha));
    ini.gravarTexto(
        secao, QString::fromUtf8(vosk::shell::ChavePrimeiraExecucao), QStringLiteral("Sim"));
    QString erro;
    if (!ini.salvar(&erro)) {
        std::fputs(qPrintable(QStringLiteral("vosk_clt_suporte: %1\n").arg(erro)), stderr);
        return 1;
    }
    return 0;
}
