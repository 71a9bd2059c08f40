// The layout of "Relatório de Composições": per service, one of three composition subreports
// (DNIT standard, analytic with its synthetic part, synthetic alone), each with the service's
// boxed title and the summary of its costs, then the complementary description and the picture.

#include "client/reports/ComposicoesRelatorio.h"
#include "client/reports/DadosRelatorios.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/reports/RptRelacaoComposicoesFonteFrm.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbInsumo.h"

#include <QCheckBox>

namespace vosk::reports {

namespace {

// The grey used for every box border and separator line.
const QColor Linha = QColor(Qt::gray);

Shape *Caixa(Band &b, double esquerda, double topo, double largura, double altura)
{
    // A shaded box with a grey border. The shape is returned so callers can collect it and switch
    // its visibility.
    return b.addShape(esquerda, topo, largura, altura, CorSombreado(), Linha);
}

Text *Campo(Band &b, double esquerda, double topo, double largura, const QString &campo,
    const QString &formato = {}, Align alinhamento = Align::Left)
{
    // A data field 4 high in the detail font.
    Text *t = b.addField(esquerda, topo, largura, 4, campo, formato);
    t->font = FonteDetalhe();
    t->align = alinhamento;
    return t;
}

// The code ("00000") followed by "/" and the item's source.
Text *CodigoFonte(Band &b, double esquerda, double largura, const QString &codigo,
    const QString &fonte, DataSource &dados)
{
    Text *t = Campo(b, esquerda, 0.5, largura, codigo, QStringLiteral("00000"));
    // Appends "/" and the source to the formatted code: code 42 with source "SRC" shows
    // "00042/SRC". dados is held by reference and must outlive the report.
    t->onGetText
        = [&dados, fonte](QString &texto) { texto += QLatin1Char('/') + dados.text(fonte); };
    return t;
}

QString Dinheiro()
{
    // Money with two decimals.
    return QStringLiteral("##,##0.00");
}

QString Quantidade()
{
    // Quantities with four decimals.
    return QStringLiteral("##,##0.0000");
}

// The columns of the analytic and the synthetic compositions, with their captions.
const std::vector<double> ColunasCustos {0, 27, 201, 214, 235, 258};

QStringList RotulosCustos()
{
    // One caption for each entry of ColunasCustos, index by index; the description column has
    // none.
    return {QStringLiteral("CÓDIGO"), QString(), QStringLiteral("UN"), QStringLiteral("QTD"),
        QStringLiteral("CUSTO UNIT"), QStringLiteral("CUSTO TOTAL")};
}

// The fields of one line of the analytic or the synthetic composition.
struct CamposCustos
{
    QString codigo, fonte, descricao, unidade, quantidade, custo, total;
};

// One item of a composition: code/source, description, unit, quantity, unit and total cost.
void LinhaCustos(Band &d, double w, DataSource &dados, const CamposCustos &c)
{
    // The left edges match ColunasCustos, and each field ends before the next column: the unit at
    // 201, 12 wide, ends at 213, before the quantity at 214. The total runs to the right margin.
    CodigoFonte(d, 0, 26, c.codigo, c.fonte, dados);
    d.addMemo(27, 0.5, 172.8, 4, c.descricao)->font = FonteDetalhe();
    Campo(d, 201, 0.5, 12, c.unidade, {}, Align::Center);
    Campo(d, 214, 0.5, 20, c.quantidade, Quantidade(), Align::Right);
    Campo(d, 235, 0.5, 22, c.custo, Dinheiro(), Align::Right);
    Campo(d, 258, 0.5, w - 258, c.total, Dinheiro(), Align::Right);
}

} // namespace

void TRptRelacaoComposicoesFonteForm::MontarLayout()
{
    Report &r = rptRelacaoComposicoes;
    // Landscape A4, with one detail row for each service in m_servicos.
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &m_servicos;
    const double w = LarguraUtil(r);
    OpcoesCabecalho opcoes;
    opcoes.referencia = true;
    opcoes.moeda = true;
    const Cabecalho c = CabecalhoEmpresa(
        r.pageHeader, w, m_empresa, QStringLiteral("RELATÓRIO DE COMPOSIÇÕES"), opcoes);
    // The title shows the current source inside the report name, as "RELATÓRIO DE COMPOSIÇÕES (
    // SRC )".
    c.titulo->field = QStringLiteral("FONT_SG_FONTE");
    c.titulo->onGetText = [](QString &texto) {
        texto = QStringLiteral("RELATÓRIO DE COMPOSIÇÕES ( ") + texto + QStringLiteral(" )");
    };
    // Reads the calculated Referencia field of cdsRptServico.
    c.referencia->field = QStringLiteral("Referencia");
    c.referencia->onGetText = [](QString &texto) { texto.prepend(QStringLiteral("Ref : ")); };
    r.pageHeader.height = c.base + 1;

    Band &d = r.detail;
    // The band starts at height 1; PrepararServicoImpresso raises it when the description or the
    // picture is printed.
    d.height = 1;
    d.beforePrint = [this](Band &) { PrepararServicoImpresso(); };
    // Each subreport sits at the top of the detail band, and the description and picture items are
    // added after them.
    MontarSubDnit(w);
    MontarSubAnalitica(w);
    MontarSubSintetica(w);
    MontarDescricao(d, w);

    RodapePadrao(r, QString::fromUtf8(ProdutoOrcamentacao),
        QStringLiteral("RptRelacaoComposicoesFonteForm"));
    // The footer's bar in the boxes' grey.
    for (const auto &i : r.pageFooter.items()) {
        // Every footer shape, fill and outline alike, is repainted in the grey of the boxes.
        if (auto *s = dynamic_cast<Shape *>(i.get()))
            s->brush = s->pen = CorSombreado();
    }
}

// The boxed title of a composition: "CÓDIGO" over the service's code and source, its
// description, ("PROD. EQUIPE" over the crew production,) "UNID" over its unit; the bar with
// the composition's name.
void TRptRelacaoComposicoesFonteForm::MontarTituloServico(
    Section &secao, double w, const QString &composicao, bool dnit)
{
    Band &t = secao.title;
    t.height = 17;
    const double unid = w - 20;
    // The unit box takes the last 20; the DNIT title also fits a 26-wide crew-production box
    // before it. For example, with w at 277 the unit starts at 257 and production at 231.
    const double prod = dnit ? unid - 26 : unid;
    Caixa(t, 0, 0, 30, 10);
    Caixa(t, 30, 0, prod - 30, 10);
    Caixa(t, unid, 0, 20, 10);
    Rotulo(t, 1, 0.5, 28, QStringLiteral("CÓDIGO"), Align::Center);
    Text *codigo = Campo(
        t, 1, 5, 28, QStringLiteral("SERV_NR_CODIGO"), QStringLiteral("00000"), Align::Center);
    // The title reads the service from m_servicos, not from the subreport's own composition rows.
    codigo->source = &m_servicos;
    codigo->onGetText = [this](QString &texto) {
        texto += QLatin1Char('/') + m_servicos.text(QStringLiteral("FONT_SG_FONTE"));
    };
    Text *descricao = t.addMemo(31, 0.5, prod - 32, 9, QStringLiteral("SERV_TX_DESCRICAO"));
    descricao->source = &m_servicos;
    descricao->font = FonteDetalhe(true);
    if (dnit) {
        Caixa(t, prod, 0, 26, 10);
        Rotulo(t, prod + 1, 0.5, 24, QStringLiteral("PROD. EQUIPE"), Align::Center);
        Text *producao = Campo(
            t, prod + 1, 5, 24, QStringLiteral("SVPR_VL_PROD_EQUIPE"), Quantidade(), Align::Center);
        producao->source = &m_servicos;
    }
    Rotulo(t, unid + 1, 0.5, 18, QStringLiteral("UNID"), Align::Center);
    Text *unidade = Campo(t, unid + 1, 5, 18, QStringLiteral("SERV_SG_UNIDADE"), {}, Align::Center);
    unidade->source = &m_servicos;
    // The bar at 11, 5 high, carries the composition's name and fits within the title's height of
    // 17.
    Caixa(t, 0, 11, w, 5);
    Rotulo(t, 0, 11.5, w, composicao, Align::Center);
}

// "RESUMO DA COMPOSIÇÃO": the six totals of the service's price row in boxes.
void TRptRelacaoComposicoesFonteForm::MontarResumo(Band &b, double topo, double w)
{
    Caixa(b, 0, topo, w, 5);
    Rotulo(b, 0, topo + 0.5, w, QStringLiteral("RESUMO DA COMPOSIÇÃO"), Align::Center);
    const std::vector<std::pair<QString, QString>> colunas {
        {QStringLiteral("EQUIPAMENTO"), QStringLiteral("SVPR_VL_EQUIPAMENTO")},
        {QStringLiteral("MÃO-DE-OBRA"), QStringLiteral("SVPR_VL_MAODEOBRA")},
        {QStringLiteral("ENCARCO SOCIAL"), QStringLiteral("SVPR_VL_ENCARGOSOCIAL")},
        {QStringLiteral("MATERIAL"), QStringLiteral("SVPR_VL_MATERIAL")},
        {QStringLiteral("SERV. TERCEIRO"), QStringLiteral("SVPR_VL_TERCEIRO")},
        {QStringLiteral("CUSTO TOTAL"), QStringLiteral("SVPR_VL_UNITARIO")},
    };
    // Six equal columns across the width: with w at 277, each is about 46.2 wide.
    const double largura = w / double(colunas.size());
    for (size_t i = 0; i < colunas.size(); ++i) {
        const double x = largura * double(i);
        Caixa(b, x, topo + 5, largura, 5);
        // A white box under each caption holds that column's value.
        b.addShape(x, topo + 10, largura, 5, Qt::white, Linha);
        Rotulo(b, x, topo + 5.5, largura, colunas[i].first, Align::Center);
        Text *valor = Campo(
            b, x + 1, topo + 10.5, largura - 2, colunas[i].second, Dinheiro(), Align::Center);
        valor->source = &m_servicos;
        // Only the last value, the total cost, is bold.
        valor->font = FonteDetalhe(i + 1 == colunas.size());
    }
    // The band only grows: with topo at 1 it becomes at least 17.
    b.height = std::max(b.height, topo + 16);
}

// A composition subreport in the detail band over its rows: the service's boxed title (which
// sets the first-group flag again), shaded item lines and the cost summary.
Section &TRptRelacaoComposicoesFonteForm::MontarComposicao(SubReport *&sub, double w,
    DataSource &dados, const QString &composicao, bool dnit, bool &primeiro)
{
    // Added to the report's detail band at its top, so the subreport prints once for each service.
    sub = rptRelacaoComposicoes.detail.addSubReport(0, 0, w, 1);
    Section &s = sub->section();
    s.dataSource = &dados;
    MontarTituloServico(s, w, composicao, dnit);
    // The flag is a member captured by reference. It is set again each time a service's title
    // prints, so the column captions return for every service.
    s.title.beforePrint = [&primeiro](Band &) { primeiro = true; };
    s.detail.height = 4.5;
    SombrearLinha(s.detail, w, LinhaBranca);
    s.summary.height = 1;
    // The cost summary starts 1 below the last item line.
    MontarResumo(s.summary, 1, w);
    return s;
}

// Groups by kind of item: the kind's caption; the column captions on the first group of the
// service only.
void TRptRelacaoComposicoesFonteForm::MontarGrupos(Section &secao, data::ClientDataSet &dados,
    double w, const QStringList &rotulos, const std::vector<double> &colunas, bool &primeiro)
{
    const QString insumo = tb_composicao::comp_in_insumo;
    // The key is the item's kind, so a new header prints each time the kind changes between rows.
    Group &g = secao.addGroup([&dados, insumo] {
        return QVariant(QString(TipoComposicao(dados.fieldByName(insumo)->asString())));
    });
    Band &h = g.header;
    h.height = 9;
    Text *titulo = h.addText(1, 0.5, w - 2, 4, QString());
    titulo->font = FonteDetalhe(true);
    // Each caption over its column: as wide as it, the unit centred as the units are.
    QList<Text *> cabecalhos;
    for (int i = 0; i < rotulos.size(); ++i) {
        const double x = colunas[size_t(i)];
        // Each caption reaches one short of the next column, and the last one runs to w: "UN" at
        // 201 is 12 wide, before 214.
        const double fim = i + 1 < rotulos.size() ? colunas[size_t(i) + 1] - 1 : w;
        // The first two captions are left-aligned, the unit is centred, and the numbers are
        // right-aligned.
        const Align alinhamento = i < 2 ? Align::Left : i == 2 ? Align::Center : Align::Right;
        cabecalhos.append(Rotulo(h, x, 4.5, fim - x, rotulos[i], alinhamento));
    }
    // Sets the kind's title, with the period percentage, for each group. The full 9-high header
    // with captions prints only for the first group of a service; later groups get 4.5 and their
    // title alone.
    h.beforePrint = [this, &dados, insumo, titulo, cabecalhos, &primeiro](Band &b) {
        titulo->text = TituloTipoComposicao(
            TipoComposicao(dados.fieldByName(insumo)->asString()), EncargoSocialDoPeriodo());
        for (Text *t : cabecalhos)
            t->visible = primeiro;
        b.height = primeiro ? 9 : 4.5;
        primeiro = false;
    };
}

void TRptRelacaoComposicoesFonteForm::MontarSubAnalitica(double w)
{
    // The analytic composition runs over cdsRptComposicaoResumo.
    Section &s = MontarComposicao(subAnalitica, w, m_resumo, QStringLiteral("COMPOSIÇÃO ANALÍTICA"),
        false, m_primeiroGrupoAnalitica);
    MontarGrupos(
        s, cdsRptComposicaoResumo, w, RotulosCustos(), ColunasCustos, m_primeiroGrupoAnalitica);
    LinhaCustos(s.detail, w, m_resumo,
        {tb_insumo::insu_nr_codigo, tb_composicao_resumo::font_sg_fonte_insu,
            tb_insumo::insu_tx_descricao, tb_insumo::insu_sg_unidade,
            tb_composicao_resumo::insu_qn_quantidade, tb_composicao::comp_vl_custo_encargo,
            tb_composicao::comp_vl_total_encargo});
    // The inner synthetic part starts at 18 in the summary, just below the cost summary, which
    // ends at 17.
    MontarSubSinteticaInterna(s.summary, w);
    // The synthetic part: the direct items, when some of them is an auxiliary service.
    s.summary.beforePrint = [this](Band &) {
        // The direct composition is loaded only when the synthetic box is ticked. It then prints
        // inside the analytic one only when both boxes are ticked and an auxiliary service is
        // among its items.
        if (chkSintetica->isChecked())
            CarregarComposicao();
        subSinteticaInterna->visible
            = chkSintetica->isChecked() && chkAnalitica->isChecked() && TemServicoAuxiliar();
        // The direct composition is put back on its first row before the inner subreport prints
        // it.
        if (cdsRptComposicao.active())
            cdsRptComposicao.first();
    };
}

void TRptRelacaoComposicoesFonteForm::MontarSubSinteticaInterna(Band &b, double w)
{
    subSinteticaInterna = b.addSubReport(0, 18, w, 1);
    Section &s = subSinteticaInterna->section();
    s.dataSource = &m_composicao;
    Band &t = s.title;
    t.height = 11;
    Caixa(t, 0, 1, w, 5);
    Rotulo(t, 0, 1.5, w, QStringLiteral("COMPOSIÇÃO SINTÉTICA"), Align::Center);
    Barra(t, 6, w, 5);
    // Each caption over its column below, as wide as it and aligned as its values.
    struct RotuloColuna
    {
        double x, largura;
        QString texto;
        Align alinhamento;
    };
    // The captions sit 6 to the right of ColunasCustos, because the first 5 units hold the
    // COMP_IN_TIPO column.
    const RotuloColuna rotulos[] {{6, 26, QStringLiteral("CÓDIGO"), Align::Left},
        {33, 170, QStringLiteral("DESCRIÇÃO DO INSUMO/SERVIÇO AUXILIAR"), Align::Left},
        {204, 12, QStringLiteral("UN"), Align::Center},
        {217, 22, QStringLiteral("QTD"), Align::Right},
        {240, 22, QStringLiteral("PROD"), Align::Right},
        {263, w - 263, QStringLiteral("IMPR"), Align::Right}};
    for (const RotuloColuna &r : rotulos)
        Rotulo(t, r.x, 6.5, r.largura, r.texto, r.alinhamento);
    Band &d = s.detail;
    d.height = 4.5;
    SombrearLinha(d, w, LinhaBranca);
    Campo(d, 0, 0.5, 5, QStringLiteral("COMP_IN_TIPO"), {}, Align::Center);
    CodigoFonte(
        d, 6, 26, QStringLiteral("COMP_NR_CODIGO"), QStringLiteral("COMP_SG_FONTE"), m_composicao);
    d.addMemo(33, 0.5, 170, 4, QStringLiteral("DESCRICAO"))->font = FonteDetalhe();
    Campo(d, 204, 0.5, 12, QStringLiteral("UNIDADE"), {}, Align::Center);
    Campo(d, 217, 0.5, 22, QStringLiteral("COMP_QN_QUANTIDADE"), Quantidade(), Align::Right);
    Campo(d, 240, 0.5, 22, QStringLiteral("COMP_VL_PRODUTIVIDADE"), Quantidade(), Align::Right);
    Campo(d, 263, 0.5, w - 263, QStringLiteral("COMP_VL_IMPRODUTIVIDADE"), Quantidade(),
        Align::Right);
    s.summary.height = 1;
    // A grey line closes the inner composition.
    s.summary.addLine(0, 0.5, w)->color = Linha;
}

void TRptRelacaoComposicoesFonteForm::MontarSubSintetica(double w)
{
    Section &s = MontarComposicao(subSintetica, w, m_composicao,
        QStringLiteral("COMPOSIÇÃO SINTÉTICA"), false, m_primeiroGrupoSintetica);
    MontarGrupos(s, cdsRptComposicao, w, RotulosCustos(), ColunasCustos, m_primeiroGrupoSintetica);
    // Every group header of the synthetic composition shows the column captions.
    Band &h = s.groups().front()->header;
    // Wraps the handler set by MontarGrupos, copied beforehand. Raising the flag before each call
    // makes every group header show its captions at height 9.
    h.beforePrint = [previo = h.beforePrint, this](Band &b) {
        m_primeiroGrupoSintetica = true;
        previo(b);
    };
    LinhaCustos(s.detail, w, m_composicao,
        {QStringLiteral("COMP_NR_CODIGO"), QStringLiteral("COMP_SG_FONTE"),
            QStringLiteral("DescricaoSemEncargo"), QStringLiteral("UNIDADE"),
            QStringLiteral("COMP_QN_QUANTIDADE"), QStringLiteral("COMP_VL_CUSTO_UNITARIO"),
            QStringLiteral("COMP_VL_TOTAL_ENCARGO")});
}

void TRptRelacaoComposicoesFonteForm::MontarSubDnit(double w)
{
    // The DNIT composition builds its own group header instead of using MontarGrupos, because
    // equipment needs different columns.
    Section &s = MontarComposicao(subDnit, w, m_composicao,
        QStringLiteral("COMPOSIÇÃO PADRÃO DNIT"), true, m_primeiroGrupoDnit);

    // Equipment: its production, idleness and their costs; the rest: unit and total cost.
    const std::vector<double> equipamento {0, 27, 150, 161.4, 180, 197, 214, 237, 260};
    const std::vector<double> outros {0, 27, 189.7, 201.6, 221, 252};
    // The groups are keyed by the item kind of the current direct-composition row.
    Group &g = s.addGroup([this] {
        return QVariant(QString(TipoComposicao(
            cdsRptComposicao.fieldByName(QStringLiteral("COMP_IN_INSUMO"))->asString())));
    });
    Band &h = g.header;
    h.height = 9;
    Text *titulo = h.addText(1, 0.5, w - 2, 4, QString());
    titulo->font = FonteDetalhe(true);
    const auto rotulos = [&](const QStringList &textos, const std::vector<double> &x) {
        QList<Text *> itens;
        for (int i = 0; i < textos.size(); ++i) {
            // Each caption reaches one short of the next column, and the last runs to w.
            const double fim = i + 1 < textos.size() ? x[size_t(i) + 1] - 1 : w;
            itens.append(Rotulo(h, x[size_t(i)], 4.5, fim - x[size_t(i)], textos[i],
                i >= 3 ? Align::Right : (i == 2 ? Align::Center : Align::Left)));
        }
        return itens;
    };
    const QList<Text *> deEquipamento
        = rotulos({QStringLiteral("CÓDIGO"), QString(), QStringLiteral("UN"), QStringLiteral("QTD"),
                      QStringLiteral("PROD"), QStringLiteral("IMPR"), QStringLiteral("CUSTO PROD"),
                      QStringLiteral("CUSTO IMPR"), QStringLiteral("CUSTO TOTAL")},
            equipamento);
    const QList<Text *> deOutros
        = rotulos({QStringLiteral("CÓDIGO"), QString(), QStringLiteral("UN"), QStringLiteral("QTD"),
                      QStringLiteral("CUSTO UNIT"), QStringLiteral("CUSTO TOTAL")},
            outros);
    // Kind '1' always gets its full header with its own captions. Other kinds show captions only
    // while the flag is set, and only they clear it. So with equipment first, the next kind still
    // prints its captions at height 9, and the ones after print at 4.5.
    h.beforePrint = [this, titulo, deEquipamento, deOutros](Band &b) {
        const QChar tipo = TipoComposicao(
            cdsRptComposicao.fieldByName(QStringLiteral("COMP_IN_INSUMO"))->asString());
        titulo->text = TituloTipoComposicao(tipo, EncargoSocialDoPeriodo());
        const bool eqp = tipo == u'1';
        for (Text *t : deEquipamento)
            t->visible = eqp;
        for (Text *t : deOutros)
            t->visible = !eqp && m_primeiroGrupoDnit;
        b.height = eqp || m_primeiroGrupoDnit ? 9 : 4.5;
        if (!eqp)
            m_primeiroGrupoDnit = false;
    };

    Band &d = s.detail;
    CodigoFonte(
        d, 0, 26, QStringLiteral("COMP_NR_CODIGO"), QStringLiteral("COMP_SG_FONTE"), m_composicao);
    // The description stays 161.4 wide, ending at 188.4 before the unit at 189.7. For equipment it
    // narrows to 121.4 and ends at 148.4, before the unit moves to 150.
    Text *descricao = d.addMemo(27, 0.5, 161.4, 4, QStringLiteral("DescricaoSemEncargo"));
    descricao->font = FonteDetalhe();
    Text *unidade = Campo(d, 189.7, 0.5, 10, QStringLiteral("UNIDADE"), {}, Align::Center);
    Text *quantidade = Campo(
        d, 201.6, 0.5, 18, QStringLiteral("COMP_QN_QUANTIDADE"), Quantidade(), Align::Right);
    const QList<Text *> deEquipamento2 {
        Campo(d, 180, 0.5, 16, QStringLiteral("COMP_VL_PRODUTIVIDADE"), Quantidade(), Align::Right),
        Campo(
            d, 197, 0.5, 16, QStringLiteral("COMP_VL_IMPRODUTIVIDADE"), Quantidade(), Align::Right),
        Campo(d, 214, 0.5, 22, QStringLiteral("COMP_VL_CUSTO_PRODUTIVO"), Dinheiro(), Align::Right),
        Campo(d, 237, 0.5, 22, QStringLiteral("COMP_VL_CUSTO_IMPRODUTIVO"), Dinheiro(),
            Align::Right)};
    const QList<Text *> deOutros2 {
        Campo(d, 221, 0.5, 30, QStringLiteral("COMP_VL_CUSTO_ENCARGO"), Dinheiro(), Align::Right)};
    // The total is printed for every kind.
    Campo(d, 252, 0.5, w - 252, QStringLiteral("COMP_VL_TOTAL_ENCARGO"), Dinheiro(), Align::Right);
    // Runs for each item line and moves the shared fields between the two column sets.
    d.beforePrint = [this, descricao, unidade, quantidade, deEquipamento2, deOutros2](Band &) {
        const bool eqp
            = TipoComposicao(
                  cdsRptComposicao.fieldByName(QStringLiteral("COMP_IN_INSUMO"))->asString())
            == u'1';
        descricao->width = eqp ? 121.4 : 161.4;
        unidade->left = eqp ? 150.0 : 189.7;
        quantidade->left = eqp ? 161.4 : 201.6;
        for (Text *t : deEquipamento2)
            t->visible = eqp;
        for (Text *t : deOutros2)
            t->visible = !eqp;
    };
}

// After the compositions: the complementary description (the stored rich text) and the
// service's first picture, each in its box.
void TRptRelacaoComposicoesFonteForm::MontarDescricao(Band &b, double w)
{
    // The picture takes the last 62 of the width; the description box ends 2 before it.
    const double imagem = w - 62;
    m_itensDescricao = {Caixa(b, 0, 3, imagem - 2, 5)};
    m_itensDescricao.append(
        Rotulo(b, 0, 3.5, imagem - 2, QStringLiteral("DESCRIÇÃO COMPLEMENTAR"), Align::Center));
    RichText *rico
        = b.addRichText(1, 9, imagem - 4, 5, QStringLiteral("SERV_TX_DESCRICAO_COMPLEMENTAR"));
    rico->source = &m_servicos;
    rico->font = FonteDetalhe();
    m_itensDescricao.append(rico);
    m_itensImagem = {Caixa(b, imagem, 3, 62, 5)};
    m_itensImagem.append(Rotulo(b, imagem, 3.5, 62, QStringLiteral("ILUSTRAÇÃO"), Align::Center));
    // Inset 0.55 inside its 62-wide box, from top 9; it fits the 63-high band set in
    // PrepararServicoImpresso.
    m_imagem = b.addImage(imagem + 0.55, 9, 60.9, 52.9);
    m_imagem->center = true;
    m_itensImagem.append(m_imagem);
}

} // namespace vosk::reports
