/*
 * Specializes the occurrence-list window for services that use a service as an auxiliary item. The
 * constructor passes the object name, caption, provider, column captions and button label to
 * TListaOcorrenciaForm. Mostrar hands Abrir a caption and the filter parameters for one service in
 * one period.
 */
#include "client/pricebase/ServicoComposicaoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbPeriodo.h"

namespace vosk::pricebase {

TServicoComposicaoForm::TServicoComposicaoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TListaOcorrenciaForm(broker,
        {QStringLiteral("ServicoComposicaoForm"),
            QStringLiteral("Ocorrência de Serviços Auxiliares em Serviços"),
            QStringLiteral("dspServicoComposicao"), QStringLiteral("Descrição do Serviço Auxiliar"),
            QStringLiteral("Descrição"), QStringLiteral("Abrir Serv")},
        parent)
{
    cdsLista->setObjectName(QStringLiteral("cdsServicoComposicao"));
}

void TServicoComposicaoForm::Mostrar(const QString &fonte, int codigo, const QString &descricao,
    const QString &unidade, const Periodo &periodo)
{
    // The code is zero-padded to six digits before the source: code 42 of "ABC" shows
    // "000042/ABC".
    Abrir(QStringLiteral("%1/%2").arg(
              QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')), fonte),
        descricao, unidade,
        {{tb_composicao::comp_sg_fonte, fonte}, {tb_composicao::comp_nr_codigo, qint64(codigo)},
            {tb_periodo::peri_nr_ano, qint64(periodo.ano)},
            {tb_periodo::peri_nr_mes, qint64(periodo.mes)},
            {tb_periodo::peri_nr_ordem, qint64(periodo.ordem)}});
}

} // namespace vosk::pricebase
