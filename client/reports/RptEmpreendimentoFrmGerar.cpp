// The run of the budget report chooser: a fresh data module, the datasets of each chosen
// report opened with their statements, the schedule pivots built, and the layouts printed one
// after another on one device, the print dialog before the first only.

#include "client/reports/ConsultasEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"
#include "client/reports/RptEmpreendimentoFrm.h"
#include "client/reports/calc/CronogramaRelatorio.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "core/Formatos.h"
#include "core/Numeros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace vosk::reports {

using data::ClientDataSet;
namespace q = consultas;

struct TRptEmpreendimentoForm::Execucao
{
    std::unique_ptr<TRptEmpreendimentoDataModule> dm;
    qint64 empreendimento = 0;
    bool firebird = true;
    bool impresso = false; // a layout was printed: no more print dialogs
    bool cancelado = false; // the user cancelled a dialog: the run ends
    std::shared_ptr<QPrinter> impressora;
};

namespace {

const QString FiltroOcultas
    = QStringLiteral("(ORCA_IN_IDENTACAO IS NULL) OR (ORCA_IN_IDENTACAO <> 'E')");

void abrir(ClientDataSet &ds, const QString &sql, const QString &ordem = {})
{
    ds.close();
    ds.setFiltered(false);
    ds.setIndexFieldNames(QString());
    ds.setCommandText(sql);
    ds.open();
    if (!ordem.isEmpty())
        ds.setIndexFieldNames(ordem);
}

double numero(const ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.findField(QLatin1String(campo));
    return f && !f->isNull() ? f->asFloat() : 0;
}

qint64 inteiro(const ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.findField(QLatin1String(campo));
    return f && !f->isNull() ? f->asInteger() : 0;
}

QString texto(const ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.findField(QLatin1String(campo));
    return f ? f->asString().trimmed() : QString();
}

std::optional<int> inteiroOpcional(const ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.findField(QLatin1String(campo));
    if (!f || f->isNull())
        return std::nullopt;
    return int(f->asInteger());
}

std::optional<double> numeroOpcional(const ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.findField(QLatin1String(campo));
    if (!f || f->isNull())
        return std::nullopt;
    return f->asFloat();
}

// A work's budget rows (Q21) and stored schedule rows (Q20) as the pivot reads them.
QList<LinhaOrcamentoCronograma> linhasOrcamento(ClientDataSet &ds)
{
    ds.setIndexFieldNames(QStringLiteral("orca_nr_item"));
    QList<LinhaOrcamentoCronograma> linhas;
    for (ds.first(); !ds.eof(); ds.next()) {
        LinhaOrcamentoCronograma l;
        l.codigo = int(inteiro(ds, "orca_nr_codigo"));
        l.item = texto(ds, "orca_nr_item");
        l.descricao = texto(ds, "orca_tx_descricao");
        l.unidade = texto(ds, "orca_sg_unidade");
        l.tipo = texto(ds, "orca_in_item");
        l.total = numero(ds, "orca_vl_total_venda");
        l.percentual = numero(ds, "orca_pr_item");
        linhas.append(l);
    }
    return linhas;
}

QList<budget::CronogramaGravado> linhasCronograma(ClientDataSet &ds)
{
    QList<budget::CronogramaGravado> linhas;
    for (ds.first(); !ds.eof(); ds.next()) {
        budget::CronogramaGravado c;
        c.orcamento = int(inteiro(ds, "orca_nr_codigo"));
        c.periodo = int(inteiro(ds, "cron_nr_periodo"));
        c.inicio = inteiroOpcional(ds, "cron_nr_inicio");
        c.duracao = inteiroOpcional(ds, "cron_nr_duracao");
        c.percentual = numeroOpcional(ds, "cron_pr_execucao");
        c.valor = numeroOpcional(ds, "cron_vl_execucao");
        c.percentualObra = numeroOpcional(ds, "cron_pr_obra");
        linhas.append(c);
    }
    return linhas;
}

} // namespace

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
    Execucao x;
    x.dm = std::make_unique<TRptEmpreendimentoDataModule>(broker());
    x.empreendimento = codigoEmpreendimento();
    x.firebird = x.dm->firebird();
    x.dm->TextoReferencia = dbxMes->currentText() + QLatin1Char('/') + edtAno->text()
        + QLatin1Char('-') + edtOrdem->text();
    if (pgcEmprObra->currentIndex() == 0) {
        relatoriosEmpreendimento(x);
        return;
    }
    // The works in the order they were selected.
    for (const QModelIndex &i : gridObras->selectionModel()->selectedRows()) {
        if (x.cancelado)
            break;
        relatoriosObra(x, gridObras->item(i.row(), 0)->data(Qt::UserRole).toLongLong());
    }
}

