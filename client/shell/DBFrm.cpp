/*
 * Base window for editing records: it builds a main dataset with its data source and the insert,
 * alter, delete, locate, save, undo and refresh actions, and keeps those actions enabled according
 * to the editing mode and whether rows exist. The constructor creates the dataset and actions,
 * FormCreate resets the mode and sets up a search dialog from the form integrator's fields, and
 * AposExibir opens the datasets on the first show. Saving computes a new key when inserting,
 * copies the main row's keys into changed detail datasets at every depth, and applies all changes,
 * sharing one transaction when several datasets changed. Undo, delete and close all bring the mode
 * back to browsing.
 */
#include "client/shell/DBFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/data/Transacao.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/ProtocoloCadastro.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vosk::shell {

namespace {

// True while the dataset holds an unposted insert or edit; undo cancels that row before discarding
// the cached changes.
bool editando(const data::ClientDataSet &ds)
{
    return ds.state() == data::DataSetState::Insert || ds.state() == data::DataSetState::Edit;
}

// The key fields' values of the current row, to find it again.
struct PosicaoChave
{
    // Key field names joined by ';', the form locate takes: key fields ID and SEQ give "ID;SEQ"
    // and two values.
    QString campos;
    std::vector<packet::Value> valores;
    // Fallback position, used when there are no key fields or the key is no longer found.
    int recNo = 0;

    // Calculated key fields are skipped, so only stored key values are used to find the row again.
    explicit PosicaoChave(const data::ClientDataSet &ds)
        : recNo(ds.recNo())
    {
        QStringList nomes;
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const data::Field *f = ds.field(i);
            if (f->key && !f->isCalculated()) {
                nomes << f->fieldName();
                valores.push_back(f->value());
            }
        }
        campos = nomes.join(QLatin1Char(';'));
    }
    // Locate by key first; otherwise the old record number is clamped to the row count: recNo 12
    // with 10 rows left lands on row 10. With recNo 0 or no rows, the cursor is left alone.
    void voltar(data::ClientDataSet &ds) const
    {
        if (!campos.isEmpty() && ds.locate(campos, valores))
            return;
        if (recNo > 0 && !ds.isEmpty())
            ds.setRecNo(std::min(recNo, ds.recordCount()));
    }
};

} // namespace

// Walks up to the window; each ancestor whose parent is the page stack of a QTabWidget is made
// that tab's current page, innermost first, so a control inside nested tabs becomes visible before
// it takes the focus.
void MostrarPaginaDe(QWidget *controle)
{
    for (QWidget *w = controle; w && !w->isWindow(); w = w->parentWidget()) {
        auto *pilha = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr;
        if (abas)
            abas->setCurrentWidget(w);
    }
    controle->setFocus(Qt::OtherFocusReason);
}

// The main dataset and its data source are made here, so conjuntos() and the actions can use them
// before FormCreate.
TDBForm::TDBForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    gvFormIntegrator->AutoInsert = true;
    cdsCadastro = CriarConjunto(QStringLiteral("cdsCadastro"), QString());
    dtsCadastro = new widgets::DataSource(cdsCadastro, this);
    dtsCadastro->setObjectName(QStringLiteral("dtsCadastro"));
    dtsCadastro->setAutoEdit(false);
    connect(dtsCadastro, &widgets::DataSource::erro, this,
        [](const QString &mensagem) { Mensagem(mensagem, TipoMensagem::Aviso, BotaoOk); });
    // FormCreate reads this BaseClient as the search dialog's base, so the search reopens
    // cdsCadastro.
    gvFormIntegrator->BaseClient = cdsCadastro;
    criarAcoes();
    // Any change in state, content or row count recomputes the enabled actions, since alter and
    // delete depend on the dataset having rows.
    for (const auto sinal :
        {&data::ClientDataSet::stateChanged, &data::ClientDataSet::dataSetChanged}) {
        connect(cdsCadastro, sinal, this, [this] { dtsCadastroStateChange(); });
    }
    connect(cdsCadastro, &data::ClientDataSet::recordInserted, this,
        [this] { dtsCadastroStateChange(); });
    connect(cdsCadastro, &data::ClientDataSet::recordRemoved, this,
        [this] { dtsCadastroStateChange(); });
}

TDBForm::~TDBForm()
{
    // FindForm is created in FormCreate without a parent, so it is not deleted with the form's
    // children.
    delete FindForm;
}

