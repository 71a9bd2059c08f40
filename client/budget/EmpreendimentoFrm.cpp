// The undertaking window: the record's commands, the notebook of pages and its navigation menu,
// and what the pages and commands are offered of the window.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/BaseServidor.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/PesquisasEmpreendimento.h"
#include "client/budget/ServicosInsumos.h"
#include "client/budget/comandos/ComandoCalcular.h"
#include "client/budget/comandos/ComandosEmpreendimento.h"
#include "client/budget/paginas/Pagina.h"
#include "client/budget/paginas/Paginas.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/ControlesDesligados.h"
#include "client/data/SilentAbort.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/widgets/CadernoAbas.h"
#include "core/Erro.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace vosk::budget {

using shell::BotaoCancelar;
using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

// A save refused because another user took the new code meanwhile is tried again with the
// next free code, this many times at most; then the server's message is shown.
constexpr int TentativasCodigoNovo = 3;

// A save that fails tells why in the words of the save: a row the server refused has been told
// by the reconcile handling already; any other error is shown here, and the save ends quietly
// with its changes still pending.
void SalvarAvisandoErro(const std::function<void()> &salvar)
{
    QString erro;
    try {
        salvar();
        return;
    } catch (const data::SilentAbort &) {
        throw;
    } catch (const vosk::Erro &e) {
        erro = e.mensagem();
    } catch (const std::exception &e) {
        erro = QString::fromLocal8Bit(e.what());
    }
    Mensagem(QStringLiteral("Erro não esperado pelo sistema, favor indormar ao suporte técnico oa "
                            "seguinte mensagem: ")
            + erro,
        TipoMensagem::Erro, BotaoOk);
    data::silentAbort();
}

// The least time between two repaints of the wait dialog during a run (milliseconds).
constexpr int IntervaloRepintura = 50;

// The wait dialog shows the text and bar, a few times a second at most (the text names every
// row of a calculation, and the bar repaints itself at once whenever it moves): between two
// showings a step's rows only pass, their text not even built, and the first and last row of a
// bar always show. Window
// messages are let through when the text shown changes, so the dialog repaints without the run
// waiting on it row by row.
void mostrarProgresso(
    QElapsedTimer &relogio, const LegendaProgresso &legenda, int posicao, int maximo)
{
    shell::TDlgEsperaForm *w = shell::DlgEsperaForm();
    if (!w)
        return;
    const bool extremo = maximo <= 0 || posicao <= 1 || posicao >= maximo;
    const bool aTempo = !relogio.isValid() || relogio.elapsed() >= IntervaloRepintura;
    if (!extremo && !aTempo)
        return;
    const QString texto = legenda.Texto(); // built only for the rows shown
    const bool novaLegenda = w->legenda() != texto;
    w->mostrarPasso(texto, posicao, maximo);
    if (novaLegenda && aTempo) {
        relogio.start();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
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
    g.FieldSearch = tb_empreendimento::empr_tx_descricao;
    // The search's columns are 10, 50, 25 and 18 characters wide (as pixels they would hide the
    // code, the municipality and the value).
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const int caracteres : {10, 50, 25, 18})
        g.FieldsTitleWidth << QString::number(caracteres * digito + 8);
    const ConjuntosApoio apoio {
        CriarConjunto(QStringLiteral("cdsPeriodo"), QStringLiteral("dspPeriodo")),
        CriarConjunto(QStringLiteral("cdsConfig"), QStringLiteral("dspConfig")),
        CriarConjunto(QStringLiteral("cdsEmpresa"), QStringLiteral("dspEmpresa")),
    };
    m_doc = new DocumentoEmpreendimento(broker, cdsCadastro, apoio, this);
    prepararDocumento();
    m_pesquisas = new PesquisasEmpreendimento(broker, this);
    m_comandos = CriarComandos(*this);
    montarPaginas();
    g.StartControl = PaginaDe(IdPagina::Empreendimento)->ControleInicial();
}