// The undertaking record and the company of the header, before every report's own data.
void TRptEmpreendimentoForm::dadosComuns(Execucao &x)
{
    TRptEmpreendimentoDataModule &dm = *x.dm;
    abrir(dm.cdsEmpreendimento, q::Empreendimento(x.empreendimento));
    abrir(dm.cdsEmpresa, q::Empresa(inteiro(dm.cdsEmpreendimento, "empr_nr_codigo_empresa")));
}

void TRptEmpreendimentoForm::totaisObra(Execucao &x, qint64 obra, bool compacto)
{
    abrir(x.dm->cdsEmpreendimentoObra, q::TotaisObra(x.empreendimento, obra, x.firebird, compacto),
        QStringLiteral("obra_nr_codigo"));
}

// The print step: the device of the button, print to file only for "&Salvar", the print
// dialog before the first layout of the run only, one printer for the run.
bool TRptEmpreendimentoForm::imprimir(Execucao &x, Report &r)
{
    if (x.cancelado)
        return false;
    shell::ConfigurarMargens(r.page);
    r.SetDeviceType(Dispositivo);
    r.AllowPrintToFile = Dispositivo == QLatin1String("HTMLFile");
    r.ShowPrintDialog = !x.impresso;
    r.TextFileName.clear();
    r.printer = x.impressora;
    if (r.documentName.isEmpty())
        r.documentName = Titulo;
    const bool ok = r.Print();
    x.impressora = r.printer;
    if (!ok) {
        x.cancelado = true;
        return false;
    }
    x.impresso = true;
    return true;
}

