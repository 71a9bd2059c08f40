
// The budget sheets of a work and of the undertaking, with sale prices or costs, and the
// undertaking's summary with one line per work.

#include "client/reports/ConsultasEmpreendimento.h"
#include "client/reports/LayoutEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"
#include "client/reports/engine/Formatting.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"

namespace vosk::reports {

using namespace layout;

namespace {

// Lays out the budget sheets and the undertaking summary, all in landscape. PlanilhaOrcamentaria
// chains four helpers: colunasPlanilha captions the columns from a ColunasPlanilha, cabecalhoObra
// adds a heading per work on the undertaking sheets, linhasPlanilha builds the detail row, and
// sumarioPlanilha closes with the totals and the amount in words. The two flags, empreendimento
// and venda, pick row source, title, column set, field names and footer, and the same pair and the
// same ColunasPlanilha reach every helper so captions line up with cells. Unit, quantity and price
// cells get their text at print time from CelulasDaLinha. ResumoEmpreendimento builds its own
// header block with informacoesResumo and prints one two-line row per work.
std::optional<Decimal> opcional(const DataSource &s, const QString &campo)
{
    return toDecimal(s.value(campo));
}

// A null or blank value both come out as an empty string after trimming.
QString textoCampo(const DataSource &s, const QString &campo)
{
    return s.value(campo).toString().trimmed();
}

// Two-decimal money pattern shared by rows, work headings and totals.
const QString Dinheiro = QStringLiteral("##,##0.00");

// The columns of a sheet: item, (service), description, unit, quantity, unit price, total,
// share.
struct ColunasPlanilha
{
    // item is 31 mm on undertaking sheets and 25 on work sheets; the service column exists only at
    // cost, 28 mm. descricao starts after both: 31 + 1 + 28 = 60 on the undertaking cost sheet, 25
    // + 1 + 0 = 26 on a work's sale sheet.
    explicit ColunasPlanilha(bool empreendimento, bool venda)
        : item(empreendimento ? 31 : 25)
        , servico(venda ? 0 : 28)
        , descricao(item + 1 + servico)
    { }
    // Declared in this order so descricao's initializer reads item and servico already set;
    // members initialise in declaration order, so swapping them would read uninitialised values.
    double item, servico, descricao;
    // Fixed x positions in mm on every sheet, so the description's width is un − descricao − 1,
    // e.g. 162 − 26 − 1 = 135 on a work's sale sheet.
    static constexpr double un = 162, qtd = 174, preco = 199, total = 226, pr = 259;
};

QString tituloPlanilha(bool empreendimento, bool venda)
{
    return empreendimento ? (venda ? QStringLiteral("PLANILHA ORÇAMENTÁRIA DO EMPREENDIMENTO")
                                   : QStringLiteral("PLANILHA DE CUSTOS DO EMPREENDIMENTO"))
                          : (venda ? QStringLiteral("PLANILHA ORÇAMENTÁRIA DA OBRA")
                                   : QStringLiteral("PLANILHA DE CUSTO DA OBRA"));
}

void colunasPlanilha(
    Report &r, double topo, const ColunasPlanilha &c, bool empreendimento, bool venda)
{
    const double w = Paisagem;
    std::vector<ColunaRotulo> colunas {{0.5, c.item, QStringLiteral("ITEM")}};
    // A service caption only on cost sheets, matching the cells linhasPlanilha adds there.
    if (!venda)
        colunas.push_back({c.item + 1, c.servico, QStringLiteral("SERVIÇO")});
    // Only the undertaking's cost sheet heads the share column with a bare %, every other sheet
    // with (%).
    colunas.insert(colunas.end(),
        {{c.descricao, c.un - c.descricao - 1, QStringLiteral("DESCRIÇÃO")},
            {c.un, 11, QStringLiteral("UN"), Align::Center},
            {c.qtd, 24, QStringLiteral("QTD"), Align::Right},
            {c.preco, 26, venda ? QStringLiteral("PREÇO UNIT") : QStringLiteral("CUSTO UNIT"),
                Align::Right},
            {c.total, 32, venda ? QStringLiteral("VALOR TOTAL") : QStringLiteral("CUSTO TOTAL"),
                Align::Right},
            {c.pr, w - c.pr - 0.5,
                empreendimento && !venda ? QStringLiteral("%") : QStringLiteral("(%)"),
                Align::Right}});
    MontarColunas(r, topo, colunas);
}

// The heading of a work in the undertaking's sheet, from the work's totals row `obra` (read
// again for each work by `lerObra`).
void cabecalhoObra(Band &cab, DataSource &obra, const ColunasPlanilha &c, bool venda,
    bool &linhaBranca, std::function<void()> lerObra)
{
    const double w = Paisagem;
    // One 4.5 mm line, shaded through the same linhaBranca flag the detail rows use.
    cab.height = 4.5;
    SombrearLinha(cab, w, linhaBranca);
    // Before each heading prints, lerObra reloads obra for the current work, so the four fields
    // below show that work's totals and not the previous work's.
    cab.beforePrint = [lerObra = std::move(lerObra)](Band &) { lerObra(); };
    Text *codigo = Campo(cab, 0.5, 0.3, c.item, tb_empreendimento_obra::obra_nr_codigo,
        QStringLiteral("00"), Align::Left, &obra);
    // The work's name spans from the description column to the total column, over unit, quantity
    // and price.
    Text *nome = Campo(cab, c.descricao, 0.3, c.total - c.descricao - 1,
        tb_empreendimento_obra::obra_tx_descricao, {}, Align::Left, &obra);
    // Sale sheets show the work's billing, cost sheets its direct cost.
    Text *valor = Campo(cab, c.total, 0.3, 32,
        venda ? tb_empreendimento_obra::obra_vl_faturamento
              : tb_empreendimento_obra::obra_vl_custo_direto,
        QStringLiteral("##,#00.00"), Align::Right, &obra);
    Text *parte = Campo(cab, c.pr, 0.3, w - c.pr - 0.5, tb_empreendimento_obra::obra_pr_total,
        Dinheiro, Align::Right, &obra);
    Negrito({codigo, nome, valor, parte}, true);
}

// The sheet's rows: a group's row in bold, the unit, quantity and price cells as the row's kind
// shows them, the cost sheet's service code with its source.
void linhasPlanilha(Band &d, DataSource &linhas, const ColunasPlanilha &c, bool empreendimento,
    bool venda, bool &linhaBranca)
{
    const double w = Paisagem;
    d.height = 4.5;
    SombrearLinha(d, w, linhaBranca);
    Text *codigoItem = Campo(d, 0.5, 0.3, c.item, QStringLiteral("CodigoItem"));
    Text *separador = nullptr;
    // Cost sheets split the service column: an 11 mm code, a 2 mm separator set per row, and the
    // source in the remaining 28 − 14 = 14 mm.
    if (!venda) {
        Campo(d, c.item + 1, 0.3, 11, tb_servico::serv_nr_codigo, QStringLiteral("0000"),
            Align::Right);
        separador = d.addText(c.item + 12, 0.3, 2, 4, QString());
        separador->font = FonteDetalhe();
        Campo(d, c.item + 14, 0.3, c.servico - 14, tb_fonte::font_sg_fonte);
    }
    Text *desc = d.addMemo(c.descricao, 0.3, c.un - c.descricao - 1, 4,
        tb_empreendimento_obra_orca::orca_tx_descricao);
    desc->font = FonteDetalhe();
    // Unit, quantity and unit price start empty; the hook below writes their text for each row.
    Text *unidade = d.addText(c.un, 0.3, 11, 4, QString());
    unidade->align = Align::Center;
    Text *quantidade = d.addText(c.qtd, 0.3, 24, 4, QString());
    quantidade->align = Align::Right;
    Text *unitario = d.addText(c.preco, 0.3, 26, 4, QString());
    unitario->align = Align::Right;
    for (Text *t : {unidade, quantidade, unitario})
        t->font = FonteDetalhe();
    // This field is what the total column prints; the total handed to CelulasDaLinha comes from
    // campoTotalLinha below, which differs from it on a work's sale sheet.
    const QString campoTotal = venda
        ? (empreendimento ? tb_empreendimento_obra_orca::orca_vl_total_venda
                          : tb_empreendimento_obra_orca::orca_vl_total_venda_unico)
        : tb_empreendimento_obra_orca::orca_vl_total_custo;
    Text *totalLinha = Campo(d, c.total, 0.3, 32, campoTotal, Dinheiro, Align::Right);
    Text *percentual = Campo(d, c.pr, 0.3, w - c.pr - 0.5,
        tb_empreendimento_obra_orca::orca_pr_item, Dinheiro, Align::Right);

    // Only a work's sale sheet reads the _unico quantity field; every other sheet reads
    // orca_qn_quantidade.
    const QString campoQuantidade = !empreendimento && venda
        ? tb_empreendimento_obra_orca::orca_qn_quantidade_unico
        : tb_empreendimento_obra_orca::orca_qn_quantidade;
    const QString campoPreco = venda ? tb_empreendimento_obra_orca::orca_vl_preco_venda
                                     : tb_empreendimento_obra_orca::orca_vl_preco_custo;
    const QString campoTotalLinha = venda ? tb_empreendimento_obra_orca::orca_vl_total_venda
                                          : tb_empreendimento_obra_orca::orca_vl_total_custo;
    // The share is bolded on group rows on every sheet but the undertaking's cost sheet.
    const bool percentualNegrito = venda || !empreendimento;
    // Copies the Text pointers and field names into the hook and holds linhas by reference, so the
    // source must outlive the band; the hook reads the row current at each print.
    d.beforePrint = [=, &linhas](Band &) {
        // A row is a group only when orca_in_item trims to exactly G.
        const bool grupo
            = textoCampo(linhas, tb_empreendimento_obra_orca::orca_in_item) == QLatin1String("G");
        const QString identacao
            = textoCampo(linhas, tb_empreendimento_obra_orca::orca_in_identacao);
        LinhaPlanilha l;
        l.grupo = grupo;
        // Only the first character of the indentation field counts; an empty field gives a null
        // QChar.
        l.identacao = identacao.isEmpty() ? QChar() : identacao.at(0);
        l.unidade = textoCampo(linhas, tb_empreendimento_obra_orca::orca_sg_unidade);
        // A missing quantity or price stays std::nullopt for CelulasDaLinha to handle, while a
        // missing total becomes a default Decimal.
        l.quantidade = opcional(linhas, campoQuantidade);
        l.preco = opcional(linhas, campoPreco);
        l.total = opcional(linhas, campoTotalLinha).value_or(Decimal());
        const CelulasPlanilha celulas = CelulasDaLinha(l);
        unidade->text = celulas.unidade;
        quantidade->text = celulas.quantidade;
        unitario->text = celulas.preco;
        // Set on every row, so a regular row printed after a group is turned back to regular.
        Negrito({codigoItem, desc, totalLinha}, grupo);
        percentual->font.setBold(grupo && percentualNegrito);
        // Cost sheets only; a null or invalid code is passed as std::nullopt, so SeparadorServico
        // sees rows without a service.
        if (separador) {
            const QVariant codigo = linhas.value(tb_servico::serv_nr_codigo);
            separador->text = SeparadorServico(grupo,
                codigo.isValid() && !codigo.isNull() ? std::optional<qint64>(codigo.toLongLong())
                                                     : std::nullopt);
        }
    };
}

// The summary: the amount in words and the totals of `totais` (the undertaking's or the
// work's), and the sale sheets' assessment note, kept hidden (no print shows it).
void sumarioPlanilha(Band &s, DataSource &totais, bool empreendimento, bool venda)
{
    const double w = Paisagem;
    // 30 mm on a work's sale sheet, for its two extra total lines; 22 mm on the other three
    // sheets.
    s.height = empreendimento || !venda ? 22 : 30;
    Barra(s, 1, w, 5);
    const QString campoValor = venda
        ? (empreendimento ? tb_empreendimento::empr_vl_faturamento
                          : tb_empreendimento_obra::obra_vl_faturamento)
        : (empreendimento ? tb_empreendimento::empr_vl_custo_direto
                          : tb_empreendimento_obra::obra_vl_custo_direto);
    Legenda(s, 1, 1.5, 100, QStringLiteral("Importa o presente orçamento em :"), true);
    ValorPorExtensoMemo(s, 1, 7, 150, totais, campoValor);
    // Each total line is a bold caption ending at 245 mm and a figure from 246 mm, read from
    // totais in bold header type.
    const auto linhaTotal
        = [&](double y, const QString &rotulo, const QString &campo, const QString &formato) {
              Legenda(s, 155, y, 90, rotulo, true, Align::Right);
              Text *v = Campo(s, 246, y, w - 246.5, campo, formato, Align::Right, &totais);
              v->font = FonteCabecalho(true);
          };
    // On a work's sale sheet the unit value sits at 7 mm, the factor at 11.5 mm and the total at
    // 16 mm; the other sheets put the total at 7 mm.
    double y = 7;
    if (!empreendimento && venda) {
        linhaTotal(y, QStringLiteral("VALOR UNIT DO ORÇAMENTO ======>>"),
            tb_empreendimento_obra::obra_vl_faturamento_unicio, Dinheiro);
        linhaTotal(y + 4.5, QStringLiteral("FATOR MULTIPLICADOR ======>>"),
            tb_empreendimento_obra::obra_nr_fator_multiplicador, QStringLiteral("00"));
        y += 9;
    }
    linhaTotal(y,
        venda ? (empreendimento ? QStringLiteral("VALOR TOTAL DO EMPREENDIMENTO ======>>")
                                : QStringLiteral("VALOR TOTAL DO ORÇAMENTO ======>>"))
              : (empreendimento ? QStringLiteral("CUSTO TOTAL DO EMPREENDIMENTO ======>>")
                                : QStringLiteral("CUSTO TOTAL DO ORÇAMENTO ======>>")),
        campoValor, Dinheiro);
    if (venda) {
        // %1 takes this or that phrase; the note sits 8 mm below the total line, at 24 mm on a
        // work's sale sheet and at 15 mm on the undertaking's.
        Text *nota = s.addMemo(1, y + 8, w - 2, 4,
            QStringLiteral("Obs:  Está incluso nos preços unitários %1 o assessoramento técnico "
                           "de %s, pago com recurso do governo do estado.")
                .arg(empreendimento ? QStringLiteral("deste empreendimento")
                                    : QStringLiteral("desta obra")));
        nota->font = FonteCabecalho();
        nota->name = empreendimento ? QStringLiteral("pplTaxaEmpr") : QStringLiteral("pplTaxaObra");
        nota->visible = false;
    }
}

} // namespace

// One of the four sheets: of a work or of the undertaking, at sale prices or at cost.
void TRptEmpreendimentoDataModule::PlanilhaOrcamentaria(
    Report &r, bool empreendimento, bool venda, const ImpressaoRelatorio &impressao)
{
    // The report iterates one of two row sources, the undertaking's rows or a single work's.
    DataSetSource &linhas
        = empreendimento ? dbpPlanilhaOrcamentariaEmpreendimento : dbpPlanilhaOrcamentariaObra;
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &linhas;

    CabecalhoEmpreendimento c;
    c.titulo = tituloPlanilha(empreendimento, venda);
    // Work sheets show the work's code, name and address in the header; undertaking sheets do not.
    c.codigoDaObra = !empreendimento;
    c.obra = !empreendimento;
    c.enderecoObra = !empreendimento;
    c.proposta = true;
    // Only the undertaking's cost sheet relabels the reference line.
    if (empreendimento && !venda)
        c.rotuloReferencia = QStringLiteral("Ref: ");
    const ColunasPlanilha colunas(empreendimento, venda);
    // The height MontarCabecalho returns is where the captions go; the same colunas object is
    // later given to the heading and row helpers.
    colunasPlanilha(r, MontarCabecalho(r, fontesCabecalho(), c), colunas, empreendimento, venda);

    if (empreendimento) {
        // Each work opens with its heading, its own totals read again for it.
        data::ClientDataSet &obra = m_ds.cdsEmpreendimentoObra;
        // Groups by work code, each group opening with the heading cabecalhoObra builds; the hook
        // reads both codes from the row being printed.
        cabecalhoObra(r.addGroup(tb_empreendimento_obra::obra_nr_codigo).header,
            dbpEmpreendimentoObra, colunas, venda, m_linhaBranca, [this, &obra, &linhas] {
                // Closed before the command text changes, then reopened, so the data set runs the
                // query for the current undertaking and work codes.
                obra.close();
                obra.setCommandText(consultas::TotaisObra(
                    linhas.value(tb_empreendimento::empr_nr_codigo).toLongLong(),
                    linhas.value(tb_empreendimento_obra::obra_nr_codigo).toLongLong(), m_firebird,
                    true));
                obra.open();
            });
    }
    linhasPlanilha(r.detail, linhas, colunas, empreendimento, venda, m_linhaBranca);
    // Both sources are cast to the common DataSource base, which the conditional operator needs as
    // one type.
    sumarioPlanilha(r.summary,
        empreendimento ? static_cast<DataSource &>(dbpEmpreendimento)
                       : static_cast<DataSource &>(dbpEmpreendimentoObra),
        empreendimento, venda);

    // Each of the four sheets has its own footer key; undertaking sheets replace the footer text
    // with the responsible's line when the print gives one.
    Text *rodape = MontarRodape(r,
        empreendimento ? (venda ? QStringLiteral("rptPlanilhaOrcamentariaEmpreendimentoForm")
                                : QStringLiteral("RptPlanilhaCustosEmpreendimentoForm"))
                       : (venda ? QStringLiteral("RptPlanilhaOrcamentariaObraForm")
                                : QStringLiteral("RptPlanilhaOrcamentariaCustoForm")));
    if (empreendimento && impressao.responsavel)
        rodape->text = *impressao.responsavel;
}

namespace {

// The summary's information on the undertaking under the company block, from `topo`; returns
// where the column bar goes.
double informacoesResumo(Band &h, DataSource &e, double topo)
{
    const double w = Paisagem;
    // Traced from topo: bar at topo, rows at topo + 6, + 10.5, + 15, + 19.5 and + 24, the proposal
    // date at + 28.5, and the return is topo + 33.5.
    double y = topo;
    Barra(h, y, w, 5);
    Rotulo(h, 1, y + 0.5, 100, QStringLiteral("INFORMAÇÕES DO EMPREENDIMENTO"));
    y += 6;
    // Puts the caption at x and the field right after it, at x + larguraRotulo, read from e in
    // header type; returns the field.
    const auto linha = [&](double x, double yy, double larguraRotulo, const QString &rotulo,
                           const QString &campo, const QString &formato, double largura) {
        Legenda(h, x, yy, larguraRotulo, rotulo, true);
        Text *t = Campo(h, x + larguraRotulo, yy, largura, campo, formato, Align::Left, &e);
        t->font = FonteCabecalho();
        return t;
    };
    linha(0, y, 38, QStringLiteral("Cod. Empreendimento:"), tb_empreendimento::empr_nr_codigo,
        QStringLiteral("00000"), 20);
    linha(150, y, 30, QStringLiteral("Referência:"), QStringLiteral("Referencia"), {}, 60);
    y += 4.5;
    linha(0, y, 38, QStringLiteral("Desc Empreendimento:"), tb_empreendimento::empr_tx_descricao,
        {}, w - 38);
    y += 4.5;
    linha(
        0, y, 38, QStringLiteral("Prof. Resp.:"), tb_empreendimento::empr_nm_responsavel, {}, 100);
    linha(
        150, y, 30, QStringLiteral("Operador Resp:"), tb_empreendimento::empr_tx_operador, {}, 100);
    y += 4.5;
    linha(0, y, 38, QStringLiteral("Prazo de Execução:"),
        tb_empreendimento::empr_nr_periodo_cronograma, QStringLiteral("00"), 8);
    // The time unit sits right after the 8 mm deadline field, at 38 + 8 = 46 mm.
    Campo(h, 46, y, 40, QStringLiteral("UnidadeTempo"), {}, Align::Left, &e)->font
        = FonteCabecalho();
    linha(150, y, 30, QStringLiteral("Encargo.:"), QStringLiteral("TipoEncargo"), {}, 25);
    Campo(h, 205, y, 40, tb_empreendimento::empr_pr_encargo_social, QStringLiteral("##,##0.0000%"),
        Align::Left, &e)
        ->font
        = FonteCabecalho();
    y += 4.5;
    linha(150, y, 30, QStringLiteral("B.D.I.:"), QStringLiteral("TipoBDI"), {}, 25);
    Campo(h, 205, y, 40, tb_empreendimento::empr_pr_bdi, QStringLiteral("##,##0.0000%"),
        Align::Left, &e)
        ->font
        = FonteCabecalho();
    // The observation shares the B.D.I. line on the left; its memo is pointed at e by hand, like
    // the fields built through Campo.
    Legenda(h, 0, y, 38, QStringLiteral("Observação:"), true);
    Text *obs = h.addMemo(38, y, 110, 4, tb_empreendimento::empr_tx_observacao);
    obs->source = &e;
    obs->font = FonteCabecalho();
    y += 4.5;
    Text *proposta
        = Campo(h, w - 100, y, 100, QStringLiteral("Data_Proposta"), {}, Align::Right, &e);
    proposta->font = FonteCabecalho(true);
    // 5 mm below the proposal date line; the column captions start there.
    return y + 5;
}

} // namespace

void TRptEmpreendimentoDataModule::ResumoEmpreendimento(
    Report &r, const ImpressaoRelatorio &impressao)
{
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &dbpResumoEmpreendimento;
    const double w = Paisagem;
    // Only the company block is built here; base.base is where it ends and the undertaking block
    // begins.
    const reports::Cabecalho base = CabecalhoEmpresa(
        r.pageHeader, w, dbpEmpresa, QStringLiteral("RESUMO DO EMPREENDIMENTO"), {false, false});
    const double y = informacoesResumo(r.pageHeader, dbpEmpreendimento, base.base);
    // x positions in mm of the numeric columns, shared by captions and cells.
    const double qtd = 150, unit = 170, total = 200, m2 = 232, pr = 258;
    MontarColunas(r, y,
        {{0.5, 10, QStringLiteral("COD")}, {12, 135, QStringLiteral("NOME E ENDEREÇO DA OBRA")},
            {qtd, 18, QStringLiteral("QTD"), Align::Right},
            {unit, 29, QStringLiteral("VALOR UNIT"), Align::Right},
            {total, 31, QStringLiteral("VALOR TOTAL"), Align::Right},
            {m2, 25, QStringLiteral("PREÇO/M²"), Align::Right},
            {pr, w - pr - 0.5, QStringLiteral("(%)"), Align::Right}});

    Band &d = r.detail;
    // 9 mm for two lines: the work's name in bold at 0.3 mm and its address at 4.6 mm.
    d.height = 9;
    SombrearLinha(d, w, m_linhaBranca);
    Campo(d, 0.5, 0.3, 10, tb_empreendimento_obra::obra_nr_codigo, QStringLiteral("00"));
    Text *nome = d.addMemo(12, 0.3, 135, 4, tb_empreendimento_obra::obra_tx_descricao);
    nome->font = FonteDetalhe(true);
    Text *endereco = d.addMemo(12, 4.6, 135, 4, QStringLiteral("Endereco_obra"));
    endereco->font = FonteDetalhe();
    // The multiplier factor fills the QTD column and obra_vl_faturamento_unicio the VALOR UNIT
    // column.
    Campo(d, qtd, 0.3, 18, tb_empreendimento_obra::obra_nr_fator_multiplicador, {}, Align::Right);
    Campo(d, unit, 0.3, 29, tb_empreendimento_obra::obra_vl_faturamento_unicio, Dinheiro,
        Align::Right);
    Campo(d, total, 0.3, 31, tb_empreendimento_obra::obra_vl_faturamento, Dinheiro, Align::Right);
    Campo(d, m2, 0.3, 25, tb_empreendimento_obra::obra_vl_preco_metro2, Dinheiro, Align::Right);
    Campo(d, pr, 0.3, w - pr - 0.5, tb_empreendimento_obra::obra_pr_total, Dinheiro, Align::Right);

    Band &s = r.summary;
    s.height = 22;
    Barra(s, 1, w, 5);
    Legenda(
        s, 1, 1.5, 120, QStringLiteral("Importa o presente empreendimento a quantia de :"), true);
    // The amount in words and the total both come from the undertaking's billing, not from the
    // work rows.
    ValorPorExtensoMemo(s, 1, 7, 150, dbpEmpreendimento, tb_empreendimento::empr_vl_faturamento);
    Legenda(
        s, 155, 7, 90, QStringLiteral("VALOR TOTAL DO EMPREENDIMENTO ====>>"), true, Align::Right);
    Campo(s, 246, 7, w - 246.5, tb_empreendimento::empr_vl_faturamento, Dinheiro, Align::Right,
        &dbpEmpreendimento)
        ->font
        = FonteCabecalho(true);
    // The assessment note, kept hidden (no print shows it).
    Text *taxa = s.addMemo(1, 15, w - 2, 4,
        QStringLiteral("Obs:  Está incluso nos preços unitários deste empreendimento o "
                       "assessoramento técnico de %s, pago com recurso do governo do estado."));
    taxa->font = FonteCabecalho();
    taxa->name = QStringLiteral("pplTaxaResu");
    taxa->visible = false;
    // As on the undertaking sheets, the footer text becomes the responsible's line when the print
    // gives one.
    Text *rodape = MontarRodape(r, QStringLiteral("RptResumoEmpreendimentoForm"));
    if (impressao.responsavel)
        rodape->text = *impressao.responsavel;
}

} // namespace vosk::reports
