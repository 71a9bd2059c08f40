/*
 * Shows the picture held in the bound field's bytes, and writes new bytes from a file or clears
 * them. The binding calls exibir whenever the field may have changed. exibir decodes the bytes
 * into m_imagem only when they differ from the bytes last shown, and paintEvent draws that cached
 * image. carregarArquivo reads and checks a file before gravarBytes puts the dataset into edit,
 * stores the bytes and has the binding show the field again.
 */
#include "client/widgets/DBImage.h"

#include "client/data/Field.h"
#include "client/widgets/DataSource.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace vosk::widgets {

using data::Field;

DBImage::DBImage(QWidget *parent)
    : QFrame(parent)
    , ControleDados(this)
{
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(32, 32);
    // Only a display callback is set: bytes reach the field through gravarBytes, not through a
    // gravar callback as in the text controls.
    m_vinculo->exibir = [this] { exibir(); };
}

DBImage::DBImage(DataSource *dataSource, const QString &campo, QWidget *parent)
    : DBImage(parent)
{
    setDataField(campo);
    setDataSource(dataSource);
}

void DBImage::setEsticar(bool on)
{
    m_esticar = on;
    update();
}

void DBImage::exibir()
{
    QByteArray bytes;
    // A null field, or a value that is not a byte array, leaves bytes empty, and the picture is
    // cleared.
    if (const Field *f = campo(); f && !f->isNull()) {
        const packet::Value v = f->value();
        if (const auto *b = std::get_if<QByteArray>(&v))
            bytes = *b;
    }
    if (bytes.isEmpty())
        m_imagem = QImage();
    else if (bytes != m_bytes || m_imagem.isNull())
        m_imagem = QImage::fromData(bytes); // decoded once per picture
    // Kept even when decoding failed, so m_bytes always matches the field value last shown.
    m_bytes = bytes;
    update();
}

void DBImage::gravarBytes(const QByteArray &bytes)
{
    // The error is thrown before the field is touched, so the field keeps its value.
    if (!m_vinculo->iniciarEdicao())
        throw Erro(QStringLiteral("O registro não está em edição."));
    Field *f = campo();
    // Empty bytes are stored as null, not as a zero-length blob; limpar relies on this.
    if (bytes.isEmpty())
        f->clear();
    else
        f->setValue(bytes);
    m_vinculo->gravado();
    // Makes the binding show the field again, so exibir reads the new bytes back and redraws.
    m_vinculo->recarregar();
}

void DBImage::carregarArquivo(const QString &caminho)
{
    qint64 tamanho = 0;
    const QByteArray bytes = LerArquivoComum(caminho, LimiteArquivo, tamanho);
    // The size reported through tamanho is what is checked. A file of exactly LimiteArquivo bytes
    // (64 MiB) passes.
    if (tamanho > LimiteArquivo)
        throw Erro(QStringLiteral("O arquivo '%1' tem %2 bytes, acima do limite de %3 bytes de "
                                  "uma imagem.")
                       .arg(QFileInfo(caminho).fileName(), QString::number(tamanho),
                           QString::number(LimiteArquivo)));
    // Decoded here only to check it; the picture shown is decoded again from the field by exibir.
    if (QImage::fromData(bytes).isNull())
        throw Erro(QStringLiteral("O arquivo '%1' não é uma imagem que o sistema consiga ler.")
                       .arg(QFileInfo(caminho).fileName()));
    gravarBytes(bytes);
}

void DBImage::limpar()
{
    gravarBytes({});
}

QString DBImage::filtroFormatos()
{
    QStringList padroes;
    // Each reader format name, for example png, becomes the pattern *.png. The list follows the
    // image plugins present at run time.
    for (const QByteArray &f : QImageReader::supportedImageFormats())
        padroes << QStringLiteral("*.") + QString::fromLatin1(f);
    return padroes.join(QLatin1Char(' '));
}

void DBImage::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_imagem.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = contentsRect();
    if (m_esticar) {
        p.drawImage(area, m_imagem);
        return;
    }
    // Example: a 400x200 image in a 100x100 area scales to 100x50 and is centred, leaving about 25
    // pixels above and below.
    QSize tamanho = m_imagem.size();
    tamanho.scale(area.size(), Qt::KeepAspectRatio);
    QRect destino(QPoint(0, 0), tamanho);
    destino.moveCenter(area.center());
    p.drawImage(destino, m_imagem);
}

} // namespace vosk::widgets
