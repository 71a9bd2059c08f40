// The run of the budget report chooser: the reports ticked, with their options, printed by one
// run (ExecucaoRelatorios) on the device of the button pressed.

#include "client/reports/ExecucaoRelatorios.h"
#include "client/reports/RptEmpreendimentoFrm.h"
#include "client/shell/Mensagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace vosk::reports {

// The checks run in order. An empty code box stops with an information message, and an unknown
// undertaking (codigoEmpreendimento() below zero) stops with a warning. In both cases the focus
// goes back to the code box. Only after both checks is the run built, so nothing prints for a bad
// code.
void TRptEmpreendimentoForm::GerarRelatorios()
{
    if (edtCodigo->text().trimmed().isEmpty()) {
        shell::Mensagem(
            QStringLiteral(
                "Favor informar um código de empreendimento para imprimir os relatórios."),
            shell::TipoMensagem::Informacao, shell::BotaoOk);
        edtCodigo->setFocus();
        return;
    }
    if (codigoEmpreendimento() < 0) {
        shell::Mensagem(QStringLiteral("Empreendimento %1 não encontrado.").arg(edtCodigo->text()),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
        edtCodigo->setFocus();
        return;
    }
    // The header period is the month text, a slash, the year, a hyphen and the order, all read as
    // displayed. An empty order still leaves the trailing hyphen.
    ExecucaoRelatorios x(broker(), codigoEmpreendimento(),
        dbxMes->currentText() + QLatin1Char('/') + edtAno->text() + QLatin1Char('-')
            + edtOrdem->text());
    // Device and title are copied from the base window, which stored the pressed button's device
    // just before this call.
    x.dispositivo = Dispositivo;
    x.titulo = Titulo;
    // Tab 0 is "Por Empreendimento": its reports print once for the whole undertaking and the
    // works grid is ignored. Any other tab prints per selected work.
    if (pgcEmprObra->currentIndex() == 0) {
        relatoriosEmpreendimento(x);
        return;
    }
    // The works in the order they were selected.
    for (const QModelIndex &i : gridObras->selectionModel()->selectedRows()) {
        // Checked before each work, so a cancel stops the works not yet printed. With no rows
        // selected nothing prints and no message is shown.
        if (x.cancelado())
            break;
        // The work's code is the user-role data of the first-column cell of the selected row.
        relatoriosObra(x, gridObras->item(i.row(), 0)->data(Qt::UserRole).toLongLong());
    }
}

// The reports of table A, in their order.
void TRptEmpreendimentoForm::relatoriosEmpreendimento(ExecucaoRelatorios &x)
{
    if (chkEmprResumoPlanilhas->isChecked()) {
        x.Resumo({chkShowBDI3->isChecked(), chkShowData3->isChecked(),
            chkShowPedidoConvenio3->isChecked(), chkImprimirResponsavel3->isChecked()});
    }
    if (chkEmprPlanilhaOrcamentaria->isChecked()) {
        x.PlanilhaEmpreendimento(rdbPlanilhaVenda->isChecked(),
            {chkShowBDI1->isChecked(), chkShowData1->isChecked(),
                chkShowPedidoConvenio1->isChecked(), chkImprimirResponsavel1->isChecked()});
    }
    if (chkEmprRelacaoServicosAnalitico->isChecked()) {
        // The analytic list gets the radio choice, whether the source list was enabled, the texts
        // of the ticked sources only, and every entry of the chosen-services list in list order,
        // whatever its check state.
        consultas::SelecaoComposicoes s;
        s.selecao = rdbEmprRelacaoServicosSelecao->isChecked();
        s.fontesHabilitadas = lstEmprCompSelFontes->isEnabled();
        for (int i = 0; i < lstEmprCompSelFontes->count(); ++i) {
            if (lstEmprCompSelFontes->item(i)->checkState() == Qt::Checked)
                s.fontesMarcadas << lstEmprCompSelFontes->item(i)->text();
        }
        for (int i = 0; i < lstEmprCompSel->count(); ++i)
            s.servicos << lstEmprCompSel->item(i)->text();
        x.ComposicoesEmpreendimento(s);
    }
    if (chkEmprRelacaoServicosSintetico->isChecked())
        x.ServicosEmpreendimento();
    if (chkEmprCurvaABCInsumo->isChecked())
        x.CurvaInsumosEmpreendimento();
    if (chkEmprCurvaABCServico->isChecked())
        x.CurvaServicosEmpreendimento();
    if (chkEmprCronograma->isChecked()) {
        // The level is chosen in order: sub-item when its radio is on, else Item when its radio is
        // on, else Obra. The third option flag is passed as false here, while the other three come
        // from the set-2 boxes.
        x.CronogramaEmpreendimento(rdbCronSubItemEmpr->isChecked() ? NivelCronograma::SubItem
                : rdbCronItemEmpr->isChecked()                     ? NivelCronograma::Item
                                                                   : NivelCronograma::Obra,
            {chkShowBDI2->isChecked(), chkShowData2->isChecked(), false,
                chkImprimirResponsavel2->isChecked()});
    }
    if (chkPlanilhaBDI->isChecked())
        x.PlanilhaBDI();
    if (chkPlanilhaEncargoSocial->isChecked())
        x.EncargoSocial();
    if (chkPlanilhaEncargoSocial2->isChecked())
        x.EncargoSocial2();
    const QCheckBox *const administracao[] = {chkAdminLocal01, chkAdminLocal02, chkAdminLocal03};
    // Each ticked box prints its own sheet, numbered from one, so chkAdminLocal02 gives
    // AdminLocal(2).
    for (int i = 0; i < 3; ++i) {
        if (administracao[i]->isChecked())
            x.AdminLocal(i + 1);
    }
    // Both boxes may be ticked. The box named for direct cost passes false and the one for
    // indirect cost passes true, and they print in that order.
    if (chkEncComplCustoDireto->isChecked())
        x.EncargosComplementares(false);
    if (chkEncComplCustoIndireto->isChecked())
        x.EncargosComplementares(true);
    if (chkEmprInsumos->isChecked())
        x.InsumosEmpreendimento(chkPrecoInsumo->isChecked());
}

// The reports of table B for one work, in their order.
void TRptEmpreendimentoForm::relatoriosObra(ExecucaoRelatorios &x, qint64 o)
{
    if (chkObraPlanilhaOrcamentaria->isChecked()) {
        x.PlanilhaObra(o, rdbPlanilhaVendaObra->isChecked(),
            {chkShowBDI1Obra->isChecked(), chkShowData1Obra->isChecked(),
                chkShowPedidoConvenio1Obra->isChecked()});
    }
    if (chkObraInsumos->isChecked())
        x.InsumosObra(o, chkPrecoInsumoEmpr->isChecked());
    if (chkObraRelacaoServicosSintetico->isChecked())
        x.ServicosObra(o);
    if (chkObraCronograma->isChecked()) {
        // A work has only two levels here: sub-item when its radio is on, otherwise Item.
        x.CronogramaObra(o,
            rdbCronSubItemObra->isChecked() ? NivelCronograma::SubItem : NivelCronograma::Item,
            {chkShowBDI2Obra->isChecked(), chkShowData2Obra->isChecked()});
    }
    if (chkObraRelacaoServicosAnalitico->isChecked())
        x.ComposicoesObra(o);
    if (chkObraCurvaABCInsumo->isChecked())
        x.CurvaInsumosObra(o);
    if (chkObraCurvaABCServico->isChecked())
        x.CurvaServicosObra(o);
}

} // namespace vosk::reports
