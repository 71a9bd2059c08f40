/*
 * Builds the tab pages under the services window's record and the totals bands under the two
 * composition grids. PaginasServico::Montar adds the pages in a fixed order, and NovaPagina gives
 * each one a name and a vertical layout that the Montar* helpers fill. LayoutSintetica and
 * LayoutAnalitica later swap the grids' column sets. MostrarTotais sends one TotaisServico to both
 * BandaTotais, and each band shows either its 'U' panel or its 'D' panel. A band's value labels
 * are stored in the same order as its table, and Mostrar matches values to labels by that
 * position.
 */
#include "client/pricebase/ServicoPaginas.h"

#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/BarraRichEdit.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRichEdit.h"
#include "core/Formatos.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vosk::pricebase {

namespace {

// One value cell: its caption and the object name of its value label.
struct ValorBanda
{
    const char *rotulo;
    const char *nome;
};

// The 'U' band's six cells. Their order must match the values array in the non-'D' branch of
// Mostrar.
const ValorBanda BandaU[]
    = {{"Equipamentos", "txtsvpr_vl_equipamento"}, {"Materiais", "txtsvpr_vl_material"},
        {"Mão-de-obra", "txtsvpr_vl_maodeobra"}, {"Encargos Sociais", "txtsvpr_vl_encargosocial"},
        {"Serv. Terceiros", "txtsvpr_vl_terceiro"}, {"Total do Serviço", "txtsvpr_vl_unitario"}};

// The 'D' band's five cells. The fourth one shows labour plus social charges, in the order
// Mostrar's 'D' branch fills them.
const ValorBanda BandaD[] = {{"Serviço de Terceiros", "txtsvpr_vl_terceiro"},
    {"Equipamentos", "txtsvpr_vl_equipamento"}, {"Materiais", "txtsvpr_vl_material"},
    {"Mão-de-obra c/ Encargo", "txtTotalMaodeobra"}, {"Total do Serviço", "txtsvpr_vl_unitario"}};

// Puts caption i in row 0 and its sunken, right-aligned value label in row 1 of column i. Each
// value label is appended to `labels` in table order, and N is deduced from the array.
template<size_t N>
QWidget *CriarBanda(
    QWidget *pai, const char *nome, const ValorBanda (&valores)[N], QList<QLabel *> &labels)
{
    auto *banda = new QWidget(pai);
    banda->setObjectName(QLatin1String(nome));
    auto *grade = new QGridLayout(banda);
    grade->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < N; ++i) {
        grade->addWidget(new QLabel(QString::fromUtf8(valores[i].rotulo), banda), 0, int(i));
        auto *valor = new QLabel(banda);
        valor->setObjectName(QLatin1String(valores[i].nome));
        valor->setFrameShape(QFrame::Panel);
        valor->setFrameShadow(QFrame::Sunken);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(valor, 1, int(i));
        labels << valor;
    }
    return banda;
}

// This relies on the page having been made by NovaPagina, which installs a QVBoxLayout.
QVBoxLayout *Disposicao(QWidget *pagina)
{
    return static_cast<QVBoxLayout *>(pagina->layout());
}

QString Moeda(double v)
{
    return formatarNumero(v, QStringLiteral("##,##0.00"));
}

} // namespace

// Both bands are built, and 'D' is hidden, so the 'U' band shows until Mostrar is first called.
BandaTotais::BandaTotais(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_u = CriarBanda(this, "pnlTotaisU", BandaU, m_valoresU);
    m_d = CriarBanda(this, "pnlTotaisD", BandaD, m_valoresD);
    layout->addWidget(m_u);
    layout->addWidget(m_d);
    m_d->hide();
}

