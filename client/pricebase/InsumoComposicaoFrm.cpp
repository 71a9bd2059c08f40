#include "client/pricebase/InsumoComposicaoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::pricebase {

TInsumoComposicaoForm::TInsumoComposicaoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
{
    setObjectName(QStringLiteral("InsumoComposicaoForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Ocorrência de Insumos em Serviços");
    setWindowTitle(gvFormIntegrator->Titulo);
    cdsInsumoComposicao = new data::ClientDataSet(this);
    cdsInsumoComposicao->setObjectName(QStringLiteral("cdsInsumoComposicao"));
    cdsInsumoComposicao->setRemoteServer(&broker);
    cdsInsumoComposicao->setProviderName(QStringLiteral("dspInsumoComposicao"));

    auto *campos = new QFormLayout;
    edtCodigo = new QLineEdit(this);
    edtDescricao = new QLineEdit(this);
    edtUnidade = new QLineEdit(this);
    for (QLineEdit *e : {edtCodigo, edtDescricao, edtUnidade})
        e->setReadOnly(true);
    campos->addRow(QStringLiteral("Código"), edtCodigo);
    campos->addRow(QStringLiteral("Descrição do Insumo"), edtDescricao);
    campos->addRow(QStringLiteral("Unidade"), edtUnidade);
    Corpo()->addLayout(campos);

    gridServicos = new widgets::DBGrid(new widgets::DataSource(cdsInsumoComposicao, this), this);
    gridServicos->setObjectName(QStringLiteral("gridServicos"));
    gridServicos->setLayoutColunas(QStringLiteral(
        "font_sg_fonte 8 \"Fonte\"; serv_nr_codigo 8 \"Código\"; serv_tx_descricao 60 "
        "\"Serviço\"; serv_sg_unidade 6 \"Unid.\"; comp_sg_fonte oculto; comp_nr_codigo oculto"));
    gridServicos->setSomenteLeitura(true);
    gridServicos->setSelecaoLinha(true);
    Corpo()->addWidget(gridServicos, 1);
    btnAbrirServico = new QPushButton(QStringLiteral("Abrir Serv."), this);
    btnAbrirServico->setObjectName(QStringLiteral("btnAbrirServico"));
    btnSubstituir = new QPushButton(QStringLiteral("&Substituir"), this);
    btnSubstituir->setObjectName(QStringLiteral("btnSubstituir"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSubstituir);
    botoes->addWidget(btnAbrirServico);
    Corpo()->addLayout(botoes);
    connect(btnAbrirServico, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnAbrirServicoClick(); }); });
    connect(btnSubstituir, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnSubstituirClick(); }); });
    connect(gridServicos, &QAbstractItemView::doubleClicked, this,
        [this] { shell::Guardar([this] { btnAbrirServicoClick(); }); });
}

void TInsumoComposicaoForm::Mostrar(const QString &fonte, int codigo, const QString &descricao,
    const QString &unidade, const Periodo &periodo, bool substituir)
{
    edtCodigo->setText(QStringLiteral("%1/%2").arg(codigo, 4, 10, QLatin1Char('0')).arg(fonte));
    edtDescricao->setText(descricao);
    edtUnidade->setText(unidade);
    btnSubstituir->setEnabled(substituir);
    data::ClientDataSet &ds = *cdsInsumoComposicao;
    ds.close();
    ds.setParam(QStringLiteral("peri_nr_ano"), qint64(periodo.ano));
    ds.setParam(QStringLiteral("peri_nr_mes"), qint64(periodo.mes));
    ds.setParam(QStringLiteral("peri_nr_ordem"), qint64(periodo.ordem));
    ds.setParam(QStringLiteral("comp_sg_fonte"), fonte);
    ds.setParam(QStringLiteral("comp_nr_codigo"), qint64(codigo));
    ds.open();
    show();
    raise();
}

void TInsumoComposicaoForm::btnAbrirServicoClick()
{
    data::ClientDataSet &ds = *cdsInsumoComposicao;
    if (!ds.active() || ds.isEmpty() || !abrirServico)
        return;
    abrirServico(ds.fieldByName(QStringLiteral("font_sg_fonte"))->asString(),
        int(ds.fieldByName(QStringLiteral("serv_nr_codigo"))->asInteger()));
}

// Replacing the input in the listed compositions is not offered yet: the user is told so.
void TInsumoComposicaoForm::btnSubstituirClick()
{
    shell::Mensagem(QStringLiteral("A substituição do insumo nas composições ainda não está "
                                   "disponível nesta versão."),
        shell::TipoMensagem::Informacao, shell::BotaoOk);
}

} // namespace vosk::pricebase
