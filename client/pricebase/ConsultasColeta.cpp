/*
 * Returns the SQL of the collection windows, as plain strings or, for searches, as lists of lines
 * that callers extend. Several queries join tb_config without a condition and filter on
 * conf_sg_fonte_padrao. This ties their rows to the installation's default source, read inside the
 * statement itself. Sources are quoted through shell::QuotedStr; codes, groups and period parts
 * are written as numbers.
 */
#include "client/pricebase/ConsultasColeta.h"

#include "client/shell/Rotinas.h"

namespace vosk::pricebase {

QString SqlInsumosAtivosDoGrupo(int grupo)
{
    // The default source is read from tb_config within the same statement, so callers need no
    // earlier read of the configuration; the group goes in as an integer.
    return QStringLiteral("SELECT a.font_sg_fonte, a.insu_nr_codigo, a.insu_tx_descricao, "
                          "a.insu_sg_unidade, a.gpin_nr_codigo FROM tb_insumo a, tb_config b "
                          "WHERE a.gpin_nr_codigo = %1 AND a.font_sg_fonte = "
                          "b.conf_sg_fonte_padrao AND a.insu_in_desativado = 'N'")
        .arg(grupo);
}

QString SqlListaFornecedores()
{
    // The trailing space lets a caller append a WHERE or ORDER BY clause straight after the view
    // name.
    return QStringLiteral(
        "SELECT forn_nr_codigo, forn_tx_fantasia, forn_nr_cnpj_cpf FROM vw_fornecedor ");
}

QString SqlListaFornecedoresComNome()
{
    return QStringLiteral("SELECT forn_nr_codigo, forn_tx_nome, forn_tx_fantasia, "
                          "forn_nr_cnpj_cpf FROM vw_fornecedor ");
}

QString SqlInsumosDesativados()
{
    // The flag 'S' selects disabled rows, the counterpart of the 'N' used by the active searches.
    return QStringLiteral("SELECT a.font_sg_fonte, a.insu_nr_codigo, a.insu_tx_descricao, "
                          "a.insu_sg_unidade FROM tb_insumo a, tb_config b WHERE "
                          "a.insu_in_desativado = 'S' AND a.font_sg_fonte = "
                          "b.conf_sg_fonte_padrao");
}

QString SqlServicosDesativados()
{
    return QStringLiteral("SELECT a.font_sg_fonte, a.serv_nr_codigo, a.serv_tx_descricao, "
                          "a.serv_sg_unidade FROM tb_servico a, tb_config b WHERE "
                          "a.serv_in_desativado = 'S' AND a.font_sg_fonte = "
                          "b.conf_sg_fonte_padrao");
}

QString SqlGruposInsumoPorCaminho()
{
    return QStringLiteral("SELECT gpin_nr_codigo, gpin_tx_descricao_tree FROM tb_grupo_insumo "
                          "ORDER BY gpin_tx_descricao_tree");
}

QString SqlConfigFechamento()
{
    return QStringLiteral("SELECT conf_sg_fonte_padrao, conf_nr_ano_aberto, conf_nr_mes_aberto, "
                          "conf_nr_ordem_aberto FROM tb_config");
}

QString SqlCotacoesDoInsumo(const QString &fonte, qint64 codigo, const Periodo &periodo)
{
    // a.* brings every column of the quote table, plus the supplier's trade name from the join.
    // Source "X", code 5 and period {2024, 3, 1} filter on font_sg_fonte = the quoted "X",
    // insu_nr_codigo = 5 and that period's three numbers.
    return QStringLiteral("SELECT a.*, b.forn_tx_fantasia FROM tb_fornecedor_insumo_preco a, "
                          "tb_fornecedor b WHERE a.forn_nr_codigo = b.forn_nr_codigo AND "
                          "font_sg_fonte = %1 AND insu_nr_codigo = %2 AND peri_nr_ano = %3 AND "
                          "peri_nr_mes = %4 AND peri_nr_ordem = %5 ORDER BY b.forn_tx_fantasia")
        .arg(shell::QuotedStr(fonte), QString::number(codigo), QString::number(periodo.ano),
            QString::number(periodo.mes), QString::number(periodo.ordem));
}

QStringList SqlBuscaInsumosColeta(const QString &fonte)
{
    // The source line ends in a space and the last line opens with AND, so further AND conditions
    // can follow the third line.
    return {QStringLiteral("SELECT font_sg_fonte, insu_nr_codigo, insu_tx_descricao_coleta, "
                           "insu_sg_unidade_coleta FROM tb_insumo "),
        QStringLiteral(" WHERE font_sg_fonte = ") + shell::QuotedStr(fonte) + QStringLiteral(" "),
        QStringLiteral("   AND insu_in_desativado = 'N' ")};
}

QStringList SqlBuscaItensFornecedor(qint64 fornecedor)
{
    // The supplier code is written by arg as a plain number; there is no ORDER BY, so the caller
    // chooses the order.
    return {QStringLiteral("SELECT frcl_tx_codigo, frcl_tx_descricao, frcl_sg_unidade, "
                           "frcl_vl_unitario "),
        QStringLiteral("  FROM tb_fornecedor_coleta "),
        QStringLiteral(" WHERE forn_nr_codigo = %1").arg(fornecedor)};
}

} // namespace vosk::pricebase
