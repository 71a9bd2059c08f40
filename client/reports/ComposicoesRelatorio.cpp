#include "client/reports/ComposicoesRelatorio.h"

#include "client/shell/Rotinas.h"

#include <QRegularExpression>

namespace vosk::reports {

QChar TipoComposicao(const QString &insumo)
{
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
    return QStringLiteral("%1 - %2").arg(
        QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0')), descricao);
}

QList<qint64> CodigosDoFiltro(const QString &codigo, const QStringList &linhas)
{
    static const QRegularExpression inicio(QStringLiteral(R"(^\s*(\d{1,9})(\s+-\s|\s*$))"));
    QList<qint64> codigos;
    const auto ler = [&](const QString &texto) {
        const QRegularExpressionMatch m = inicio.match(texto);
        if (m.hasMatch())
            codigos.append(m.captured(1).toLongLong());
    };
    ler(codigo);
    for (const QString &l : linhas)
        ler(l);
    return codigos;
}

QString SqlServicosComposicao(
    const QString &fonte, int ano, int mes, int ordem, const QList<qint64> &codigos, bool firebird)
{
    const QString periodo = firebird
        ? QStringLiteral(" AND B.PERI_NR_ANO = %1 AND B.PERI_NR_MES = %2 AND B.PERI_NR_ORDEM = %3")
        : QStringLiteral(" AND PERI_NR_ANO = %1 AND PERI_NR_MES = %2 AND PERI_NR_ORDEM = %3");
    QString sql = QStringLiteral("SELECT A.*, B.* FROM TB_SERVICO A, TB_SERVICO_PRECO B WHERE "
                                 "A.FONT_SG_FONTE = B.FONT_SG_FONTE AND A.SERV_NR_CODIGO = "
                                 "B.SERV_NR_CODIGO AND A.FONT_SG_FONTE = ")
        + shell::QuotedStr(fonte)
        + periodo.arg(QString::number(ano), QString::number(mes), QString::number(ordem));
    if (!codigos.isEmpty()) {
        QStringList lista;
        for (qint64 c : codigos)
            lista.append(QString::number(c));
        sql += (firebird ? QStringLiteral(" AND A.SERV_NR_CODIGO IN (")
                         : QStringLiteral(" AND A.serv_nr_codigo IN ("))
            + lista.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return sql + QStringLiteral(" ORDER BY A.SERV_NR_CODIGO");
}

QString SqlComposicaoServico(const QString &fonte, qint64 servico, int ano, int mes, int ordem)
{
    return QStringLiteral(
        "SELECT A.*, B.insu_tx_descricao, B.insu_sg_unidade, C.serv_tx_descricao, "
        "C.serv_sg_unidade FROM tb_composicao A LEFT OUTER JOIN tb_servico C "
        "ON A.comp_sg_fonte = C.font_sg_fonte AND A.comp_nr_codigo = C.serv_nr_codigo "
        "LEFT OUTER JOIN tb_insumo B ON A.comp_sg_fonte = B.font_sg_fonte AND A.comp_nr_codigo = "
        "B.insu_nr_codigo WHERE (A.font_sg_fonte = %1) AND (A.serv_nr_codigo = %2) "
        "AND (A.peri_nr_ano = %3) AND (A.peri_nr_mes = %4) AND (A.peri_nr_ordem = %5) "
        "ORDER BY CASE LEFT(A.comp_in_insumo, 1) WHEN 'E' THEN 1 WHEN 'P' THEN 2 "
        "WHEN 'M' THEN 3 WHEN 'S' THEN 4 WHEN 'O' THEN 5 ELSE 6 END, A.comp_sg_fonte, "
        "A.comp_nr_codigo")
        .arg(shell::QuotedStr(fonte), QString::number(servico), QString::number(ano),
            QString::number(mes), QString::number(ordem));
}

QString SqlServicosDoGrupo()
{
    return QStringLiteral("SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
                          "serv_sg_unidade, gpsv_nr_codigo FROM tb_servico "
                          "WHERE font_sg_fonte = :fonte AND gpsv_nr_codigo = :grupo");
}

QStringList SqlPesquisaServicos()
{
    return {QStringLiteral("SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
                           "serv_sg_unidade FROM tb_servico ")};
}

} // namespace vosk::reports
