/*
 * Drives the services window: it opens a service, reads its code, period and totals, and grows its
 * composition grid. The totals come from one of two bands on a page. `bandaDner` picks the band by
 * which one is not hidden, and `banda`, `total` and `totais` all go through that choice.
 * `adicionarItem` builds on `novaLinha` and the base class's grid and search helpers, expecting
 * the grid's cursor to land on the quantity column.
 */
#include "tests/pricebase/PilotoServico.h"

#include "client/pricebase/ServicoFrm.h"

#include <QLabel>

using vosk::pricebase::TServicoForm;

PilotoServico::PilotoServico(vosk::data::ConnectionBroker &broker)
    : PilotoCatalogo(exibida(new TServicoForm(broker)))
{ }

PilotoServico::PilotoServico(TServicoForm *janela)
    : PilotoCatalogo(janela)
{ }

void PilotoServico::abrir(const QString &fonte, int codigo) const
{
    // This cast holds only because both constructors take a TServicoForm.
    static_cast<TServicoForm *>(janela())->AbrirServico(fonte, codigo);
}

int PilotoServico::codigo() const
{
    return texto(QStringLiteral("serv_nr_codigo")).toInt();
}

QString PilotoServico::periodo() const
{
    return texto(QStringLiteral("lblPeriodo"));
}

QWidget *PilotoServico::banda(const QString &pagina) const
{
    QWidget *p = widget(pagina);
    if (!p)
        return nullptr;
    // The 'D' band is taken when it is not hidden, otherwise the 'U' band. A missing band makes
    // the callers return empty.
    return p->findChild<QWidget *>(
        bandaDner(pagina) ? QStringLiteral("pnlTotaisD") : QStringLiteral("pnlTotaisU"));
}

QString PilotoServico::total(const QString &valor, const QString &pagina) const
{
    QWidget *b = banda(pagina);
    auto *l = b ? b->findChild<QLabel *>(valor) : nullptr;
    return l ? l->text() : QString();
}

QStringList PilotoServico::totais(const QString &pagina) const
{
    QStringList t;
    QWidget *b = banda(pagina);
    // Only labels whose name starts with "txt" count as values, in the order Qt lists the
    // children.
    for (QLabel *l : b ? b->findChildren<QLabel *>() : QList<QLabel *>()) {
        if (l->objectName().startsWith(QLatin1String("txt")))
            t << l->text();
    }
    return t;
}

bool PilotoServico::bandaDner(const QString &pagina) const
{
    QWidget *p = widget(pagina);
    auto *d = p ? p->findChild<QWidget *>(QStringLiteral("pnlTotaisD")) : nullptr;
    // `isHidden` is used rather than `isVisible` so the answer is right even when the page is not
    // the tab being shown.
    return d && !d->isHidden();
}

void PilotoServico::novaLinha(Qt::Key k) const
{
    const QString g = QStringLiteral("gridSintetica");
    // Moving to the last row first makes Down append a row. On an empty grid the key goes straight
    // to the grid.
    if (composicao() > 0)
        irPara(g, composicao() - 1, QStringLiteral("comp_in_tipo"));
    tecla(g, k);
}

void PilotoServico::adicionarItem(
    Qt::Key k, const QString &pesquisa, const QString &quantidade) const
{
    const QString g = QStringLiteral("gridSintetica");
    const int antes = composicao();
    novaLinha(Qt::Key_Down);
    // The row count must grow by exactly one. The new row is then at index `antes`, which the code
    // cell uses next.
    QCOMPARE(composicao(), antes + 1);
    irPara(g, antes, QStringLiteral("comp_nr_codigo"));
    // The search answer is queued before the key, since F4 or F5 opens a modal search that blocks
    // until answered.
    responderPesquisa(pesquisa);
    tecla(g, k);
    // Choosing the item must move the cursor to the quantity column before it is typed.
    QCOMPARE(campoAtual(g), QStringLiteral("comp_qn_quantidade"));
    digitarCelula(g, QStringLiteral("comp_qn_quantidade"), quantidade);
}
