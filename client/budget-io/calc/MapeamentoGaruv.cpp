/*
 * Turns the rows of a contractor file's members (Obra.dat, Orcamento.dat, Cronograma.dat) into the
 * column lists of an undertaking, its one work (code 1), its budget rows and its schedule rows,
 * all keyed by the undertaking code that CodigoEmpreendimentoGaruv picks. Several file fields feed
 * more than one column (a figure and its _lici bid copy, the work's values and the header's), and
 * CampoGaruv maps each of those columns back to the field, so a refusal about a column names what
 * the file brought. Item numbers are checked by MotivoNumerosItemGaruv before rows are mapped.
 * RenumeracaoGaruv and PerguntaRenumeracaoGaruv find which numbers the sheet's renumbering would
 * change and phrase the question put to the user before the import.
 */
#include "client/budget-io/calc/MapeamentoGaruv.h"

#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/budget/calc/NumeracaoItens.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraCron.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"
#include "core/Numeros.h"

#include <QHash>

#include <cmath>

namespace vosk::budgetio {

namespace {

// Reads a field by the file's lower-case name for it, as the QVariant the record holds.
QVariant De(const RegistroGaruv &r, const char *coluna)
{
    return r.value(QLatin1String(coluna));
}

// A null field gives an empty QString, so callers only test for emptiness and never see a null's
// text.
QString TextoDe(const RegistroGaruv &r, const char *coluna)
{
    const QVariant v = De(r, coluna);
    return v.isNull() ? QString() : v.toString();
}

// Appends each column with 0.0, for the totals the file does not bring, so they start at zero
// rather than empty.
void Zerar(Colunas &c, std::initializer_list<QString> colunas)
{
    for (const QString &coluna : colunas)
        c.append({coluna, 0.0});
}

} // namespace

// Maps the file's period code: "A" to "S", "B" to "Q", "D" to "A"; "C", a null and any other text
// give "M", so an unknown code never refuses the file.
QString UnidadeTempoCronograma(const QVariant &codigo)
{
    const QString c = codigo.isNull() ? QString() : codigo.toString();
    if (c == u"A")
        return QStringLiteral("S");
    if (c == u"B")
        return QStringLiteral("Q");
    if (c == u"D")
        return QStringLiteral("A");
    return QStringLiteral("M"); // 'C', and any other value
}

// Only the exact text "C" stays "C"; a null, a lower-case "c" or any other value gives "A".
QString IndicadorCalculado(const QVariant &indicador)
{
    return !indicador.isNull() && indicador.toString() == u"C" ? QStringLiteral("C")
                                                               : QStringLiteral("A");
}

// Rounds a schedule figure to a whole number, halves to even: 2.5 gives 2, 3.5 gives 4, 2.6 gives
// 3. A null or invalid value stays empty.
QVariant InteiroMetadePar(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    bool ok = false;
    const double v = valor.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return valor; // left to the column's conversion, which refuses it
    const double inteiro = std::nearbyint(v); // the default rounding: halves to even
    if (std::abs(inteiro) >= 9007199254740992.0) // 2^53: beyond any column
        return inteiro;
    // Below 2^53 the double holds the integer exactly, so the conversion to qint64 is exact; 1e300
    // stays a double, since converting it would overflow qint64.
    return qint64(inteiro);
}

// A first-level item is a group even when it has a unit, and any row with a blank or all-space
// unit is a group ("G"); every other row is an item ("I").
QString TipoLinhaOrcamento(const QString &numeroItem, const QString &unidade)
{
    return budget::NivelItem(numeroItem) == 1 || unidade.trimmed().isEmpty() ? QStringLiteral("G")
                                                                             : QStringLiteral("I");
}

// Keeps the proposed code when no undertaking has it or when previa is set; otherwise takes the
// gap the caller found. Example: proposed 7 already exists and the gap is 12, giving 12; a null
// gap or one of 0 or below gives 1.
qint64 CodigoEmpreendimentoGaruv(qint64 proposto, bool existe, bool previa, const QVariant &lacuna)
{
    if (!existe || previa)
        return proposto;
    const qint64 codigo = lacuna.isNull() ? 0 : lacuna.toLongLong();
    return codigo > 0 ? codigo : 1;
}

// The undertaking's header: the file's responsible is also its operator, the social charges and
// BDI go to both the plain and the _lici columns, the company and period order are 1, and it is
// marked imported with every automatic calculation off; `agora` is its registration date.
Colunas CabecalhoGaruv(const RegistroGaruv &obra, qint64 codigo, const QDateTime &agora)
{
    const QVariant responsavel = De(obra, "obra_nm_responsavel");
    Colunas c = {
        {tb_empreendimento::empr_nr_codigo, codigo},
        {tb_empreendimento::empr_tx_descricao, De(obra, "obra_tx_objeto")},
        {tb_empreendimento::empr_nr_codigo_empresa, 1},
        {tb_empreendimento::empr_nm_responsavel, responsavel},
        {tb_empreendimento::empr_tx_operador, responsavel},
        {tb_empreendimento::empr_in_encargo_social,
            IndicadorCalculado(De(obra, "obra_in_encargo_social"))},
        {tb_empreendimento::empr_pr_encargo_social, De(obra, "obra_pr_encargo_social")},
        {tb_empreendimento::empr_pr_encargo_social_lici, De(obra, "obra_pr_encargo_social")},
        {tb_empreendimento::empr_in_bdi, IndicadorCalculado(De(obra, "obra_in_bdi"))},
        {tb_empreendimento::empr_pr_bdi, De(obra, "obra_pr_bdi")},
        {tb_empreendimento::empr_pr_bdi_lici, De(obra, "obra_pr_bdi")},
        {tb_empreendimento::empr_vl_custo_direto, De(obra, "obra_vl_custo_direto")},
        {tb_empreendimento::empr_vl_admin_obra, De(obra, "obra_vl_custo_indireto")},
        {tb_empreendimento::empr_vl_encargo_fiscal, De(obra, "obra_vl_imposto")},
        {tb_empreendimento::empr_vl_faturamento, De(obra, "obra_vl_faturamento_total")},
        {tb_periodo::peri_nr_ano, De(obra, "obra_nr_ano_ref")},
        {tb_periodo::peri_nr_mes, De(obra, "obra_nr_mes_ref")},
        {tb_periodo::peri_nr_ordem, 1},
        {tb_empreendimento::empr_tx_observacao, De(obra, "obra_tx_observacao")},
        {tb_empreendimento::empr_in_periodo_cronograma,
            UnidadeTempoCronograma(De(obra, "obra_in_periodo"))},
        {tb_empreendimento::empr_nr_periodo_cronograma, De(obra, "obra_nr_periodo_exec")},
        {tb_empreendimento::empr_in_imported, QStringLiteral("S")},
        {tb_empreendimento::empr_in_calculo_automatico, QStringLiteral("N")},
        {tb_empreendimento::empr_in_calculo_refeicao, QStringLiteral("N")},
        {tb_empreendimento::empr_in_calculo_transporte, QStringLiteral("N")},
        {tb_empreendimento::empr_dt_cadastro, agora},
    };
    // Totals by kind of cost are not in the file; they are written as zero, after the columns
    // taken from it.
    Zerar(c,
        {tb_empreendimento::empr_vl_admin_central, tb_empreendimento::empr_vl_lucro,
            tb_empreendimento::empr_vl_total_equipamento, tb_empreendimento::empr_vl_total_material,
            tb_empreendimento::empr_vl_total_maodeobra,
            tb_empreendimento::empr_vl_total_encargosocial,
            tb_empreendimento::empr_vl_total_terceiro, tb_empreendimento::empr_vl_total_outros});
    return c;
}

// The undertaking's only work, code 1, starting at period 1 and lasting the file's execution
// periods. The direct cost goes to both its unit column and its total column, and the address
// columns other than the location take fixed texts rather than file values.
Colunas ObraGaruv(const RegistroGaruv &obra, qint64 codigo)
{
    const QVariant custoDireto = De(obra, "obra_vl_custo_direto");
    Colunas c = {
        {tb_empreendimento::empr_nr_codigo, codigo},
        {tb_empreendimento_obra::obra_nr_codigo, 1},
        {tb_empreendimento_obra::obra_tx_descricao, De(obra, "obra_tx_objeto")},
        {tb_empreendimento_obra::obra_tx_endereco, De(obra, "obra_tx_localizacao")},
        {tb_empreendimento_obra::obra_tx_municipio, QStringLiteral("Varonde")},
        {tb_empreendimento_obra::obra_sg_estado, QStringLiteral("BV")},
        {tb_empreendimento_obra::obra_nr_periodo_inicio, 1},
        {tb_empreendimento_obra::obra_nr_periodo_cronograma, De(obra, "obra_nr_periodo_exec")},
        {tb_empreendimento_obra::obra_vl_custo_direto_unico, custoDireto},
        {tb_empreendimento_obra::obra_vl_custo_direto, custoDireto},
        {tb_empreendimento_obra::obra_vl_admin_obra, De(obra, "obra_vl_custo_indireto")},
        {tb_empreendimento_obra::obra_vl_encargo_fiscal, De(obra, "obra_vl_imposto")},
        {tb_empreendimento_obra::obra_vl_faturamento, De(obra, "obra_vl_faturamento_total")},
        {tb_empreendimento_obra::obra_tx_observacao, De(obra, "obra_tx_observacao")},
    };
    Zerar(c,
        {tb_empreendimento_obra::obra_vl_admin_central, tb_empreendimento_obra::obra_vl_lucro,
            tb_empreendimento_obra::obra_vl_total_equipamento,
            tb_empreendimento_obra::obra_vl_total_material,
            tb_empreendimento_obra::obra_vl_total_maodeobra,
            tb_empreendimento_obra::obra_vl_total_encargosocial,
            tb_empreendimento_obra::obra_vl_total_terceiro,
            tb_empreendimento_obra::obra_vl_total_outros});
    // A multiplier of 1, so the work's totals equal its unit's and the direct cost written to both
    // columns agrees.
    c.append({tb_empreendimento_obra::obra_nr_fator_multiplicador, 1});
    return c;
}

// A budget row of work 1, keyed by the file's orca_cd_item. Every row, group or item, takes the
// file's sale total and share of the budget, also as bid figures; only a row with a non-blank unit
// takes its quantity and prices.
Colunas OrcamentoGaruv(
    const RegistroGaruv &linha, qint64 codigo, const std::optional<ConversaoServico> &conversao)
{
    const QString numero = TextoDe(linha, "orca_nr_item");
    const QString unidade = TextoDe(linha, "orca_sg_unidade");
    Colunas c = {
        {tb_empreendimento::empr_nr_codigo, codigo},
        {tb_empreendimento_obra::obra_nr_codigo, 1},
        {tb_empreendimento_obra_orca::orca_nr_codigo, De(linha, "orca_cd_item")},
        {tb_empreendimento_obra_orca::orca_nr_item, De(linha, "orca_nr_item")},
    };
    // With a service conversion the row is tied to that source and service and flagged "S";
    // without one these columns are left out.
    if (conversao) {
        c.append({tb_fonte::font_sg_fonte, conversao->fonte});
        c.append({tb_empreendimento_obra_orca::orca_in_serv_insu, QStringLiteral("S")});
        c.append({tb_servico::serv_nr_codigo, conversao->servico});
    }
    c.append({tb_empreendimento_obra_orca::orca_tx_descricao, De(linha, "orca_tx_descricao")});
    c.append({tb_empreendimento_obra_orca::orca_sg_unidade, De(linha, "orca_sg_unidade")});
    // The contractor's figures are its bid: they go to the bid columns as well, which no
    // calculation rewrites, so the proposal analysis still has them once the undertaking is
    // calculated at this installation's prices.
    if (!unidade.trimmed().isEmpty()) {
        const QVariant quantidade = De(linha, "orca_qn_quantidade");
        const QVariant custo = De(linha, "orca_vl_preco_custo");
        const QVariant venda = De(linha, "orca_vl_preco_venda");
        c.append({tb_empreendimento_obra_orca::orca_qn_quantidade_unico, quantidade});
        c.append({tb_empreendimento_obra_orca::orca_qn_quantidade, quantidade});
        c.append({tb_empreendimento_obra_orca::orca_vl_preco_custo, custo});
        c.append({tb_empreendimento_obra_orca::orca_vl_preco_venda, venda});
        c.append({tb_empreendimento_obra_orca::orca_vl_preco_custo_lici, custo});
        c.append({tb_empreendimento_obra_orca::orca_vl_preco_venda_lici, venda});
        // The cost total is the price times the quantity, rounded to 2 decimals: 3 x 12.50 gives
        // 37.50. A price or quantity of 0 or below leaves all three total-cost columns out instead
        // of writing 0.
        const double q = ValorNumerico(quantidade);
        const double p = ValorNumerico(custo);
        if (p > 0 && q > 0) {
            const double total = Arredondar(p * q, 2);
            c.append({tb_empreendimento_obra_orca::orca_vl_total_custo, total});
            c.append({tb_empreendimento_obra_orca::orca_vl_total_custo_unico, total});
            c.append({tb_empreendimento_obra_orca::orca_vl_total_custo_lici, total});
        }
    }
    // Taken from the file on every row, unlike the cost total, which is computed only for items.
    const QVariant total = De(linha, "orca_vl_total");
    const QVariant percentual = De(linha, "orca_pr_item");
    c.append({tb_empreendimento_obra_orca::orca_vl_total_venda_unico, total});
    c.append({tb_empreendimento_obra_orca::orca_vl_total_venda, total});
    c.append({tb_empreendimento_obra_orca::orca_pr_item, percentual});
    c.append({tb_empreendimento_obra_orca::orca_vl_total_venda_lici, total});
    c.append({tb_empreendimento_obra_orca::orca_pr_item_lici, percentual});
    // The row type uses the unit's text as the file brings it, the same text that decided above
    // whether figures are copied.
    c.append({tb_empreendimento_obra_orca::orca_in_item, TipoLinhaOrcamento(numero, unidade)});
    return c;
}

// A schedule row of work 1, keyed by its budget row's code and period. Start and duration are
// rounded halves to even (2.5 gives 2); the shares and the executed value pass as the file brings
// them.
Colunas CronogramaGaruv(const RegistroGaruv &linha, qint64 codigo)
{
    return {
        {tb_empreendimento::empr_nr_codigo, codigo},
        {tb_empreendimento_obra::obra_nr_codigo, 1},
        {tb_empreendimento_obra_orca::orca_nr_codigo, De(linha, "orca_cd_item")},
        {tb_empreendimento_obra_cron::cron_nr_periodo, De(linha, "cron_nr_periodo")},
        {tb_empreendimento_obra_cron::cron_nr_inicio,
            InteiroMetadePar(De(linha, "cron_nr_inicio_fisico"))},
        {tb_empreendimento_obra_cron::cron_nr_duracao,
            InteiroMetadePar(De(linha, "cron_nr_duracao_fisico"))},
        {tb_empreendimento_obra_cron::cron_pr_execucao, De(linha, "cron_pr_periodo")},
        {tb_empreendimento_obra_cron::cron_vl_execucao, De(linha, "cron_vl_periodo")},
        {tb_empreendimento_obra_cron::cron_pr_obra, De(linha, "cron_pr_obra")},
    };
}

// The file field a column came from, matched without regard to case; a column the mapping does not
// fill from the file gives an empty text. The table is built once, on the first call, and only
// read after that.
QString CampoGaruv(const QString &coluna)
{
    static const QHash<QString, QString> campos = [] {
        QHash<QString, QString> c;
        const auto de = [&c](const char *campo, std::initializer_list<QString> colunas) {
            for (const QString &coluna : colunas)
                c.insert(coluna.toLower(), QLatin1String(campo));
        };
        de("obra_tx_objeto",
            {tb_empreendimento::empr_tx_descricao, tb_empreendimento_obra::obra_tx_descricao});
        de("obra_nm_responsavel",
            {tb_empreendimento::empr_nm_responsavel, tb_empreendimento::empr_tx_operador});
        de("obra_pr_encargo_social",
            {tb_empreendimento::empr_pr_encargo_social,
                tb_empreendimento::empr_pr_encargo_social_lici});
        de("obra_pr_bdi", {tb_empreendimento::empr_pr_bdi, tb_empreendimento::empr_pr_bdi_lici});
        de("obra_vl_custo_direto",
            {tb_empreendimento::empr_vl_custo_direto, tb_empreendimento_obra::obra_vl_custo_direto,
                tb_empreendimento_obra::obra_vl_custo_direto_unico});
        de("obra_vl_custo_indireto",
            {tb_empreendimento::empr_vl_admin_obra, tb_empreendimento_obra::obra_vl_admin_obra});
        de("obra_vl_imposto",
            {tb_empreendimento::empr_vl_encargo_fiscal,
                tb_empreendimento_obra::obra_vl_encargo_fiscal});
        de("obra_vl_faturamento_total",
            {tb_empreendimento::empr_vl_faturamento, tb_empreendimento_obra::obra_vl_faturamento});
        de("obra_nr_ano_ref", {tb_periodo::peri_nr_ano});
        de("obra_nr_mes_ref", {tb_periodo::peri_nr_mes});
        de("obra_tx_observacao",
            {tb_empreendimento::empr_tx_observacao, tb_empreendimento_obra::obra_tx_observacao});
        de("obra_nr_periodo_exec",
            {tb_empreendimento::empr_nr_periodo_cronograma,
                tb_empreendimento_obra::obra_nr_periodo_cronograma});
        de("obra_tx_localizacao", {tb_empreendimento_obra::obra_tx_endereco});
        de("orca_cd_item", {tb_empreendimento_obra_orca::orca_nr_codigo});
        de("orca_nr_item", {tb_empreendimento_obra_orca::orca_nr_item});
        de("orca_tx_descricao", {tb_empreendimento_obra_orca::orca_tx_descricao});
        de("orca_sg_unidade", {tb_empreendimento_obra_orca::orca_sg_unidade});
        de("orca_qn_quantidade",
            {tb_empreendimento_obra_orca::orca_qn_quantidade,
                tb_empreendimento_obra_orca::orca_qn_quantidade_unico});
        de("orca_vl_preco_custo",
            {tb_empreendimento_obra_orca::orca_vl_preco_custo,
                tb_empreendimento_obra_orca::orca_vl_preco_custo_lici});
        de("orca_vl_preco_venda",
            {tb_empreendimento_obra_orca::orca_vl_preco_venda,
                tb_empreendimento_obra_orca::orca_vl_preco_venda_lici});
        // The total cost comes from no single field but from the product of two, so its name for
        // the user names both.
        de("orca_vl_preco_custo e orca_qn_quantidade",
            {tb_empreendimento_obra_orca::orca_vl_total_custo,
                tb_empreendimento_obra_orca::orca_vl_total_custo_unico,
                tb_empreendimento_obra_orca::orca_vl_total_custo_lici});
        de("orca_vl_total",
            {tb_empreendimento_obra_orca::orca_vl_total_venda,
                tb_empreendimento_obra_orca::orca_vl_total_venda_unico,
                tb_empreendimento_obra_orca::orca_vl_total_venda_lici});
        de("orca_pr_item",
            {tb_empreendimento_obra_orca::orca_pr_item,
                tb_empreendimento_obra_orca::orca_pr_item_lici});
        de("cron_nr_periodo", {tb_empreendimento_obra_cron::cron_nr_periodo});
        de("cron_nr_inicio_fisico", {tb_empreendimento_obra_cron::cron_nr_inicio});
        de("cron_nr_duracao_fisico", {tb_empreendimento_obra_cron::cron_nr_duracao});
        de("cron_pr_periodo", {tb_empreendimento_obra_cron::cron_pr_execucao});
        de("cron_vl_periodo", {tb_empreendimento_obra_cron::cron_vl_execucao});
        de("cron_pr_obra", {tb_empreendimento_obra_cron::cron_pr_obra});
        return c;
    }();
    return campos.value(coluna.toLower());
}

// The reason the item numbers of Orcamento.dat are refused, or an empty text. A first pass stops
// at the first row whose number is blank, out of form, or repeated; a second pass stops at the
// first number whose group no row brings.
QString MotivoNumerosItemGaruv(const QList<QVariant> &numeros)
{
    const QString membro = QStringLiteral("Orcamento.dat");
    const auto mostrado = [](const QString &numero) {
        return QStringLiteral("%1 (%2)").arg(numero, budget::FormatarNumeroItem(numero));
    };
    QHash<QString, qsizetype> linhas; // each number, by the row that brings it first
    linhas.reserve(numeros.size());
    for (qsizetype i = 0; i < numeros.size(); ++i) {
        // Rows are counted from 1 in the text, as the user sees them in the member.
        const QString onde = OndeNoMembro(membro, i + 1);
        const QVariant &v = numeros[i];
        const QString numero = v.isNull() ? QString() : v.toString();
        if (numero.trimmed().isEmpty())
            return QStringLiteral("%1 em orca_nr_item um número de item em branco.").arg(onde);
        if (!budget::NumeroItemNaForma(numero))
            return QStringLiteral("%1 em orca_nr_item o número de item \"%2\", que não está na "
                                  "forma dos itens do orçamento: 11 algarismos, 2 do primeiro "
                                  "nível e 3 de cada nível abaixo dele, \"000\" nos níveis não "
                                  "usados (01002005000 é o item 01.002.005).")
                .arg(onde, numero);
        // A repeated number names the row that brought it first, since only the first occurrence
        // is inserted.
        if (const auto antes = linhas.constFind(numero); antes != linhas.cend())
            return QStringLiteral("%1 em orca_nr_item o número de item %2, que a linha %3 já "
                                  "traz.")
                .arg(onde, mostrado(numero), QString::number(antes.value()));
        linhas.insert(numero, i + 1);
    }
    // Parents are checked only once every number is known, so a group brought on a later row than
    // its item still counts.
    for (qsizetype i = 0; i < numeros.size(); ++i) {
        // Every value here passed the first pass, so none is null or blank.
        const QString numero = numeros[i].toString();
        const QString pai = budget::NumeroItemPai(numero);
        if (!pai.isEmpty() && !linhas.contains(pai))
            return QStringLiteral("%1 em orca_nr_item o número de item %2, e nenhuma linha traz "
                                  "o grupo %3 a que ele pertence.")
                .arg(OndeNoMembro(membro, i + 1), mostrado(numero), mostrado(pai));
    }
    return QString();
}

// The numbers the sheet's renumbering would change, as formatted old and new pairs. Only rows with
// text enter the sheet, each carrying its position in `linhas` as its id.
QList<std::pair<QString, QString>> RenumeracaoGaruv(const QList<LinhaNumeradaGaruv> &linhas)
{
    budget::Planilha planilha;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas[i].comTexto)
            planilha.append({linhas[i].numero, false, false, int(i)});
    }
    const budget::ResultadoPlanilha r = budget::RenumerarPlanilha(planilha);
    QList<std::pair<QString, QString>> mudancas;
    // When the renumbering gives a warning, no changes are reported and so no question is asked.
    if (!r.aviso.isEmpty())
        return mudancas;
    for (const budget::LinhaPlanilha &l : r.linhas) {
        // The id maps a renumbered row back to its position in `linhas`, which still counts the
        // rows without text that were left out.
        const QString &antes = linhas[l.id].numero;
        if (l.numero != antes)
            mudancas.append(
                {budget::FormatarNumeroItem(antes), budget::FormatarNumeroItem(l.numero)});
    }
    return mudancas;
}

