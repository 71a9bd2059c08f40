#pragma once

#include "client/widgets/VinculoCampo.h"

#include <QFrame>
#include <QImage>

namespace vosk::widgets {

// A picture box bound to a blob field holding an image file's bytes (JPEG, PNG, BMP, GIF, ICO:
// what the image readers installed with Qt read). Stretched over the box, or scaled keeping its
// proportions and centred. The bytes are stored as the file has them.
class DBImage
    : public QFrame
    , public ControleDados
{
    Q_OBJECT
public:
    explicit DBImage(QWidget *parent = nullptr);
    DBImage(DataSource *dataSource, const QString &campo, QWidget *parent = nullptr);

    void setEsticar(bool on); // true: fills the box (the default)
    bool esticar() const { return m_esticar; }
    const QImage &imagem() const { return m_imagem; }

    // Stores the file's bytes into the field (the dataset goes into edit like typing does).
    // Throws vosk::Erro with a message for the user when the file is not a regular one (core's
    // LerArquivoComum), can't be read, is larger than LimiteArquivo or is not an image these
    // readers know; the field keeps its value then.
    void carregarArquivo(const QString &caminho);
    // The largest picture file read: what one request to the server carries by default, so a
    // larger one could not be stored anyway.
    static constexpr qint64 LimiteArquivo = qint64(64) * 1024 * 1024;
    // Stores null.
    void limpar();

    // "*.jpg *.jpeg *.png *.bmp ...": the formats that can be read, for a file dialog's filter.
    static QString filtroFormatos();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void exibir();
    void gravarBytes(const QByteArray &bytes);

    QImage m_imagem;
    QByteArray m_bytes; // what m_imagem was decoded from
    bool m_esticar = true;
};

} // namespace vosk::widgets
