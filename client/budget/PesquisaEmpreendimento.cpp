/*
 * Builds the SQL text for the undertaking, service and input searches and for the import reads,
 * either as QStringList lines or as single strings. Where Firebird and SQL Server differ, a flag
 * picks the quoting of column aliases or the table name. Period numbers and codes are ints
 * formatted into the text, while the import statements leave :codigo, :empreendimento and :obra
 * for the caller to bind. SqlCodigoNovoEmpreendimento and CodigoNovoEmpreendimento work as a pair:
 * the query finds the first free code and the function guards its result.
 */
#include "client/budget/PesquisaEmpreendimento.h"

#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbPeriodo.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace vosk::budget {

namespace {

// empr_nr_codigo is an INTEGER.
constexpr int MaiorCodigo = std::numeric_limits<qint32>::max();

QString numero(int n)
{
    return QString::number(n);
}

// The period's three conditions on a price table, each line after `recuo`.
QStringList periodo(const QString &recuo, const QString &tabela, int ano, int mes, int ordem)
{
    // For example, recuo "  AND  ", tabela "tb_servico_preco" and period 2024/3/1 give three lines
    // such as "  AND  tb_servico_preco.peri_nr_ano = 2024 ". Each line ends in a space so the next
    // one does not run into it.
    QStringList linhas;
    const std::pair<const char *, int> campos[]
        = {{"peri_nr_ano", ano}, {"peri_nr_mes", mes}, {"peri_nr_ordem", ordem}};
    for (const auto &[campo, valor] : campos) {
        linhas << recuo + tabela + u'.' + QLatin1String(campo) + QStringLiteral(" = ")
                + numero(valor) + u' ';
    }
    return linhas;
}

} // namespace

QStringList SqlLocalizarEmpreendimento(bool firebird)
{
    QStringList sql;
    // Firebird needs the accented aliases in double quotes; the SQL Server branch leaves them
    // bare.
    if (firebird) {
        sql << QStringLiteral(
            "SELECT DISTINCT a.empr_nr_codigo, a.empr_tx_descricao, b.obra_tx_endereco AS "
            "\"Endereço\", b.obra_tx_municipio AS \"Município\", a.empr_vl_faturamento, ")
            << QStringLiteral("a.empr_nm_responsavel, a.empr_tx_operador, a.empr_dt_cadastro, "
                              "a.peri_nr_ano, a.peri_nr_mes ");
    } else {
        sql << QStringLiteral(
            "SELECT DISTINCT a.empr_nr_codigo, a.empr_tx_descricao, b.obra_tx_endereco AS "
            "Endereço, b.obra_tx_municipio AS Município, a.empr_vl_faturamento, ")
            << QStringLiteral("a.empr_nm_responsavel, a.empr_tx_operador,  a.empr_dt_cadastro, "
                              "a.peri_nr_ano, a.peri_nr_mes ");
    }
    // The LEFT OUTER JOIN keeps undertakings without works, with a null address and municipality.
    // DISTINCT drops rows that repeat exactly.
    sql << QStringLiteral("  FROM tb_empreendimento a LEFT OUTER JOIN tb_empreendimento_obra b ")
        << QStringLiteral("    ON a.empr_nr_codigo = b.empr_nr_codigo ");
    return sql;
}

QStringList CamposInvisiveisLocalizacao()
{
    // These columns stay in the select but are hidden in the search grid, leaving code,
    // description, municipality and billing visible.
    return {tb_empreendimento_obra::obra_tx_endereco, tb_empreendimento::empr_nm_responsavel,
        tb_empreendimento::empr_tx_operador, tb_empreendimento::empr_dt_cadastro,
        tb_periodo::peri_nr_ano, tb_periodo::peri_nr_mes};
}

