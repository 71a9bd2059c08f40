// The undertaking's calculation in the window: the calculate buttons, the options dialog, the
// run over the datasets (read into the calculation's data, calculated, written back in one
// pass), the substitution of the legacy sources, the re-import of services, the question before
// a save and the inconsistency check.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/BaseServidor.h"
#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/ReimportacaoServicosFrm.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/budget/calc/ReimportacaoServicos.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

// Creates a tool button owned by the given page, with its object name, label and tooltip, each
// text taken as UTF-8.
QToolButton *botao(QWidget *pai, const char *nome, const char *texto, const char *dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(QString::fromUtf8(dica));
    return b;
}

// Returns the named field's value of the current record as text.
QString texto(const data::ClientDataSet &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo))->asString();
}

// The wait dialog as the calculation reports its progress; window messages are let through
// when the text changes, so the dialog repaints.
void progresso(const QString &legenda, int posicao, int maximo)
{
    // Reports nothing while no wait dialog is open.
    shell::TDlgEsperaForm *d = shell::DlgEsperaForm();
    if (!d)
        return;
    // The comparison is made before the caption is overwritten, so events are pumped once per new
    // caption and not on every step.
    const bool novaLegenda = d->Legenda->text() != legenda;
    d->Legenda->setText(legenda);
    d->Legenda->setVisible(true);
    // A maximum of 0 shows only the caption, as substituirFontes does with (0, 0).
    d->Gauge->setVisible(maximo > 0);
    if (maximo > 0) {
        d->Gauge->setMaximum(maximo);
        // A position beyond the maximum is clamped, so posicao 120 with maximo 100 shows 100.
        d->Gauge->setValue(std::min(posicao, maximo));
    }
    // User input is excluded, so clicks made during the calculation are not processed while the
    // dialog repaints.
    if (novaLegenda)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void TEmpreendimentoForm::montarCalculo()
{
    DlgConfCalculo = new TDlgConfCalculoForm(this);
    // Each tuple holds the page index, the member that receives the Calcular button and its object
    // name, the member that receives the Reimportar button and its object name, and the Reimportar
    // tooltip.
    const std::tuple<int, QToolButton **, const char *, QToolButton **, const char *, const char *>
        paginasComBotoes[] = {
            {0, &btnCalcularEmpreendimento1, "btnCalcularEmpreendimento1", &btnReimportServico1,
                "btnReimportServico1",
                "Efetua a Reimportação de serviços/insumos do Empreendimento"},
            {4, &btnCalcularEmpreendimento2, "btnCalcularEmpreendimento2", &btnReimportServico4,
                "btnReimportServico4",
                "Efetua a Reimportação de Serviços e Insumos do Empreendimento"},
            {5, &btnCalcularEmpreendimento3, "btnCalcularEmpreendimento3", &btnReimportServico5,
                "btnReimportServico5",
                "Efetua a Reimportação de Serviços e Insumos do Empreendimento"},
        };
    for (const auto &[indice, calcular, nomeCalcular, reimportar, nomeReimportar, dica] :
        paginasComBotoes) {
        QWidget *pagina = paginas.at(indice);
        auto *barra = new QHBoxLayout;
        *calcular = botao(pagina, nomeCalcular, "Calcular", "Calcula o Empreendimento");
        *reimportar = botao(pagina, nomeReimportar, "Reimportar", dica);
        barra->addWidget(*calcular);
        barra->addWidget(*reimportar);
        barra->addStretch();
        // The bar is placed at the top only when the page's layout is a QVBoxLayout. Otherwise the
        // buttons are still created as the page's children but are not placed in its layout.
        if (auto *layout = qobject_cast<QVBoxLayout *>(pagina->layout()))
            layout->insertLayout(0, barra);
        // All three Reimportar buttons call the same method.
        connect(*reimportar, &QToolButton::clicked, this,
            [this] { shell::Guardar([this] { ReimportarServicos(); }); });
    }
    connect(btnCalcularEmpreendimento1, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnCalcularEmpreendimento1Click(); }); });
    connect(btnCalcularEmpreendimento2, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnCalcularEmpreendimento2Click(); }); });
    connect(btnCalcularEmpreendimento3, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnCalcularEmpreendimento3Click(); }); });
}

// The calculate and reimport buttons are enabled only when the window is editable and an
// undertaking record is open.
void TEmpreendimentoForm::AtualizarBotoesCalculo()
{
    const bool pode = !SomenteConsulta() && cdsCadastro->active() && !cdsCadastro->isEmpty();
    for (QToolButton *b :
        {btnCalcularEmpreendimento1, btnCalcularEmpreendimento2, btnCalcularEmpreendimento3,
            btnReimportServico1, btnReimportServico4, btnReimportServico5}) {
        // Buttons not yet created are skipped, since those pointers are still null.
        if (b)
            b->setEnabled(pode);
    }
}

