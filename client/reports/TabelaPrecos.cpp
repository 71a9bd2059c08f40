/*
 * Builds and prints the price table shared by the inputs and services windows. The constructor
 * names the data sets, prepares the source, period, configuration and company lookups, and adds a
 * calculated Valor column to the list. It then builds the parameter panel, opens the default
 * source and the periods, and lays out the report. GerarRelatorio runs the price procedure into
 * cdsPreco and copies it into m_precos, which the list's OnCalcFields reads. It then opens the
 * list and computes per-group counts including subgroups, which decide which group headings print.
 * Finally it fills the title, reference and total before printing.
 */
#include "client/reports/TabelaPrecos.h"

#include "client/reports/DadosRelatorios.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/reports/engine/Formatting.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"

#include <QFormLayout>

namespace vosk::reports {

QString SqlItensAtivosPorGrupo(const QString &grupo, const QString &tabela, const QString &item)
{
    // The prefixes and table name are spliced into the text, and only the source is bound. With
    // ("gpsv", "tb_servico", "serv") it groups tb_servico by gpsv_nr_codigo over rows with
    // serv_in_desativado = 'N'. A group without active items gives no row.
    return QStringLiteral("SELECT %1_nr_codigo AS grupo, count(*) AS total FROM %2 "
                          "WHERE font_sg_fonte = :fonte AND %3_in_desativado = 'N' "
                          "GROUP BY %1_nr_codigo")
        .arg(grupo, tabela, item);
}

QString SqlServicosAtivos()
{
    return QStringLiteral("SELECT count(*) AS total FROM tb_servico WHERE font_sg_fonte = :fonte "
                          "AND serv_in_desativado = 'N'");
}

TRptTabelaPrecosForm::TRptTabelaPrecosForm(
    const Nomes &nomes, data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(nomes.titulo, broker, parent)
    , m_nomes(nomes)
{
    definirRelatorio(rptTabela);
    nomearConjunto(cdsGrupos, "cdsGrupos");
    nomearConjunto(cdsTabela, "cdsTabela");
    nomearConjunto(cdsFonte, "cdsFonte");
    nomearConjunto(cdsPeriodo, "cdsPeriodo");
    nomearConjunto(cdsConfig, "cdsConfig");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    nomearConjunto(cdsPreco, "cdsPreco");
    PrepararFontes(cdsFonte, broker);
    PrepararPeriodos(cdsPeriodo, broker);
    PrepararConfig(cdsConfig, broker);
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Formatado);
    cdsGrupos.setRemoteServer(&broker);
    cdsGrupos.setProviderName(nomes.provedorGrupos);
    // Both lists start without a statement. GerarRelatorio sets each one's procedure call before
    // opening it.
    PrepararLista(cdsPreco, broker, QString());
    PrepararLista(cdsTabela, broker, QString());
    // Valor does not come from the list's rows. OnCalcFields fills it per row from m_precos, so
    // the prices must be read before the list is used.
    cdsTabela.addField(
        QStringLiteral("Valor"), packet::FieldType::Numeric, 0, data::FieldKind::Calculated, 2);
    const QString codigo = nomes.item + QStringLiteral("_nr_codigo");
    // A row without an item code, or whose code has no price in m_precos, gets Valor cleared so it
    // prints empty. For example, item 120 priced at 15.30 shows 15.30, and item 121 absent from
    // the map shows nothing.
    cdsTabela.OnCalcFields = [this, codigo](data::ClientDataSet &ds) {
        const data::Field *item = ds.fieldByName(codigo);
        data::Field *valor = ds.fieldByName(QStringLiteral("Valor"));
        const auto preco
            = item->isNull() ? m_precos.constEnd() : m_precos.constFind(item->asInteger());
        if (preco == m_precos.constEnd())
            valor->clear();
        else
            valor->setAsDecimal(*preco);
    };

    lkpFonte = new SeletorLista(cdsFonte, TextoFonte, this);
    lkpFonte->setObjectName(QStringLiteral("lkpFonte"));
    lkpPeriodo = new SeletorLista(cdsPeriodo, TextoDoPeriodo, this);
    lkpPeriodo->setObjectName(QStringLiteral("lkpPeriodo"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fonte"), lkpFonte);
    form->addRow(QStringLiteral("Período"), lkpPeriodo);
    painelParametros()->addLayout(form);

    // The default source is chosen before the periods open. The period selector is reloaded
    // afterwards so it lists the rows just opened, and the layout is built last.
    AbrirFontePadrao(*lkpFonte, cdsFonte, cdsConfig);
    AbrirPeriodos(cdsPeriodo, true);
    lkpPeriodo->recarregar();
    MontarLayout();
}

TRptTabelaPrecosForm::~TRptTabelaPrecosForm() = default;

QString TRptTabelaPrecosForm::TextoGrupo(const QString &caminho, qint64 contagem)
{
    // The path followed directly by the count, formatted with the grouping mask, in brackets with
    // no space between, e.g. "path(1,234)" at the mask's separators.
    return caminho + QLatin1Char('(') + formatValue(contagem, QStringLiteral("##,###,##0"))
        + QLatin1Char(')');
}

QString TRptTabelaPrecosForm::Fonte() const
{
    // The code of cdsFonte's current row. Every query of a print binds or passes this value.
    return cdsFonte.fieldByName(tb_fonte::font_sg_fonte)->asString();
}

void TRptTabelaPrecosForm::MontarLayout()
{
    Report &r = rptTabela;
    // Only with margensProprias does the layout fix A4 portrait and its own margins.
    // GerarRelatorio passes the negation of this flag to Imprimir.
    if (m_nomes.margensProprias) {
        r.setPaper(QPageSize::A4, QPageLayout::Portrait);
        r.page.setMargins(QMarginsF(13.97, 6.35, 6.35, 6.35));
    }
    const QString item = m_nomes.item;
    Cabecalho c;
    OpcoesLista opcoes;
    opcoes.cabecalho.referencia = true;
    opcoes.cabecalho.moeda = true;
    // MontarLista builds the page header and the four column captions and returns the usable width
    // w. The group shading, the heading text and the basket mark are all placed by w.
    const double w = MontarLista(r, QPageLayout::Portrait, m_tabela, m_empresa,
        m_nomes.tituloRelatorio,
        {{0, 18, QStringLiteral("CÓDIGO"), Align::Center}, {19, 130.4, QStringLiteral("DESCRIÇÃO")},
            {150, 10, QStringLiteral("UN"), Align::Center},
            {161, 22, m_nomes.rotuloCusto, Align::Right}},
        4.5, LinhaBranca, m_nomes.identificador, opcoes, &c);
    // The header's title and reference texts are kept so that GerarRelatorio can rewrite them for
    // each print's source and period.
    m_titulo = c.titulo;
    m_referencia = c.referencia;

    const QString grupo = m_nomes.grupo + QStringLiteral("_nr_codigo");
    Group &g = r.addGroup(grupo);
    g.header.height = 5;
    if (m_nomes.gruposSombreados)
        SombrearLinha(g.header, w, LinhaBranca);
    Text *cabecalho = g.header.addText(1, 0.5, w - 2, 4, QString());
    cabecalho->font = FonteDetalhe(true);
    const QString arvore = m_nomes.grupo + QStringLiteral("_tx_descricao_tree");
    // A group without active items, here or below, prints no heading.
    g.header.beforePrint = [this, grupo, arvore, cabecalho](Band &b) {
        // A group missing from m_contagens counts 0 and is hidden. For example, a group with no
        // active items of its own but a subgroup with 3 shows "path(3)".
        const qint64 n = m_contagens.value(cdsTabela.fieldByName(grupo)->asInteger());
        b.visible = n > 0;
        cabecalho->text = TextoGrupo(cdsTabela.fieldByName(arvore)->asString(), n);
    };

    Band &d = r.detail;
    d.keepTogether = true;
    Text *codigo
        = d.addField(0, 0.5, 18, 4, item + QStringLiteral("_nr_codigo"), QStringLiteral("00000"));
    codigo->align = Align::Center;
    d.addMemo(19, 0.5, 130.4, 4, item + QStringLiteral("_tx_descricao"))->align = Align::Justify;
    d.addField(150, 0.5, 10, 4, item + QStringLiteral("_sg_unidade"))->align = Align::Center;
    d.addField(161, 0.5, 22, 4, QStringLiteral("Valor"), QStringLiteral("##,##0.00"))->align
        = Align::Right;
    // The mark sits in the last 4 mm before w, after the price column.
    Text *cesta = d.addText(w - 4, 0.5, 4, 4, QStringLiteral("#"));
    // The detail font is set once over the items present at this point, so a text added later
    // keeps its default font.
    for (const auto &i : d.items()) {
        if (auto *t = dynamic_cast<Text *>(i.get()))
            t->font = FonteDetalhe();
    }
    // A row of a group alone prints nothing; "#" marks an input of the basic basket.
    const QString campoCodigo = item + QStringLiteral("_nr_codigo");
    d.beforePrint = [this, campoCodigo, cesta](Band &b) {
        b.visible = !cdsTabela.fieldByName(campoCodigo)->isNull();
        // findField, unlike fieldByName, is checked for null here: a list without the basket
        // column never shows the mark.
        const data::Field *f = cdsTabela.findField(tb_insumo::insu_in_cesta_basica);
        cesta->visible = f && f->asString() == QLatin1String("S");
    };

    Band &s = r.summary;
    s.height = 6;
    Barra(s, 0.5, w, 5);
    Rotulo(s, 1, 1, 80, m_nomes.rotuloTotal);
    // The total's label starts empty and GerarRelatorio writes TotalGeral into it.
    lblTotal = Rotulo(s, 81, 1, 40, QString());
}

QList<GrupoPai> TRptTabelaPrecosForm::ArvoreGrupos()
{
    // Closing and reopening re-reads the group tree on every print.
    cdsGrupos.close();
    cdsGrupos.open();
    const data::Field *codigo = cdsGrupos.fieldByName(m_nomes.grupo + QStringLiteral("_nr_codigo"));
    const data::Field *pai
        = cdsGrupos.fieldByName(m_nomes.grupo + QStringLiteral("_nr_codigo_pai"));
    QList<GrupoPai> grupos;
    for (cdsGrupos.first(); !cdsGrupos.eof(); cdsGrupos.next())
        grupos.append({codigo->asInteger(), pai->asInteger()});
    return grupos;
}

QHash<qint64, qint64> TRptTabelaPrecosForm::ItensAtivosPorGrupo()
{
    data::ClientDataSet contagem;
    PrepararLista(contagem, broker(),
        SqlItensAtivosPorGrupo(m_nomes.grupo, m_nomes.tabelaItens, m_nomes.item));
    contagem.setParam(QStringLiteral("fonte"), Fonte());
    contagem.open();
    QHash<qint64, qint64> itens;
    // Each row holds one group's own active items; subgroups are added later by
    // TotaisComSubgrupos.
    for (contagem.first(); !contagem.eof(); contagem.next())
        itens.insert(contagem.fieldByName(QStringLiteral("grupo"))->asInteger(),
            contagem.fieldByName(QStringLiteral("total"))->asInteger());
    return itens;
}

void TRptTabelaPrecosForm::LerPrecos()
{
    m_precos.clear();
    const data::Field *codigo = cdsPreco.fieldByName(m_nomes.item + QStringLiteral("_nr_codigo"));
    const data::Field *preco = cdsPreco.fieldByName(m_nomes.campoPreco);
    for (cdsPreco.first(); !cdsPreco.eof(); cdsPreco.next()) {
        // Items with a null price are left out, so they print empty like unpriced items. If a code
        // appears twice, QHash::insert keeps the later price.
        if (!preco->isNull())
            m_precos.insert(codigo->asInteger(), preco->asDecimal());
    }
}

void TRptTabelaPrecosForm::GerarRelatorio()
{
    {
        // The inner block ends the wait object's scope before Imprimir runs.
        shell::EsperaAberta espera;
        const bool firebird = shell::DialetoFirebird();
        const QString fonte = Fonte();
        cdsPreco.close();
        // The price procedure takes the source and the year, month and order of the selected
        // period row. The Firebird flag chooses how the call is written.
        cdsPreco.setCommandText(ChamadaProcedimento(m_nomes.procedimentoPrecos,
            {fonte, qint64(AnoDe(cdsPeriodo)), qint64(MesDe(cdsPeriodo)),
                qint64(OrdemDe(cdsPeriodo))},
            firebird));
        cdsPreco.open();
        // Prices are copied before cdsTabela reopens so that its calculated Valor reads this
        // period's prices, not the previous print's.
        LerPrecos();
        cdsTabela.close();
        cdsTabela.setCommandText(
            ChamadaProcedimento(m_nomes.procedimentoLista, ArgumentosLista(), firebird));
        cdsTabela.open();
        // Each group's count includes its subgroups' counts, so a parent whose items all sit in
        // subgroups still shows its heading.
        m_contagens = TotaisComSubgrupos(ArvoreGrupos(), ItensAtivosPorGrupo());
        m_titulo->text = m_nomes.tituloRelatorio + QStringLiteral(" (") + fonte + QLatin1Char(')');
        m_referencia->text = QStringLiteral("Ref : ") + TextoDoPeriodo(cdsPeriodo);
        // The summary figure comes from the concrete window's TotalGeral, not from the printed
        // rows.
        lblTotal->text = formatValue(TotalGeral(), QStringLiteral("##,###,##0"));
        cdsEmpresa.close();
        cdsEmpresa.open();
    }
    Imprimir(rptTabela, !m_nomes.margensProprias);
}

} // namespace vosk::reports
