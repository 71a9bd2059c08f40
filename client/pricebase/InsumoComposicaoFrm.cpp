/*
 * Specializes the occurrence list for inputs used in service compositions. The constructor passes
 * the window's titles and provider to the base and adds a "&Substituir" button. Mostrar then opens
 * the list for one input and period, with that button enabled or not.
 */
#include "client/pricebase/InsumoComposicaoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbPeriodo.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace vosk::pricebase {

TInsumoComposicaoForm::TInsumoComposicaoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TListaOcorrenciaForm(broker,
        {QStringLiteral("InsumoComposicaoForm"),
            QStringLiteral("Ocorrência de Insumos em Serviços"),
            QStringLiteral("dspInsumoComposicao"), QStringLiteral("Descrição do Insumo"),
            QStringLiteral("Serviço"), QStringLiteral("Abrir Serv.")},
        parent)
{
    cdsLista->setObjectName(QStringLiteral("cdsInsumoComposicao"));
    btnSubstituir = new QPushButton(QStringLiteral("&Substituir"), this);
    btnSubstituir->setObjectName(QStringLiteral("btnSubstituir"));
    // Placed at position 1 of the base form's button row.
    Botoes()->insertWidget(1, btnSubstituir);
    connect(btnSubstituir, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnSubstituirClick(); }); });
}

void TInsumoComposicaoForm::Mostrar(const QString &fonte, int codigo, const QString &descricao,
    const QString &unidade, const Periodo &periodo, bool substituir)
{
    btnSubstituir->setEnabled(substituir);
    // The header code is the code padded to four digits, then the source: code 12 of source "X"
    // gives "0012/X", and longer codes are not cut. The parameters select the period by year,
    // month and order and the input by source and code.
    Abrir(QStringLiteral("%1/%2").arg(
              QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0')), fonte),
        descricao, unidade,
        {{tb_periodo::peri_nr_ano, qint64(periodo.ano)},
            {tb_periodo::peri_nr_mes, qint64(periodo.mes)},
            {tb_periodo::peri_nr_ordem, qint64(periodo.ordem)},
            {tb_composicao::comp_sg_fonte, fonte},
            {tb_composicao::comp_nr_codigo, qint64(codigo)}});
}

// Replacing the input in the listed compositions is not offered yet: the user is told so.
void TInsumoComposicaoForm::btnSubstituirClick()
{
    shell::Mensagem(QStringLiteral("A substituição do insumo nas composições ainda não está "
                                   "disponível nesta versão."),
        shell::TipoMensagem::Informacao, shell::BotaoOk);
}

} // namespace vosk::pricebase