void TDBForm::criarAcoes()
{
    tbrEditar = new QToolBar(this);
    tbrEditar->setObjectName(QStringLiteral("tbrEditar"));
    tbrEditar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Topo()->addWidget(tbrEditar);
    const auto criar
        = [this](QAction *&acao, const char *nome, const char *texto, const QKeySequence &atalho) {
              acao = new QAction(QString::fromUtf8(texto), this);
              acao->setObjectName(QString::fromLatin1(nome));
              acao->setShortcut(atalho);
              return acao;
          };
    criar(actInserir, "actInserir", "&Inserir", QKeySequence(Qt::CTRL | Qt::Key_I));
    criar(actAlterar, "actAlterar", "&Alterar", QKeySequence(Qt::CTRL | Qt::Key_A));
    criar(actExcluir, "actExcluir", "&Excluir", QKeySequence(Qt::CTRL | Qt::Key_D));
    criar(actLocalizar, "actLocalizar", "&Localizar", QKeySequence(Qt::CTRL | Qt::Key_L));
    criar(actSalvar, "actSalvar", "&Salvar", QKeySequence(Qt::CTRL | Qt::Key_S));
    criar(actDesfazer, "actDesfazer", "&Desfazer", QKeySequence());
    criar(actAtualizar, "actAtualizar", "A&tualizar", QKeySequence());
    actAtualizar->setToolTip(QStringLiteral("Atualizar dados do Banco de Dados"));

    // A separator goes above the menu's first item and then serves as the insertion point, so the
    // seven actions land above it in order, ahead of the menu's earlier items.
    mmiEditar->insertSeparator(mmiEditar->actions().constFirst());
    QAction *antes = mmiEditar->actions().constFirst();
    for (QAction *a :
        {actInserir, actAlterar, actExcluir, actLocalizar, actSalvar, actDesfazer, actAtualizar}) {
        // Added to this window with a widget-with-children context, the shortcuts fire only while
        // the focus is inside this window.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        mmiEditar->insertAction(antes, a);
        addAction(a);
    }
    tbrEditar->addAction(actInserir);
    tbrEditar->addAction(actAlterar);
    tbrEditar->addAction(actExcluir);
    sepLocalizar = tbrEditar->addSeparator();
    tbrEditar->addAction(actLocalizar);
    tbrEditar->addSeparator();
    tbrEditar->addAction(actSalvar);
    tbrEditar->addAction(actDesfazer);
    tbrEditar->addSeparator();
    tbrEditar->addAction(actAtualizar);
    tbrEditar->addAction(actFechar);

    LigarAcao(actInserir, this, [this] { actInserirExecute(); });
    LigarAcao(actAlterar, this, [this] { actAlterarExecute(); });
    LigarAcao(actExcluir, this, [this] { actExcluirExecute(); });
    LigarAcao(actLocalizar, this, [this] { actLocalizarExecute(); });
    LigarAcao(actSalvar, this, [this] { actSalvarExecute(); });
    LigarAcao(actDesfazer, this, [this] { actDesfazerExecute(); });
    LigarAcao(actAtualizar, this, [this] { actAtualizarExecute(); });
}

// The dataset is a direct child of the form, so conjuntos() finds it. Tag 0 means AposExibir opens
// it on the first show, and Tag 99 keeps it out of saving.
data::ClientDataSet *TDBForm::CriarConjunto(const QString &nome, const QString &provedor, int tag)
{
    auto *ds = new data::ClientDataSet(this);
    ds->setObjectName(nome);
    ds->setRemoteServer(&m_broker);
    ds->setProviderName(provedor);
    ds->Tag = tag;
    return ds;
}

QList<data::ClientDataSet *> TDBForm::conjuntos() const
{
    // Only direct children; detail datasets nested under other datasets are reached through the
    // recursive search in actSalvarExecute.
    return findChildren<data::ClientDataSet *>(Qt::FindDirectChildrenOnly);
}

void TDBForm::FormCreate()
{
    TChildForm::FormCreate();
    ModoCadastro = Modo::Navegando;
    // Cleared so that the next AposExibir opens the datasets again.
    Inicializado = false;
    const TgvFormIntegrator &g = *gvFormIntegrator;
    FindForm = new TDBFindForm(m_broker);
    FindForm->definirBase(g.BaseClient);
    ConfiguracaoPesquisa config;
    config.sql = g.SQLFind;
    config.camposInvisiveis = g.InvisibleFields;
    config.largurasColunas = g.FieldsTitleWidth;
    config.campoInicial = g.FieldSearch;
    config.alturaLinhaPercentual = g.RowHeightPercent;
    FindForm->configurar(config);
    FindForm->definirTitulo(QStringLiteral("Localização de ") + g.Titulo);
    dtsCadastroStateChange();
}

