// The composition reports of the undertaking and of a work: for each service its analytic
// composition by input kind, the cost and price summary and, in a subreport, its synthetic
// composition, taken from every service's read before the layout.

#include "client/reports/LayoutEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"
#include "client/reports/engine/Formatting.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"
#include "core/Formatos.h"

namespace vosk::reports {

using namespace layout;

namespace {

const QString Dinheiro = QStringLiteral("##,##0.00");
const QString Quantidade = QStringLiteral("##,##0.0000");

// Takes the trimmed text's first character, upper-cased, and returns a null QChar when the field
// is blank, so a blank field never equals any letter it is compared with.
QChar letraDe(const DataSource &s, const QString &campo)
{
    const QString t = s.text(campo).trimmed();
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

// A grey box with a caption over a value.
Text *Caixa(Band &b, double x, double y, double largura, const QString &rotulo)
{
    b.addShape(x, y, largura, 8.5, CorSombreado());
    Legenda(b, x + 0.5, y + 0.2, largura - 1, rotulo, true);
    Text *valor = b.addText(x + 0.5, y + 4.2, largura - 1, 4, QString());
    valor->font = FonteDetalhe();
    return valor;
}

// The columns of the analytic rows: the simple layout puts the unit, the quantity and the unit
// cost in the right block, where the productive layout has its productive and unproductive
// columns.
struct Coluna
{
    // Each column has a left edge for the productive layout and one for the simple layout, and a
    // single width shared by both.
    double produtivo, simples, largura; // left edge in each layout, width
    double esquerda(bool emProdutivo) const { return emProdutivo ? produtivo : simples; }
};
// These are the left edges of the productive layout's right block. The total column takes the rest
// of the landscape width after `Total`, less a 0.5 margin.
constexpr double Prod = 154, CProd = 178, Impr = 201, CImpr = 225, Total = 250;
// In the simple layout the unit moves to 154 (the productive quantity's place), the quantity to
// 178 and the unit cost to 225. They fill the slots of the hidden productive columns.
constexpr Coluna Un {96.5, Prod, 10}, Qtd {107.5, CProd, 23}, Unit {131, CImpr, 23};
constexpr double Largura = 23, LarguraTotal = Paisagem - Total - 0.5;

// 1. The service heading: its code, item in the work's sheet, description, unit and the team's
// production (not for a unit-priced service).
void CabecalhoServico(Band &cab, DataSource &linhas, bool obra)
{
    const double w = Paisagem;
    cab.height = 15;
    // In a work's report the item box is inserted after the code, so the description box moves
    // right by 26 and narrows by the same amount.
    const double item = obra ? 26 : 0;
    Text *codigo = Caixa(cab, 0, 0.5, 26, QStringLiteral("CÓDIGO"));
    if (obra) {
        Text *itemPlanilha = Caixa(cab, 26.5, 0.5, 25.5, QStringLiteral("ITEM PLANILHA"));
        itemPlanilha->field = QStringLiteral("Item");
    }
    // Without the item box the description box runs from 26.5 to 224.7, ending before the unit box
    // at 225.2.
    cab.addShape(26.5 + item, 0.5, 198.2 - item, 8.5, CorSombreado());
    Text *descricao = cab.addMemo(27 + item, 2.5, 197 - item, 4, tb_servico::serv_tx_descricao);
    descricao->font = FonteDetalhe(true);
    Text *unidade = Caixa(cab, 225.2, 0.5, 16, QStringLiteral("UNID"));
    unidade->field = tb_servico::serv_sg_unidade;
    Shape *fundoEquipe = cab.addShape(241.7, 0.5, w - 241.7, 8.5, CorSombreado());
    Text *rotuloEquipe = Legenda(cab, 242.2, 0.7, w - 242.7, QStringLiteral("PROD. EQUIPE"), true);
    Text *equipe = Campo(cab, 242.2, 4.7, w - 242.7, tb_empreendimento_servico::serv_vl_prod_equipe,
        Dinheiro, Align::Right);
    Legenda(cab, 0.5, 10, 100, QStringLiteral("COMPOSIÇÃO ANALÍTICA"), true);
    // This runs before each service heading prints. The items are captured as pointers and
    // `linhas` by reference, so the data source must outlive the report.
    cab.beforePrint = [=, &linhas](Band &) {
        codigo->text = CodigoComFonte(linhas.value(tb_servico::serv_nr_codigo).toLongLong(),
            linhas.text(tb_fonte::font_sg_fonte).trimmed());
        // A service is unit-priced when its standard letter is 'U'; a blank standard counts as not
        // unit-priced. For a unit-priced service the team-production box is hidden and the
        // description widens into its space.
        const bool unitario = letraDe(linhas, tb_empreendimento_servico::serv_in_padrao) == u'U';
        for (Item *i : std::initializer_list<Item *> {fundoEquipe, rotuloEquipe, equipe})
            i->visible = !unitario;
        // For example, a work's service that is not unit-priced gets 198.2 − 26 − 1.2 = 171.0. A
        // unit-priced service in the undertaking's report gets 220.9 − 0 − 1.2 = 219.7.
        descricao->width = (unitario ? 220.9 : 198.2) - item - 1.2;
    };
}

// 2. The input kind's heading with the column captions, each over its column as the rows of
// its layout place it; the simple layout's captions print under the service's first kind only
// (`primeiro`, set by the service heading).
void CabecalhoTipo(
    Band &ht, DataSource &linhas, DataSource &empreendimento, const std::shared_ptr<bool> &primeiro)
{
    ht.height = 9;
    Text *titulo = Legenda(ht, 0.5, 0.3, 150, QString(), true);
    struct RotuloColuna
    {
        Coluna coluna;
        const char *texto;
        bool produtivo; // shown in the productive layout only
    };
    // The code caption has the same left edge, 0.5, in both layouts. That value is what picks left
    // alignment for it below; every other caption is right-aligned.
    const RotuloColuna rotulos[] = {{{0.5, 0.5, 25}, "CÓDIGO", false}, {Un, "UN", false},
        {Qtd, "QTD", false}, {Unit, "CUSTO UNIT", false}, {{Prod, Prod, Largura}, "QTD PROD", true},
        {{CProd, CProd, Largura}, "CUSTO PROD", true}, {{Impr, Impr, Largura}, "QTD IMPR", true},
        {{CImpr, CImpr, Largura}, "CUSTO IMPR", true},
        {{Total, Total, LarguraTotal}, "CUSTO TOTAL", false}};
    std::vector<std::pair<Text *, RotuloColuna>> legendas;
    for (const RotuloColuna &l : rotulos) {
        // Each caption is created at its productive position; beforePrint moves it when the
        // heading prints.
        Text *t = Legenda(ht, l.coluna.produtivo, 4.6, l.coluna.largura, QString::fromUtf8(l.texto),
            true, l.coluna.produtivo == 0.5 ? Align::Left : Align::Right);
        legendas.emplace_back(t, l);
    }
    ht.beforePrint = [=, &linhas, &empreendimento](Band &) {
        titulo->text = TituloInsumoComposicao(letraDe(linhas, tb_composicao::comp_in_insumo),
            formatarNumero(
                toDouble(empreendimento.value(tb_empreendimento::empr_pr_encargo_social)),
                QStringLiteral("##,##0.00##")));
        const bool produtivo
            = LayoutProdutivo(letraDe(linhas, tb_empreendimento_servico::serv_in_padrao),
                letraDe(linhas, tb_composicao::comp_in_insumo));
        // A productive kind always shows its captions. A simple kind shows them only while
        // `primeiro` is set, and clearing it afterwards means later simple kinds of the same
        // service print their title alone. A productive heading leaves the flag untouched.
        const bool mostrar = produtivo || *primeiro;
        for (const auto &[t, l] : legendas) {
            t->visible = mostrar && (produtivo || !l.produtivo);
            // For example, in the simple layout the QTD caption moves from 107.5 to 178.
            t->left = l.coluna.esquerda(produtivo);
        }
        if (!produtivo && *primeiro)
            *primeiro = false;
    };
}

// 3. The analytic rows.
void LinhasAnaliticas(Band &d, DataSource &linhas)
{
    d.height = 4.5;
    // The input's code text is composed in beforePrint from its number and its source.
    Text *insumo = d.addText(0.5, 0.3, 25, 4, QString());
    insumo->font = FonteDetalhe();
    Text *nome = d.addMemo(26, 0.3, 95.8, 4, tb_insumo::insu_tx_descricao);
    nome->font = FonteDetalhe();
    // The unit, quantity and cost fields start at their productive edges and are moved on every
    // row.
    Text *unInsumo
        = Campo(d, Un.produtivo, 0.3, Un.largura, tb_insumo::insu_sg_unidade, {}, Align::Right);
    Text *quantidade = Campo(d, Qtd.produtivo, 0.3, Qtd.largura,
        tb_composicao_resumo::insu_qn_quantidade, Quantidade, Align::Right);
    Text *custo = Campo(d, Unit.produtivo, 0.3, Unit.largura, tb_composicao::comp_vl_custo_unitario,
        Dinheiro, Align::Right);
    const std::vector<Text *> produtivos {
        Campo(d, Prod, 0.3, Largura, tb_composicao_resumo::insu_qn_produtiva, Quantidade,
            Align::Right),
        Campo(
            d, CProd, 0.3, Largura, tb_composicao::comp_vl_custo_produtivo, Dinheiro, Align::Right),
        Campo(d, Impr, 0.3, Largura, tb_composicao_resumo::insu_qn_improdutiva, Quantidade,
            Align::Right),
        Campo(d, CImpr, 0.3, Largura, tb_composicao::comp_vl_custo_improdutivo, Dinheiro,
            Align::Right)};
    // The total with social charges shows in both layouts.
    Campo(
        d, Total, 0.3, LarguraTotal, tb_composicao::comp_vl_total_encargo, Dinheiro, Align::Right);
    d.beforePrint = [=, &linhas](Band &) {
        insumo->text = CodigoComFonte(linhas.value(tb_insumo::insu_nr_codigo).toLongLong(),
            linhas.text(tb_composicao_resumo::font_sg_fonte_insu).trimmed());
        const bool produtivo
            = LayoutProdutivo(letraDe(linhas, tb_empreendimento_servico::serv_in_padrao),
                letraDe(linhas, tb_composicao::comp_in_insumo));
        // The simple layout hides all four productive and unproductive fields.
        for (Text *t : produtivos)
            t->visible = produtivo;
        // The simple layout: the description wide, the unit, quantity and cost at the right.
        nome->width = produtivo ? 95.8 : 172.8 - 50;
        unInsumo->left = Un.esquerda(produtivo);
        quantidade->left = Qtd.esquerda(produtivo);
        custo->left = Unit.esquerda(produtivo);
    };
}

// 4. The summary of the service; returns the subreport of its synthetic composition under it.
SubReport *ResumoServico(Band &rodape, DataSource &linhas, DataSource &empreendimento)
{
    const double w = Paisagem;
    rodape.height = 20;
    rodape.addShape(0, 0.5, w, 13.5, CorSombreado());
    Legenda(rodape, 0.5, 0.7, 80, QStringLiteral("RESUMO DA COMPOSIÇÃO"), true);
    // Each summary entry is a 30-wide caption followed by a 30-wide money field. The caption is
    // returned so the caller can fill an empty caption later.
    const auto valor = [&](double x, double y, const QString &rotulo, const QString &campo) {
        Text *t = Legenda(rodape, x, y, 30, rotulo, true);
        Campo(rodape, x + 30, y, 30, campo, Dinheiro, Align::Right);
        return t;
    };
    valor(
        0.5, 5, QStringLiteral("MÃO DE OBRA"), tb_empreendimento_servico::serv_vl_custo_maodeobra);
    valor(70, 5, QStringLiteral("MATERIAL"), tb_empreendimento_servico::serv_vl_custo_material);
    valor(140, 5, QStringLiteral("CUSTO TOTAL"), tb_empreendimento_servico::serv_vl_custo_unitario);
    valor(210, 5, QStringLiteral("PREÇO TOTAL"), tb_empreendimento_servico::serv_vl_preco_unitario);
    valor(0.5, 9.5, QStringLiteral("EQUIPAMENTO"),
        tb_empreendimento_servico::serv_vl_custo_equipamento);
    // The social-charges caption is left empty here; beforePrint writes the undertaking's
    // percentage into it.
    Text *encargo
        = valor(70, 9.5, QString(), tb_empreendimento_servico::serv_vl_custo_encargosocial);
    valor(140, 9.5, QStringLiteral("SERV. TERCEIRO"),
        tb_empreendimento_servico::serv_vl_custo_terceiro);
    // The BDI caption and value are plain texts, not bound fields, because both are computed when
    // the footer prints.
    Text *rotuloBdi = Legenda(rodape, 210, 9.5, 30, QString(), true);
    Text *bdi = rodape.addText(240, 9.5, 30, 4, QString());
    bdi->font = FonteDetalhe();
    bdi->align = Align::Right;
    // The subreport sits at 15, just under the grey box that spans 0.5 to 14, and fills the band's
    // remaining 5 of its height of 20.
    SubReport *sintetica = rodape.addSubReport(0, 15, w, 5);
    rodape.beforePrint = [=, &linhas, &empreendimento](Band &) {
        const auto percentual = [&empreendimento](const QString &campo) {
            return formatarNumero(
                toDouble(empreendimento.value(campo)), QStringLiteral("##,#00.0000"));
        };
        // The undertaking's percentage is formatted with four decimals inside the caption.
        encargo->text = QStringLiteral("ENC.(")
            + percentual(tb_empreendimento::empr_pr_encargo_social) + QStringLiteral("%)");
        rotuloBdi->text = QStringLiteral("BDI(") + percentual(tb_empreendimento::empr_pr_bdi)
            + QStringLiteral("%)");
        // The BDI amount is the service's unit price minus its unit cost. For example, a price of
        // 120.00 and a cost of 100.00 give 20.00.
        bdi->text = formatarNumero(
            toDouble(linhas.value(tb_empreendimento_servico::serv_vl_preco_unitario))
                - toDouble(linhas.value(tb_empreendimento_servico::serv_vl_custo_unitario)),
            Dinheiro);
        sintetica->visible = true;
    };
    return sintetica;
}

// 5. The synthetic composition of the service, over `itens` (its rows, put there by the
// section's `beforePrint`): the unit-priced layout without productivity columns.
void ComposicaoSintetica(Section &s, DataSource &itens)
{
    const double w = Paisagem;
    // The section walks `itens`, not the report's own source, so its rows are only those loaded
    // for the current service.
    s.dataSource = &itens;
    s.title.height = 10;
    Legenda(s.title, 0.5, 0.3, 100, QStringLiteral("COMPOSIÇÃO SINTÉTICA"), true);
    // The 10-high title holds the heading at the top and a bar from 5, with the column captions on
    // it at 5.5.
    Barra(s.title, 5, w, 5);
    Rotulo(s.title, 0.5, 5.5, 4, QStringLiteral("*"));
    Rotulo(s.title, 6, 5.5, 25, QStringLiteral("CÓDIGO"));
    Rotulo(s.title, 32, 5.5, 120, QStringLiteral("DESCRIÇÃO DO INSUMO/SERVIÇO AUXILIAR"));
    Text *rotuloUn = Rotulo(s.title, 196.1, 5.5, 14, QStringLiteral("UN"));
    Text *rotuloQtd = Rotulo(s.title, 212.7, 5.5, 22, QStringLiteral("QTD"), Align::Right);
    Text *rotuloProd = Rotulo(s.title, 236, 5.5, 22, QStringLiteral("PROD"), Align::Right);
    Text *rotuloImpr = Rotulo(s.title, 259, 5.5, w - 259.5, QStringLiteral("IMPR"), Align::Right);
    Band &sd = s.detail;
    sd.height = 4.5;
    // The kind letter in the first column is read explicitly from `itens`.
    Campo(sd, 0.5, 0.3, 4, tb_composicao::comp_in_insumo, {}, Align::Left, &itens);
    Text *comp = sd.addText(6, 0.3, 25, 4, QString());
    comp->font = FonteDetalhe();
    Text *descricaoComp = sd.addMemo(32, 0.3, 163.8, 4, tb_insumo::insu_tx_descricao);
    descricaoComp->font = FonteDetalhe();
    Text *unComp = Campo(sd, 196.1, 0.3, 14, tb_insumo::insu_sg_unidade);
    Text *qtdComp
        = Campo(sd, 212.7, 0.3, 22, tb_composicao::comp_qn_quantidade, Quantidade, Align::Right);
    Text *prodComp
        = Campo(sd, 236, 0.3, 22, tb_composicao::comp_vl_produtividade, Dinheiro, Align::Right);
    Text *imprComp = Campo(
        sd, 259, 0.3, w - 259.5, tb_composicao::comp_vl_improdutividade, Dinheiro, Align::Right);
    // The title's beforePrint reads the unit-priced flag from the row `itens` is on when the title
    // prints. That flag decides the layout of the whole synthetic block.
    s.title.beforePrint = [=, &itens](Band &) {
        const bool unitario = letraDe(itens, tb_empreendimento_servico::serv_in_padrao) == u'U';
        for (Text *t : {rotuloProd, rotuloImpr, prodComp, imprComp})
            t->visible = !unitario;
        // When unit-priced, the description widens to 201.1, ending at 233.1. The unit and
        // quantity captions and fields then shift right to 232.8 and 250.8, into the space of the
        // hidden PROD and IMPR columns.
        descricaoComp->width = unitario ? 201.1 : 163.8;
        rotuloUn->left = unComp->left = unitario ? 232.8 : 196.1;
        rotuloQtd->left = qtdComp->left = unitario ? 250.8 : 212.7;
    };
    sd.beforePrint = [=, &itens](Band &) {
        // Each synthetic row's code is composed with its own source's abbreviation.
        comp->text = CodigoComFonte(itens.value(tb_composicao::comp_nr_codigo).toLongLong(),
            itens.text(tb_composicao::comp_sg_fonte).trimmed());
    };
}

// The page footer: the kinds' legend over the usual strip.
void RodapeComposicoes(Report &r, bool obra)
{
    // The usual footer strip is built first. Every item in it is then pushed down 4 and the band
    // grown by 4, which frees the top strip for the 3.5-high legend at 0.
    MontarRodape(r,
        obra ? QStringLiteral("RptRelacaoComposicoesObraForm")
             : QStringLiteral("RptRelacaoComposicoesEmprForm"));
    for (const auto &i : r.pageFooter.items())
        i->top += 4;
    r.pageFooter.height += 4;
    Text *legenda = r.pageFooter.addText(0.5, 0, Paisagem - 1, 3.5,
        QStringLiteral("* E = Equipamento, M = Material, P = Mão-de-obra, S = Serviço de terceiro, "
                       "O = Serviço Auxiliar"));
    legenda->font = FonteDetalhe(false, 7);
}

} // namespace

void TRptEmpreendimentoDataModule::Composicoes(
    Report &r, bool obra, const ImpressaoRelatorio &impressao)
{
    // This one data source drives the page, both groups, the analytic rows and the service footer.
    DataSetSource &linhas = dbpRelacaoComposicoesResumo;
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &linhas;
    CabecalhoEmpreendimento c;
    c.titulo = obra ? QStringLiteral("RELAÇÃO DE COMPOSIÇÕES DA OBRA")
                    : QStringLiteral("RELAÇÃO DE COMPOSIÇÕES DO EMPREENDIMENTO");
    c.rotuloCodigo = QStringLiteral("Cod. Empreendimento :");
    c.obra = obra;
    c.rotuloObra = QStringLiteral("Cod. Obra :");
    c.enderecoObra = obra;
    // The page header's height is whatever MontarCabecalho reports for the header it built.
    r.pageHeader.height = MontarCabecalho(r, fontesCabecalho(), c);

    // Whether the next input kind's heading is the service's first: its captions print.
    const auto primeiro = std::make_shared<bool>(false);
    // The outer group breaks on each service. Its header's afterPrint sets `primeiro`, so the
    // first simple kind after each service heading prints its captions.
    Group &servico = r.addGroup(QStringLiteral("CodigoServico"));
    CabecalhoServico(servico.header, linhas, obra);
    servico.header.afterPrint = [primeiro](Band &) { *primeiro = true; };
    // The inner group breaks whenever the input kind letter changes within the current service.
    CabecalhoTipo(
        r.addGroup(tb_composicao::comp_in_insumo).header, linhas, dbpEmpreendimento, primeiro);
    LinhasAnaliticas(r.detail, linhas);

    // The synthetic composition's section lives in the subreport inside the service footer.
    Section &s = ResumoServico(servico.footer, linhas, dbpEmpreendimento)->section();
    ComposicaoSintetica(s, dbpRelacaoComposicoesEmpreendimento);
    // Each service's rows taken from those its run read for every service.
    Q_ASSERT(impressao.composicoesServicos);
    data::ClientDataSet &itens = m_ds.cdsRelacaoComposicoesEmpreendimento;
    // Each time the section starts, `itens` is reloaded with the rows that `composicoesServicos`
    // holds for the current service's source and code. The shared pointer is captured by copy.
    s.beforePrint = [&itens, &linhas, composicoes = impressao.composicoesServicos] {
        itens.setData(composicoes->linhas(linhas.text(tb_fonte::font_sg_fonte).trimmed(),
            linhas.value(tb_servico::serv_nr_codigo).toLongLong()));
    };
    // The footer is built last, after the page header and the groups.
    RodapeComposicoes(r, obra);
}

} // namespace vosk::reports