QStringList SqlLocalizarServico(bool firebird, int ano, int mes, int ordem)
{
    QStringList sql {QStringLiteral("SELECT tb_servico.font_sg_fonte, tb_servico.serv_nr_codigo, "
                                    "tb_servico.serv_tx_descricao, tb_servico.serv_sg_unidade, ")};
    if (firebird) {
        // Firebird quotes the aliases with double quotes, SQL Server with single quotes.
        sql << QStringLiteral("       tb_servico_preco.svpr_vl_unitario AS \"Custo Unit\", "
                              "tb_servico.serv_dt_criacao AS \"Data de Criação\", "
                              "tb_servico_preco.svpr_dt_revisao AS \"Última revisão\", ")
            << QStringLiteral(
                   "       tb_servico_preco.svpr_dt_publicacao AS \"Data de Publicação\" ");
    } else {
        sql << QStringLiteral("       tb_servico_preco.svpr_vl_unitario AS 'Custo Unit', "
                              "tb_servico.serv_dt_criacao AS 'Data de Criação', "
                              "tb_servico_preco.svpr_dt_revisao AS 'Última revisão', ")
            << QStringLiteral(
                   "       tb_servico_preco.svpr_dt_publicacao AS 'Data de Publicação' ");
    }
    // The RIGHT OUTER JOIN starts from every service. Only active ones ('N' in serv_in_desativado)
    // pass, and the period's three conditions follow as further AND lines.
    sql << QStringLiteral(" FROM  tb_servico_preco RIGHT OUTER JOIN tb_servico ON "
                          "tb_servico_preco.font_sg_fonte = tb_servico.font_sg_fonte AND "
                          "tb_servico_preco.serv_nr_codigo = tb_servico.serv_nr_codigo ")
        << QStringLiteral("WHERE  tb_servico.serv_in_desativado = 'N' ");
    return sql
        + periodo(QStringLiteral("  AND  "), QStringLiteral("tb_servico_preco"), ano, mes, ordem);
}

QStringList SqlLocalizarInsumo(bool firebird, int ano, int mes, int ordem)
{
    QStringList sql {QStringLiteral("SELECT tb_insumo.font_sg_fonte, tb_insumo.insu_nr_codigo, "
                                    "tb_insumo.insu_tx_descricao, tb_insumo.insu_sg_unidade, ")};
    if (firebird) {
        // On Firebird the price is a correlated subselect with the period inside it, so an input
        // without a price in the period still appears, with a null "Custo Unit".
        sql << QStringLiteral("       tb_insumo.insu_dt_ult_revisao, tb_insumo.insu_dt_cadastro, ")
            << QStringLiteral("       (SELECT tb_insumo_preco.inpr_vl_adotado ")
            << QStringLiteral("          FROM tb_insumo_preco ")
            << QStringLiteral(
                   "         WHERE tb_insumo_preco.font_sg_fonte = tb_insumo.font_sg_fonte ")
            << QStringLiteral(
                   "           AND tb_insumo_preco.insu_nr_codigo = tb_insumo.insu_nr_codigo")
            << periodo(QStringLiteral("           AND "), QStringLiteral("tb_insumo_preco"), ano,
                   mes, ordem)
            << QStringLiteral(") AS \"Custo Unit\"") << QStringLiteral("  FROM tb_insumo ")
            << QStringLiteral(" WHERE tb_insumo.insu_in_desativado = 'N' ");
        return sql;
    }
    sql << QStringLiteral("       tb_insumo_preco.inpr_vl_adotado AS 'Custo Unit', "
                          "tb_insumo.insu_dt_cadastro AS 'Data de Cadastro', "
                          "tb_insumo.insu_dt_ult_revisao AS 'Última revisão', ")
        << QStringLiteral("       tb_insumo_preco.inpr_dt_publicacao AS 'Data de Publicação' ")
        << QStringLiteral(" FROM  tb_insumo_preco RIGHT OUTER JOIN tb_insumo ON "
                          "tb_insumo_preco.font_sg_fonte = tb_insumo.font_sg_fonte AND "
                          "tb_insumo_preco.insu_nr_codigo = tb_insumo.insu_nr_codigo ")
        << QStringLiteral("WHERE  tb_insumo.insu_in_desativado = 'N' ");
    return sql
        + periodo(QStringLiteral("  AND  "), QStringLiteral("tb_insumo_preco"), ano, mes, ordem);
}

QStringList SqlPesquisaInsumo(bool firebird, int ano, int mes, int ordem)
{
    QStringList sql = SqlLocalizarInsumo(false, ano, mes, ordem);
    if (firebird) {
        // Entries 1 and 2 of the SQL Server list carry the four single-quoted aliases. Rewriting
        // them gives Firebird the join form with double quotes; for example, AS 'Custo Unit'
        // becomes AS "Custo Unit".
        for (int i = 1; i <= 2; ++i) {
            static const QRegularExpression apelido(QStringLiteral("AS '([^']*)'"));
            sql[i].replace(apelido, QStringLiteral("AS \"\\1\""));
        }
    }
    return sql;
}

