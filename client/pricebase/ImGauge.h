#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// The gauge of the export window: a bar filled to a percentage with a colour ramp that runs from
// BackColor to FrontColor over the last GaugeSize pixels of the filled length.
namespace vosk::pricebase {

// A colour given as the number the window's settings store (0x00BBGGRR).
QColor CorDoNumero(int numero);

// The ramp: `tamanho` colours from `inicio` to `fim`, each channel
// trunc(i x (fim - inicio) / (tamanho - 1) + inicio); below 2 entries, `fim` alone.
QList<QColor> RampaGauge(int tamanho, const QColor &inicio, const QColor &fim);

class TimGauge : public QWidget
{
    Q_OBJECT
public:
    enum class Direcao { Esquerda, Direita };

    explicit TimGauge(QWidget *parent = nullptr);

    int Percent() const { return m_percent; }
    void setPercent(int percent);
    int GaugeSize() const { return m_gaugeSize; }
    void setGaugeSize(int tamanho); // at most the control's width
    Direcao GaugeDirection() const { return m_direcao; }
    void setGaugeDirection(Direcao direcao);
    bool BorderSingle() const { return m_borda; }
    void setBorderSingle(bool simples);
    bool Ctl3D() const { return m_ctl3d; }
    void setCtl3D(bool ligado);
    QColor Color() const { return m_cor; }
    void setColor(const QColor &cor);
    QColor FrontColor() const { return m_frente; }
    void setFrontColor(const QColor &cor);
    QColor BackColor() const { return m_fundo; }
    void setBackColor(const QColor &cor);
    // Kept as given; nothing moves by them.
    int Interval() const { return m_intervalo; }
    void setInterval(int intervalo) { m_intervalo = intervalo; }
    int StepSize() const { return m_passo; }
    void setStepSize(int passo); // values of 100 and above are ignored

    const QList<QColor> &Rampa() const { return m_rampa; }

    QSize sizeHint() const override { return {100, 25}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void RefazerRampa();

    int m_percent = 0;
    int m_gaugeSize = 50;
    Direcao m_direcao = Direcao::Direita;
    bool m_borda = true;
    bool m_ctl3d = true;
    QColor m_cor;
    QColor m_frente;
    QColor m_fundo;
    int m_intervalo = 10;
    int m_passo = 1;
    QList<QColor> m_rampa;
};

} // namespace vosk::pricebase