void TEmpreendimentoForm::btnCalcularEmpreendimento1Click()
{
    // Only the calculate buttons set this flag, so only they get the options dialog.
    // CalcularEmpreendimento clears it, and ReimportarServicos clears it before its two calls.
    MostrarOpcoesCalculo = true;
    CalcularEmpreendimento();
}

void TEmpreendimentoForm::btnCalcularEmpreendimento2Click()
{
    MostrarOpcoesCalculo = true;
    CalcularEmpreendimento();
}

void TEmpreendimentoForm::btnCalcularEmpreendimento3Click()
{
    MostrarOpcoesCalculo = true;
    CalcularEmpreendimento();
}

ConfiguracaoCalculo TEmpreendimentoForm::ConfiguracaoDoCalculo()
{
    // The calculation configuration is assembled from cdsConfig, opened if closed, and from the
    // prices of the undertaking's period.
    ConfiguracaoCalculo config;
    if (!cdsConfig->active())
        cdsConfig->open();
    if (!cdsConfig->isEmpty()) {
        config.fontePadrao = texto(*cdsConfig, "conf_sg_fonte_padrao");
        // The list is split on ';' with blanks dropped, so "A; ;B" yields A and B.
        for (const QString &f : texto(*cdsConfig, "conf_tx_bases_estaticas").split(u';')) {
            if (!f.trimmed().isEmpty())
                config.fontesEstaticas << f.trimmed();
        }
    }
    // Without an open undertaking, only the configuration part is filled.
    if (!cdsCadastro->active() || cdsCadastro->isEmpty())
        return config;
    const packet::Dataset precos = broker().GetRecords(QStringLiteral("dspGetEncComplementares"),
        {{QStringLiteral("PERI_NR_ANO"), cdsCadastro->fieldByName("peri_nr_ano")->value()},
            {QStringLiteral("PERI_NR_MES"), cdsCadastro->fieldByName("peri_nr_mes")->value()},
            {QStringLiteral("PERI_NR_ORDEM"), cdsCadastro->fieldByName("peri_nr_ordem")->value()}});
    if (!precos.rows.empty()) {
        // Only the first row is read, and a column missing from the result counts as 0.0.
        const auto valor = [&precos](const char *coluna) {
            const int i = precos.indexOf(QLatin1String(coluna));
            return i < 0 ? 0.0 : packet::toText(precos.rows.front().at(size_t(i))).toDouble();
        };
        PrecosEncargosComplementares &p = config.precosComplementares;
        p.transporte = valor("CUSTO_VALE_TRANSPORTE");
        p.refeicao = valor("CUSTO_REFEICAO");
        p.salarioServente = valor("CUSTO_SALARIO_SERVENTE");
        p.salarioProfissional = valor("CUSTO_SALARIO_PROFISSIONAL");
        p.seguro = valor("CUSTO_SEGURO");
        p.exames = valor("CUSTO_ADMISSIONAIS");
        p.epi = valor("CUSTO_EPI");
        p.cestaBasica = valor("CUSTO_CESTA");
    }
    return config;
}

Empreendimento TEmpreendimentoForm::LerEmpreendimentoAberto()
{
    // A pending edit on the budget row is posted first, so the read includes it.
    if (c.cdsOrcamento->active())
        c.cdsOrcamento->checkBrowseMode();
    Bandeira processando(Processando); // the walk over the works is no user's move
    // The BDI handed to the read is the percentage stored on the undertaking.
    const double bdi = cdsCadastro->fieldByName(QStringLiteral("empr_pr_bdi"))->asFloat();
    return LerEmpreendimento(c, bdi, ConfiguracaoDoCalculo());
}

void TEmpreendimentoForm::EscreverEmpreendimentoAberto(const Empreendimento &empreendimento)
{
    Bandeira processando(Processando);
    Bandeira ajustando(AjustandoPlanilha);
    Bandeira atualizando(AtualizandoEmpreendimento);
    // Writes the calculated undertaking back into the window's datasets.
    EscreverEmpreendimento(c, empreendimento);
}

std::unique_ptr<BaseReferencia> TEmpreendimentoForm::criarBase()
{
    const auto p = [this](const char *campo) {
        return int(cdsCadastro->fieldByName(QLatin1String(campo))->asInteger());
    };
    // The price base is queried through the broker at the undertaking's year, month and order.
    return std::make_unique<BaseServidor>(
        broker(), pricebase::Periodo {p("peri_nr_ano"), p("peri_nr_mes"), p("peri_nr_ordem")});
}

