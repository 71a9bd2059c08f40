#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/EspelhoOrcamento.h"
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

#include <QAction>
#include <QDateTime>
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

// The captions of a dataset's fields, by field name.
template<size_t N>
void DefinirRotulos(
    data::ClientDataSet &ds, const std::pair<const char *, const char *> (&rotulos)[N])
{
    for (const auto &[campo, rotulo] : rotulos) {
        if (data::Field *f = ds.findField(QLatin1String(campo)))
            f->displayLabel = QString::fromUtf8(rotulo);
    }
}

// A save refused because another user took the new code meanwhile is tried again with the
// next free code, this many times at most; then the server's message is shown.
constexpr int TentativasCodigoNovo = 3;

void definir(data::ClientDataSet &ds, const char *campo, const packet::Value &valor)
{
    ds.fieldByName(QLatin1String(campo))->setValue(valor);
}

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
    c = CriarConjuntosEmpreendimento(this, cdsCadastro);
    cdsPeriodo = CriarConjunto(QStringLiteral("cdsPeriodo"), QStringLiteral("dspPeriodo"));
    cdsConfig = CriarConjunto(QStringLiteral("cdsConfig"), QStringLiteral("dspConfig"));
    cdsEmpresa = CriarConjunto(QStringLiteral("cdsEmpresa"), QStringLiteral("dspEmpresa"));
    cdsGetServico
        = CriarConjunto(QStringLiteral("cdsGetServico"), QStringLiteral("dspGetServico"), 99);
    cdsGetInsumo
        = CriarConjunto(QStringLiteral("cdsGetInsumo"), QStringLiteral("dspGetInsumo"), 99);
    cdsGrupoInsumo
        = CriarConjunto(QStringLiteral("cdsGrupoInsumo"), QStringLiteral("dspGrupoInsumo"));
    prepararConjuntos();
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

