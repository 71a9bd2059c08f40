#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

namespace vosk {

// A chosen file written whole or not at all, as QSaveFile writes it (the bytes go into a new file
// beside it, which takes the name only when everything was written; a link is written through,
// to its target; a file replaced keeps its permissions), but one that never replaces anything
// other than a regular file, whatever another process puts at the name meanwhile: QSaveFile's
// rename would replace a FIFO or a device put there after the writer judged the name.
//
// The new file takes the name by exchanging the two atomically (renameat2 with RENAME_EXCHANGE):
// what held the name is then judged by what it is, under the name it got, and a regular file (or
// a link) is removed, while anything else (a FIFO, a device, a socket, a folder) is exchanged
// back, untouched, and commit() fails with MensagemDestinoEspecial. Where nothing held the name,
// the file is linked there without replacing whatever appears meanwhile. On a file system that
// can't exchange names (some network file systems), the name is judged right before a plain
// rename: a narrow window remains there, which the platform gives no way to close.
//
// Only WriteOnly is supported. open() refuses a name that is not core's EhDestinoComum with
// MensagemDestinoEspecial as its errorString.
class GravacaoArquivo : public QIODevice
{
public:
    explicit GravacaoArquivo(const QString &nome, QObject *pai = nullptr);
    ~GravacaoArquivo() override;

    QString fileName() const { return m_nome; }
    bool open(OpenMode modo) override;
    // Puts the file written in place; false, with errorString, when it was not (the file that held
    // the name is then as it was, and the one written is removed).
    bool commit();
    // What is written from now on is thrown away, and commit() fails.
    void cancelWriting();

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 posicao) override;
    void close() override;

protected:
    qint64 readData(char *dados, qint64 maximo) override;
    qint64 writeData(const char *dados, qint64 tamanho) override;

private:
    bool falhar(const QString &motivo);
    bool colocar();
    void removerTemporario();

    QString m_nome;
    QString m_final; // the name written, links followed
    QString m_temporario;
    QFile m_arquivo;
    qint64 m_inode = -1;
    qint64 m_dispositivo = -1;
    bool m_cancelado = false;
};

} // namespace vosk