QString SqlDescricoesGrupos(bool firebird)
{
    // Only group rows ('G' in orca_in_item) are read, each description once; the table name is the
    // only difference between the dialects.
    return QStringLiteral("SELECT DISTINCT orca_tx_descricao FROM %1 WHERE orca_in_item = 'G'")
        .arg(firebird ? QStringLiteral("tb_empreendimento_obra_orca")
                      : QStringLiteral("tb_empreendimento_obra_orcamento"));
}

// Example: with codes 1, 2, 3 and 7, the codes whose successor is missing are 3 and 7, so MIN
// gives 3 and the answer is 4. With no rows at all, MIN is null and the CASE gives 1. With only
// code 5 the answer is 6, since the CASE is reached only when MIN is null.
QString SqlCodigoNovoEmpreendimento()
{
    // Only codes from 0 up take part: a row of a negative code (stored before such codes were
    // refused) would make the answer 0 or less, read as 1, which may be taken. The largest code
    // takes no part either: its successor does not fit the column. Without an answer above a
    // stored code, 1 when it is free: a gap lower down than every stored code.
    return QStringLiteral("SELECT COALESCE(MIN(empr_nr_codigo) + 1, CASE WHEN NOT EXISTS (SELECT "
                          "empr_nr_codigo FROM tb_empreendimento WHERE empr_nr_codigo = 1) THEN 1 "
                          "END) FROM tb_empreendimento WHERE empr_nr_codigo >= 0 AND "
                          "empr_nr_codigo < %1 AND (empr_nr_codigo + 1) NOT IN (SELECT "
                          "empr_nr_codigo FROM tb_empreendimento)")
        .arg(MaiorCodigo);
}

int CodigoNovoEmpreendimento(int resultadoConsulta, int recusado)
{
    // A null or non-positive answer becomes 1.
    const int codigo = resultadoConsulta > 0 ? resultadoConsulta : 1;
    // A refused code pushes the result past it: an answer of 4 with 4 refused gives 5, and with 2
    // refused stays 4. A refused code of 0 or less, or the largest code, is ignored, so recusado +
    // 1 cannot overflow.
    return recusado > 0 && recusado < MaiorCodigo ? std::max(codigo, recusado + 1) : codigo;
}

QStringList SqlLocalizarEmpreendimentoImportacao()
{
    // This is the search's list form; the same select with ORDER BY, as one string below, reads
    // every row for the import.
    return {QStringLiteral("SELECT empr_nr_codigo, empr_tx_descricao, empr_vl_faturamento FROM "
                           "tb_empreendimento ")};
}

QString SqlEmpreendimentosImportacao()
{
    return QStringLiteral("SELECT empr_nr_codigo, empr_tx_descricao, empr_vl_faturamento FROM "
                          "tb_empreendimento ORDER BY empr_nr_codigo");
}

QString SqlObrasImportacao()
{
    // :codigo is bound by the caller to the undertaking's code; the works come in code order.
    return QStringLiteral("SELECT empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
                          "obra_vl_faturamento FROM tb_empreendimento_obra WHERE empr_nr_codigo = "
                          ":codigo ORDER BY obra_nr_codigo");
}

QString SqlPlanilhaImportacao()
{
    // Returns the sheet rows of one work, bound through :empreendimento and :obra, in item order.
    return QStringLiteral("SELECT * FROM tb_empreendimento_obra_orca WHERE empr_nr_codigo = "
                          ":empreendimento AND obra_nr_codigo = :obra ORDER BY orca_nr_item");
}

QString SqlGruposServico()
{
    // Groups come in code order, and each names its parent through gpsv_nr_codigo_pai.
    return QStringLiteral("SELECT gpsv_nr_codigo, gpsv_nr_codigo_pai, gpsv_tx_descricao "
                          "FROM tb_grupo_servico ORDER BY gpsv_nr_codigo");
}

QString SqlServicosDoGrupo(int grupo)
{
    // The group code is an int, so only digits enter the text; deactivated services are left out.
    return QStringLiteral("SELECT * FROM tb_servico WHERE gpsv_nr_codigo = ") + numero(grupo)
        + QStringLiteral(" AND serv_in_desativado = 'N'");
}

} // namespace vosk::budget