void TEmpreendimentoForm::prepararConjuntos()
{
    cdsCadastro->OnNewRecord = [this](data::ClientDataSet &) { cdsCadastroNewRecord(); };
    cdsCadastro->AfterOpen = [](data::ClientDataSet &ds) {
        const std::pair<const char *, const char *> rotulos[] = {
            {"empr_nr_codigo", "Código"},
            {"empr_tx_descricao", "Descrição do Empreendimento"},
            {"empr_nm_responsavel", "Nome do Responsável"},
            {"empr_nr_codigo_empresa", "Empreendedor"},
            {"empr_tx_operador", "Operador"},
            {"empr_dt_cadastro", "Data do Cadastro"},
            {"peri_nr_ano", "Ano de Referência"},
            {"peri_nr_mes", "Mês de Referência"},
            {"empr_pr_bdi", "B.D.I. (%)"},
            {"empr_pr_encargo_social", "Encargos Sociais (%)"},
            {"empr_vl_custo_direto", "Custo Direto"},
            {"empr_vl_faturamento", "Valor Total"},
            {"empr_tx_observacao", "Observação"},
        };
        DefinirRotulos(ds, rotulos);
        ds.fieldByName(QStringLiteral("empr_nr_codigo"))->displayFormat = QStringLiteral("000000");
        // Money in Reais wherever the fields are shown as text (the search's result grid).
        for (const char *campo : {"empr_vl_custo_direto", "empr_vl_faturamento"})
            ds.fieldByName(QLatin1String(campo))->displayFormat = QStringLiteral("##,##0.00");
        // The save tells what is missing in its own words.
        for (const char *campo : {"empr_tx_descricao", "empr_nm_responsavel"})
            ds.fieldByName(QLatin1String(campo))->required = false;
    };
    cdsCadastro->BeforePost = [](data::ClientDataSet &ds) {
        definir(ds, "empr_tx_operador", shell::Sessao().UsuarioLogin);
        if (ds.fieldByName(QStringLiteral("empr_in_calculo_automatico"))->asString().isEmpty())
            definir(ds, "empr_in_calculo_automatico", QStringLiteral("N"));
    };
    c.cdsObra->OnNewRecord = [this](data::ClientDataSet &) { cdsObraNewRecord(); };
    c.cdsObra->AfterOpen = [this](data::ClientDataSet &ds) {
        const std::pair<const char *, const char *> rotulos[] = {
            {"obra_nr_codigo", "Obra"},
            {"obra_tx_descricao", "Descrição da Obra"},
            {"obra_tx_endereco", "Endereço"},
            {"obra_tx_bairro", "Bairro"},
            {"obra_tx_municipio", "Município"},
            {"obra_tx_povoado", "Povoado"},
            {"obra_sg_estado", "Estado"},
            {"obra_nr_fator_multiplicador", "Fator Multiplicador"},
            {"obra_vl_area_construida", "Área Construída (m²)"},
            {"obra_tx_observacao", "Observação"},
        };
        DefinirRotulos(ds, rotulos);
        ds.fieldByName(QStringLiteral("obra_nr_codigo"))->displayFormat = QStringLiteral("00");
        ds.fieldByName(QStringLiteral("obra_nr_fator_multiplicador"))->OnChange
            = [this](data::Field &) { cdsObraFatorChange(); };
    };
    c.cdsObra->AfterScroll = [this](data::ClientDataSet &) {
        if (!Processando)
            AtualizarBotoesPlanilha();
    };
    const auto aposAbrirOrcamento = c.cdsOrcamento->AfterOpen;
    c.cdsOrcamento->AfterOpen = [this, aposAbrirOrcamento](data::ClientDataSet &ds) {
        aposAbrirOrcamento(ds);
        ds.fieldByName(QStringLiteral("serv_nr_codigo"))->OnChange
            = [this](data::Field &) { cdsOrcamentoserv_nr_codigoValidate(); };
    };
    c.cdsOrcamento->BeforePost = [this](data::ClientDataSet &) { cdsOrcamentoBeforePost(); };
    c.cdsOrcamento->AfterPost = [this](data::ClientDataSet &) { cdsOrcamentoAfterPost(); };
    c.cdsOrcamento->AfterDelete = [this](data::ClientDataSet &) { cdsOrcamentoAfterDelete(); };
    // The save walks every row of every work: the buttons follow the row it comes back to, once
    // at its end.
    c.cdsOrcamento->AfterScroll = [this](data::ClientDataSet &) {
        if (!Salvando)
            AtualizarBotoesPlanilha();
    };
    cdsPeriodo->AfterOpen = [](data::ClientDataSet &ds) {
        ds.setFilter(QStringLiteral("peri_dt_fechamento IS NOT NULL"));
        ds.setFiltered(true);
        ds.addIndex(QStringLiteral("DES_PERIODO"),
            QStringLiteral("peri_nr_ano;peri_nr_mes;peri_nr_ordem"), true);
        ds.setIndexName(QStringLiteral("DES_PERIODO"));
        ds.first();
    };
}