void TRptEmpreendimentoForm::relatoriosEmpreendimento(Execucao &x)
{
    TRptEmpreendimentoDataModule &dm = *x.dm;
    const qint64 e = x.empreendimento;
    const bool fb = x.firebird;
    const auto responsavel = [&dm](Text *rodape, bool mostrar) {
        if (mostrar && rodape)
            rodape->text = texto(dm.cdsEmpreendimento, "empr_nm_responsavel");
    };

    if (chkEmprResumoPlanilhas->isChecked()) {
        dm.MostrarBDI = chkShowBDI3->isChecked();
        dm.MostrarDataProposta = chkShowData3->isChecked();
        dm.MostrarPedidoConvenio = chkShowPedidoConvenio3->isChecked();
        dadosComuns(x);
        abrir(dm.cdsResumoEmpreendimento, q::ResumoEmpreendimento(e, fb),
            QStringLiteral("obra_nr_codigo"));
        dm.pplTaxaResu->visible = false;
        responsavel(dm.pplRodapeResumoEmpr, chkImprimirResponsavel3->isChecked());
        imprimir(x, dm.rptResumoEmpreendimento);
    }
    if (chkEmprPlanilhaOrcamentaria->isChecked()) {
        dm.MostrarBDI = chkShowBDI1->isChecked();
        dm.MostrarDataProposta = chkShowData1->isChecked();
        dm.MostrarPedidoConvenio = chkShowPedidoConvenio1->isChecked();
        dadosComuns(x);
        ClientDataSet &linhas = dm.cdsPlanilhaOrcamentariaEmpreendimento;
        abrir(linhas, q::PlanilhaEmpreendimento(e, fb));
        linhas.setFilter(FiltroOcultas);
        linhas.setFiltered(true);
        linhas.first();
        // An undertaking without rows prints its empty sheet; it has no work to total.
        if (!linhas.isEmpty())
            totaisObra(x, inteiro(linhas, "obra_nr_codigo"), true);
        const bool venda = rdbPlanilhaVenda->isChecked();
        if (venda)
            dm.pplTaxaEmpr->visible = false;
        responsavel(venda ? dm.pplRodapeOrcaEmpr : dm.pplRodapeOrcaEmprCusto,
            chkImprimirResponsavel1->isChecked());
        imprimir(x,
            venda ? dm.rptPlanilhaOrcamentariaEmpreendimento : dm.rptPlanilhaCustosEmpreendimento);
    }
    if (chkEmprRelacaoServicosAnalitico->isChecked()) {
        dadosComuns(x);
        q::SelecaoComposicoes s;
        s.selecao = rdbEmprRelacaoServicosSelecao->isChecked();
        s.fontesHabilitadas = lstEmprCompSelFontes->isEnabled();
        for (int i = 0; i < lstEmprCompSelFontes->count(); ++i) {
            if (lstEmprCompSelFontes->item(i)->checkState() == Qt::Checked)
                s.fontesMarcadas << lstEmprCompSelFontes->item(i)->text();
        }
        for (int i = 0; i < lstEmprCompSel->count(); ++i)
            s.servicos << lstEmprCompSel->item(i)->text();
        abrir(dm.cdsRelacaoComposicoesResumo,
            q::ComposicoesEmpreendimento(e, q::FiltroSelecao(s), fb),
            QStringLiteral("ItemPrincipal;orca_nr_item;serv_tx_descricao;comp_in_insumo"));
        imprimir(x, dm.rptRelacaoComposicoesEmpreendimento);
    }
    if (chkEmprRelacaoServicosSintetico->isChecked()) {
        dadosComuns(x);
        abrir(dm.cdsRelacaoServicoEmpreendimento, q::ServicosEmpreendimento(e),
            QStringLiteral("gpsv_tx_descricao_tree;serv_tx_descricao"));
        dm.LinhaBranca = true;
        imprimir(x, dm.rptRelacaoServicoEmpreendimento);
    }
    if (chkEmprCurvaABCInsumo->isChecked()) {
        dadosComuns(x);
        abrir(dm.cdsRelacaoInsumoEmpreendimento, q::CurvaInsumosEmpreendimento(e));
        dm.PercentualAcumulado = 0;
        const ClientDataSet &r = dm.cdsEmpreendimento;
        dm.TotaisCategoria
            = {numero(r, "empr_vl_total_equipamento"), numero(r, "empr_vl_total_material"),
                numero(r, "empr_vl_total_maodeobra") + numero(r, "empr_vl_total_encargosocial"),
                numero(r, "empr_vl_total_terceiro"), numero(r, "empr_vl_total_outros")};
        dm.PercentuaisCategoria
            = PercentuaisCategoria(dm.TotaisCategoria, numero(r, "empr_vl_custo_direto"));
        dm.LinhaBranca = true;
        imprimir(x, dm.rptCurvaABCInsumoEmpreendimento);
    }
    if (chkEmprCurvaABCServico->isChecked()) {
        dadosComuns(x);
        abrir(dm.cdsRelacaoServicoEmpreendimento, q::CurvaServicosEmpreendimento(e));
        dm.LinhaBranca = true;
        imprimir(x, dm.rptCurvaABCServicoEmpreendimento);
    }
    if (chkEmprCronograma->isChecked()) {
        dm.MostrarBDI = chkShowBDI2->isChecked();
        dm.MostrarDataProposta = chkShowData2->isChecked();
        dm.MostrarPedidoConvenio = false;
        dadosComuns(x);
        abrir(dm.cdsEmpreendimentoObras, q::Obras(e), QStringLiteral("obra_nr_codigo"));
        QList<ObraPivo> obras;
        ClientDataSet &w = dm.cdsEmpreendimentoObras;
        for (w.first(); !w.eof(); w.next()) {
            ObraPivo o;
            o.codigo = int(inteiro(w, "obra_nr_codigo"));
            o.descricao = texto(w, "obra_tx_descricao");
            o.valor = numero(w, "obra_vl_faturamento");
            o.inicio = int(inteiro(w, "obra_nr_periodo_inicio"));
            o.periodos = int(inteiro(w, "obra_nr_periodo_cronograma"));
            abrir(dm.cdsEmpreendimentoObraCronograma, q::CronogramaObra(e, o.codigo, fb));
            o.gravados = linhasCronograma(dm.cdsEmpreendimentoObraCronograma);
            if (o.gravados.isEmpty()) {
                shell::Mensagem(
                    QStringLiteral(
                        "O Empreendimento atual não possui cronograma físico-financeiro."),
                    shell::TipoMensagem::Aviso, shell::BotaoOk);
                continue;
            }
            abrir(dm.cdsOrcamento, q::OrcamentoObra(e, o.codigo, fb));
            o.linhas = linhasOrcamento(dm.cdsOrcamento);
            obras.append(o);
        }
        const int periodos = int(inteiro(dm.cdsEmpreendimento, "empr_nr_periodo_cronograma"));
        const PivoEmpreendimento p = PivoCronogramaEmpreendimento(
            obras, periodos, numero(dm.cdsEmpreendimento, "empr_vl_faturamento"));
        dm.PreencherCronograma(p.linhas, periodos);
        dm.ValoresPeriodo = p.valores;
        dm.PercentuaisPeriodo = p.percentuais;
        dm.NivelCronogramaEmpreendimento = rdbCronSubItemEmpr->isChecked()
            ? NivelCronograma::SubItem
            : rdbCronItemEmpr->isChecked() ? NivelCronograma::Item
                                           : NivelCronograma::Obra;
        responsavel(dm.pplRodapeCronoEmpr, chkImprimirResponsavel2->isChecked());
        for (int inicial : PeriodosIniciais(periodos)) {
            dm.PeriodoInicial = inicial;
            if (!imprimir(x, dm.rptCronogramaEmpreendimento))
                break;
        }
    }
    if (chkPlanilhaBDI->isChecked()) {
        dadosComuns(x);
        abrir(dm.cdsPlanilhaBDI, q::PlanilhaBDI(e), QStringLiteral("bdii_nr_item"));
        imprimir(x, dm.rptPlanilhaBDI);
    }
    if (chkPlanilhaEncargoSocial->isChecked()) {
        dadosComuns(x);
        abrir(dm.cdsEncargoSocial, q::EncargoSocial(e, fb), QStringLiteral("enci_nr_item"));
        imprimir(x, dm.rptEncargoSocial);
    }
    if (chkPlanilhaEncargoSocial2->isChecked()) {
        dadosComuns(x);
        abrir(dm.cdsEncargoSocial2, q::EncargoSocial2(e, fb), QStringLiteral("enci_nr_item"));
        imprimir(x, dm.rptEncargoSocial2);
    }
    const struct
    {
        QCheckBox *caixa;
        const char *titulo;
        const char *total;
    } administracao[] = {
        {chkAdminLocal01, "PLANILHA DA EQUIPE DIRIGENTE", "empr_vl_admin_local_01"},
        {chkAdminLocal02, "PLANILHA DA MANUTENÇÃO DO CANTEIRO", "empr_vl_admin_local_02"},
        {chkAdminLocal03, "PLANILHA DE EQUIPAMENTOS DE APOIO À PRODUÇÃO", "empr_vl_admin_local_03"},
    };
    for (int i = 0; i < 3; ++i) {
        if (!administracao[i].caixa->isChecked())
            continue;
        dadosComuns(x);
        abrir(dm.cdsAdminLocal, q::AdminLocal(i + 1, e, fb), QStringLiteral("adlc_nr_item"));
        dm.pplTituloAdminLocal->text = QString::fromUtf8(administracao[i].titulo);
        dm.pplTotalAdminLocal->text = QStringLiteral("VALOR TOTAL : ")
            + formatarNumero(
                numero(dm.cdsEmpreendimento, administracao[i].total), QStringLiteral("##,##0.00"));
        imprimir(x, dm.rptAdminLocal);
    }
    for (const auto &[caixa, equipe] :
        {std::pair {chkEncComplCustoDireto, false}, std::pair {chkEncComplCustoIndireto, true}}) {
        if (!caixa->isChecked())
            continue;
        dadosComuns(x);
        ClientDataSet &c = dm.cdsGetEncComplementares;
        c.close();
        c.setParam(QStringLiteral("PERI_NR_ANO"),
            dm.cdsEmpreendimento.fieldByName(QStringLiteral("peri_nr_ano"))->value());
        c.setParam(QStringLiteral("PERI_NR_MES"),
            dm.cdsEmpreendimento.fieldByName(QStringLiteral("peri_nr_mes"))->value());
        c.setParam(QStringLiteral("PERI_NR_ORDEM"),
            dm.cdsEmpreendimento.fieldByName(QStringLiteral("peri_nr_ordem"))->value());
        c.open();
        imprimir(x, equipe ? dm.rptEncargosCompleEquipeDirigente : dm.rptEncargosCompleCustoDireto);
    }
    if (chkEmprInsumos->isChecked()) {
        dadosComuns(x);
        abrir(dm.cdsRelacaoInsumoEmpreendimento, q::InsumosEmpreendimento(e),
            QStringLiteral("Grupo;insu_tx_descricao"));
        dm.dbtPrecoUnit->visible = chkPrecoInsumo->isChecked();
        dm.LinhaBranca = true;
        imprimir(x, dm.rptRelacaoInsumoEmpreendimento);
    }
}

