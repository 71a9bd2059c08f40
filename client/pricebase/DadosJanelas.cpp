/*
 * Reads the period and source lists through the broker's Select, and gives the fixed SQL of the
 * publication and configuration reads. It also supplies small display and value helpers for the
 * export, publication and update windows. PeriodosDoBanco turns each row into a LinhaPeriodo and
 * reads the closing date with DataHoraDe, so a missing date marks the period as open.
 */
#include "client/pricebase/DadosJanelas.h"

#include "client/data/ConnectionBroker.h"
#include "client/shell/Sessao.h"
#include "packet/Packet.h"

#include <QLabel>

namespace vosk::pricebase {

QString TipoBancoDaSessao()
{
    const QString tipo = shell::Sessao().TipoBanco;
    return tipo.isEmpty() ? QStringLiteral("FIREBIRD") : tipo;
}

QLabel *Legenda(const QString &texto, const QColor &fundo, const QColor &letra)
{
    auto *rotulo = new QLabel(texto);
    // The background is filled only for a valid colour, so an invalid one leaves the label
    // see-through over its parent; the text colour is always set.
    rotulo->setAutoFillBackground(fundo.isValid());
    QPalette paleta = rotulo->palette();
    if (fundo.isValid())
        paleta.setColor(QPalette::Window, fundo);
    paleta.setColor(QPalette::WindowText, letra);
    rotulo->setPalette(paleta);
    return rotulo;
}

QDateTime DataHoraDe(const packet::Value &valor)
{
    // A date-only value becomes the start of that day. Any other alternative, text included, gives
    // a null QDateTime, which PeriodosDoBanco treats as an open period.
    if (const auto *dh = std::get_if<QDateTime>(&valor))
        return *dh;
    if (const auto *d = std::get_if<QDate>(&valor))
        return d->startOfDay();
    return {};
}

QList<LinhaPeriodo> PeriodosDoBanco(data::ConnectionBroker &broker, bool soFechados)
{
    const packet::Table d = broker.Select(QStringLiteral(
        "SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, peri_dt_fechamento FROM tb_periodo "
        "ORDER BY peri_nr_ano DESC, peri_nr_mes DESC, peri_nr_ordem DESC"));
    QList<LinhaPeriodo> periodos;
    for (qsizetype r = 0; r < d.rowCount(); ++r) {
        // Each period part is read as text and converted, so any numeric packet type works; a
        // value that is not a number becomes 0 through toInt.
        LinhaPeriodo linha {
            {packet::toText(d.value(r, 0)).toInt(), packet::toText(d.value(r, 1)).toInt(),
                packet::toText(d.value(r, 2)).toInt()},
            DataHoraDe(d.value(r, 3))};
        // With soFechados, periods with a null closing are dropped; the others keep the query's
        // order, newest first.
        if (!soFechados || !linha.fechamento.isNull())
            periodos.append(linha);
    }
    return periodos;
}

QList<LinhaFonte> FontesDoBanco(data::ConnectionBroker &broker)
{
    const packet::Table d = broker.Select(QStringLiteral(
        "SELECT font_sg_fonte, font_tx_descricao FROM tb_fonte ORDER BY font_sg_fonte"));
    QList<LinhaFonte> fontes;
    for (qsizetype r = 0; r < d.rowCount(); ++r)
        fontes.append({packet::toText(d.value(r, 0)).trimmed(), packet::toText(d.value(r, 1))});
    return fontes;
}

QString SqlPacotesAplicados()
{
    return QStringLiteral("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, pubi_nr_anexo, "
                          "pubi_dt_atualizacao FROM tb_publicacao_internet");
}

QString SqlPeriodosPublicados()
{
    // Only attachment 0 counts as the publication of a period; rows with other attachment numbers
    // appear only in SqlPacotesAplicados.
    return QStringLiteral("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, pubi_dt_publicacao "
                          "FROM tb_publicacao_internet WHERE pubi_nr_anexo = 0");
}

QString SqlConfigReorganizacao()
{
    return QStringLiteral("SELECT conf_sg_indice_1, conf_sg_fonte_padrao FROM tb_config");
}

} // namespace vosk::pricebase