TEmpreendimentoForm::~TEmpreendimentoForm()
{
    // The pages' controls go before the datasets they show, and nothing is shown meanwhile.
    m_doc->disconnect(this);
    m_doc->Servicos().disconnect(this);
    m_doc->Conjuntos().cdsObra->disconnect(this);
    m_paginas.clear();
    m_paginaAtual = nullptr;
    delete nbkEmpreendimento;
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
    d.Progresso
        = [relogio = std::make_shared<QElapsedTimer>()](const LegendaProgresso &legenda,
              int posicao, int maximo) { mostrarProgresso(*relogio, legenda, posicao, maximo); };
    d.CriarBase = [this](const Empreendimento &emp, bool precarregar) {
        auto base = std::make_unique<BaseServidor>(broker(), emp.periodo);
        if (precarregar)
            base->PrecarregarFaltantes(emp);
        return std::unique_ptr<BaseReferencia>(std::move(base));
    };
    d.Guardar = [](const std::function<void()> &trabalho) { return shell::Guardar(trabalho); };
    connect(
        &m_doc->Servicos(), &ServicosInsumos::alterado, this, [this] { dtsCadastroStateChange(); });
    const auto comandos = [this] { AtualizarComandosRegistro(); };
    data::ClientDataSet *obras = d.Conjuntos().cdsObra;
    connect(obras, &data::ClientDataSet::stateChanged, this, comandos);
    connect(obras, &data::ClientDataSet::dataSetChanged, this, comandos);
    connect(obras, &data::ClientDataSet::recordInserted, this, comandos);
    connect(obras, &data::ClientDataSet::recordRemoved, this, comandos);
}

// The notebook: the navigation menu first (pages put their entries under it), then the pages in
// their order, then the tool bar's navigation button, the undertaking's duplication, export and
// import.
void TEmpreendimentoForm::montarPaginas()
{
    auto *navegacao = new QMenu(QStringLiteral("&Navegação"), this);
    navegacao->setObjectName(QStringLiteral("mmiNavegacao"));
    mmiEditar->addMenu(navegacao);
    const QList<DefinicaoPagina> &definicoes = PaginasEmpreendimento();
    for (int i = 0; i < definicoes.size(); ++i) {
        const IdPagina id = definicoes.at(i).id;
        QAction *a = navegacao->addAction(QString::fromUtf8(definicoes.at(i).menu));
        a->setCheckable(true);
        if (i < 9) {
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        shell::LigarAcao(a, this, [this, id] { MostrarPagina(id); });
        acoesNavegacao.append(a);
    }

    // The fourteen tabs in one row, all in view: where the window is too narrow for every
    // title, the longest ones are shortened with "…" first; each title is whole in its hint.
    nbkEmpreendimento = new widgets::CadernoAbas(this);
    nbkEmpreendimento->setObjectName(QStringLiteral("nbkEmpreendimento"));
    Corpo()->addWidget(nbkEmpreendimento);
    for (const DefinicaoPagina &p : definicoes) {
        Pagina *pagina = p.criar(*this);
        const int aba = nbkEmpreendimento->addTab(pagina, QString::fromUtf8(p.titulo));
        nbkEmpreendimento->setTabToolTip(aba, QString::fromUtf8(p.titulo));
        m_paginas.push_back(pagina);
    }
    connect(nbkEmpreendimento, &QTabWidget::currentChanged, this, [this](int indice) {
        shell::Guardar([this, indice] { nbkEmpreendimentoPageChanged(indice); });
    });

    // The tool button's drop-down: the menu's entries, one captioned as the drop-down has it.
    auto *suspenso = new QMenu(this);
    suspenso->setObjectName(QStringLiteral("pupNavegacao"));
    for (int i = 0; i < definicoes.size(); ++i) {
        QAction *entrada = acoesNavegacao.at(i);
        if (!definicoes.at(i).suspenso) {
            suspenso->addAction(entrada);
            continue;
        }
        QAction *gemea = suspenso->addAction(QString::fromUtf8(definicoes.at(i).suspenso));
        gemea->setCheckable(true);
        connect(entrada, &QAction::toggled, gemea, &QAction::setChecked);
        connect(gemea, &QAction::triggered, entrada, &QAction::trigger);
    }
    auto *navegar = new QToolButton(this);
    navegar->setObjectName(QStringLiteral("btnNavegacao"));
    navegar->setText(QStringLiteral("Navegar"));
    navegar->setMenu(suspenso);
    navegar->setPopupMode(QToolButton::InstantPopup);
    tbrEditar->addWidget(navegar);
    auto *duplicar = new QAction(QStringLiteral("Duplicar Empreendimento"), this);
    duplicar->setObjectName(QStringLiteral("actDuplicacaoEmpreendimento"));
    duplicar->setToolTip(QStringLiteral("Cria uma cópia do empreendimento atual"));
    mmiEditar->addAction(duplicar);
    tbrEditar->addAction(duplicar);
    LigarComando(duplicar, QLatin1String(comando::DuplicarEmpreendimento));
    const auto entrada = [this](const char *nome, const char *texto, const char *cmd) {
        auto *a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QLatin1String(nome));
        mmiEditar->addAction(a);
        LigarComando(a, QLatin1String(cmd));
    };
    entrada("actExportacaoEmpreendimentoFile", "Exportar Empreendimento...",
        comando::ExportarEmpreendimento);
    entrada("actImportacaoEmpreendimento", "Importar Empreendimento...",
        comando::ImportarEmpreendimento);

    // Printing: the page on view from the tool bar; the report chooser from the Edit menu.
    auto *imprimirPagina = new QAction(QStringLiteral("&Imprimir"), this);
    imprimirPagina->setObjectName(QStringLiteral("actImprimirPagina"));
    imprimirPagina->setToolTip(QStringLiteral("Imprime a tela atual"));
    tbrEditar->addAction(imprimirPagina);
    LigarComando(imprimirPagina, QLatin1String(comando::ImprimirPagina));
    actImprimir->setText(QStringLiteral("&Imprimir..."));
    LigarComando(actImprimir, QLatin1String(comando::Relatorios));
}