// The reports of table B for one work, in their order.
void TRptEmpreendimentoForm::relatoriosObra(Execucao &x, qint64 o)
{
    TRptEmpreendimentoDataModule &dm = *x.dm;
    const qint64 e = x.empreendimento;
    const bool fb = x.firebird;
    const auto comuns = [&] {
        dadosComuns(x);
        totaisObra(x, o);
    };
    if (chkObraPlanilhaOrcamentaria->isChecked()) {
        dm.MostrarBDI = chkShowBDI1Obra->isChecked();
        dm.MostrarDataProposta = chkShowData1Obra->isChecked();
        dm.MostrarPedidoConvenio = chkShowPedidoConvenio1Obra->isChecked();
        comuns();
        ClientDataSet &linhas = dm.cdsPlanilhaOrcamentariaObra;
        abrir(linhas, q::PlanilhaObra(e, o, fb));
        linhas.setFilter(FiltroOcultas);
        linhas.setFiltered(true);
        const bool venda = rdbPlanilhaVendaObra->isChecked();
        if (venda)
            dm.pplTaxaObra->visible = false;
        imprimir(x, venda ? dm.rptPlanilhaOrcamentariaObra : dm.rptPlanilhaOrcamentariaCusto);
    }
    if (chkObraInsumos->isChecked()) {
        comuns();
        abrir(dm.cdsRelacaoInsumoEmpreendimento, q::InsumosObra(e, o),
            QStringLiteral("Grupo;insu_tx_descricao"));
        dm.dbtPrecoUnitEmpr->visible = chkPrecoInsumoEmpr->isChecked();
        dm.LinhaBranca = true;
        imprimir(x, dm.rptRelacaoInsumoObra);
    }
    if (chkObraRelacaoServicosSintetico->isChecked()) {
        comuns();
        abrir(dm.cdsRelacaoServicoEmpreendimento, q::ServicosObra(e, o, fb),
            QStringLiteral("gpsv_tx_descricao_tree;serv_tx_descricao"));
        dm.LinhaBranca = true;
        imprimir(x, dm.rptRelacaoServicoObra);
    }
    if (chkObraCronograma->isChecked()) {
        dm.MostrarBDI = chkShowBDI2Obra->isChecked();
        dm.MostrarDataProposta = chkShowData2Obra->isChecked();
        dm.MostrarPedidoConvenio = false;
        comuns();
        abrir(dm.cdsEmpreendimentoObraCronograma, q::CronogramaObra(e, o, fb));
        if (dm.cdsEmpreendimentoObraCronograma.isEmpty()) {
            shell::Mensagem(
                QStringLiteral("A Obra selecionada não possui cronograma físico-financeiro."),
                shell::TipoMensagem::Aviso, shell::BotaoOk);
        } else {
            abrir(dm.cdsOrcamento, q::OrcamentoObra(e, o, fb));
            const int periodos
                = int(inteiro(dm.cdsEmpreendimentoObra, "obra_nr_periodo_cronograma"));
            dm.PreencherCronograma(
                PivoCronogramaObra(linhasOrcamento(dm.cdsOrcamento),
                    linhasCronograma(dm.cdsEmpreendimentoObraCronograma), periodos),
                periodos);
            dm.NivelCronogramaObra = rdbCronSubItemObra->isChecked() ? NivelCronograma::SubItem
                                                                     : NivelCronograma::Item;
            for (int inicial : PeriodosIniciais(periodos)) {
                dm.PeriodoInicial = inicial;
                if (!imprimir(x, dm.rptCronogramaObra))
                    break;
            }
        }
    }
    if (chkObraRelacaoServicosAnalitico->isChecked()) {
        comuns();
        abrir(dm.cdsRelacaoComposicoesResumo, q::ComposicoesObra(e, o, fb),
            QStringLiteral("ItemPrincipal;orca_nr_item;serv_tx_descricao;comp_in_insumo"));
        imprimir(x, dm.rptRelacaoComposicoesObra);
    }
    if (chkObraCurvaABCInsumo->isChecked()) {
        comuns();
        ClientDataSet &insumos = dm.cdsRelacaoInsumoEmpreendimento;
        abrir(insumos, q::CurvaInsumosObra(e, o));
        dm.PercentualAcumulado = 0;
        QList<TotalInsumo> totais;
        for (insumos.first(); !insumos.eof(); insumos.next()) {
            const QString tipo = texto(insumos, "insu_in_tipo");
            totais.append(
                {tipo.isEmpty() ? QChar() : tipo.at(0), numero(insumos, "insu_vl_total")});
        }
        insumos.first();
        dm.TotaisCategoria = TotaisCategoriaObra(totais);
        dm.PercentuaisCategoria = PercentuaisCategoria(
            dm.TotaisCategoria, numero(dm.cdsEmpreendimentoObra, "obra_vl_custo_direto"));
        dm.LinhaBranca = true;
        imprimir(x, dm.rptCurvaABCInsumoObra);
    }
    if (chkObraCurvaABCServico->isChecked()) {
        comuns();
        abrir(dm.cdsCurvaABCServicoObra, q::CurvaServicosObra(e, o));
        dm.LinhaBranca = true;
        imprimir(x, dm.rptCurvaABCServicoObra);
    }
}

} // namespace vosk::reports