void TEmpreendimentoForm::CalcularEmpreendimento()
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty() || SomenteConsulta())
        return;
    // The current work and budget row are remembered, with -1 for no row, so voltar can return to
    // them after the walks over the works and the write-back.
    const int obraAtual = ObraAtual();
    const qint64 linhaAtual = c.cdsOrcamento->active() && !c.cdsOrcamento->isEmpty()
        ? c.cdsOrcamento->fieldByName(QStringLiteral("orca_nr_codigo"))->asInteger()
        : -1;
    const auto voltar = [&] {
        if (obraAtual > 0)
            c.cdsObra->locate(QStringLiteral("obra_nr_codigo"), {qint64(obraAtual)});
        if (linhaAtual >= 0)
            IrParaLinha(*c.cdsOrcamento, int(linhaAtual));
    };

    OpcoesCalculo opcoes;
    bool substituir = false;
    bool cronograma = true; // "Cálculo do Cronograma"; always without the dialog
    // Only when the flag is set are the works listed for the dialog and its choices read.
    // Cancelling the dialog or refusing the substitution ends the run here.
    if (MostrarOpcoesCalculo) {
        QStringList itens;
        const Empreendimento emp = LerEmpreendimentoAberto();
        {
            Bandeira processando(Processando);
            data::ClientDataSet &obras = *c.cdsObra;
            // The works dataset is walked by record number from 1, with the controls disabled, and
            // then voltar restores the position.
            obras.disableControls();
            for (int i = 1; i <= obras.recordCount(); ++i) {
                obras.setRecNo(i);
                itens << ItemObraOpcoes(int(obras.fieldByName("obra_nr_codigo")->asInteger()),
                    texto(obras, "obra_tx_descricao"));
            }
            obras.enableControls();
            voltar();
        }
        DlgConfCalculo->PreencherObras(itens);
        DlgConfCalculo->chkSubstFontes->setChecked(false);
        // The substitution box starts unchecked every time and is enabled only when the period
        // allows it.
        DlgConfCalculo->chkSubstFontes->setEnabled(SubstituicaoFontesPermitida(emp.periodo));
        if (DlgConfCalculo->exec() != QDialog::Accepted)
            return;
        if (DlgConfCalculo->chkSubstFontes->isChecked()
            && Mensagem(
                   PerguntaSubstituicaoFontes(), TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
                != BotaoSim) {
            return;
        }
        opcoes.curvaABC = DlgConfCalculo->chkCurvaABC->isChecked();
        opcoes.obrasSelecionadas = ObrasDosItens(DlgConfCalculo->ObrasMarcadas());
        substituir = DlgConfCalculo->chkSubstFontes->isChecked();
        cronograma = DlgConfCalculo->chkCronograma->isChecked();
    }
    // Cleared so the next call runs without the dialog unless a button sets the flag again.
    MostrarOpcoesCalculo = false;
    // Substitution takes the place of this calculation. Its reimport step calculates twice on its
    // own.
    if (substituir) {
        substituirFontes();
        return;
    }

    opcoes.obraAtual = obraAtual;
    opcoes.usuario = shell::Sessao().UsuarioLogin;
    opcoes.agora = QDateTime::currentDateTime();
    QList<AvisoCalculo> avisos;
    // Sheets of kind "Calculado" still empty take their models first, so the run computes the
    // percentages the prices use from the sheets the pages show.
    PrepararEncargosSociais(1);
    PrepararEncargosSociais(2);
    {
        shell::EsperaAberta espera;
        // The undertaking is read after the social-charges sheets are prepared, so their rows are
        // part of the input.
        const Empreendimento emp = LerEmpreendimentoAberto();
        BaseServidor base(broker(), emp.periodo);
        base.PrecarregarFaltantes(emp);
        // The calculation reports through progresso into the wait dialog opened by espera.
        ResultadoCalculo r = budget::CalcularEmpreendimento(emp, opcoes, base, progresso);
        EscreverEmpreendimentoAberto(r.empreendimento);
        PercentualBDI = r.empreendimento.orcamento.bdi;
        avisos = r.avisos;
        // The schedules are calculated only for the works selected. Without the dialog, cronograma
        // stays true.
        if (cronograma)
            CalcularCronogramas(r.empreendimento.orcamento, opcoes.obrasSelecionadas);
        if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm())
            d->encerrarProgresso();
    }
    // Warnings are shown after the wait dialog's scope ends, errors as Erro and the rest as Aviso.
    for (const AvisoCalculo &a : std::as_const(avisos))
        Mensagem(a.texto, a.erro ? TipoMensagem::Erro : TipoMensagem::Aviso, BotaoOk);
    {
        Bandeira processando(Processando);
        Bandeira ajustando(AjustandoPlanilha);
        // The sheets are prepared again over the written-back data while the flags are held.
        PrepararEncargosSociais(1);
        PrepararEncargosSociais(2);
    }

    // Closing: the values on record come from a calculation.
    data::ClientDataSet &e = *cdsCadastro;
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    // The record is marked as not imported and as automatically calculated.
    e.fieldByName(QStringLiteral("empr_in_imported"))->setAsString(QStringLiteral("N"));
    e.fieldByName(QStringLiteral("empr_in_calculo_automatico"))->setAsString(QStringLiteral("S"));
    {
        Bandeira processando(Processando);
        voltar();
        // voltar restores the work and row first, then LerEspelho reads the mirror.
        LerEspelho();
    }
    // Both pending flags are cleared before the state and actions are refreshed, so these no
    // longer ask for a calculation.
    BDIPendente = false;
    CalculoPendente = false;
    dtsCadastroStateChange();
    AtualizarAcoes();
}

