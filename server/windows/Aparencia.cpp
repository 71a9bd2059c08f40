/*
 * Gives the server's windows their shared look: colours unpacked from the stored 0x00BBGGRR form,
 * a title band, and a program icon painted at run time. The band uses corTitulo for its filled
 * background and iconePrograma for its 32-pixel picture.
 */
#include "server/windows/Aparencia.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace vosk::server::windows {

QColor corBGR(unsigned valor)
{
    // The low byte is red and the third byte is blue, so corBGR(0x0000FF) is pure red and
    // corBGR(0xFF0000) is pure blue; the top byte is ignored.
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

QColor corFundo()
{
    return corBGR(15725294);
}

QColor corTitulo()
{
    return corBGR(12766654);
}

QWidget *criarFaixaTitulo(const QString &titulo, QWidget *pai)
{
    auto *faixa = new QWidget(pai);
    // Without auto-fill the palette's Window colour is never painted, and the band shows its
    // parent's background.
    faixa->setAutoFillBackground(true);
    QPalette paleta = faixa->palette();
    paleta.setColor(QPalette::Window, corTitulo());
    faixa->setPalette(paleta);
    auto *layout = new QHBoxLayout(faixa);
    auto *icone = new QLabel(faixa);
    icone->setPixmap(iconePrograma().pixmap(32, 32));
    auto *rotulo = new QLabel(titulo, faixa);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.6);
    rotulo->setFont(fonte);
    layout->addWidget(icone);
    // Stretch 1 gives the caption all the spare width and keeps the icon at its own size on the
    // left.
    layout->addWidget(rotulo, 1);
    return faixa;
}

QIcon iconePrograma()
{
    QPixmap imagem(32, 32);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 70, 140));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(Qt::white);
    QFont fonte = p.font();
    fonte.setBold(true);
    fonte.setPixelSize(20);
    p.setFont(fonte);
    p.drawText(imagem.rect(), Qt::AlignCenter, QStringLiteral("V"));
    p.end();
    return QIcon(imagem);
}

} // namespace vosk::server::windows