// The question put to the user before an import that would renumber items; empty when nothing
// changes.
QString PerguntaRenumeracaoGaruv(
    const QString &arquivo, const QList<std::pair<QString, QString>> &mudancas)
{
    if (mudancas.isEmpty())
        return QString();
    constexpr qsizetype mostradas = 5;
    QStringList lista;
    for (qsizetype i = 0; i < mudancas.size() && i < mostradas; ++i)
        lista.append(
            QStringLiteral("%1 passará a ser %2").arg(mudancas[i].first, mudancas[i].second));
    QString exemplos = lista.join(QStringLiteral(", "));
    // Only the first five changes are shown: with 7, five are listed followed by " e outros 2",
    // and the count reads "7 itens mudarão de número".
    if (mudancas.size() > mostradas)
        exemplos += QStringLiteral(" e outros %1").arg(mudancas.size() - mostradas);
    // One change takes the singular wording; any other count takes the plural with its number.
    const QString quantos = mudancas.size() == 1
        ? QStringLiteral("1 item mudará de número")
        : QStringLiteral("%1 itens mudarão de número").arg(mudancas.size());
    return QStringLiteral("Os números de item do arquivo %1 não seguem a sequência em que a "
                          "planilha orçamentária numera seus itens: ao salvar o empreendimento, "
                          "a planilha será numerada de novo e %2 (%3). A análise da proposta e "
                          "os relatórios mostrarão os números novos, e não os da proposta da "
                          "contratada. Deseja importar o arquivo assim mesmo?")
        .arg(arquivo, quantos, exemplos);
}

} // namespace vosk::budgetio