void TDBForm::AposExibir()
{
    TChildForm::AposExibir();
    // Runs only once after each FormCreate.
    if (Inicializado)
        return;
    ModoCadastro = Modo::Navegando;
    Inicializado = true;
    Guardar([this] {
        for (data::ClientDataSet *ds : conjuntos()) {
            // Every dataset reports a refused row through cdsCadastroReconcileError, and the
            // update is then aborted.
            ds->OnReconcileError = [this](data::ClientDataSet &d, const data::ReconcileError &e) {
                cdsCadastroReconcileError(d, e);
                return data::ReconcileAction::Abort;
            };
            // Only inactive datasets with a provider and Tag 0 are opened; the others are left for
            // code that opens them itself.
            if (!ds->active() && !ds->providerName().isEmpty() && ds->Tag == 0)
                ds->open();
        }
    });
    dtsCadastroStateChange();
}

QWidget *TDBForm::controleInicial() const
{
    return gvFormIntegrator->StartControl;
}

void TDBForm::focarStartControl()
{
    QWidget *controle = controleInicial();
    // A disabled start control is skipped, and nothing is focused.
    if (controle && controle->isEnabled())
        MostrarPaginaDe(controle);
}

void TDBForm::actInserirExecute()
{
    cdsCadastro->insert();
    focarStartControl();
    ModoCadastro = Modo::Inserindo;
    EdicaoIniciada();
    dtsCadastroStateChange();
}

void TDBForm::actAlterarExecute()
{
    cdsCadastro->edit();
    focarStartControl();
    ModoCadastro = Modo::Editando;
    EdicaoIniciada();
    dtsCadastroStateChange();
}

// While inserting, for example, alter, delete and locate are off and save and undo are on; while
// browsing an empty or closed dataset only locate is on.
void TDBForm::dtsCadastroStateChange()
{
    const bool navegando = ModoCadastro == Modo::Navegando;
    const bool comRegistros = cdsCadastro->active() && !cdsCadastro->isEmpty();
    actAlterar->setEnabled(navegando && comRegistros);
    actExcluir->setEnabled(navegando && comRegistros);
    actLocalizar->setEnabled(navegando);
    actSalvar->setEnabled(!navegando);
    actDesfazer->setEnabled(!navegando);
}

QString TDBForm::MontarWhere(const QStringList &campos) const
{
    return shell::MontarWhere(*cdsCadastro, campos);
}

// One server transaction: new key, keys into the details, every dataset applied, commit. A row
// the server refuses ends it in the reconcile handler; the record stays in edit, so the user
// can correct it and save again.
void TDBForm::actSalvarExecute()
{
    // Salvando stays true for the whole save and is restored on any exit.
    QScopedValueRollback salvando(Salvando, true);
    // When the save is cut short by a refusal, a record already posted into browse goes back into
    // edit with the mode unchanged; on success the guard is dismissed.
    auto recusado = qScopeGuard([this] {
        if (ModoCadastro != Modo::Navegando && cdsCadastro->state() == data::DataSetState::Browse
            && !cdsCadastro->isEmpty()) {
            Guardar([this] { cdsCadastro->edit(); });
        }
        dtsCadastroStateChange();
    });
    const TgvFormIntegrator &g = *gvFormIntegrator;
    if (ModoCadastro == Modo::Inserindo && !g.FieldIndex.isEmpty()) {
        const QString condicao = MontarWhere(g.FieldsWhere);
        // The new key is one above the largest FieldIndex among the rows matching the current
        // record's FieldsWhere values: a maximum of 41 gives 42.
        const qint64 maximo = m_broker.MaxValue(g.TableName, g.FieldIndex, condicao);
        if (cdsCadastro->state() == data::DataSetState::Browse)
            cdsCadastro->edit();
        cdsCadastro->fieldByName(g.FieldIndex)->setValue(maximo + 1);
    }
    // Posts the pending row, so its changes count and its key values exist before being copied to
    // the details.
    cdsCadastro->checkBrowseMode();
    const QList<data::ClientDataSet *> todos = conjuntos();
    // nested details, at every depth, take their masters' keys
    const QList<data::ClientDataSet *> aninhados = findChildren<data::ClientDataSet *>();
    CopiarChavesAninhadas(*cdsCadastro, aninhados);
    for (data::ClientDataSet *ds : todos) {
        if (ds->Tag == 99 || ds == cdsCadastro || !ds->active() || ds->providerName().isEmpty())
            continue;
        // Only details with at least one change take the main row's keys, but each detail still
        // passes its own keys down to its nested details.
        if (ds->changeCount() >= 1)
            CopiarChaves(*cdsCadastro, *ds, true);
        CopiarChavesAninhadas(*ds, aninhados);
    }
    aplicarAlteracoes(todos);
    recusado.dismiss();
    ModoCadastro = Modo::Navegando;
    EdicaoFinalizada();
    dtsCadastroStateChange();
}

