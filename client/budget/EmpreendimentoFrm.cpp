#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/BaseServidor.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "core/Bandeira.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

// A save refused because another user took the new code meanwhile is tried again with the
// next free code, this many times at most; then the server's message is shown.
constexpr int TentativasCodigoNovo = 3;

bool chaveDuplicada(const data::ReconcileError &erro)
{
    return erro.updateKind == packet::Change::Insert
        && (erro.message.contains(QLatin1String("PRIMARY"), Qt::CaseInsensitive)
            || erro.message.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive)
            || erro.message.contains(QLatin1String("duplicate"), Qt::CaseInsensitive));
}

} // namespace

TEmpreendimentoForm::TEmpreendimentoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBForm(broker, parent)
{
    setObjectName(QStringLiteral("EmpreendimentoForm"));
    shell::TgvFormIntegrator &g = *gvFormIntegrator;
    g.Titulo = QStringLiteral("Empreendimento");
    g.AutoInsert = false;
    g.FieldSearch = QStringLiteral("empr_tx_descricao");
    // The search's columns are 10, 50, 25 and 18 characters wide (as pixels they would hide the
    // code, the municipality and the value).
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const int caracteres : {10, 50, 25, 18})
        g.FieldsTitleWidth << QString::number(caracteres * digito + 8);
    cdsPeriodo = CriarConjunto(QStringLiteral("cdsPeriodo"), QStringLiteral("dspPeriodo"));
    cdsConfig = CriarConjunto(QStringLiteral("cdsConfig"), QStringLiteral("dspConfig"));
    cdsEmpresa = CriarConjunto(QStringLiteral("cdsEmpresa"), QStringLiteral("dspEmpresa"));
    m_doc = new DocumentoEmpreendimento(broker, cdsCadastro, {cdsPeriodo, cdsConfig}, this);
    c = m_doc->Conjuntos();
    prepararDocumento();
    montarPaginas();
    montarNavegacao();
    montarPaginaAdminLocal(paginas.at(12));
    montarPaginaFrete(paginas.at(13));
    montarCiclo();
    montarVisoes();
    montarSubitens();
    montarItensComplementares();
    montarEdicaoPlanilha();
    montarDuplicarObra();
    montarExcluirObra();
    montarAnalise();
    montarPaginasServicos();
    montarComposicao();
    montarCronograma();
    montarCalculo();
    montarEncargosSociais();
    montarPaginaBDI();
    g.StartControl = rvpEmpreendimento->controle(QStringLiteral("empr_tx_descricao"));
}

TEmpreendimentoForm::~TEmpreendimentoForm()
{
    // The pages' controls go before the datasets they show, and nothing is shown meanwhile.
    dtsOrcamento->disconnect(this);
    delete nbkEmpreendimento;
    delete FindServico;
    delete FindInsumo;
    liberarPaginasServicos();
}