// A `padrao` of 'D' shows the 'D' band; any other character shows the 'U' band. With no totals,
// every label gets empty text, and the zeros only fill the array. Example: under 'D', maodeobra
// 100 and encargoSocial 80 give the fourth label the formatted 180.
void BandaTotais::Mostrar(QChar padrao, const TotaisServico *t)
{
    const bool dner = padrao == u'D';
    m_u->setVisible(!dner);
    m_d->setVisible(dner);
    const auto texto = [t](double v) { return t ? Moeda(v) : QString(); };
    if (dner) {
        const double valores[] = {t ? t->terceiro : 0, t ? t->equipamento : 0, t ? t->material : 0,
            t ? t->maodeobra + t->encargoSocial : 0, t ? t->unitario : 0};
        // The list holds five labels, one per BandaD entry, so this loop matches the five values
        // by position.
        for (int i = 0; i < m_valoresD.size(); ++i)
            m_valoresD.at(i)->setText(texto(valores[i]));
        return;
    }
    const double valores[] = {t ? t->equipamento : 0, t ? t->material : 0, t ? t->maodeobra : 0,
        t ? t->encargoSocial : 0, t ? t->terceiro : 0, t ? t->unitario : 0};
    // Six labels from BandaU against six values, in the same order as that table.
    for (int i = 0; i < m_valoresU.size(); ++i)
        m_valoresU.at(i)->setText(texto(valores[i]));
}

// The QVBoxLayout becomes the page's layout because it is constructed with the page as its parent.
// Each page is appended as the last tab, so the order of calls sets the tab order.
QWidget *NovaPagina(QTabWidget *paginas, const char *nome, const QString &titulo)
{
    auto *tab = new QWidget(paginas);
    tab->setObjectName(QLatin1String(nome));
    new QVBoxLayout(tab);
    paginas->addTab(tab, titulo);
    return tab;
}

// Periods first, then synthetic, analytic and description. tabPeriodos is left empty for the
// window to fill.
void PaginasServico::Montar(QTabWidget *paginas, widgets::DataSource *composicao,
    widgets::DataSource *resumo, widgets::DataSource *cadastro)
{
    tabPeriodos = NovaPagina(paginas, "tabPeriodos", QStringLiteral("Períodos"));
    MontarSintetica(paginas, composicao);
    MontarAnalitica(paginas, resumo);
    MontarDescricao(paginas, cadastro);
}

void PaginasServico::MontarSintetica(QTabWidget *paginas, widgets::DataSource *composicao)
{
    tabSintetica = NovaPagina(paginas, "tabSintetica", QStringLiteral("Composição Sintética"));
    gridSintetica = new widgets::DBGrid(composicao, tabSintetica);
    gridSintetica->setObjectName(QStringLiteral("gridSintetica"));
    gridSintetica->ordenarPeloTitulo = false;
    totaisSintetica = new BandaTotais(tabSintetica);
    // A stretch of 1 gives the grid all spare height, and the band below keeps its natural size.
    Disposicao(tabSintetica)->addWidget(gridSintetica, 1);
    Disposicao(tabSintetica)->addWidget(totaisSintetica);
    // The grid starts with the non-'D' columns.
    LayoutSintetica(false);
}

void PaginasServico::MontarAnalitica(QTabWidget *paginas, widgets::DataSource *resumo)
{
    tabAnalitica = NovaPagina(paginas, "tabAnalitica", QStringLiteral("Composição Analítica"));
    gridAnalitica = new widgets::DBGrid(resumo, tabAnalitica);
    gridAnalitica->setObjectName(QStringLiteral("gridAnalitica"));
    gridAnalitica->setSomenteLeitura(true);
    gridAnalitica->ordenarPeloTitulo = false;
    totaisAnalitica = new BandaTotais(tabAnalitica);
    Disposicao(tabAnalitica)->addWidget(gridAnalitica, 1);
    Disposicao(tabAnalitica)->addWidget(totaisAnalitica);
    // The grid starts with the columns without equipment hours.
    LayoutAnalitica(false);
}

void PaginasServico::MontarDescricao(QTabWidget *paginas, widgets::DataSource *cadastro)
{
    tabDescricao = NovaPagina(paginas, "tabDescricao", QStringLiteral("Descriçao Complementar"));
    // The editor is bound to the complementary description field of the record. The tool bar sits
    // above it, the editor stretches, and the line/column label sits below.
    redDescricao = new widgets::DBRichEdit(
        cadastro, tb_servico::serv_tx_descricao_complementar, tabDescricao);
    redDescricao->setObjectName(QStringLiteral("redDescricao"));
    barraDescricao = new widgets::BarraRichEdit(redDescricao, tabDescricao);
    lblLinhaColuna = new QLabel(tabDescricao);
    lblLinhaColuna->setObjectName(QStringLiteral("lblLinhaColuna"));
    Disposicao(tabDescricao)->addWidget(barraDescricao);
    Disposicao(tabDescricao)->addWidget(redDescricao, 1);
    Disposicao(tabDescricao)->addWidget(lblLinhaColuna);
}

