/*
 * A progress bar widget with settings given as plain values, plus a helper that turns stored
 * colour numbers into QColors. Each setter stores its value and asks for a repaint. The settings
 * that shape the colour ramp (size, front and back colour) rebuild it first. paintEvent draws the
 * border, fills the bar with Color, and paints the filled length column by column with ramp
 * colours, all off screen, then copies the result.
 */
#include "client/pricebase/ImGauge.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace vosk::pricebase {

QColor CorDoNumero(int numero)
{
    // The low byte is red, the next green, the next blue; 0x0000FF gives pure red and 0xFF0000
    // pure blue.
    return QColor(numero & 0xFF, (numero >> 8) & 0xFF, (numero >> 16) & 0xFF);
}

QList<QColor> RampaGauge(int tamanho, const QColor &inicio, const QColor &fim)
{
    // Guards the division by tamanho - 1 below; a ramp of 0 or 1 entries is the end colour alone.
    if (tamanho < 2)
        return {fim};
    const auto canal = [tamanho](int i, int de, int ate) {
        // Truncates each step. From 0 to 255 over 3 entries: i = 0 gives 0, i = 1 gives 127
        // (127.5), i = 2 gives 255.
        return int(double(i) * double(ate - de) / double(tamanho - 1) + double(de));
    };
    QList<QColor> rampa;
    rampa.reserve(tamanho);
    for (int i = 0; i < tamanho; ++i)
        rampa.append(QColor(canal(i, inicio.red(), fim.red()),
            canal(i, inicio.green(), fim.green()), canal(i, inicio.blue(), fim.blue())));
    return rampa;
}

TimGauge::TimGauge(QWidget *parent)
    : QWidget(parent)
    , m_cor(palette().color(QPalette::Button))
    , m_frente(palette().color(QPalette::Inactive, QPalette::Highlight))
    , m_fundo(palette().color(QPalette::Button))
{
    // Set because paintEvent covers the whole widget with its pixmap, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 25);
    RefazerRampa();
}

void TimGauge::setPercent(int percent)
{
    // Negatives become 0. Values above 100 are kept; paintEvent caps the filled length at the full
    // width.
    percent = std::max(percent, 0);
    if (percent == m_percent)
        return;
    m_percent = percent;
    update();
}

void TimGauge::setGaugeSize(int tamanho)
{
    // The bound is the width at the time of the call; a later resize does not clamp again. With
    // zero width the size becomes 1.
    m_gaugeSize = std::clamp(tamanho, 1, std::max(width(), 1));
    RefazerRampa();
}

void TimGauge::setGaugeDirection(Direcao direcao)
{
    m_direcao = direcao;
    update();
}

void TimGauge::setBorderSingle(bool simples)
{
    m_borda = simples;
    update();
}

void TimGauge::setCtl3D(bool ligado)
{
    m_ctl3d = ligado;
    update();
}

void TimGauge::setColor(const QColor &cor)
{
    m_cor = cor;
    update();
}

void TimGauge::setFrontColor(const QColor &cor)
{
    m_frente = cor;
    RefazerRampa();
}

void TimGauge::setBackColor(const QColor &cor)
{
    m_fundo = cor;
    RefazerRampa();
}

void TimGauge::setStepSize(int passo)
{
    // Values of 100 or more leave the step unchanged.
    if (passo < 100)
        m_passo = passo;
}

void TimGauge::RefazerRampa()
{
    m_rampa = RampaGauge(m_gaugeSize, m_fundo, m_frente);
    update();
}

void TimGauge::paintEvent(QPaintEvent *)
{
    // Drawn off screen, then copied, so the bar never flickers while it moves.
    QPixmap quadro(size());
    QPainter p(&quadro);
    QRect interno = rect();
    if (m_borda) {
        if (m_ctl3d) {
            QStyleOptionFrame opcao;
            opcao.initFrom(this);
            opcao.rect = rect();
            opcao.lineWidth = 1;
            opcao.state |= QStyle::State_Sunken;
            p.fillRect(rect(), m_cor);
            style()->drawPrimitive(QStyle::PE_Frame, &opcao, &p, this);
        } else {
            p.setPen(Qt::black);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        // The border, plain or 3D, takes one pixel on each side.
        interno.adjust(1, 1, -1, -1);
    }
    p.fillRect(interno, m_cor);
    const int largura = interno.width();
    // For example, 50% of 98 pixels fills 49. Computing in qint64 keeps a large percent from
    // overflowing, and min caps anything past 100%.
    const int cheio = std::min(int(qint64(m_percent) * largura / 100), largura);
    const int n = int(m_rampa.size());
    // Pixel x of the filled length (0 at its start) takes the colour at that place of the ramp.
    const auto linha = [&](int x, const QColor &cor) {
        // Esquerda mirrors the bar so it grows from the right edge.
        const int coluna = m_direcao == Direcao::Direita ? interno.left() + x : interno.right() - x;
        p.setPen(cor);
        p.drawLine(coluna, interno.top(), coluna, interno.bottom());
    };
    // A filled length longer than the ramp puts the whole ramp on its last n pixels and leaves the
    // earlier pixels in Color. A shorter one uses only the ramp's last entries; with n = 50 and
    // cheio = 20, entries 30 to 49. Either way the leading edge is FrontColor.
    if (cheio > n) {
        for (int i = 0; i < n; ++i)
            linha(cheio - n + i, m_rampa[i]);
    } else {
        for (int i = 0; i < cheio; ++i)
            linha(i, m_rampa[n - cheio + i]);
    }
    p.end();
    QPainter(this).drawPixmap(0, 0, quadro);
}

} // namespace vosk::pricebase
