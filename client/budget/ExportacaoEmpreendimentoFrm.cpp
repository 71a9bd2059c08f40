#include "client/budget/ExportacaoEmpreendimentoFrm.h"

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget/JanelasTroca.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "core/ArquivoComum.h"

#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vosk::budget {

TExportacaoEmpreendimentoForm::TExportacaoEmpreendimentoForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : QDialog(parent)
    , m_broker(broker)
{
    QVBoxLayout *layout = MontarJanelaTroca(
        this, "ExportacaoEmpreendimentoForm", QStringLiteral("Exportacao de Empreendimentos"));
    resize(520, 460);
    tvPastas = ArvorePastas(this);
    layout->addWidget(tvPastas, 1);
    lblPasta = new QLabel(QDir::toNativeSeparators(PastaDaArvore(tvPastas)), this);
    lblPasta->setObjectName(QStringLiteral("lblPasta"));
    layout->addWidget(lblPasta);
    const BotoesTroca botoes = MontarBotoesTroca(this, layout);
    connect(tvPastas->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { lblPasta->setText(QDir::toNativeSeparators(PastaDaArvore(tvPastas))); });
    connect(botoes.ok, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnOKClick(); }); });
}

// The file is written only once the user agreed to replace one of the same name; the undertaking
// is read again from the server, so the file holds its last saved state. A FIFO, a device or a
// folder of /proc, /sys or /dev is refused before anything is asked.
void TExportacaoEmpreendimentoForm::btnOKClick()
{
    const QString caminho
        = budgetio::CaminhoArquivoEmpreendimento(PastaDaArvore(tvPastas), m_empreendimento);
    ExigirDestinoComum(caminho);
    if (QFileInfo::exists(caminho)
        && shell::Mensagem(QStringLiteral("O arquivo %1 já existe nesta pasta, deseja "
                                          "substituí-lo?")
                               .arg(QFileInfo(caminho).fileName()),
               shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
            != shell::BotaoSim)
        return;
    if (budgetio::ExportarEmpreendimento(m_broker, m_empreendimento, caminho))
        shell::Mensagem(
            QStringLiteral("O empreendimento %1 foi exportado com sucesso!").arg(m_empreendimento),
            shell::TipoMensagem::Informacao, shell::BotaoOk);
    accept();
}

} // namespace vosk::budget
