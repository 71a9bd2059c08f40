/*
 * Helpers and SQL texts for the composition reports. TipoComposicao and ordemDoTipo rank an item's
 * kind the same way (E, P, M, S, O, then the rest), in the application and inside SQL, so grouped
 * sections and query order agree. CodigosDoFiltro reads service codes from the typed code and the
 * chosen lines; those codes feed the IN lists of the service, composition and analytic-row
 * queries. The source is quoted with QuotedStr and every number is written with QString::number.
 */
#include "client/reports/ComposicoesRelatorio.h"

#include "client/shell/Rotinas.h"

#include <QRegularExpression>

namespace vosk::reports {

QChar TipoComposicao(const QString &insumo)
{
    // An empty text is read as a blank and falls to the last rank, '6'.
    switch (insumo.isEmpty() ? u' ' : insumo.at(0).unicode()) {
    case u'E':
        return u'1';
    case u'P':
        return u'2';
    case u'M':
        return u'3';
    case u'S':
        return u'4';
    case u'O':
        return u'5';
    default:
        return u'6';
    }
}

QString TituloTipoComposicao(QChar tipo, const QString &encargoSocial)
{
    switch (tipo.unicode()) {
    case u'1':
        return QStringLiteral("EQUIPAMENTO");
    case u'2':
        // Only the labour section's title carries the social charges text, e.g. "MÃO-DE-OBRA
        // (Encargo Social: 120%)" for "120".
        return QStringLiteral("MÃO-DE-OBRA (Encargo Social: ") + encargoSocial
            + QStringLiteral("%)");
    case u'3':
        return QStringLiteral("MATERIAL");
    case u'4':
        return QStringLiteral("SERVIÇO DE TERCEIRO");
    case u'5':
        return QStringLiteral("SERVIÇO AUXILIAR");
    default:
        return QString();
    }
}

QString LinhaServico(qint64 codigo, const QString &descricao)
{
    // Code padded to five digits: 42 and "Escavação" give "00042 - Escavação".
    return QStringLiteral("%1 - %2").arg(
        QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0')), descricao);
}

QList<qint64> CodigosDoFiltro(const QString &codigo, const QStringList &linhas)
{
    // A leading code of 1 to 9 digits, followed by " - " or by the end of the text: "00042 -
    // Escavação" and "123" give 42 and 123, while "12abc" and "abc" give nothing.
    static const QRegularExpression inicio(QStringLiteral(R"(^\s*(\d{1,9})(\s+-\s|\s*$))"));
    QList<qint64> codigos;
    const auto ler = [&](const QString &texto) {
        const QRegularExpressionMatch m = inicio.match(texto);
        if (m.hasMatch())
            codigos.append(m.captured(1).toLongLong());
    };
    // The code field comes first, then the lines in their order; repeated codes are kept.
    ler(codigo);
    for (const QString &l : linhas)
        ler(l);
    return codigos;
}

namespace {

// "1,2,3".
QString listaCodigos(const QList<qint64> &codigos)
{
    QStringList lista;
    for (qint64 c : codigos)
        lista.append(QString::number(c));
    return lista.join(QLatin1Char(','));
}

// The order of a composition's items by their kind: equipment, labour, material, subcontracted
// and auxiliary services, the rest.
QString ordemDoTipo(const QString &coluna)
{
    // The same ranks as TipoComposicao, applied in SQL to the first letter of the column.
    return QStringLiteral("CASE LEFT(%1, 1) WHEN 'E' THEN 1 WHEN 'P' THEN 2 WHEN 'M' THEN 3 "
                          "WHEN 'S' THEN 4 WHEN 'O' THEN 5 ELSE 6 END")
        .arg(coluna);
}

// The direct composition rows of the services `servicos` (a condition on A.serv_nr_codigo) of
// the source in the period, with each item's description and unit; ordered by `antes`, then by
// kind, item source and code.
QString sqlComposicao(const QString &fonte, const QString &servicos, int ano, int mes, int ordem,
    const QString &antes)
{
    // Both joins are outer, so a row keeps its place even when its item is neither an input nor a
    // service. `servicos` and `antes` go in as they stand; the source is quoted.
    return QStringLiteral(
        "SELECT A.*, B.insu_tx_descricao, B.insu_sg_unidade, C.serv_tx_descricao, "
        "C.serv_sg_unidade FROM tb_composicao A LEFT OUTER JOIN tb_servico C "
        "ON A.comp_sg_fonte = C.font_sg_fonte AND A.comp_nr_codigo = C.serv_nr_codigo "
        "LEFT OUTER JOIN tb_insumo B ON A.comp_sg_fonte = B.font_sg_fonte AND A.comp_nr_codigo = "
        "B.insu_nr_codigo WHERE (A.font_sg_fonte = %1)%2 "
        "AND (A.peri_nr_ano = %3) AND (A.peri_nr_mes = %4) AND (A.peri_nr_ordem = %5) "
        "ORDER BY %6%7, A.comp_sg_fonte, A.comp_nr_codigo")
        .arg(shell::QuotedStr(fonte), servicos, QString::number(ano), QString::number(mes),
            QString::number(ordem), antes, ordemDoTipo(QStringLiteral("A.comp_in_insumo")));
}

} // namespace

QString SqlServicosComposicao(
    const QString &fonte, int ano, int mes, int ordem, const QList<qint64> &codigos, bool firebird)
{
    // The two dialects differ only in how the period columns are named: with the B. qualifier for
    // Firebird, without it otherwise.
    const QString periodo = firebird
        ? QStringLiteral(" AND B.PERI_NR_ANO = %1 AND B.PERI_NR_MES = %2 AND B.PERI_NR_ORDEM = %3")
        : QStringLiteral(" AND PERI_NR_ANO = %1 AND PERI_NR_MES = %2 AND PERI_NR_ORDEM = %3");
    QString sql = QStringLiteral("SELECT A.*, B.* FROM TB_SERVICO A, TB_SERVICO_PRECO B WHERE "
                                 "A.FONT_SG_FONTE = B.FONT_SG_FONTE AND A.SERV_NR_CODIGO = "
                                 "B.SERV_NR_CODIGO AND A.FONT_SG_FONTE = ")
        + shell::QuotedStr(fonte)
        + periodo.arg(QString::number(ano), QString::number(mes), QString::number(ordem));
    // With no codes there is no IN list, and every service of the source with a price in the
    // period is selected.
    if (!codigos.isEmpty()) {
        sql += (firebird ? QStringLiteral(" AND A.SERV_NR_CODIGO IN (")
                         : QStringLiteral(" AND A.serv_nr_codigo IN ("))
            + listaCodigos(codigos) + QLatin1Char(')');
    }
    return sql + QStringLiteral(" ORDER BY A.SERV_NR_CODIGO");
}

QString SqlComposicaoServico(const QString &fonte, qint64 servico, int ano, int mes, int ordem)
{
    // One service, so there is no leading sort key; its rows are ordered by kind, item source and
    // code.
    return sqlComposicao(fonte,
        QStringLiteral(" AND (A.serv_nr_codigo = %1)").arg(QString::number(servico)), ano, mes,
        ordem, QString());
}

QString SqlComposicoesServicos(
    const QString &fonte, int ano, int mes, int ordem, const QList<qint64> &codigos)
{
    const QString servicos = codigos.isEmpty()
        ? QString()
        : QStringLiteral(" AND (A.serv_nr_codigo IN (%1))").arg(listaCodigos(codigos));
    // Ordering by service code first keeps each service's rows together before the kind ordering
    // applies.
    return sqlComposicao(fonte, servicos, ano, mes, ordem, QStringLiteral("A.serv_nr_codigo, "));
}

QString SqlResumosServicos(
    const QString &fonte, int ano, int mes, int ordem, const QList<qint64> &codigos)
{
    QString sql = QStringLiteral(
        "SELECT R.font_sg_fonte, R.serv_nr_codigo, R.peri_nr_ano, R.peri_nr_mes, "
        "R.peri_nr_ordem, R.font_sg_fonte_insu, R.insu_nr_codigo, R.insu_qn_quantidade, "
        "R.insu_qn_produtiva, R.insu_qn_improdutiva, R.comp_in_insumo, "
        "R.comp_vl_custo_unitario, R.comp_vl_custo_encargo, R.comp_vl_custo_produtivo, "
        "R.comp_vl_custo_improdutivo, R.comp_vl_custo_total, R.comp_vl_total_encargo, "
        "I.insu_tx_descricao, I.insu_sg_unidade, P.peri_pr_encargo_social "
        "FROM tb_composicao_resumo R LEFT OUTER JOIN tb_insumo I "
        "ON I.font_sg_fonte = R.font_sg_fonte_insu AND I.insu_nr_codigo = R.insu_nr_codigo "
        "LEFT OUTER JOIN tb_periodo P ON P.peri_nr_ano = R.peri_nr_ano "
        "AND P.peri_nr_mes = R.peri_nr_mes AND P.peri_nr_ordem = R.peri_nr_ordem "
        "WHERE R.font_sg_fonte = %1 AND R.peri_nr_ano = %2 AND R.peri_nr_mes = %3 "
        "AND R.peri_nr_ordem = %4")
                      .arg(shell::QuotedStr(fonte), QString::number(ano), QString::number(mes),
                          QString::number(ordem));
    // With no codes, the analytic rows of every service of the source in the period are selected.
    if (!codigos.isEmpty())
        sql += QStringLiteral(" AND R.serv_nr_codigo IN (%1)").arg(listaCodigos(codigos));
    // Grouped by service, then ranked by kind like the composition rows, then by the input's
    // source and code.
    return sql + QStringLiteral(" ORDER BY R.serv_nr_codigo, ")
        + ordemDoTipo(QStringLiteral("R.comp_in_insumo"))
        + QStringLiteral(", R.font_sg_fonte_insu, R.insu_nr_codigo");
}

QString SqlServicosDoGrupo()
{
    // :fonte and :grupo are named parameters to be bound before the query runs.
    return QStringLiteral("SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
                          "serv_sg_unidade, gpsv_nr_codigo FROM tb_servico "
                          "WHERE font_sg_fonte = :fonte AND gpsv_nr_codigo = :grupo");
}

QStringList SqlPesquisaServicos()
{
    // A single SELECT with no WHERE clause, returned as a one-element list.
    return {QStringLiteral("SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
                           "serv_sg_unidade FROM tb_servico ")};
}

} // namespace vosk::reports
