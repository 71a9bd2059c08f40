/*
 * Reads one line from standard input; when that input is a terminal, the prompt goes to standard
 * error and echo is switched off for the read and restored after it.
 */
#include "server/LerSenha.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace vosk::server {

namespace {

std::string lerLinha()
{
    std::string linha;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        linha.push_back(char(c));
    // A line ending in CR LF loses the CR too; end of input stops the read, so an empty input
    // gives an empty line.
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    return linha;
}

} // namespace

bool entradaEhTerminal()
{
    return ::isatty(STDIN_FILENO) == 1;
}

QString lerSenha(const QString &pergunta)
{
    if (!entradaEhTerminal())
        return QString::fromStdString(lerLinha());
    std::fputs(pergunta.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios antes = {};
    ::tcgetattr(STDIN_FILENO, &antes);
    termios semEco = antes;
    semEco.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    const std::string linha = lerLinha();
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    std::fputs("\n", stderr);
    return QString::fromStdString(linha);
}

} // namespace vosk::server
