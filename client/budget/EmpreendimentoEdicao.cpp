// Editing a budget row in place: a quantity or a unit cost typed re-prices the row at once (the
// post prices it again), the description's button opens the long-description dialog, and the
// check box of column 0 collapses or expands a group.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/DlgDescricaoItemFrm.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/widgets/DBGrid.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>

namespace vosk::budget {

namespace {

const QString CampoIdentacao = QStringLiteral("orca_in_identacao");

bool ehCampo(const data::Field *campo, const QString &nome)
{
    return campo && campo->fieldName().compare(nome, Qt::CaseInsensitive) == 0;
}

// The check box drawn in column 0 of a group row: checked while the group is collapsed.
QPixmap caixaMarcacao(const QWidget *grade, bool marcada)
{
    QStyle *estilo = grade->style();
    const int lado = estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grade);
    QPixmap imagem(lado, lado);
    imagem.fill(Qt::transparent);
    QStyleOptionButton opcao;
    opcao.rect = QRect(0, 0, lado, lado);
    opcao.state = QStyle::State_Enabled | (marcada ? QStyle::State_On : QStyle::State_Off);
    QPainter pintor(&imagem);
    estilo->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opcao, &pintor, grade);
    return imagem;
}

} // namespace

void TEmpreendimentoForm::montarEdicaoPlanilha()
{
    // Column 0 shows a check box on group rows only (checked: collapsed); a mouse press on it
    // collapses or expands the group.
    const auto cores = gridPlanilha->OnCalcCellColors;
    const QPixmap marcada = caixaMarcacao(gridPlanilha, true);
    const QPixmap desmarcada = caixaMarcacao(gridPlanilha, false);
    gridPlanilha->OnCalcCellColors = [this, cores, marcada, desmarcada](data::Field *campo,
                                         bool selecionada, widgets::EstiloCelula &estilo) {
        if (cores)
            cores(campo, selecionada, estilo);
        if (!ehCampo(campo, CampoIdentacao))
            return;
        estilo.ocultarTexto = true;
        const data::ClientDataSet &orc = *c.cdsOrcamento;
        if (orc.fieldByName(QStringLiteral("orca_in_item"))->asString() == QLatin1String("G")) {
            estilo.imagem = campo->asString() == QLatin1String("+") ? marcada : desmarcada;
        }
    };
    connect(gridPlanilha, &QAbstractItemView::pressed, this, [this](const QModelIndex &indice) {
        shell::Guardar([this, indice] { chkIdentacaoMouseDown(indice); });
    });
}

// The description's button: the long description edited in "Descrição do Item"; OK stores it.
void TEmpreendimentoForm::cbxDescItemCustomDlg()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (!orc.active() || orc.isEmpty() || SomenteConsulta())
        return;
    data::Field *descricao = orc.fieldByName(QStringLiteral("orca_tx_descricao"));
    TDlgDescricaoItemForm dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("VOSK - Sistema de Orçamento de Brevane"));
    dialogo.LblTitulo->setText(QStringLiteral("Descrição do Item: ")
        + FormatarNumeroItem(orc.fieldByName(QStringLiteral("orca_nr_item"))->asString()));
    dialogo.setTexto(descricao->asString());
    if (dialogo.exec() != QDialog::Accepted)
        return;
    if (orc.state() == data::DataSetState::Browse)
        orc.edit();
    descricao->setAsString(dialogo.texto());
}

// A mouse press on the check box of a group row (column 0) collapses or expands it.
void TEmpreendimentoForm::chkIdentacaoMouseDown(const QModelIndex &indice)
{
    if (m_doc->EmSilencio() || SomenteConsulta() || !indice.isValid()
        || indice.row() != gridPlanilha->currentIndex().row()
        || !ehCampo(gridPlanilha->campoDaColuna(indice.column()), CampoIdentacao)) {
        return;
    }
    AlternarGrupoAtual();
}

// The buttons of the sheet's cell editors: the code's search, the description's dialog.
void TEmpreendimentoForm::gridPlanilhaBotaoClicado(const QString &campo)
{
    if (campo.compare(QLatin1String("orca_tx_descricao"), Qt::CaseInsensitive) == 0) {
        cbxDescItemCustomDlg();
        return;
    }
    const bool insumo = c.cdsOrcamento->fieldByName(QStringLiteral("orca_in_serv_insu"))->asString()
        == QLatin1String("I");
    LocalizarItem(insumo ? u'I' : u'S');
}

} // namespace vosk::budget