void TEmpreendimentoForm::FormCreate()
{
    m_doc->DefinirCalculoPendente(true);
    const bool firebird = shell::Sessao().TipoBanco != QLatin1String("MSSQL");
    gvFormIntegrator->SQLFind = SqlLocalizarEmpreendimento(firebird);
    gvFormIntegrator->InvisibleFields = CamposInvisiveisLocalizacao();
    TDBForm::FormCreate();
    // Editing starts from the search or after a save.
    actAlterar->setVisible(false);
}

void TEmpreendimentoForm::AposExibir()
{
    TDBForm::AposExibir();
    atualizarPaginas(false);
    AtualizarAcoes();
}

void TEmpreendimentoForm::DefinirAbrirServico(
    std::function<void(const QString &fonte, int codigo)> abrir)
{
    m_pesquisas->AbrirServico = std::move(abrir);
}

bool TEmpreendimentoForm::SomenteConsulta() const
{
    return shell::Sessao().UsuarioPerfil == QLatin1String("ro_consulta");
}

bool TEmpreendimentoForm::Navegando() const
{
    return ModoCadastro == Modo::Navegando;
}

// --- the notebook

void TEmpreendimentoForm::MostrarPagina(IdPagina pagina)
{
    const int indice = nbkEmpreendimento->indexOf(PaginaDe(pagina));
    if (nbkEmpreendimento->currentIndex() == indice)
        nbkEmpreendimentoPageChanged(indice);
    else
        nbkEmpreendimento->setCurrentIndex(indice);
}

IdPagina TEmpreendimentoForm::PaginaAtual() const
{
    return m_paginas.at(nbkEmpreendimento->currentIndex())->Id();
}

Pagina *TEmpreendimentoForm::PaginaDe(IdPagina pagina) const
{
    for (Pagina *p : m_paginas) {
        if (p->Id() == pagina)
            return p;
    }
    return nullptr;
}

QAction *TEmpreendimentoForm::AcaoNavegacao(IdPagina pagina) const
{
    const int indice = nbkEmpreendimento ? nbkEmpreendimento->indexOf(PaginaDe(pagina)) : -1;
    if (indice >= 0)
        return acoesNavegacao.at(indice);
    // while the pages are made: the notebook's order
    const QList<DefinicaoPagina> &definicoes = PaginasEmpreendimento();
    for (int i = 0; i < definicoes.size(); ++i) {
        if (definicoes.at(i).id == pagina)
            return acoesNavegacao.at(i);
    }
    return nullptr;
}

// A page turned to: its entry checked in the menu; without an undertaking nothing else; a new
// undertaking is saved before a page but the first is used; then the page's own entering.
void TEmpreendimentoForm::nbkEmpreendimentoPageChanged(int indice)
{
    for (int i = 0; i < acoesNavegacao.size(); ++i)
        acoesNavegacao.at(i)->setChecked(i == indice);
    Pagina *pagina = m_paginas.at(indice);
    if (m_paginaAtual && m_paginaAtual != pagina)
        m_paginaAtual->Sair();
    m_paginaAtual = pagina;
    if (m_doc->Aberto() && pagina->Id() != IdPagina::Empreendimento && ExigirSalvarNovo())
        pagina->Entrar();
    AtualizarAcoes();
}