// The datasets with changes saved together: one alone applies in one call, which the server
// begins and commits (the first refused row undoes it whole); several share one transaction.
void TDBForm::aplicarAlteracoes(const QList<data::ClientDataSet *> &todos)
{
    QList<data::ClientDataSet *> alterados;
    // Each dataset is posted before its changes are counted, so an unposted edit is included.
    cdsCadastro->checkBrowseMode();
    if (cdsCadastro->changeCount() > 0)
        alterados.append(cdsCadastro);
    for (data::ClientDataSet *ds : todos) {
        if (ds->Tag == 99 || ds == cdsCadastro || ds->providerName().isEmpty() || !ds->active())
            continue;
        ds->checkBrowseMode();
        if (ds->changeCount() > 0)
            alterados.append(ds);
    }
    if (alterados.isEmpty())
        return;
    // When a transaction is already open, a single changed dataset also goes through EmTransacao.
    if (alterados.size() == 1 && !m_broker.emTransacao()) {
        alterados.front()->applyUpdates(0);
        return;
    }
    data::EmTransacao(m_broker, [&] {
        for (data::ClientDataSet *ds : std::as_const(alterados))
            ds->applyUpdates(-1);
    });
}

void TDBForm::actDesfazerExecute()
{
    ModoCadastro = Modo::Navegando;
    for (data::ClientDataSet *ds : conjuntos()) {
        if (!ds->active())
            continue;
        // The open row is cancelled before cancelUpdates, which then discards the posted changes
        // that remain cached.
        if (editando(*ds))
            ds->cancel();
        if (ds->changeCount() > 0)
            ds->cancelUpdates();
    }
    m_broker.Rollback();
    EdicaoFinalizada();
    dtsCadastroStateChange();
}

// The current row deleted in one transaction. A refusal brings the row back, with the server's
// message, and the window goes on browsing.
void TDBForm::actExcluirExecute()
{
    const QString pergunta = QStringLiteral("Deseja realmente excluir o(a) %1 atual?")
                                 .arg(gvFormIntegrator->Titulo.toLower());
    if (Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) != BotaoSim)
        return;
    EsperaAberta espera;
    // Taken before the delete, so a refusal can bring the cursor back to the same row.
    const PosicaoChave posicao(*cdsCadastro);
    // The actions follow, after a refusal has brought the row back.
    const auto acoes = qScopeGuard([this] { dtsCadastroStateChange(); });
    // Declared after acoes, so it is destroyed first: the row comes back before the actions are
    // recomputed.
    auto devolver = qScopeGuard([this, &posicao] {
        cdsCadastro->cancelUpdates();
        posicao.voltar(*cdsCadastro);
        ModoCadastro = Modo::Navegando;
    });
    data::EmTransacao(m_broker, [this] {
        cdsCadastro->deleteRecord();
        cdsCadastro->applyUpdates(-1);
    });
    // On success the row stays deleted and the mode is left as it was.
    devolver.dismiss();
}

void TDBForm::actLocalizarExecute()
{
    // The dialog's result is not used; the actions are recomputed whether or not a row was chosen.
    FindForm->Executar();
    dtsCadastroStateChange();
}

void TDBForm::cdsCadastroReconcileError(data::ClientDataSet &, const data::ReconcileError &erro)
{
    // The transaction is rolled back before the message, then silentAbort ends the save under way,
    // so actSalvarExecute's guard puts the record back into edit.
    m_broker.Rollback();
    Mensagem(erro.message, TipoMensagem::Erro, BotaoOk);
    data::silentAbort();
}

void TDBForm::closeEvent(QCloseEvent *event)
{
    if (HaAlteracoesPendentes()) {
        const int r = Mensagem(QStringLiteral("Foram feitas algumas modificações que ainda não "
                                              "foram salvas, deseja salvá-las antes de sair?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao | BotaoCancelar);
        // Cancel leaves fechar false, and so does a save or undo that Guardar does not report as
        // completed; in those cases the close is ignored and the window stays open.
        bool fechar = false;
        if (r == BotaoSim)
            fechar = Guardar([this] { actSalvarExecute(); });
        else if (r == BotaoNao)
            fechar = Guardar([this] { actDesfazerExecute(); });
        if (!fechar) {
            event->ignore();
            return;
        }
    }
    TChildForm::closeEvent(event);
}

} // namespace vosk::shell
