#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace vosk::remote {

// Base of the protocol's errors: the text is what the user is shown (Portuguese).
class ErroRemoto : public std::exception
{
public:
    explicit ErroRemoto(const QString &mensagem);
    const QString &mensagem() const noexcept { return m_mensagem; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};

// A call that the server refused: thrown by sessions, and by the client when the answer is an
// error. The connection goes on.
class ErroChamada : public ErroRemoto
{
public:
    using ErroRemoto::ErroRemoto;
};

// The connection could not be made, was lost, or timed out. The client is disconnected.
class ErroConexao : public ErroRemoto
{
public:
    using ErroRemoto::ErroRemoto;
};

} // namespace vosk::remote
