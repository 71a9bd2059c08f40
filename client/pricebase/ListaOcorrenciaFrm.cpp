/*
 * Builds a where-used window around a client dataset that reads from a broker provider. The
 * constructor lays out the read-only header, the grid and the open button. Abrir fills the header,
 * reopens the dataset with the given parameters and shows the window. The button or a double-click
 * passes the current row's source and service code to the callback set by DefinirAbertura; until
 * that callback is set, opening does nothing. Abertas finds the open lists by the window that
 * opened them.
 */
#include "client/pricebase/ListaOcorrenciaFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/MainFrm.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::pricebase {

TListaOcorrenciaForm::TListaOcorrenciaForm(
    data::ConnectionBroker &broker, const Textos &textos, QWidget *parent)
    : TChildForm(parent)
{
    setObjectName(textos.nome);
    // m_dono is a QPointer, so it reads null once the opener is destroyed and then no longer
    // matches that opener in Abertas.
    m_dono = parent;
    gvFormIntegrator->Titulo = textos.titulo;
    setWindowTitle(textos.titulo);
    // The form owns the dataset. It fetches its rows through the broker from the provider named in
    // textos.
    cdsLista = new data::ClientDataSet(this);
    cdsLista->setRemoteServer(&broker);
    cdsLista->setProviderName(textos.provedor);

    auto *campos = new QFormLayout;
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtUnidade = new QLineEdit(this);
    edtUnidade->setObjectName(QStringLiteral("edtUnidade"));
    // The header fields only show the item that Abrir was given; the user cannot edit them.
    for (QLineEdit *e : {edtCodigo, edtDescricao, edtUnidade})
        e->setReadOnly(true);
    campos->addRow(QStringLiteral("Código"), edtCodigo);
    campos->addRow(textos.descricao, edtDescricao);
    campos->addRow(QStringLiteral("Unidade"), edtUnidade);
    Corpo()->addLayout(campos);

    gridServicos = new widgets::DBGrid(new widgets::DataSource(cdsLista, this), this);
    gridServicos->setObjectName(QStringLiteral("gridServicos"));
    // Each entry gives a field, a width and a caption. The composition's source and code columns
    // are part of the grid's layout but stay hidden.
    gridServicos->setLayoutColunas(
        QStringLiteral("%1 8 \"Fonte\"; %2 8 \"Código\"; %3 60 \"%4\"; %5 6 \"Unid.\"; "
                       "%6 oculto; %7 oculto")
            .arg(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo, tb_servico::serv_tx_descricao,
                textos.servico, tb_servico::serv_sg_unidade, tb_composicao::comp_sg_fonte,
                tb_composicao::comp_nr_codigo));
    gridServicos->setSomenteLeitura(true);
    gridServicos->setSelecaoLinha(true);
    Corpo()->addWidget(gridServicos, 1);
    btnAbrirServico = new QPushButton(textos.abrir, this);
    btnAbrirServico->setObjectName(QStringLiteral("btnAbrirServico"));
    m_botoes = new QHBoxLayout;
    m_botoes->addStretch();
    m_botoes->addWidget(btnAbrirServico);
    Corpo()->addLayout(m_botoes);
    // The button and a double-click on any cell run the same handler, so both act on the dataset's
    // current row and not on the clicked cell.
    connect(btnAbrirServico, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnAbrirServicoClick(); }); });
    connect(gridServicos, &QAbstractItemView::doubleClicked, this,
        [this] { shell::Guardar([this] { btnAbrirServicoClick(); }); });
}

void TListaOcorrenciaForm::Abrir(const QString &codigo, const QString &descricao,
    const QString &unidade, const packet::Params &parametros)
{
    edtCodigo->setText(codigo);
    edtDescricao->setText(descricao);
    edtUnidade->setText(unidade);
    data::ClientDataSet &ds = *cdsLista;
    // The dataset is closed before the new parameters are set, so the open that follows fetches
    // the rows again with the new values.
    ds.close();
    for (const auto &[nome, valor] : parametros)
        ds.setParam(nome, valor);
    ds.open();
    shell::MostrarComoFilha(this);
}

QList<TListaOcorrenciaForm *> TListaOcorrenciaForm::Abertas(const QObject *dono)
{
    QList<TListaOcorrenciaForm *> listas;
    // Every widget in the application is scanned. qobject_cast keeps only this class and its
    // heirs, and the opener then filters them.
    for (QWidget *w : QApplication::allWidgets()) {
        auto *lista = qobject_cast<TListaOcorrenciaForm *>(w);
        if (lista && lista->m_dono == dono)
            listas.append(lista);
    }
    return listas;
}

void TListaOcorrenciaForm::DefinirAbertura(
    std::function<void(const QString &fonte, int codigo)> abrir)
{
    m_abrir = std::move(abrir);
}

void TListaOcorrenciaForm::btnAbrirServicoClick()
{
    data::ClientDataSet &ds = *cdsLista;
    // Does nothing when the list is closed or empty, or when no callback has been set.
    if (!ds.active() || ds.isEmpty() || !m_abrir)
        return;
    // The service is taken from the row's font_sg_fonte and serv_nr_codigo, not from the hidden
    // composition columns.
    m_abrir(ds.fieldByName(tb_fonte::font_sg_fonte)->asString(),
        int(ds.fieldByName(tb_servico::serv_nr_codigo)->asInteger()));
}

} // namespace vosk::pricebase