// Rows of the legacy sources take their successors of source "VOSK"; the undertaking is saved,
// its services re-imported (two calculations) and saved again.
void TEmpreendimentoForm::substituirFontes()
{
    {
        shell::EsperaAberta espera;
        // Only a caption is shown, with no gauge, since the maximum is 0.
        progresso(LegendaSubstituicaoFontes(), 0, 0);
        Empreendimento emp = LerEmpreendimentoAberto();
        const std::unique_ptr<BaseReferencia> base = criarBase();
        ResultadoSubstituicao r = SubstituirFontes(emp.orcamento.obras, emp.fontesEstaticas, *base);
        emp.orcamento.obras = std::move(r.obras);
        EscreverEmpreendimentoAberto(emp);
    }
    // CalculoPendente is cleared around the save and then restored, so if the save reaches
    // PerguntarCalculoAoSalvar it returns without asking.
    const auto salvar = [this] {
        const bool pendente = CalculoPendente;
        CalculoPendente = false;
        actSalvarExecute();
        CalculoPendente = pendente;
    };
    salvar();
    ReimportarServicos();
    salvar();
}

void TEmpreendimentoForm::ReimportarServicos()
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty() || SomenteConsulta())
        return;
    // Cleared so the two calculations below run without the options dialog.
    MostrarOpcoesCalculo = false;
    Empreendimento emp = LerEmpreendimentoAberto();
    TReimportacaoServicosForm escolha(this);
    // The dialog lists the services read from the open undertaking. Cancelling leaves the datasets
    // unchanged.
    escolha.Preencher(ItensReimportacao(emp.servicos));
    if (escolha.exec() != QDialog::Accepted)
        return;
    {
        shell::EsperaAberta espera;
        const std::unique_ptr<BaseReferencia> base = criarBase();
        emp = budget::ReimportarServicos(std::move(emp), escolha.Opcoes(), *base);
        EscreverEmpreendimentoAberto(emp);
    }
    CalcularEmpreendimento();
    CalcularEmpreendimento();
}

void TEmpreendimentoForm::PerguntarCalculoAoSalvar()
{
    if (!CalculoPendente || SomenteConsulta())
        return;
    bool temLinhas = false;
    // Rows in any work of the mirror, or an open non-empty budget dataset, count as having rows.
    // An undertaking without rows is saved without the question.
    for (const ObraOrcamento &obra : Espelho().obras)
        temLinhas = temLinhas || !obra.linhas.isEmpty();
    if (c.cdsOrcamento->active() && !c.cdsOrcamento->isEmpty())
        temLinhas = true;
    if (!temLinhas)
        return;
    if (Mensagem(QStringLiteral("Antes de salvar o empreendimento é recomendável calculá-lo, "
                                "deseja efetuar o calculo agora?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        == BotaoSim) {
        CalcularEmpreendimento();
    }
}

void TEmpreendimentoForm::VerificarInconsistencias()
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    const int codigo = int(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger());
    // The query depends on the database kind. An empty query means there is nothing to check.
    const QString sql = SqlInconsistencias(shell::Sessao().TipoBanco, codigo);
    if (sql.isEmpty())
        return;
    const packet::Dataset r = broker().Select(sql).toDataset();
    if (r.rows.empty())
        return;
    if (Mensagem(PerguntaInconsistencias(), TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim) {
        return;
    }
    QList<QPair<int, int>> linhas;
    // Each result row gives two integers from its first two columns, which CorrigirInconsistencias
    // takes as pairs.
    for (const packet::Row &row : r.rows) {
        linhas.append({packet::toText(row.at(0)).toInt(), packet::toText(row.at(1)).toInt()});
    }
    {
        shell::EsperaAberta espera;
        Empreendimento emp = LerEmpreendimentoAberto();
        emp.orcamento.obras = CorrigirInconsistencias(std::move(emp.orcamento.obras), linhas);
        EscreverEmpreendimentoAberto(emp);
        Bandeira processando(Processando);
        // The mirror is read again so it reflects the corrected works before the notice is shown.
        LerEspelho();
    }
    Mensagem(AvisoInconsistenciasCorrigidas(), TipoMensagem::Aviso, BotaoOk);
    dtsCadastroStateChange();
}

} // namespace vosk::budget
