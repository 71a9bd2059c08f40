/*
 * Pure helpers for the ABC curve reports: input kinds to category indices, per-category totals and
 * their shares of the direct cost, running shares, the layout of the summary's labels, and the
 * class a running share falls in. Category totals are summed unrounded and rounded once each.
 */
#include "client/reports/calc/CurvaABC.h"

#include "core/Numeros.h"

#include <algorithm>

namespace vosk::reports {

int CategoriaInsumo(QChar tipo)
{
    switch (tipo.unicode()) {
    case u'E':
        return 0;
    case u'M':
        return 1;
    case u'P':
        return 2;
    case u'S':
        return 3;
    default:
        return 4;
    }
}

Categorias TotaisCategoriaObra(const QList<TotalInsumo> &insumos)
{
    Categorias totais {};
    for (const TotalInsumo &i : insumos)
        totais[size_t(CategoriaInsumo(i.tipo))] += i.total;
    for (double &t : totais)
        t = Arredondar(t, 2);
    return totais;
}

Categorias PercentuaisCategoria(const Categorias &totais, double custoDireto)
{
    Categorias p {};
    if (custoDireto <= 0)
        return p;
    for (size_t i = 0; i < totais.size(); ++i)
        p[i] = Arredondar(totais[i] / custoDireto * 100, 2);
    return p;
}

QList<double> PercentuaisAcumulados(const QList<double> &percentuais)
{
    QList<double> acumulados;
    acumulados.reserve(percentuais.size());
    double soma = 0;
    for (double p : percentuais) {
        soma += p;
        acumulados.append(soma);
    }
    return acumulados;
}

LinhaLegendas DistribuirLegendas(const QList<double> &textos, double largura)
{
    LinhaLegendas l;
    const qsizetype n = textos.size();
    if (n == 0)
        return l;
    const double parte = largura / double(n);
    double soma = 0;
    for (double t : textos)
        soma += t;
    const bool iguais
        = std::all_of(textos.cbegin(), textos.cend(), [parte](double t) { return t <= parte; });
    // Width 100 with texts {20, 30, 60}: the share is 33.3, and 60 exceeds it. The sum of 110
    // exceeds 100, so the scale is 100/110 and there is no slack, giving widths of about 18.2,
    // 27.3 and 54.5. Texts {20, 50} both fit a share of 50, so each gets 50.
    l.escala = iguais || soma <= largura ? 1 : largura / soma;
    const double folga = iguais ? 0 : std::max(0.0, (largura - soma) / double(n));
    double x = 0;
    for (double t : textos) {
        const double w = iguais ? parte : t * l.escala + folga;
        l.esquerdas.append(x);
        l.larguras.append(w);
        x += w;
    }
    return l;
}

QChar ClasseABC(double percentualAcumulado)
{
    // The small tolerance keeps a running share such as 80.0000000001, reached through floating
    // sums, in class A.
    if (percentualAcumulado <= 80 + 1e-9)
        return u'A';
    if (percentualAcumulado <= 95 + 1e-9)
        return u'B';
    return u'C';
}

} // namespace vosk::reports