// A new undertaking is saved before any page but the first is used.
bool TEmpreendimentoForm::ExigirSalvarNovo()
{
    if (cdsCadastro->state() != data::DataSetState::Insert)
        return true;
    // A save that did not happen (a warning, a refusal, an error) leaves the new undertaking on
    // the first page, still pending.
    auto primeira = qScopeGuard([this] {
        const QSignalBlocker quieto(nbkEmpreendimento);
        m_paginaAtual = PaginaDe(IdPagina::Empreendimento);
        nbkEmpreendimento->setCurrentWidget(m_paginaAtual);
    });
    if (Mensagem(QStringLiteral("Para que você continue trabalhando no seu novo empreendimento é "
                                "necessário salvá-lo agora, deseja continuar?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim) {
        return false;
    }
    actSalvarExecute();
    if (cdsCadastro->state() == data::DataSetState::Insert)
        return false;
    primeira.dismiss();
    return true;
}

// Enter in some notes goes on to the next page: the pages take the keys of their controls.
bool TEmpreendimentoForm::FormKeyDown(QWidget *controle, QKeyEvent *tecla)
{
    for (Pagina *p : m_paginas) {
        if (p->Tecla(controle, tecla))
            return true;
    }
    return false;
}

// The pages told that the undertaking or its works changed; `outro`: another undertaking in the
// record (opened, inserted, deleted), shown as a new one is.
void TEmpreendimentoForm::atualizarPaginas(bool outro)
{
    for (Pagina *p : m_paginas) {
        if (outro)
            p->Reiniciar();
        p->Atualizar();
    }
}

void TEmpreendimentoForm::ObrasMudaram()
{
    atualizarPaginas(false);
}

// --- the commands

ComandoEmpreendimento *TEmpreendimentoForm::Comando(const QString &nome) const
{
    return m_comandos.value(nome).get();
}

void TEmpreendimentoForm::LigarComando(QAbstractButton *botao, const QString &comando)
{
    ComandoEmpreendimento *c = Comando(comando);
    Q_ASSERT(c);
    connect(
        botao, &QAbstractButton::clicked, this, [c] { shell::Guardar([c] { c->Executar(); }); });
    m_ligados.append({botao, c});
}

void TEmpreendimentoForm::LigarComando(QAction *acao, const QString &comando)
{
    ComandoEmpreendimento *c = Comando(comando);
    Q_ASSERT(c);
    shell::LigarAcao(acao, this, [c] { c->Executar(); });
    m_ligados.append({acao, c});
}

void TEmpreendimentoForm::AtualizarAcoes()
{
    if (SomenteConsulta())
        actInserir->setEnabled(false);
    AtualizarComandosRegistro();
}

// The commands that follow the record, beside the base window's: delete while browsing with
// nothing pending, no save for the consultation role; the commands by their rules; the pages'
// controls.
void TEmpreendimentoForm::AtualizarComandosRegistro()
{
    if (m_paginas.empty())
        return; // still being made
    const bool consulta = SomenteConsulta();
    const bool parado = ModoCadastro == Modo::Navegando && !HaAlteracoesPendentes();
    actExcluir->setEnabled(!consulta && parado && m_doc->Aberto());
    if (consulta) {
        actSalvar->setEnabled(false);
        actDesfazer->setEnabled(false);
    }
    for (Pagina *p : m_paginas)
        p->AtualizarAcoes();
    for (const auto &[controle, c] : std::as_const(m_ligados)) {
        const bool habilitado = c->Habilitado();
        if (auto *b = qobject_cast<QAbstractButton *>(controle))
            b->setEnabled(habilitado);
        else if (auto *a = qobject_cast<QAction *>(controle))
            a->setEnabled(habilitado);
    }
}

// --- the record

// Whatever changes the undertaking (a typed field, a row of a sheet) makes it pending: Save and
// Undo follow the data, not only Inserir.
void TEmpreendimentoForm::dtsCadastroStateChange()
{
    if (ModoCadastro == Modo::Navegando && cdsCadastro->active() && !SomenteConsulta()
        && (cdsCadastro->state() != data::DataSetState::Browse || cdsCadastro->changeCount() > 0)) {
        ModoCadastro = Modo::Editando;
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
    return ModoCadastro != Modo::Navegando
        && (cdsCadastro->state() != data::DataSetState::Browse || cdsCadastro->changeCount() > 0);
}

void TEmpreendimentoForm::actLocalizarExecute()
{
    std::optional<ConjuntosQuietos> quietos(std::in_place, m_doc->Conjuntos());
    if (!FindForm->Executar())
        return;
    PrepararEmpreendimentoAberto(quietos);
}

// Opened after a command stored it (an import, a duplicate): the companies are read again
// first, so "Empreendedor" names the company an exchange file brought.
void TEmpreendimentoForm::AbrirEmpreendimento(int codigo)
{
    m_doc->Apoio().empresa->close();
    m_doc->Apoio().empresa->open();
    std::optional<ConjuntosQuietos> quietos(std::in_place, m_doc->Conjuntos());
    m_doc->Abrir(codigo);
    PrepararEmpreendimentoAberto(quietos);
}

// The undertaking cdsCadastro holds, prepared for the window: its budget as the calculations see
// it, the pages shown as for a new one, the first page; its rows checked; an imported one
// offered its restructuring. The views, still (`quietos`) since before the former undertaking
// was closed, are told once it is read: each laid out once, with the columns it had.
void TEmpreendimentoForm::PrepararEmpreendimentoAberto(std::optional<ConjuntosQuietos> &quietos)
{
    ModoCadastro = Modo::Navegando;
    m_copiaVencida = false;
    m_doc->PrepararAberto();
    quietos.reset();
    if (m_doc->Aberto()) {
        setWindowTitle(QStringLiteral("Empreendimento: ")
            + cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->displayText()
            + QStringLiteral(" - ")
            + cdsCadastro->fieldByName(tb_empreendimento::empr_tx_descricao)->displayText());
    }
    atualizarPaginas(true);
    MostrarPagina(IdPagina::Empreendimento);
    dtsCadastroStateChange();
    AtualizarAcoes();
    if (!SomenteConsulta())
        Calculo(*this).VerificarInconsistencias();
    Comando(QLatin1String(comando::Reestruturar))->Executar();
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
    atualizarPaginas(true);
    MostrarPagina(IdPagina::Empreendimento);
    AtualizarAcoes();
}

void TEmpreendimentoForm::actAlterarExecute()
{
    TDBForm::actAlterarExecute();
    AtualizarAcoes();
}

void TEmpreendimentoForm::actDesfazerExecute()
{
    MostrarPagina(IdPagina::Empreendimento);
    TDBForm::actDesfazerExecute();
    // The details are cancelled one by one, and meanwhile the record still counted their
    // changes: nothing is pending now.
    ModoCadastro = Modo::Navegando;
    m_doc->AposDesfazer();
    // The copy undone to was read before another user's save: the undertaking as stored now.
    if (std::exchange(m_copiaVencida, false) && m_doc->Codigo() > 0) {
        AbrirEmpreendimento(m_doc->Codigo());
        return;
    }
    atualizarPaginas(false);
    dtsCadastroStateChange();
    AtualizarAcoes();
}

void TEmpreendimentoForm::actSalvarExecute()
{
    data::ClientDataSet &e = *cdsCadastro;
    if (!m_doc->Aberto() || SomenteConsulta())
        return;
    e.updateRecord();
    const auto vazio = [&e](const QString &campo) {
        return e.fieldByName(campo)->asString().trimmed().isEmpty();
    };
    if (vazio(tb_empreendimento::empr_tx_descricao)) {
        Mensagem(QStringLiteral("O preenchimento da <Descrição do Empreendimento> é obrigatória, "
                                "favor preenchê-la."),
            TipoMensagem::Aviso, BotaoOk);
        return;
    }
    if (vazio(tb_empreendimento::empr_nm_responsavel)) {
        Mensagem(QStringLiteral(
                     "O preenchimento do <Nome do Responsável> é obrigatório, favor preenchê-lo."),
            TipoMensagem::Aviso, BotaoOk);
        return;
    }
    // A row still being typed is posted with its events, as leaving it would: the save itself
    // runs quiet, and its totals would be stored as they were before the row changed.
    m_doc->GravarLinhasAbertas();
    Calculo(*this).PerguntarAntesDeSalvar();
    shell::EsperaAberta espera;
    const int obra = m_doc->ObraAtual();
    const int linha = m_doc->LinhaAtual();
    auto voltar = qScopeGuard([&] { m_doc->VoltarPara(obra, linha); });
    SalvarAvisandoErro([&] {
        m_doc->EmLote([&] {
            // The save walks every work and row; the grids show the result once, at its end.
            data::ClientDataSet &obras = *m_doc->Conjuntos().cdsObra;
            data::ClientDataSet &orcamento = *m_doc->Conjuntos().cdsOrcamento;
            const data::ControlesDesligados obrasQuietas(obras);
            const data::ControlesDesligados orcamentoQuieto(orcamento);
            m_doc->PrepararSalvar(linha);
            salvarUmaVez();
        });
    });
    voltar.dismiss();
    m_doc->VoltarPara(obra, linha);
    m_doc->AposSalvar();
    atualizarPaginas(false);
    dtsCadastroStateChange();
    AtualizarAcoes();
    Calculo(*this).VerificarInconsistencias();
}

// The commands that change works save without offering the calculation.
void TEmpreendimentoForm::SalvarSemCalculo()
{
    const auto depois = qScopeGuard([this] { m_doc->DefinirCalculoPendente(true); });
    m_doc->DefinirCalculoPendente(false);
    actSalvarExecute();
}

// The base form's save, with the code of a new undertaking given by the gap query just before.
// When another user stored that code meanwhile, the next free code is taken and the save tried
// again, a few times at most.
void TEmpreendimentoForm::salvarUmaVez()
{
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
    if (erro.kind == QLatin1String("versao")) {
        m_copiaVencida = true;
        data::ReconcileError vencida = erro;
        vencida.message = QStringLiteral(
            "O empreendimento foi alterado ou excluído por outro usuário depois que esta janela o "
            "leu, e nada foi salvo. Para continuar, clique em \"Desfazer\": o empreendimento será "
            "lido de novo como está guardado, sem as alterações feitas nesta janela.");
        TDBForm::cdsCadastroReconcileError(dataSet, vencida);
        return;
    }
    TDBForm::cdsCadastroReconcileError(dataSet, erro);
}

// Delete: the undertaking with everything under it (the server removes the nested rows with
// it), in one transaction. A refusal brings everything back with the server's message.
void TEmpreendimentoForm::actExcluirExecute()
{
    if (SomenteConsulta() || !m_doc->Aberto())
        return;
    if (Mensagem(QStringLiteral("Deseja realmente excluir permanentemente o empreendimento atual?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim) {
        return;
    }
    {
        shell::EsperaAberta espera;
        auto recusada = qScopeGuard([this] {
            ModoCadastro = Modo::Navegando;
            atualizarPaginas(false);
            dtsCadastroStateChange();
        });
        m_doc->Excluir();
        recusada.dismiss();
    }
    ModoCadastro = Modo::Navegando;
    m_doc->AposExcluir();
    setWindowTitle(QStringLiteral("Empreendimento"));
    atualizarPaginas(true);
    MostrarPagina(IdPagina::Empreendimento);
    dtsCadastroStateChange();
    AtualizarAcoes();
}

// Refresh: the configuration and the companies read again; the undertaking itself is not.
void TEmpreendimentoForm::actAtualizarExecute()
{
    shell::EsperaAberta espera;
    for (data::ClientDataSet *ds : {m_doc->Apoio().config, m_doc->Apoio().empresa}) {
        ds->close();
        ds->open();
    }
}

// Closing with changes pending: saved (Yes), undone (No) or kept (Cancel). A save that did not
// succeed keeps the window open with everything still pending.
void TEmpreendimentoForm::closeEvent(QCloseEvent *event)
{
    if (HaAlteracoesPendentes()) {
        const int r = Mensagem(QStringLiteral("Foram feitas algumas modificações que ainda não "
                                              "foram salvas, deseja salvá-las antes de sair?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao | BotaoCancelar);
        if (r == BotaoSim)
            shell::Guardar([this] { actSalvarExecute(); });
        else if (r == BotaoNao)
            shell::Guardar([this] { actDesfazerExecute(); });
        if ((r != BotaoSim && r != BotaoNao) || HaAlteracoesPendentes()) {
            event->ignore();
            return;
        }
    }
    shell::TChildForm::closeEvent(event);
}

} // namespace vosk::budget