// The 'D' set adds the productive and unproductive quantities and costs, and narrows the
// description from 74 to 40. The other set drops those columns and shows "Foto". In both sets, %1
// to %6 take composition column names.
void PaginasServico::LayoutSintetica(bool dner) const
{
    gridSintetica->setLayoutColunas(dner
            ? QStringLiteral("%1 4 \"Tipo\"; %2 9 \"Fonte\"; %3 10 \"Código\" botao; "
                             "DescricaoComp 40 \"Descrição do Insumo/Serviço\" ro; "
                             "UnidadeComp 7 \"Unid.\" ro; %4 13 \"Quant.\"; %5 7 \"Prod\"; "
                             "%6 7 \"Improd\"; CustoUnitarioSemEncargo 11 \"Custo Unit\" ro; "
                             "CustoProdutivo 11 \"Custo Prod\" ro; "
                             "CustoImprodutivo 11 \"Custo Impr\" ro")
                  .arg(tb_composicao::comp_in_tipo, tb_composicao::comp_sg_fonte,
                      tb_composicao::comp_nr_codigo, tb_composicao::comp_qn_quantidade,
                      tb_composicao::comp_vl_produtividade, tb_composicao::comp_vl_improdutividade)
            : QStringLiteral("%1 4 \"Tipo\"; %2 9 \"Fonte\"; %3 10 \"Código\" botao; "
                             "DescricaoComp 74 \"Descrição do Insumo/Serviço\" ro; "
                             "UnidadeComp 7 \"Unid.\" ro; %4 12 \"Quant.\"; "
                             "CustoUnitarioSemEncargo 15 \"Custo Unitário\" ro; "
                             "Imagem 5 \"Foto\" ro")
                  .arg(tb_composicao::comp_in_tipo, tb_composicao::comp_sg_fonte,
                      tb_composicao::comp_nr_codigo, tb_composicao::comp_qn_quantidade));
}

// With hours, the grid shows quantity, productive and unproductive quantities with their costs,
// and no source, code or "Foto". Without hours, it shows source and code, a wider description and
// "Foto".
void PaginasServico::LayoutAnalitica(bool horas) const
{
    gridAnalitica->setLayoutColunas(horas
            ? QStringLiteral(
                "Tipo 4 \"Tipo\"; DescricaoInsumo 40 \"Descrição do Insumo\"; UnidadeInsumo 7 "
                "\"Unid.\"; %1 12 \"Quant.\"; CustoUnitario 13 \"Custo Unit\"; "
                "%2 10 \"Qtd Prod\"; CustoProdutivo 11 \"Custo Prod\"; "
                "%3 10 \"Qtd Impr\"; CustoImprodutivo 11 \"Custo Impr\"; "
                "CustoTotal 13 \"Custo Total\"")
                  .arg(tb_composicao_resumo::insu_qn_quantidade,
                      tb_composicao_resumo::insu_qn_produtiva,
                      tb_composicao_resumo::insu_qn_improdutiva)
            : QStringLiteral(
                "Tipo 4 \"Tipo\"; %1 8 \"Fonte\"; %2 8 \"Código\"; "
                "DescricaoInsumo 60 \"Descrição do Insumo\"; UnidadeInsumo 7 \"Unid.\"; "
                "%3 12 \"Quant.\"; CustoUnitario 14 \"Custo Unit\"; CustoTotal 15 "
                "\"Custo Total\"; Imagem 5 \"Foto\"")
                  .arg(tb_composicao_resumo::font_sg_fonte_insu, tb_insumo::insu_nr_codigo,
                      tb_composicao_resumo::insu_qn_quantidade));
}

// Both pages always show the same totals under the same standard.
void PaginasServico::MostrarTotais(QChar padrao, const TotaisServico *totais) const
{
    totaisSintetica->Mostrar(padrao, totais);
    totaisAnalitica->Mostrar(padrao, totais);
}

} // namespace vosk::pricebase
