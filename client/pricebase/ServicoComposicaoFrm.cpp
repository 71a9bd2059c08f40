#include "client/pricebase/ServicoComposicaoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::pricebase {

TServicoComposicaoForm::TServicoComposicaoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
{
    setObjectName(QStringLiteral("ServicoComposicaoForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Ocorrência de Serviços Auxiliares em Serviços");
    setWindowTitle(gvFormIntegrator->Titulo);
    cdsServicoComposicao = new data::ClientDataSet(this);
    cdsServicoComposicao->setObjectName(QStringLiteral("cdsServicoComposicao"));
    cdsServicoComposicao->setRemoteServer(&broker);
    cdsServicoComposicao->setProviderName(QStringLiteral("dspServicoComposicao"));

    auto *campos = new QFormLayout;
    edtCodigo = new QLineEdit(this);
    edtDescricao = new QLineEdit(this);
    edtUnidade = new QLineEdit(this);
    for (QLineEdit *e : {edtCodigo, edtDescricao, edtUnidade})
        e->setReadOnly(true);
    campos->addRow(QStringLiteral("Código"), edtCodigo);
    campos->addRow(QStringLiteral("Descrição do Serviço Auxiliar"), edtDescricao);
    campos->addRow(QStringLiteral("Unidade"), edtUnidade);
    Corpo()->addLayout(campos);

    gridServicos = new widgets::DBGrid(new widgets::DataSource(cdsServicoComposicao, this), this);
    gridServicos->setObjectName(QStringLiteral("gridServicos"));
    gridServicos->setLayoutColunas(QStringLiteral(
        "font_sg_fonte 8 \"Fonte\"; serv_nr_codigo 8 \"Código\"; serv_tx_descricao 60 "
        "\"Descrição\"; serv_sg_unidade 6 \"Unid.\"; comp_sg_fonte oculto; comp_nr_codigo oculto"));
    gridServicos->setSomenteLeitura(true);
    gridServicos->setSelecaoLinha(true);
    Corpo()->addWidget(gridServicos, 1);
    btnAbrirServico = new QPushButton(QStringLiteral("Abrir Serv"), this);
    btnAbrirServico->setObjectName(QStringLiteral("btnAbrirServico"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAbrirServico);
    Corpo()->addLayout(botoes);
    connect(btnAbrirServico, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnAbrirServicoClick(); }); });
    connect(gridServicos, &QAbstractItemView::doubleClicked, this,
        [this] { shell::Guardar([this] { btnAbrirServicoClick(); }); });
}

void TServicoComposicaoForm::Mostrar(const QString &fonte, int codigo, const QString &descricao,
    const QString &unidade, const Periodo &periodo)
{
    edtCodigo->setText(QStringLiteral("%1/%2").arg(codigo, 6, 10, QLatin1Char('0')).arg(fonte));
    edtDescricao->setText(descricao);
    edtUnidade->setText(unidade);
    data::ClientDataSet &ds = *cdsServicoComposicao;
    ds.close();
    ds.setParam(QStringLiteral("comp_sg_fonte"), fonte);
    ds.setParam(QStringLiteral("comp_nr_codigo"), qint64(codigo));
    ds.setParam(QStringLiteral("peri_nr_ano"), qint64(periodo.ano));
    ds.setParam(QStringLiteral("peri_nr_mes"), qint64(periodo.mes));
    ds.setParam(QStringLiteral("peri_nr_ordem"), qint64(periodo.ordem));
    ds.open();
    show();
    raise();
}

void TServicoComposicaoForm::btnAbrirServicoClick()
{
    data::ClientDataSet &ds = *cdsServicoComposicao;
    if (!ds.active() || ds.isEmpty() || !abrirServico)
        return;
    abrirServico(ds.fieldByName(QStringLiteral("font_sg_fonte"))->asString(),
        int(ds.fieldByName(QStringLiteral("serv_nr_codigo"))->asInteger()));
}

} // namespace vosk::pricebase
