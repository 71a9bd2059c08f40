/*
 * Shows the service-group tree and opens a group's specification document with the desktop's
 * viewer. The constructor connects a server-fed ClientDataSet to a read-only TDBTreeView,
 * labelling each node with a calculated "Grupo" field. AposExibir opens the data after the window
 * is shown. The toolbar action and a left double click on the tree's viewport both end in
 * actVisualizarExecute, which finds the file from the group's code and tells the user when it is
 * missing or cannot be opened.
 */
#include "client/pricebase/EspecificacaoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/pricebase/calc/DocumentoEspecificacao.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbGrupoServico.h"
#include "core/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace vosk::pricebase {

namespace {

// Codigo is both the tree's id column and the number in the label; Rotulo is a field computed on
// the client.
const QString Codigo = tb_grupo_servico::gpsv_nr_codigo;
const QString Rotulo = QStringLiteral("Grupo");

} // namespace

TEspecificacaoForm::TEspecificacaoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
{
    setObjectName(QStringLiteral("EspecificacaoForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Especificações de Serviços");

    cdsGrupoServico = new data::ClientDataSet(this);
    cdsGrupoServico->setObjectName(QStringLiteral("cdsGrupoServico"));
    cdsGrupoServico->setRemoteServer(&broker);
    cdsGrupoServico->setProviderName(QStringLiteral("dspGrupoServico"));
    // The field is added here, before AposExibir opens the data set, so each fetched record is
    // given its label.
    cdsGrupoServico->addField(Rotulo, packet::FieldType::String, 120, data::FieldKind::Calculated);
    cdsGrupoServico->OnCalcFields = [](data::ClientDataSet &ds) {
        // The code is padded with zeros to five digits: code 42 with description "Alvenaria" gives
        // "00042 - Alvenaria". A code longer than five digits is shown in full.
        ds.fieldByName(Rotulo)->setValue(QStringLiteral("%1 - %2").arg(
            QStringLiteral("%1").arg(ds.fieldByName(Codigo)->asInteger(), 5, 10, QLatin1Char('0')),
            ds.fieldByName(tb_grupo_servico::gpsv_tx_descricao)->asString()));
    };

    actVisualizar = new QAction(QStringLiteral("&Visualizar"), this);
    actVisualizar->setObjectName(QStringLiteral("actVisualizar"));
    adicionarAcao(actVisualizar);
    shell::LigarAcao(actVisualizar, this, [this] { actVisualizarExecute(); });
    tbrEspecificacao = new QToolBar(this);
    tbrEspecificacao->setObjectName(QStringLiteral("tbrEspecificacao"));
    tbrEspecificacao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrEspecificacao->addAction(actVisualizar);
    tbrEspecificacao->addSeparator();
    tbrEspecificacao->addAction(actFechar);
    Topo()->addWidget(tbrEspecificacao);

    treeGrupoServico = new shell::TDBTreeView(this);
    treeGrupoServico->setObjectName(QStringLiteral("treeGrupoServico"));
    treeGrupoServico->setIDField(Codigo);
    treeGrupoServico->setParentIDField(tb_grupo_servico::gpsv_nr_codigo_pai);
    treeGrupoServico->setDisplayField(Rotulo);
    treeGrupoServico->setReadOnly(true);
    QStyle *estilo = QApplication::style();
    treeGrupoServico->Images
        = {estilo->standardIcon(QStyle::SP_DirIcon), estilo->standardIcon(QStyle::SP_FileIcon)};
    // Nodes with children get index 0 (the folder icon) and leaves get 1 (the file icon), matching
    // the order of Images above.
    treeGrupoServico->OnGetImageIndex = [](shell::TDBTreeView &, QTreeWidgetItem *no, bool) {
        return no->childCount() > 0 ? 0 : 1;
    };
    treeGrupoServico->setDataSet(cdsGrupoServico);
    Corpo()->addWidget(treeGrupoServico);
    // the double click is watched on the viewport: the tree may rebuild its items while it
    // follows the first click, which makes the view drop its own double-click signal
    treeGrupoServico->viewport()->installEventFilter(this);
}

bool TEspecificacaoForm::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only a left double click on an item is taken; any other event goes to the base filter.
    if (evento->type() == QEvent::MouseButtonDblClick && treeGrupoServico
        && objeto == treeGrupoServico->viewport()
        && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        const QPoint ponto = static_cast<QMouseEvent *>(evento)->position().toPoint();
        if (QTreeWidgetItem *no = treeGrupoServico->itemAt(ponto)) {
            // The item under the cursor is made current first, because actVisualizarExecute reads
            // currentItem.
            treeGrupoServico->setCurrentItem(no);
            shell::Guardar([this] { actVisualizarExecute(); });
            // Returning true keeps the event from the view, so the double click does not also
            // expand or collapse the node.
            return true;
        }
    }
    return TChildForm::eventFilter(objeto, evento);
}

void TEspecificacaoForm::AposExibir()
{
    TChildForm::AposExibir();
    shell::Guardar([this] {
        // The data is opened only once, so showing the window again keeps the tree as it is.
        // Sorting on column 0 orders siblings by label, and the zero padding makes that order
        // follow the code.
        if (!cdsGrupoServico->active()) {
            cdsGrupoServico->open();
            treeGrupoServico->sortItems(0, Qt::AscendingOrder);
        }
    });
}

void TEspecificacaoForm::actVisualizarExecute()
{
    const QTreeWidgetItem *no = treeGrupoServico->currentItem();
    if (!no)
        return;
    // The node's id is the group code, since Codigo is the tree's IDField.
    const int grupo = int(shell::TDBTreeView::idDoNo(no));
    // An empty folder is passed when "../esp" does not exist, together with the VOSK/Especificacao
    // value of the client's ini file; ArquivoEspecificacao chooses between them.
    const QDir esp(QDir(shell::PastaPrograma()).filePath(QStringLiteral("../esp")));
    const QString arquivo = ArquivoEspecificacao(grupo, esp.exists() ? esp.path() : QString(),
        IniFile(shell::ArquivoIniCliente())
            .lerTexto(QStringLiteral("VOSK"), QStringLiteral("Especificacao")));
    // Made absolute so the message and the file URL show a full path even when the setting is
    // relative.
    const QString caminho = QFileInfo(arquivo).absoluteFilePath();
    // the desktop's viewer says nothing of a file that is not there, so the window says it
    if (!QFileInfo::exists(caminho)) {
        shell::Mensagem(
            QStringLiteral("O documento de especificação do grupo não foi encontrado:\n%1")
                .arg(QDir::toNativeSeparators(caminho)),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
        return;
    }
    // openUrl returns false when no application took the file; only then is the hint about a PDF
    // reader shown.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)))
        shell::Mensagem(QStringLiteral("Não foi possível abrir o documento de especificação:\n%1\n"
                                       "Verifique se há um leitor de PDF instalado.")
                            .arg(QDir::toNativeSeparators(caminho)),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
}

} // namespace vosk::pricebase
