/*
 * Lists the disabled items of the default source, as a DefReabilitacao describes them, and turns
 * the marked ones back on. The constructor builds two prefix searches, a markable grid over
 * cdsLista and the "Reabilitar" button. FormCreate loads the def's query into cdsLista and applies
 * its column layout. btnHabilitarClick passes the marked keys to the def's reabilitar function and
 * then removes those rows from the local list.
 */
#include "client/pricebase/ReabilitacaoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ListaMarcavel.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vosk::pricebase {

TReabilitacaoForm::TReabilitacaoForm(
    data::ConnectionBroker &broker, DefReabilitacao def, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
    , m_def(std::move(def))
{
    // The object name and title come from the def, so each subclass shows as a separate window.
    setObjectName(m_def.nome);
    gvFormIntegrator->Titulo = m_def.titulo;
    cdsLista = new data::ClientDataSet(this);
    cdsLista->setObjectName(QStringLiteral("cdsLista"));
    dtsLista = new widgets::DataSource(cdsLista, this);

    edtCodigo = new QLineEdit;
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtDescricao = new QLineEdit;
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    // textEdited fires only on user typing, not on setText; each keystroke moves to the first row
    // whose code starts with the typed text.
    connect(edtCodigo, &QLineEdit::textEdited, this, [this](const QString &t) {
        shell::Guardar([this, t] { BuscarPorPrefixo(*cdsLista, m_def.campoCodigo, t); });
    });
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
        shell::Guardar([this, t] { BuscarPorPrefixo(*cdsLista, m_def.campoDescricao, t); });
    });
    auto *buscas = new QHBoxLayout;
    buscas->addWidget(new QLabel(QStringLiteral("Código")));
    buscas->addWidget(edtCodigo);
    buscas->addWidget(new QLabel(m_def.rotuloDescricao));
    buscas->addWidget(edtDescricao, 1);

    gridLista = new widgets::DBGrid(dtsLista);
    gridLista->setObjectName(QStringLiteral("gridLista"));
    PrepararListaMarcavel(*gridLista);

    btnHabilitar = new QPushButton(QStringLiteral("Reabilitar"));
    btnHabilitar->setObjectName(QStringLiteral("btnHabilitar"));
    connect(btnHabilitar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnHabilitarClick(); }); });
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnHabilitar);

    Corpo()->addLayout(buscas);
    Corpo()->addWidget(gridLista, 1);
    Corpo()->addLayout(botoes);
}

void TReabilitacaoForm::FormCreate()
{
    TChildForm::FormCreate();
    shell::Guardar([this] {
        shell::EsperaAberta espera;
        cdsLista->setData(m_broker.Select(m_def.sql));
        gridLista->setLayoutColunas(m_def.colunas);
    });
}

QList<ChaveItem> TReabilitacaoForm::Marcados() const
{
    // The marks are read from the grid as source and code pairs, with the def's code field
    // supplying the code.
    return ItensMarcados(*gridLista, m_def.campoCodigo);
}

void TReabilitacaoForm::btnHabilitarClick()
{
    const QList<ChaveItem> marcados = Marcados();
    // With nothing marked, reabilitar is not called.
    if (marcados.isEmpty())
        return;
    m_def.reabilitar(m_broker, marcados);
    // What is enabled again leaves the list of the disabled ones.
    const QString chave = QString(tb_fonte::font_sg_fonte) + u';' + m_def.campoCodigo;
    for (const ChaveItem &item : marcados) {
        // Marked items that are no longer in the list are skipped.
        if (cdsLista->locate(chave, {item.fonte, qint64(item.codigo)}))
            cdsLista->deleteRecord();
    }
    // The deletions only mirror what reabilitar already stored, so they are merged instead of left
    // as pending changes of cdsLista.
    cdsLista->mergeChangeLog();
    gridLista->clearSelection();
}

} // namespace vosk::pricebase
