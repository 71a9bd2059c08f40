#pragma once

#include "client/pricebase/calc/CustoItem.h"

#include <QList>
#include <QWidget>

class QLabel;
class QTabWidget;

namespace vosk::widgets {
class BarraRichEdit;
class DBGrid;
class DBRichEdit;
class DataSource;
} // namespace vosk::widgets

namespace vosk::pricebase {

// The totals band under a composition grid: that of standard 'U' ("Equipamentos", "Materiais",
// "Mão-de-obra", "Encargos Sociais", "Serv. Terceiros", "Total do Serviço") or that of standard
// 'D' ("Serviço de Terceiros", "Equipamentos", "Materiais", "Mão-de-obra c/ Encargo", "Total do
// Serviço"), one shown at a time. Each value is a label named "txt" + its column (the labour
// with its charges "txtTotalMaodeobra") inside "pnlTotaisU" or "pnlTotaisD".
class BandaTotais : public QWidget
{
    Q_OBJECT
public:
    explicit BandaTotais(QWidget *parent = nullptr);
    // The band of the standard with the totals (none: empty values).
    void Mostrar(QChar padrao, const TotaisServico *totais);

private:
    QWidget *m_u = nullptr;
    QWidget *m_d = nullptr;
    QList<QLabel *> m_valoresU;
    QList<QLabel *> m_valoresD;
};

// The pages of the services window under its record: "Períodos" (the price rows' grid, given
// by the window), "Composição Sintética" and "Composição Analítica" (each grid with its totals
// band), "Descriçao Complementar" (the rich text with its tool bar and "Linha: ... Coluna: ...").
struct PaginasServico
{
    QLabel *lblPeriodo = nullptr; // "Período: ..." above the pages (the window's)
    QWidget *tabPeriodos = nullptr;
    QWidget *tabSintetica = nullptr;
    QWidget *tabAnalitica = nullptr;
    QWidget *tabDescricao = nullptr;
    widgets::DBGrid *gridSintetica = nullptr;
    widgets::DBGrid *gridAnalitica = nullptr;
    BandaTotais *totaisSintetica = nullptr;
    BandaTotais *totaisAnalitica = nullptr;
    widgets::DBRichEdit *redDescricao = nullptr;
    widgets::BarraRichEdit *barraDescricao = nullptr;
    QLabel *lblLinhaColuna = nullptr;

    // The pages added to `paginas`.
    void Montar(QTabWidget *paginas, widgets::DataSource *composicao, widgets::DataSource *resumo,
        widgets::DataSource *cadastro);
    // The synthetic grid's columns by the standard ('D' or any other); the analytic grid's
    // with the equipment hours or without.
    void LayoutSintetica(bool dner) const;
    void LayoutAnalitica(bool horas) const;
    // Both bands.
    void MostrarTotais(QChar padrao, const TotaisServico *totais) const;

private:
    void MontarSintetica(QTabWidget *paginas, widgets::DataSource *composicao);
    void MontarAnalitica(QTabWidget *paginas, widgets::DataSource *resumo);
    void MontarDescricao(QTabWidget *paginas, widgets::DataSource *cadastro);
};

// A page of the tab widget, named, with a vertical layout.
QWidget *NovaPagina(QTabWidget *paginas, const char *nome, const QString &titulo);

} // namespace vosk::pricebase