// What the document asks of the window: the user, the messages, the wait dialog and its
// progress, the price base over the server, the handlers' guard.
void TEmpreendimentoForm::prepararDocumento()
{
    DocumentoEmpreendimento &d = *m_doc;
    d.Usuario = [] {
        const shell::EstadoSessao &s = shell::Sessao();
        return UsuarioDocumento {
            s.UsuarioLogin, s.TipoBanco, s.UsuarioPerfil == QLatin1String("ro_consulta")};
    };
    d.Avisar = [](const QString &texto, TipoAviso tipo) {
        const TipoMensagem t = tipo == TipoAviso::Erro ? TipoMensagem::Erro
            : tipo == TipoAviso::Informacao            ? TipoMensagem::Informacao
                                                       : TipoMensagem::Aviso;
        Mensagem(texto, t, BotaoOk);
    };
    d.Esperar = [] { return std::make_shared<shell::EsperaAberta>(); };
    d.Progresso = [](const QString &legenda, int posicao, int maximo) {
        // The wait dialog shows the text and bar; window messages are let through when the text
        // changes, so the dialog repaints.
        shell::TDlgEsperaForm *w = shell::DlgEsperaForm();
        if (!w)
            return;
        const bool novaLegenda = w->Legenda->text() != legenda;
        w->Legenda->setText(legenda);
        w->Legenda->setVisible(true);
        w->Gauge->setVisible(maximo > 0);
        if (maximo > 0) {
            w->Gauge->setMaximum(maximo);
            w->Gauge->setValue(std::min(posicao, maximo));
        }
        if (novaLegenda)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    d.CriarBase = [this](const Empreendimento &emp, bool precarregar) {
        auto base = std::make_unique<BaseServidor>(broker(), emp.periodo);
        if (precarregar)
            base->PrecarregarFaltantes(emp);
        return std::unique_ptr<BaseReferencia>(std::move(base));
    };
    d.Guardar = [](const std::function<void()> &trabalho) { return shell::Guardar(trabalho); };
    connect(m_doc, &DocumentoEmpreendimento::alterado, this, [this] { dtsCadastroStateChange(); });
    connect(m_doc, &DocumentoEmpreendimento::totaisCalculados, this,
        [this] { atualizarTotaisMostrados(); });
    c.cdsObra->AfterScroll = [this](data::ClientDataSet &) {
        if (!m_doc->EmSilencio())
            AtualizarBotoesPlanilha();
    };
    // The save walks every row of every work: the buttons follow the row it comes back to, once
    // at its end.
    c.cdsOrcamento->AfterScroll = [this](data::ClientDataSet &) {
        if (!Salvando)
            AtualizarBotoesPlanilha();
    };
}

void TEmpreendimentoForm::FormCreate()
{
    m_doc->DefinirCalculoPendente(true);
    const bool firebird = shell::Sessao().TipoBanco != QLatin1String("MSSQL");
    gvFormIntegrator->SQLFind = SqlLocalizarEmpreendimento(firebird);
    gvFormIntegrator->InvisibleFields = CamposInvisiveisLocalizacao();
    TDBForm::FormCreate();
    prepararPesquisas();
    prepararAbrirServico();
    // Editing starts from the search or after a save.
    actAlterar->setVisible(false);
}

void TEmpreendimentoForm::AposExibir()
{
    TDBForm::AposExibir();
    PreencherReferencias();
    AtualizarAcoes();
}

bool TEmpreendimentoForm::SomenteConsulta() const
{
    return shell::Sessao().UsuarioPerfil == QLatin1String("ro_consulta");
}

void TEmpreendimentoForm::AtualizarAcoes()
{
    const bool consulta = SomenteConsulta();
    for (QAction *a : {actInserir, actExcluir}) {
        if (a->isEnabled())
            a->setEnabled(!consulta);
    }
    dtsEmpreendimento->setAutoEdit(!consulta);
    for (widgets::DataSource *ds : {dtsEmpreendimento, dtsObra, dtsOrcamento})
        ds->setAutoEdit(!consulta);
    gridPlanilha->setSomenteLeitura(consulta);
    gridObras->setSomenteLeitura(consulta);
    for (QToolButton *b : {btnInserirObra2, btnLeft, btnRight, btnUp, btnDown, btnInserirObra2}) {
        if (consulta)
            b->setEnabled(false);
    }
    actCalcular->setEnabled(!consulta && cdsCadastro->active() && !cdsCadastro->isEmpty());
    AtualizarBotoesCalculo();
}

// Whatever changes the undertaking (a typed field, a row of a sheet) makes it pending: Save and
// Undo follow the data, not only Inserir.
void TEmpreendimentoForm::dtsCadastroStateChange()
{
    if (ModoCadastro == 2 && cdsCadastro->active() && !SomenteConsulta()
        && (cdsCadastro->state() != data::DataSetState::Browse || cdsCadastro->changeCount() > 0)) {
        ModoCadastro = 1;
    }
    TDBForm::dtsCadastroStateChange();
    if (actInserir && SomenteConsulta())
        actInserir->setEnabled(false);
    AtualizarComandosRegistro();
}

// The consultation role stores nothing: figures it sees computed are never pending.
bool TEmpreendimentoForm::HaAlteracoesPendentes() const
{
    if (SomenteConsulta())
        return false;
    return ModoCadastro < 2
        && (cdsCadastro->state() != data::DataSetState::Browse || cdsCadastro->changeCount() > 0);
}

void TEmpreendimentoForm::actLocalizarExecute()
{
    if (!FindForm->Executar())
        return;
    PrepararEmpreendimentoAberto();
}

// The undertaking cdsCadastro holds, prepared for the window: its budget as the calculations see
// it, the works menu, its schedule cleaned, the first page.
void TEmpreendimentoForm::PrepararEmpreendimentoAberto()
{
    ModoCadastro = 2;
    m_doc->PrepararAberto();
    MontarMenuObras();
    if (!cdsCadastro->isEmpty()) {
        setWindowTitle(QStringLiteral("Empreendimento: ")
            + cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->displayText()
            + QStringLiteral(" - ")
            + cdsCadastro->fieldByName(QStringLiteral("empr_tx_descricao"))->displayText());
    }
    AplicarModoExibicao(u'S');
    PreencherReferencias();
    MostrarPagina(0);
    dtsCadastroStateChange();
    AtualizarAcoes();
    if (!SomenteConsulta())
        VerificarInconsistencias();
    OferecerReestruturacao();
}

void TEmpreendimentoForm::actInserirExecute()
{
    if (actSalvar->isEnabled()) {
        if (Mensagem(QStringLiteral("Antes de inserir um novo empreendimento é necessário salvar "
                                    "as mudanças do empreendimento atual, deseja salvá-las agora?"),
                TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
            != BotaoSim) {
            return;
        }
        actSalvarExecute();
    }
    if (!cdsCadastro->active())
        cdsCadastro->open();
    TDBForm::actInserirExecute();
    m_doc->AposInserir();
    MontarMenuObras();
    AplicarModoExibicao(u'S');
    PreencherReferencias();
    MostrarPagina(0);
    AtualizarAcoes();
}

void TEmpreendimentoForm::actAlterarExecute()
{
    TDBForm::actAlterarExecute();
    AtualizarAcoes();
}

void TEmpreendimentoForm::actDesfazerExecute()
{
    MostrarPagina(0);
    TDBForm::actDesfazerExecute();
    // The details are cancelled one by one, and meanwhile the record still counted their
    // changes: nothing is pending now.
    ModoCadastro = 2;
    m_doc->AposDesfazer();
    MontarMenuObras();
    PreencherReferencias();
    dtsCadastroStateChange();
    AtualizarAcoes();
}

void TEmpreendimentoForm::actSalvarExecute()
{
    data::ClientDataSet &e = *cdsCadastro;
    if (!e.active() || e.isEmpty() || SomenteConsulta())
        return;
    e.updateRecord();
    const auto vazio = [&e](const char *campo) {
        return e.fieldByName(QLatin1String(campo))->asString().trimmed().isEmpty();
    };
    if (vazio("empr_tx_descricao")) {
        Mensagem(QStringLiteral("O preenchimento da <Descrição do Empreendimento> é obrigatória, "
                                "favor preenchê-la."),
            TipoMensagem::Aviso, BotaoOk);
        return;
    }
    if (vazio("empr_nm_responsavel")) {
        Mensagem(QStringLiteral(
                     "O preenchimento do <Nome do Responsável> é obrigatório, favor preenchê-lo."),
            TipoMensagem::Aviso, BotaoOk);
        return;
    }
    PerguntarCalculoAoSalvar();
    shell::EsperaAberta espera;
    const int obra = m_doc->ObraAtual();
    const int linha = m_doc->LinhaAtual();
    auto voltar = qScopeGuard([&] { m_doc->VoltarPara(obra, linha); });
    m_doc->EmLote([&] {
        // The save walks every work and row; the grids show the result once, at its end.
        c.cdsObra->disableControls();
        c.cdsOrcamento->disableControls();
        const auto religar = qScopeGuard([this] {
            c.cdsOrcamento->enableControls();
            c.cdsObra->enableControls();
        });
        m_doc->PrepararSalvar(linha);
        salvarUmaVez();
    });
    voltar.dismiss();
    m_doc->VoltarPara(obra, linha);
    m_doc->AposSalvar();
    MontarMenuObras();
    dtsCadastroStateChange();
    AtualizarAcoes();
    VerificarInconsistencias();
}

// The base form's save, with the code of a new undertaking given by the gap query just before.
// When another user stored that code meanwhile, the next free code is taken and the save tried
// again, a few times at most.
void TEmpreendimentoForm::salvarUmaVez()
{
    const auto botoes = qScopeGuard([this] { AtualizarBotoesPlanilha(); });
    for (int tentativa = 1;; ++tentativa) {
        m_doc->DarCodigo();
        m_chaveRecusada = false;
        m_ultimaTentativa = tentativa >= TentativasCodigoNovo;
        try {
            TDBForm::actSalvarExecute();
            return;
        } catch (...) {
            if (!m_chaveRecusada || m_ultimaTentativa)
                throw;
            m_doc->CodigoRecusado();
        }
    }
}

void TEmpreendimentoForm::cdsCadastroReconcileError(
    data::ClientDataSet &dataSet, const data::ReconcileError &erro)
{
    if (m_doc->Novo() && &dataSet == cdsCadastro && !m_ultimaTentativa && chaveDuplicada(erro)) {
        m_chaveRecusada = true;
        broker().Rollback();
        data::silentAbort();
    }
    TDBForm::cdsCadastroReconcileError(dataSet, erro);
}

int TEmpreendimentoForm::ObraAtual() const
{
    return m_doc->ObraAtual();
}

} // namespace vosk::budget
