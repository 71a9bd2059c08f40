/*
 * Builds the SQL text of the services and inputs windows, and runs one usage check. Searches come
 * back as lists of lines so that callers can append clauses. ComModo adds the source-mode
 * condition, CondicaoPeriodo the three-part period filter, and Tipo narrows an item kind to 'S' or
 * 'I'. Sources are embedded through shell::QuotedStr, while codes and period parts are written as
 * numbers. UsadoNoPeriodoAtual runs two of the counting queries through ContarSql.
 */
#include "client/pricebase/ConsultasCatalogo.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Rotinas.h"

namespace vosk::pricebase {

namespace {

QStringList ComModo(QStringList linhas, int modo)
{
    // Mode 1 keeps only the sources 'DUVAK' and 'NUVA', and mode 0 excludes them. Any other value,
    // such as the default -1, adds no WHERE line, so further conditions must then open with WHERE
    // instead of AND.
    if (modo == 1)
        linhas << QStringLiteral(" WHERE (font_sg_fonte IN ('DUVAK', 'NUVA')) ");
    else if (modo == 0)
        linhas << QStringLiteral(" WHERE (font_sg_fonte NOT IN ('DUVAK', 'NUVA')) ");
    return linhas;
}

QString CondicaoPeriodo(const Periodo &p)
{
    // Period {2024, 3, 1} gives "peri_nr_ano = 2024 AND peri_nr_mes = 3 AND peri_nr_ordem = 1".
    // The columns are unqualified, so the statement around the condition decides which table
    // supplies them.
    return QStringLiteral("peri_nr_ano = %1 AND peri_nr_mes = %2 AND peri_nr_ordem = %3")
        .arg(p.ano)
        .arg(p.mes)
        .arg(p.ordem);
}

QChar Tipo(QChar tipo)
{
    // Anything but an upper-case 'S', lower-case 's' included, becomes 'I', so comp_in_tipo is
    // always compared with one of two letters.
    return tipo == u'S' ? QLatin1Char('S') : QLatin1Char('I');
}

} // namespace

QStringList SqlBuscaServicos(int modo)
{
    // The lines come in order: select list, FROM, then the optional mode condition last, so
    // callers append after it.
    return ComModo({QStringLiteral("SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
                                   "serv_sg_unidade, "),
                       QStringLiteral("       svpr_vl_unitario, serv_dt_criacao, svpr_dt_revisao, "
                                      "svpr_nm_responsavel, svpr_dt_publicacao "),
                       QStringLiteral("  FROM vw_find_servico_preco ")},
        modo);
}

QStringList SqlBuscaInsumos(int modo)
{
    return ComModo({QStringLiteral("SELECT font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                                   "insu_sg_unidade, inpr_vl_adotado, insu_dt_ult_revisao, "
                                   "insu_dt_cadastro "),
                       QStringLiteral("  FROM vw_find_insumo_preco ")},
        modo);
}

QStringList SqlPesquisaServicoAuxiliar(const Periodo &periodo)
{
    // The price comes from a correlated subquery for each service row. A service with no price row
    // in the period still appears, with a null "Custo Unit". The double-quoted aliases keep spaces
    // and accents in the column names.
    return {QStringLiteral("SELECT tb_servico.font_sg_fonte, tb_servico.serv_nr_codigo, "
                           "serv_tx_descricao, serv_sg_unidade, serv_dt_criacao AS \"Data de "
                           "Criação\", "),
        QStringLiteral("       (SELECT svpr_vl_unitario FROM tb_servico_preco WHERE "
                       "tb_servico_preco.font_sg_fonte = tb_servico.font_sg_fonte AND "
                       "tb_servico_preco.serv_nr_codigo = tb_servico.serv_nr_codigo AND ")
            + CondicaoPeriodo(periodo) + QStringLiteral(") AS \"Custo Unit\" "),
        QStringLiteral("  FROM tb_servico "),
        QStringLiteral(" WHERE     tb_servico.serv_in_desativado = 'N' ")};
}

QStringList SqlPesquisaInsumo(const Periodo &periodo)
{
    // As with the services, an active input without a price in the period is listed with a null
    // "Custo Unitário".
    return {QStringLiteral("SELECT tb_insumo.font_sg_fonte, tb_insumo.insu_nr_codigo, "
                           "insu_tx_descricao, insu_sg_unidade, insu_dt_ult_revisao, "
                           "insu_dt_cadastro, "),
        QStringLiteral("       (SELECT inpr_vl_adotado FROM tb_insumo_preco WHERE "
                       "tb_insumo_preco.font_sg_fonte = tb_insumo.font_sg_fonte AND "
                       "tb_insumo_preco.insu_nr_codigo = tb_insumo.insu_nr_codigo AND ")
            + CondicaoPeriodo(periodo) + QStringLiteral(") AS \"Custo Unitário\" "),
        QStringLiteral("  FROM tb_insumo "),
        QStringLiteral(" WHERE tb_insumo.insu_in_desativado = 'N' ")};
}

QString SqlContarUsos(QChar tipo, const QString &fonte, qint64 codigo)
{
    // The item is matched through comp_sg_fonte and comp_nr_codigo, while SqlContarComposicao
    // matches the owning service through font_sg_fonte and serv_nr_codigo. For example, ('I',
    // "ABC", 7) counts every kind-'I' row of that quoted source and code 7, in any period.
    return QStringLiteral("SELECT COUNT(*) FROM tb_composicao WHERE comp_in_tipo = '%1' AND "
                          "comp_sg_fonte = %2 AND comp_nr_codigo = %3")
        .arg(QString(Tipo(tipo)), shell::QuotedStr(fonte), QString::number(codigo));
}

QString SqlContarComposicao(const QString &fonte, qint64 codigo, const Periodo &periodo)
{
    // The period condition is appended after arg has filled %1 and %2, so its text is never
    // scanned for placeholders.
    return QStringLiteral("SELECT COUNT(*) FROM tb_composicao WHERE font_sg_fonte = %1 AND "
                          "serv_nr_codigo = %2 AND ")
               .arg(shell::QuotedStr(fonte), QString::number(codigo))
        + CondicaoPeriodo(periodo);
}

QString SqlContarUsosAtivos(QChar tipo, const QString &fonte, qint64 codigo, bool periodoAberto)
{
    // tb_config is joined without a condition, so its period columns are compared against every
    // composition row. The flag picks whether the open triple or the closed triple must equal the
    // composition's period.
    const QString periodo = periodoAberto
        ? QStringLiteral(" AND a.peri_nr_ano = c.conf_nr_ano_aberto AND a.peri_nr_mes = "
                         "c.conf_nr_mes_aberto AND a.peri_nr_ordem = c.conf_nr_ordem_aberto")
        : QStringLiteral(" AND a.peri_nr_ano = c.conf_nr_ano_fechado AND a.peri_nr_mes = "
                         "c.conf_nr_mes_fechado AND a.peri_nr_ordem = c.conf_nr_ordem_fechado");
    return QStringLiteral("SELECT COUNT(*) FROM tb_composicao a, tb_servico b, tb_config c WHERE "
                          "a.font_sg_fonte = b.font_sg_fonte AND a.serv_nr_codigo = "
                          "b.serv_nr_codigo AND b.serv_in_desativado = 'N' AND a.comp_in_tipo = "
                          "'%1' AND a.comp_sg_fonte = %2 AND a.comp_nr_codigo = %3")
               .arg(QString(Tipo(tipo)), shell::QuotedStr(fonte), QString::number(codigo))
        + periodo;
}

QString SqlExcluirInsumo(const QString &fonte, qint64 codigo)
{
    return QStringLiteral("DELETE FROM tb_insumo WHERE font_sg_fonte = %1 AND insu_nr_codigo = %2")
        .arg(shell::QuotedStr(fonte), QString::number(codigo));
}

bool UsadoNoPeriodoAtual(data::ConnectionBroker &broker, QChar tipo, const QString &fonte,
    qint64 codigo, bool linhaAberta)
{
    // The wait indicator lasts as long as `espera`, covering both queries. The closed period is
    // checked first. If it shows no use, or the shown row is not of the open period, the second
    // query never runs. For example, a closed count of 3 with linhaAberta true and an open count
    // of 0 returns false.
    shell::EsperaAberta espera;
    if (ContarSql(broker, SqlContarUsosAtivos(tipo, fonte, codigo, false)) <= 0 || !linhaAberta)
        return false;
    return ContarSql(broker, SqlContarUsosAtivos(tipo, fonte, codigo, true)) > 0;
}

} // namespace vosk::pricebase
