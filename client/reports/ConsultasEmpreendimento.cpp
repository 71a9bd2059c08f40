/*
 * Builds the SQL texts of the undertaking's budget reports, one function per statement, with codes
 * written as numbers through n and price sources through shell::QuotedStr. Where `firebird` is
 * set, the text names the Firebird table, view or procedure and calls procedures as "SELECT * FROM
 * nome(...)"; otherwise it names the SQL Server object and calls it with EXEC. Some statements are
 * built on others: the Curva functions append to a base query. FiltroSelecao turns a window's
 * selection into a condition of the shape ComposicoesEmpreendimento's filtro takes.
 */
#include "client/reports/ConsultasEmpreendimento.h"

#include "client/reports/RelatorioPadrao.h"
#include "client/shell/Rotinas.h"

namespace vosk::reports::consultas {

namespace {

QString n(qint64 valor)
{
    return QString::number(valor);
}

// Pads with zeros to five digits without cutting longer codes: 12 gives "00012", while 123456
// stays "123456". The result is still read as a number in FiltroSelecao's IN lists.
QString codigoCinco(qint64 codigo)
{
    return QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0'));
}

} // namespace

QString Empreendimento(qint64 e)
{
    return QStringLiteral("SELECT * FROM tb_empreendimento WHERE empr_nr_codigo = ") + n(e);
}

QString Empresa(qint64 c)
{
    return SqlEmpresa(c);
}

// With e = 7 and o = 3, the Firebird text is "SELECT * FROM spb_planilha_orca_empresa(7, 3);", or
// "(7,3)" when compacto. The SQL Server text is "EXEC spb_planilha_orcamentaria_empresa 7, 3".
// Both kinds call a procedure, under different names.
QString TotaisObra(qint64 e, qint64 o, bool firebird, bool compacto)
{
    const QString separador = compacto ? QStringLiteral(",") : QStringLiteral(", ");
    if (firebird)
        return QStringLiteral("SELECT * FROM spb_planilha_orca_empresa(") + n(e) + separador + n(o)
            + QStringLiteral(");");
    return QStringLiteral("EXEC spb_planilha_orcamentaria_empresa ") + n(e) + separador + n(o);
}

QString ResumoEmpreendimento(qint64 e, bool firebird)
{
    return firebird
        ? QStringLiteral("SELECT * FROM SPB_RESUMO_EMPREENDIMENTO(") + n(e) + QStringLiteral(");")
        : QStringLiteral("EXEC SPB_RESUMO_EMPREENDIMENTO ") + n(e);
}

QString PlanilhaEmpreendimento(qint64 e, bool firebird)
{
    return firebird
        ? QStringLiteral("SELECT * FROM spb_planilha_orca_empr(") + n(e) + QStringLiteral(");")
        : QStringLiteral("EXEC  spb_planilha_orcamentaria_empreendimento ") + n(e);
}

QString PlanilhaObra(qint64 e, qint64 o, bool firebird)
{
    return firebird ? QStringLiteral("SELECT * FROM spb_planilha_orca_obra(") + n(e)
            + QStringLiteral(", ") + n(o) + QStringLiteral(");")
                    : QStringLiteral("EXEC spb_planilha_orcamentaria_obra ") + n(e)
            + QStringLiteral(", ") + n(o);
}

// The filter is pasted after "AND " as given, so it must be a whole condition or empty;
// FiltroSelecao returns one or the other. With an empty filter and e = 5, the keyword is cut and
// the text ends "(empr_nr_codigo = 5)  ".
QString ComposicoesEmpreendimento(qint64 e, const QString &filtro, bool firebird)
{
    QString sql
        = (firebird ? QStringLiteral("SELECT * FROM  VW_RPT_EMPR_RELACAO_DE_COMP_RES")
                    : QStringLiteral("SELECT * FROM vw_rpt_empr_relacao_de_composicoes_resumo"))
        + QStringLiteral(" WHERE (empr_nr_codigo = ") + n(e) + QStringLiteral(") AND ") + filtro;
    // Without a filter the statement would end in "AND ": the keyword goes.
    if (sql.size() >= 4 && sql.mid(sql.size() - 4, 3) == QLatin1String("AND"))
        sql.remove(sql.size() - 4, 3);
    return sql;
}

namespace {

// Every row of the view of the services' own compositions.
QString VistaComposicoes(bool firebird)
{
    return firebird ? QStringLiteral("SELECT * FROM VW_RPT_EMPR_RELACAO_COMPOSICAO")
                    : QStringLiteral("SELECT * FROM vw_rpt_empr_relacao_de_composicoes");
}

} // namespace

QString ComposicaoServicoVista(qint64 e, const QString &f, qint64 s, bool firebird)
{
    return VistaComposicoes(firebird) + QStringLiteral(" WHERE empr_nr_codigo =  ") + n(e)
        + QStringLiteral(" AND font_sg_fonte =  ") + shell::QuotedStr(f)
        + QStringLiteral(" AND serv_nr_codigo =  ") + n(s);
}

// The ORDER BY keeps each service's rows together, by source and code, so the result can be walked
// once with a break on each new service.
QString ComposicoesServicos(qint64 e, bool firebird)
{
    return VistaComposicoes(firebird) + QStringLiteral(" WHERE empr_nr_codigo = ") + n(e)
        + QStringLiteral(" ORDER BY font_sg_fonte, serv_nr_codigo, comp_in_insumo, "
                         "insu_tx_descricao, comp_sg_fonte, comp_nr_codigo, comp_in_tipo");
}

// Takes the same three keys as ComposicaoServicoVista, in the order undertaking, source, service,
// but calls a procedure instead of reading the view.
QString ComposicaoServico(qint64 e, const QString &f, qint64 s, bool firebird)
{
    if (firebird)
        return QStringLiteral("SELECT * FROM SPB_RELACAO_DE_SERVICOS_EMPR(") + n(e)
            + QStringLiteral(", ") + shell::QuotedStr(f) + QStringLiteral(", ") + n(s)
            + QLatin1Char(')');
    return QStringLiteral("EXEC spb_relacao_de_composicoes ") + n(e) + QStringLiteral(", ")
        + shell::QuotedStr(f) + QStringLiteral(", ") + n(s);
}

QString ComposicoesObra(qint64 e, qint64 o, bool firebird)
{
    return firebird ? QStringLiteral("SELECT * FROM SPB_RELACAO_DE_COMP_RES_OBRA(") + n(e)
            + QStringLiteral(", ") + n(o) + QLatin1Char(')')
                    : QStringLiteral("EXEC spb_relacao_de_composicoes_resumo_obra ") + n(e)
            + QStringLiteral(", ") + n(o);
}

// This is an inner join on gpsv_nr_codigo, so a service whose group has no row in tb_grupo_servico
// is not returned. The text ends inside the WHERE clause, which lets CurvaServicosEmpreendimento
// append more conditions.
QString ServicosEmpreendimento(qint64 e)
{
    return QStringLiteral("SELECT a.*, b.gpsv_nr_codigo_pai, b.gpsv_tx_descricao_tree FROM "
                          "tb_empreendimento_servico a, tb_grupo_servico b WHERE "
                          "a.gpsv_nr_codigo = b.gpsv_nr_codigo AND a.empr_nr_codigo = ")
        + n(e);
}

// Keeps only services placed in the budget (orca_nr_item set), with the highest total first.
QString CurvaServicosEmpreendimento(qint64 e)
{
    return ServicosEmpreendimento(e)
        + QStringLiteral(" AND a.orca_nr_item IS NOT NULL ORDER BY a.serv_vl_total DESC ");
}

QString ServicosObra(qint64 e, qint64 o, bool firebird)
{
    return firebird
        ? QStringLiteral("SELECT * FROM spb_relacao_servico_obra(") + n(e) + QStringLiteral(", ")
            + n(o) + QLatin1Char(')')
        : QStringLiteral("EXEC spb_relacao_servico_obra  ") + n(e) + QStringLiteral(", ") + n(o);
}

// Unlike CurvaServicosEmpreendimento, this reads the work's service table directly, with no group
// join. It applies the same budget-row rule and the same order.
QString CurvaServicosObra(qint64 e, qint64 o)
{
    return QStringLiteral("SELECT * FROM tb_empreendimento_obra_servico WHERE empr_nr_codigo = ")
        + n(e) + QStringLiteral(" AND obra_nr_codigo = ") + n(o)
        + QStringLiteral(" AND orca_nr_item IS NOT NULL ORDER BY serv_vl_total DESC ");
}

QString InsumosEmpreendimento(qint64 e)
{
    return QStringLiteral("SELECT * FROM tb_empreendimento_insumo WHERE empr_nr_codigo = ") + n(e);
}

QString CurvaInsumosEmpreendimento(qint64 e)
{
    return InsumosEmpreendimento(e) + QStringLiteral(" ORDER BY insu_vl_total DESC");
}

// Only the work's columns (a.*) come back. The join keeps a work input only when the undertaking
// has the same input, matched by source and code. The alias a is what CurvaInsumosObra orders by.
QString InsumosObra(qint64 e, qint64 o)
{
    return QStringLiteral("SELECT a.* FROM tb_empreendimento_obra_insumo a, "
                          "tb_empreendimento_insumo b WHERE a.empr_nr_codigo = b.empr_nr_codigo "
                          "AND a.font_sg_fonte = b.font_sg_fonte AND a.insu_nr_codigo = "
                          "b.insu_nr_codigo AND a.empr_nr_codigo = ")
        + n(e) + QStringLiteral(" AND a.obra_nr_codigo = ") + n(o);
}

QString CurvaInsumosObra(qint64 e, qint64 o)
{
    return InsumosObra(e, o) + QStringLiteral(" ORDER BY a.insu_vl_total DESC");
}

QString Obras(qint64 e)
{
    return QStringLiteral("SELECT * FROM tb_empreendimento_obra WHERE empr_nr_codigo = ") + n(e);
}

QStringList LocalizarEmpreendimentos()
{
    return {QStringLiteral(
        "SELECT empr_nr_codigo, empr_tx_descricao, empr_vl_faturamento FROM tb_empreendimento ")};
}

QString EmpreendimentoComPeriodo(qint64 e)
{
    return QStringLiteral("SELECT empr_nr_codigo, empr_tx_descricao, empr_vl_faturamento, "
                          "peri_nr_ano, peri_nr_mes, peri_nr_ordem FROM tb_empreendimento WHERE "
                          "empr_nr_codigo = ")
        + n(e);
}

// The constant 'S' in DBcheck comes back on every row, so every work starts marked.
QString ObrasMarcadas(qint64 e)
{
    return QStringLiteral(
               "SELECT 'S' as DBcheck, empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
               "obra_vl_faturamento FROM tb_empreendimento_obra WHERE empr_nr_codigo = ")
        + n(e) + QStringLiteral(" ORDER BY obra_nr_codigo");
}

// DISTINCT returns each source once, however many services use it.
QString FontesServicos(qint64 e)
{
    return QStringLiteral("SELECT DISTINCT font_sg_fonte FROM tb_empreendimento_servico WHERE "
                          "empr_nr_codigo = ")
        + n(e);
}

QString LocalizarServicos(qint64 e)
{
    return QStringLiteral(
               "SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, serv_sg_unidade "
               "FROM tb_empreendimento_servico WHERE empr_nr_codigo = ")
        + n(e);
}

QString CronogramaObra(qint64 e, qint64 o, bool firebird)
{
    return (firebird ? QStringLiteral("SELECT * FROM tb_empreendimento_obra_cron")
                     : QStringLiteral("SELECT * FROM tb_empreendimento_obra_cronograma"))
        + QStringLiteral(" WHERE empr_nr_codigo = ") + n(e)
        + QStringLiteral(" AND obra_nr_codigo = ") + n(o);
}

QString OrcamentoObra(qint64 e, qint64 o, bool firebird)
{
    return (firebird ? QStringLiteral("SELECT * FROM tb_empreendimento_obra_orca")
                     : QStringLiteral("SELECT * FROM tb_empreendimento_obra_orcamento"))
        + QStringLiteral(" WHERE empr_nr_codigo = ") + n(e)
        + QStringLiteral(" AND obra_nr_codigo = ") + n(o);
}

QString PlanilhaBDI(qint64 e)
{
    return QStringLiteral("SELECT * FROM tb_empreendimento_bdi WHERE empr_nr_codigo = ") + n(e);
}

QString EncargoSocial(qint64 e, bool firebird)
{
    return (firebird ? QStringLiteral("SELECT * FROM tb_empreendimento_encargo")
                     : QStringLiteral("SELECT * FROM tb_empreendimento_encargo_social"))
        + QStringLiteral(" WHERE empr_nr_codigo = ") + n(e);
}

QString EncargoSocial2(qint64 e, bool firebird)
{
    return (firebird ? QStringLiteral("SELECT * FROM tb_empreendimento_encargo_2")
                     : QStringLiteral("SELECT * FROM tb_empreendimento_encargo_social_2"))
        + QStringLiteral(" WHERE empr_nr_codigo = ") + n(e);
}

// planilha is written in two digits: 1 gives "tb_empreendimento_adm_local_01" on Firebird and
// "vw_empreendimento_admin_local_01" on SQL Server. A value of 100 or more keeps all its digits.
QString AdminLocal(int planilha, qint64 e, bool firebird)
{
    const QString tabela = (firebird ? QStringLiteral("tb_empreendimento_adm_local_")
                                     : QStringLiteral("vw_empreendimento_admin_local_"))
        + QStringLiteral("%1").arg(planilha, 2, 10, QLatin1Char('0'));
    return QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE empr_nr_codigo = ")
        + n(e) + QStringLiteral("AND (adlc_vl_total > 0) ");
}

// Splits at the first '/': "00012/DUVAK" gives codigo 12 and fonte "DUVAK", and a second '/' stays
// in the source. With no slash, or one at the start, it returns false before the outputs are
// touched. The later failures (a code that is not a number, a negative code, an empty source)
// return false with codigo and fonte already written.
bool LerEntradaServico(const QString &entrada, qint64 &codigo, QString &fonte)
{
    const qsizetype barra = entrada.indexOf(QLatin1Char('/'));
    if (barra <= 0)
        return false;
    bool ok = false;
    codigo = entrada.left(barra).trimmed().toLongLong(&ok);
    fonte = entrada.mid(barra + 1).trimmed();
    return ok && codigo >= 0 && !fonte.isEmpty();
}

// Checked sources take precedence over listed services whenever the source list is enabled. With
// the entries "12/A", "7/B" and "3/A", the result is "((font_sg_fonte = 'A') AND (serv_nr_codigo
// IN (00012,00003)) OR (font_sg_fonte = 'B') AND (serv_nr_codigo IN (00007)))". SQL binds AND
// before OR, so each source pairs with its own codes. A repeated entry repeats its code.
QString FiltroSelecao(const SelecaoComposicoes &s)
{
    if (!s.selecao)
        return QString();
    if (s.fontesHabilitadas && !s.fontesMarcadas.isEmpty()) {
        QStringList fontes;
        for (const QString &f : s.fontesMarcadas)
            fontes << shell::QuotedStr(f);
        return QStringLiteral("(font_sg_fonte IN (") + fontes.join(QLatin1Char(','))
            + QStringLiteral("))");
    }
    // ordem and codigos are parallel lists: index i holds a source and the codes chosen for it.
    QStringList ordem;
    QList<QStringList> codigos;
    for (const QString &entrada : s.servicos) {
        qint64 codigo = 0;
        QString fonte;
        if (!LerEntradaServico(entrada, codigo, fonte))
            continue;
        // A source seen for the first time gets a new slot at the end, which fixes the order in
        // which sources appear in the filter.
        qsizetype i = ordem.indexOf(fonte);
        if (i < 0) {
            ordem << fonte;
            codigos.append(QStringList());
            i = ordem.size() - 1;
        }
        codigos[i] << codigoCinco(codigo);
    }
    // When every entry is rejected, there is no condition at all, the same as an unchecked
    // "Seleção".
    if (ordem.isEmpty())
        return QString();
    QStringList grupos;
    for (qsizetype i = 0; i < ordem.size(); ++i)
        grupos << QStringLiteral("(font_sg_fonte = ") + shell::QuotedStr(ordem.at(i))
                + QStringLiteral(") AND (serv_nr_codigo IN (")
                + codigos.at(i).join(QLatin1Char(',')) + QStringLiteral("))");
    return QLatin1Char('(') + grupos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Returns one row with the count in column total. It counts the group itself, not its subgroups,
// which SubgruposServico lists one level at a time.
QString ContagemServicosGrupo(qint64 e, qint64 grupo)
{
    return QStringLiteral("SELECT count(*) AS total FROM tb_empreendimento_servico WHERE "
                          "empr_nr_codigo = ")
        + n(e) + QStringLiteral(" AND gpsv_nr_codigo = ") + n(grupo);
}

QString SubgruposServico(qint64 grupo)
{
    return QStringLiteral("SELECT gpsv_nr_codigo FROM tb_grupo_servico WHERE gpsv_nr_codigo_pai = ")
        + n(grupo);
}

} // namespace vosk::reports::consultas