void TEmpreendimentoForm::FormCreate()
{
    CalculoPendente = true;
    const bool firebird = shell::Sessao().TipoBanco != QLatin1String("MSSQL");
    gvFormIntegrator->SQLFind = SqlLocalizarEmpreendimento(firebird);
    gvFormIntegrator->InvisibleFields = CamposInvisiveisLocalizacao();
    TDBForm::FormCreate();
    prepararPesquisas();
    prepararAbrirServico();
    AjustandoPlanilha = false;
    ExcluindoGrupo = false;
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

void TEmpreendimentoForm::cdsCadastroNewRecord()
{
    NovoEmpreendimento = true;
    data::ClientDataSet &e = *cdsCadastro;
    definir(e, "empr_in_calculo_automatico", QStringLiteral("N"));
    definir(e, "empr_nr_codigo", qint64(0));
    definir(e, "empr_tx_operador", shell::Sessao().UsuarioLogin);
    definir(e, "empr_in_encargo_social", QStringLiteral("A"));
    definir(e, "empr_in_encargo_social2", QStringLiteral("A"));
    definir(e, "empr_in_bdi", QStringLiteral("A"));
    definir(e, "empr_pr_bdi", 0.0);
    definir(e, "empr_dt_cadastro", QDateTime::currentDateTime());
    definir(e, "empr_in_imported", QStringLiteral("N"));
    definir(e, "empr_nr_periodo_cronograma", qint64(1));
    definir(e, "empr_in_periodo_cronograma", QStringLiteral("M"));
    definir(e, "empr_in_calculo_transporte", QStringLiteral("N"));
    definir(e, "empr_in_calculo_refeicao", QStringLiteral("N"));
    if (cdsPeriodo->active() && !cdsPeriodo->isEmpty()) {
        cdsPeriodo->first();
        const auto p = [this](const char *campo) {
            return cdsPeriodo->fieldByName(QLatin1String(campo))->value();
        };
        definir(e, "peri_nr_ano", p("peri_nr_ano"));
        definir(e, "peri_nr_mes", p("peri_nr_mes"));
        definir(e, "peri_nr_ordem", p("peri_nr_ordem"));
        definir(e, "empr_pr_encargo_social", p("peri_pr_encargo_social"));
        definir(e, "empr_pr_encargo_social2", p("peri_pr_encargo_social_2"));
    }
    if (cdsConfig->active() && !cdsConfig->isEmpty()) {
        const std::pair<const char *, const char *> limites[] = {
            {"empr_pr_subitem_maior", "conf_pr_subitem_maior"},
            {"empr_pr_subitem_menor", "conf_pr_subitem_menor"},
            {"empr_pr_total_maior", "conf_pr_total_maior"},
            {"empr_pr_total_menor", "conf_pr_total_menor"},
            {"empr_pr_peso_item_maior", "conf_pr_peso_item_maior"},
            {"empr_nr_codigo_empresa", "conf_nr_empresa_padrao"},
        };
        for (const auto &[campo, origem] : limites)
            definir(e, campo, cdsConfig->fieldByName(QLatin1String(origem))->value());
    }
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
    {
        Bandeira processando(Processando);
        ModoCadastro = 2;
        LerEspelho();
        MontarMenuObras();
        const qint64 codigo = cdsCadastro->isEmpty()
            ? 0
            : cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger();
        if (codigo > 0 && !SomenteConsulta()) {
            broker().Execute(
                QStringLiteral("dspLimpaCronograma"), {{QStringLiteral("empr_nr_codigo"), codigo}});
        }
    }
    NovoEmpreendimento = false;
    BDIPendente = false;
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
    Processando = false;
    AjustandoPlanilha = false;
    m_codigoRecusado = 0;
    BDIPendente = false;
    LerEspelho();
    MontarMenuObras();
    AplicarModoExibicao(u'S');
    PreencherReferencias();
    MostrarPagina(0);
    AtualizarAcoes();
}

void TEmpreendimentoForm::actAlterarExecute()
{
    TDBForm::actAlterarExecute();
    Processando = false;
    AjustandoPlanilha = false;
    AtualizarAcoes();
}

void TEmpreendimentoForm::actDesfazerExecute()
{
    MostrarPagina(0);
    TDBForm::actDesfazerExecute();
    // The details are cancelled one by one, and meanwhile the record still counted their
    // changes: nothing is pending now.
    ModoCadastro = 2;
    Processando = false;
    AjustandoPlanilha = false;
    if (NovoEmpreendimento) {
        NovoEmpreendimento = false;
        m_codigoRecusado = 0;
    }
    BDIPendente = false;
    LerEspelho();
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
    const int obra = ObraAtual();
    const qint64 linha = c.cdsOrcamento->active() && !c.cdsOrcamento->isEmpty()
        ? c.cdsOrcamento->fieldByName(QStringLiteral("orca_nr_codigo"))->asInteger()
        : -1;
    const auto voltar = [&] {
        if (obra > 0)
            c.cdsObra->locate(QStringLiteral("obra_nr_codigo"), {qint64(obra)});
        if (linha >= 0)
            IrParaLinha(*c.cdsOrcamento, int(linha));
    };
    try {
        Bandeira ajustando(AjustandoPlanilha);
        Bandeira processando(Processando);
        if (c.cdsOrcamento->active())
            c.cdsOrcamento->checkBrowseMode();
        // The save walks every work and row; the grids show the result once, at its end.
        c.cdsObra->disableControls();
        c.cdsOrcamento->disableControls();
        const auto religar = qScopeGuard([this] {
            c.cdsOrcamento->enableControls();
            c.cdsObra->enableControls();
        });
        // Rows without description and unit are dropped, then the sheet is numbered again.
        if (c.cdsOrcamento->active() && !c.cdsOrcamento->isEmpty()) {
            const QSet<int> vazias = LinhasSemTexto(*c.cdsOrcamento);
            Planilha mantidas;
            for (const LinhaPlanilha &l : LerPlanilha(*c.cdsOrcamento)) {
                if (!vazias.contains(l.id))
                    mantidas.append(l);
            }
            ResultadoPlanilha r = RenumerarPlanilha(mantidas);
            r.idAtual = int(linha);
            AplicarPlanilha(*c.cdsOrcamento, r);
        }
        salvarUmaVez();
    } catch (...) {
        voltar();
        throw;
    }
    voltar();
    NovoEmpreendimento = false;
    m_codigoRecusado = 0;
    CalculoPendente = true;
    LerEspelhoAposSalvar();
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
    data::ClientDataSet &e = *cdsCadastro;
    Bandeira atualizando(AtualizandoEmpreendimento);
    const auto botoes = qScopeGuard([this] { AtualizarBotoesPlanilha(); });
    for (int tentativa = 1;; ++tentativa) {
        if (NovoEmpreendimento) {
            const packet::Dataset r = broker().Select(SqlCodigoNovoEmpreendimento()).toDataset();
            int consulta = 0;
            if (!r.rows.empty() && !r.rows.front().empty())
                consulta = packet::toText(r.rows.front().front()).toInt();
            const int codigo = CodigoNovoEmpreendimento(consulta, m_codigoRecusado);
            if (e.state() == data::DataSetState::Browse)
                e.edit();
            definir(e, "empr_nr_codigo", qint64(codigo));
        } else {
            const qint64 codigo = e.fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger();
            broker().Execute(
                QStringLiteral("dspLimpaCronograma"), {{QStringLiteral("empr_nr_codigo"), codigo}});
        }
        m_chaveRecusada = false;
        m_ultimaTentativa = tentativa >= TentativasCodigoNovo;
        try {
            TDBForm::actSalvarExecute();
            return;
        } catch (...) {
            if (!m_chaveRecusada || m_ultimaTentativa)
                throw;
            m_codigoRecusado = int(e.fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger());
        }
    }
}

void TEmpreendimentoForm::cdsCadastroReconcileError(
    data::ClientDataSet &dataSet, const data::ReconcileError &erro)
{
    if (NovoEmpreendimento && &dataSet == cdsCadastro && !m_ultimaTentativa
        && chaveDuplicada(erro)) {
        m_chaveRecusada = true;
        broker().Rollback();
        data::silentAbort();
    }
    TDBForm::cdsCadastroReconcileError(dataSet, erro);
}

int TEmpreendimentoForm::ObraAtual() const
{
    if (!c.cdsObra->active() || c.cdsObra->isEmpty())
        return 0;
    return int(c.cdsObra->fieldByName(QStringLiteral("obra_nr_codigo"))->asInteger());
}

} // namespace vosk::budget
