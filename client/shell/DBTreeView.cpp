/*
 * Shows a self-referencing ClientDataSet as a QTreeWidget and writes tree operations back to it.
 * Each row becomes a node keyed by its IDField value, under the node whose ID equals its
 * ParentIDField, with rows whose parent is m_rootId at the top. m_nos maps IDs to items, and
 * m_armazenados keeps each row's ID and chosen field texts. Dataset signals trigger a full
 * rebuild, while insert, rename, move and delete change the dataset and the items together.
 * m_ocupado is raised around the view's own changes, so the signals and item callbacks they fire
 * neither rebuild nor re-sync.
 */
#include "client/shell/DBTreeView.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/shell/Mensagem.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <map>

namespace vosk::shell {

namespace {

// The item data role under which each node keeps its record's ID.
const int PapelId = Qt::UserRole + 1;
const char MesmoCampo[] = ": IDField and ParendIDField cann't refer to the same field!";

bool tipoInteiro(packet::FieldType t)
{
    return t == packet::FieldType::SmallInt || t == packet::FieldType::Integer
        || t == packet::FieldType::BigInt;
}

qint64 inteiro(const packet::Value &v)
{
    // Any value not held as a qint64 counts as 0, a null included.
    if (const auto *i = std::get_if<qint64>(&v))
        return *i;
    return 0;
}

bool descendente(const QTreeWidgetItem *no, const QTreeWidgetItem *ancestral)
{
    // The walk starts at no itself, so a node counts as its own descendant; MoverNo relies on that
    // to refuse a drop on the node itself.
    for (const QTreeWidgetItem *p = no; p; p = p->parent()) {
        if (p == ancestral)
            return true;
    }
    return false;
}

} // namespace

TDBTreeView::TDBTreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // Renaming starts with the platform's edit key or a click on the selected node; aoEditarTexto
    // writes the new text to the dataset.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setDragDropMode(QAbstractItemView::InternalMove);
    // Dragging only reorders inside this tree, and dropEvent turns each drop into a reparent
    // through MoverNo.
    setDefaultDropAction(Qt::MoveAction);
    connect(this, &QTreeWidget::currentItemChanged, this, &TDBTreeView::aoSelecionar);
    connect(this, &QTreeWidget::itemChanged, this, &TDBTreeView::aoEditarTexto);
}

void TDBTreeView::setDataSet(data::ClientDataSet *dataSet)
{
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    // Cleared so that the first aoMudarDados after attaching builds fresh, without trying to keep
    // a position.
    m_ativo = false;
    if (!dataSet)
        return clear();
    using DS = data::ClientDataSet;
    connect(dataSet, &DS::dataSetChanged, this, &TDBTreeView::aoMudarDados);
    connect(dataSet, &DS::recordChanged, this, &TDBTreeView::aoMudarDados);
    connect(dataSet, &DS::recordInserted, this, &TDBTreeView::aoMudarDados);
    connect(dataSet, &DS::recordRemoved, this, &TDBTreeView::aoMudarDados);
    aoMudarDados();
}

bool TDBTreeView::ligado() const
{
    return m_dataSet && m_dataSet->active();
}

void TDBTreeView::aoMudarDados()
{
    if (!ligado()) {
        // Items and both maps are dropped once when the dataset closes or is detached; m_ativo
        // keeps later signals from clearing again, and m_ocupado keeps clear() from syncing the
        // selection.
        if (m_ativo) {
            m_ativo = false;
            const QScopedValueRollback ocupado(m_ocupado, true);
            clear();
            m_nos.clear();
            m_armazenados.clear();
        }
        return;
    }
    // Changes made by the view itself, and changes while the dataset reports its controls
    // disabled, never rebuild.
    if (m_ocupado || m_dataSet->controlsDisabled())
        return;
    // The first build after opening selects the first top-level node; later ones try to keep the
    // current record.
    const bool manter = m_ativo;
    m_ativo = true;
    ReconstruirArvore(manter);
}

void TDBTreeView::setRootID(qint64 id)
{
    m_rootId = id;
    if (ligado())
        ReconstruirArvore(false);
}

bool TDBTreeView::campoInteiro(const QString &nome) const
{
    const data::Field *f = m_dataSet ? m_dataSet->findField(nome) : nullptr;
    return f && tipoInteiro(f->dataType());
}

void TDBTreeView::avisar(const QString &texto) const
{
    Mensagem(objectName() + texto, TipoMensagem::Aviso, BotaoOk);
}

// A key field's new name: an integer field, not the other key field.
void TDBTreeView::definirCampoChave(QString &campo, const QString &outro, const QString &nome)
{
    // Checks run only on an open dataset. An unknown name is accepted, but an existing non-integer
    // field, or the other key's name in any case, is refused with a warning and the old name is
    // kept.
    if (ligado() && !nome.isEmpty()) {
        if (m_dataSet->findField(nome) && !campoInteiro(nome))
            return avisar(QStringLiteral(": Incorrect field type"));
        if (nome.compare(outro, Qt::CaseInsensitive) == 0)
            return avisar(QString::fromLatin1(MesmoCampo));
    }
    campo = nome;
    if (ligado())
        ReconstruirArvore(false);
}

void TDBTreeView::setIDField(const QString &nome)
{
    definirCampoChave(m_idField, m_parentField, nome);
}

void TDBTreeView::setParentIDField(const QString &nome)
{
    definirCampoChave(m_parentField, m_idField, nome);
}

void TDBTreeView::setDisplayField(const QString &nome)
{
    m_displayField = nome;
    // Changing the caption field rebuilds but keeps the current record selected.
    if (ligado())
        ReconstruirArvore(true);
}

void TDBTreeView::setStoredFieldsList(const QStringList &campos)
{
    m_stored = campos;
    if (ligado())
        ReconstruirArvore(true);
}

void TDBTreeView::setBuildMethod(TBuildMethod metodo)
{
    m_build = metodo;
    if (ligado())
        ReconstruirArvore(true);
}

void TDBTreeView::setReadOnly(bool somenteLeitura)
{
    m_readOnly = somenteLeitura;
    const QScopedValueRollback ocupado(m_ocupado, true);
    // Flags are changed with m_ocupado raised, so any itemChanged this fires is not taken as a
    // rename.
    for (QTreeWidgetItem *no : std::as_const(m_nos)) {
        no->setFlags(
            somenteLeitura ? no->flags() & ~Qt::ItemIsEditable : no->flags() | Qt::ItemIsEditable);
    }
    setDragDropMode(
        somenteLeitura ? QAbstractItemView::NoDragDrop : QAbstractItemView::InternalMove);
}

bool TDBTreeView::camposValidos()
{
    if (!ligado())
        return false;
    // Each failed rule shows its own warning, prefixed by the view's object name, and blocks the
    // build.
    if (!campoInteiro(m_idField)) {
        avisar(QStringLiteral(": IDField not defined or of incorrect type"));
        return false;
    }
    if (!campoInteiro(m_parentField)) {
        avisar(QStringLiteral(": ParentIDField not defined or of incorrect type"));
        return false;
    }
    if (!m_dataSet->findField(m_displayField)) {
        avisar(QStringLiteral(": DisplayField not defined"));
        return false;
    }
    if (m_idField.compare(m_parentField, Qt::CaseInsensitive) == 0) {
        avisar(QString::fromLatin1(MesmoCampo));
        return false;
    }
    return true;
}

qint64 TDBTreeView::idDoNo(const QTreeWidgetItem *no)
{
    // A null item gives 0.
    return no ? no->data(0, PapelId).toLongLong() : 0;
}

QTreeWidgetItem *TDBTreeView::noDoId(qint64 id) const
{
    return m_nos.value(id, nullptr);
}

QStringList TDBTreeView::dadosArmazenados(qint64 id) const
{
    return m_armazenados.value(id);
}

qint64 TDBTreeView::idAtual() const
{
    const data::Field *f = m_dataSet->findField(m_idField);
    // Gives 0 when the ID field is missing or the dataset is empty.
    return f && !m_dataSet->isEmpty() ? f->asInteger() : 0;
}

bool TDBTreeView::localizar(qint64 id)
{
    return m_dataSet->locate(m_idField, {packet::Value(id)});
}

QTreeWidgetItem *TDBTreeView::criarNo(QTreeWidgetItem *pai, const QString &texto, qint64 id)
{
    auto *no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(this);
    no->setText(0, texto);
    no->setData(0, PapelId, id);
    if (!m_readOnly)
        no->setFlags(no->flags() | Qt::ItemIsEditable);
    // Every created node is registered under its ID; a second item with the same ID would replace
    // the first in the map.
    m_nos.insert(id, no);
    return no;
}

// The current record's ID and stored fields.
void TDBTreeView::armazenar(qint64 id)
{
    // The ID comes first, then one text per stored field in m_stored's order, with an empty text
    // for a missing field so positions stay aligned; ID 7 with stored {Nome, Codigo} gives {"7",
    // nome, codigo}.
    QStringList dados {QString::number(id)};
    for (const QString &campo : std::as_const(m_stored)) {
        const data::Field *f = m_dataSet->findField(campo);
        dados << (f ? f->asString() : QString());
    }
    m_armazenados.insert(id, dados);
}

void TDBTreeView::ReconstruirArvore(bool manterPosicao)
{
    // Nothing is rebuilt while the keys are invalid, the dataset is empty, or a row is being
    // inserted or edited; the old items stay as they were.
    if (!camposValidos() || m_dataSet->isEmpty() || m_dataSet->state() == data::DataSetState::Insert
        || m_dataSet->state() == data::DataSetState::Edit)
        return;
    const QScopedValueRollback ocupado(m_ocupado, true);
    data::ClientDataSet &ds = *m_dataSet;
    // The ID to return to: none on a fresh build, m_rootId when the tree had no items, otherwise
    // the current record's ID.
    const qint64 voltarPara = !manterPosicao ? 0 : (m_nos.isEmpty() ? m_rootId : idAtual());
    {
        const data::ControlesDesligados semControles(ds);
        setUpdatesEnabled(false);
        clear();
        m_nos.clear();
        m_armazenados.clear();
        // Children of each parent in the dataset's order, read in one pass.
        const data::Field *fId = ds.findField(m_idField);
        const data::Field *fPai = ds.findField(m_parentField);
        const data::Field *fTexto = ds.findField(m_displayField);
        struct Linha
        {
            int linha;
            qint64 id;
        };
        // Rows are grouped by parent ID, keeping dataset order within each group; rows (id 1,
        // parent 0), (2, 1), (3, 1) give filhos[0] = {1} and filhos[1] = {2, 3}.
        std::map<qint64, std::vector<Linha>> filhos;
        for (int i = 0; i < ds.recordCount(); ++i)
            filhos[inteiro(ds.valueAt(i, fPai))].push_back({i, inteiro(ds.valueAt(i, fId))});
        const auto adicionar = [&](QTreeWidgetItem *pai, qint64 idPai) {
            std::vector<QTreeWidgetItem *> novos;
            const auto f = filhos.find(idPai);
            if (f == filhos.end())
                return novos;
            // A row whose ID already has a node is skipped, which also drops any later row that
            // repeats an ID.
            for (const Linha &l : f->second) {
                if (m_nos.contains(l.id))
                    continue; // a record that points into its own subtree
                novos.push_back(criarNo(pai, ds.displayTextAt(l.linha, fTexto), l.id));
                // armazenar reads the current record, so this row is made current for the call.
                ds.withRecord(l.linha, [&] { armazenar(l.id); });
            }
            return novos;
        };
        std::vector<std::pair<QTreeWidgetItem *, qint64>> pendentes;
        for (QTreeWidgetItem *n : adicionar(nullptr, m_rootId))
            pendentes.emplace_back(n, idDoNo(n));
        // A breadth-first walk over a list that grows as it is read: indexing stays valid where
        // iterators would not survive emplace_back. Rows never reached from m_rootId get no node.
        for (size_t i = 0; i < pendentes.size(); ++i) {
            for (QTreeWidgetItem *n : adicionar(pendentes[i].first, pendentes[i].second))
                pendentes.emplace_back(n, idDoNo(n));
        }
        if (topLevelItemCount() > 0)
            topLevelItem(0)->setExpanded(true);
        QTreeWidgetItem *selecionar = nullptr;
        // The saved ID is used only when keeping the position and its node still exists; otherwise
        // the first top-level node is selected.
        if (manterPosicao && m_nos.contains(voltarPara))
            selecionar = m_nos.value(voltarPara);
        else if (topLevelItemCount() > 0)
            selecionar = topLevelItem(0);
        if (selecionar)
            setCurrentItem(selecionar);
        // Icons are set after the selection so each node's selected state is right.
        for (QTreeWidgetItem *no : std::as_const(m_nos))
            atualizarImagem(no);
        setUpdatesEnabled(true);
        // setCurrentItem ran with m_ocupado raised and did not sync, so the dataset is moved to
        // the selected record explicitly.
        if (selecionar)
            localizar(idDoNo(selecionar));
    }
    // Called after the dataset guard has ended, with the tree complete.
    if (OnRebuildTree)
        OnRebuildTree(*this);
}

void TDBTreeView::SelecionarNoAtual()
{
    if (!ligado() || m_dataSet->isEmpty())
        return;
    // The node is selected with m_ocupado raised, so the dataset is not moved back in return.
    if (QTreeWidgetItem *no = noDoId(idAtual())) {
        const QScopedValueRollback ocupado(m_ocupado, true);
        setCurrentItem(no);
    }
}

void TDBTreeView::aoSelecionar(QTreeWidgetItem *atual, QTreeWidgetItem *anterior)
{
    // Both nodes' icons are refreshed because their selected state changed.
    if (anterior)
        atualizarImagem(anterior);
    if (atual)
        atualizarImagem(atual);
    if (!m_ocupado && ligado())
        sincronizar();
}

void TDBTreeView::sincronizar()
{
    if (!ligado() || !currentItem())
        return;
    const QScopedValueRollback ocupado(m_ocupado, true);
    // When the node's record can't be found, the dataset falls back to its first row.
    if (!localizar(idDoNo(currentItem())))
        m_dataSet->first();
}

void TDBTreeView::atualizarImagem(QTreeWidgetItem *no)
{
    if (!OnGetImageIndex)
        return;
    const QScopedValueRollback ocupado(m_ocupado, true);
    const int i = OnGetImageIndex(*this, no, no == currentItem());
    // An index outside Images, such as -1, clears the icon.
    no->setIcon(0, i >= 0 && i < Images.size() ? Images.at(i) : QIcon());
}

void TDBTreeView::aoEditarTexto(QTreeWidgetItem *no, int)
{
    if (m_ocupado || !ligado())
        return;
    const QScopedValueRollback ocupado(m_ocupado, true);
    data::ClientDataSet &ds = *m_dataSet;
    // Outside an edit, the dataset first moves to the node's record (unless already there) and
    // opens an edit; if the record can't be found the dataset is left unchanged.
    if (ds.state() != data::DataSetState::Insert && ds.state() != data::DataSetState::Edit) {
        if (idAtual() != idDoNo(no) && !localizar(idDoNo(no)))
            return;
        ds.edit();
    }
    ds.fieldByName(m_displayField)->setAsString(no->text(0));
    // Posting at once makes each rename a complete change; TDBTreeForm applies it from AfterPost.
    ds.post();
}

void TDBTreeView::InserirNo()
{
    if (m_readOnly || !ligado())
        return;
    QTreeWidgetItem *pai = currentItem();
    QString texto = QStringLiteral("Novo Item");
    bool permitir = true;
    // The handler may change the caption or veto the insert.
    if (OnInsertingNode)
        OnInsertingNode(*this, texto, permitir);
    if (!permitir)
        return;
    QTreeWidgetItem *no = nullptr;
    {
        const QScopedValueRollback ocupado(m_ocupado, true);
        data::ClientDataSet &ds = *m_dataSet;
        ds.append();
        ds.fieldByName(m_displayField)->setAsString(texto);
        // The new row goes under the selected node, or under m_rootId when nothing is selected.
        ds.fieldByName(m_parentField)->setValue(pai ? idDoNo(pai) : m_rootId);
        qint64 id = 1;
        if (NovoID) {
            id = NovoID(*this);
        } else {
            // Without NovoID the ID is one above the largest ID in the tree, or 1 for an empty
            // tree; IDs 3 and 8 give 9.
            for (const qint64 existente : m_nos.keys())
                id = std::max(id, existente + 1);
        }
        ds.fieldByName(m_idField)->setValue(id);
        ds.post();
        no = criarNo(pai, texto, id);
        armazenar(id);
        if (pai)
            pai->setExpanded(true);
        atualizarImagem(no);
        if (pai)
            atualizarImagem(pai);
    }
    // Selecting after m_ocupado drops lets aoSelecionar sync the dataset; editItem then opens the
    // caption, and the rename reaches the dataset through aoEditarTexto.
    setCurrentItem(no);
    editItem(no);
}

// Deepest first; false when the tree no longer matches the dataset.
bool TDBTreeView::excluirSubarvore(QTreeWidgetItem *no)
{
    // Children go first; taking child(0) each time works because deleting an item removes it from
    // its parent.
    while (no->childCount() > 0) {
        if (!excluirSubarvore(no->child(0)))
            return false;
    }
    const qint64 id = idDoNo(no);
    if (!localizar(id))
        return false;
    m_dataSet->deleteRecord();
    // If the same ID is still current after the delete, it is treated as failed and the walk
    // stops.
    if (!m_dataSet->isEmpty() && idAtual() == id)
        return false;
    m_nos.remove(id);
    m_armazenados.remove(id);
    delete no;
    return true;
}

void TDBTreeView::ExcluirNo()
{
    if (m_readOnly || !ligado() || !currentItem())
        return;
    bool permitir = true;
    if (OnDeletingNode)
        OnDeletingNode(*this, permitir);
    if (!permitir)
        return;
    bool reconstruir = false;
    {
        const QScopedValueRollback ocupado(m_ocupado, true);
        {
            // Raised only around the deletions, which TDBTreeForm reads to skip applying each
            // single delete.
            const QScopedValueRollback excluindo(m_excluindo, true);
            QTreeWidgetItem *pai = currentItem()->parent();
            reconstruir = !excluirSubarvore(currentItem());
            if (pai)
                atualizarImagem(pai);
        }
        // The selection then follows the dataset's new current record; OnDeletedNodes runs once
        // for the whole subtree.
        SelecionarNoAtual();
        if (OnDeletedNodes)
            OnDeletedNodes(*this);
    }
    // A failed subtree delete rebuilds from the dataset, keeping the current record.
    if (reconstruir)
        ReconstruirArvore(true);
}

void TDBTreeView::EditarNo()
{
    // Without an OnEditNode handler there is nothing to edit with.
    if (m_readOnly || !OnEditNode || !ligado() || !currentItem())
        return;
    QTreeWidgetItem *no = currentItem();
    {
        const QScopedValueRollback ocupado(m_ocupado, true);
        data::ClientDataSet &ds = *m_dataSet;
        // The position is saved before moving, so the dataset can return to it afterwards.
        const data::Bookmark posicao = ds.bookmark();
        if (!localizar(idDoNo(no))) {
            Mensagem(QStringLiteral("Impossible to synchronize data tree: possibly dataset have "
                                    "been changed!"),
                TipoMensagem::Erro, BotaoOk);
            return;
        }
        bool permitir = true;
        if (OnEditingNode)
            OnEditingNode(*this, permitir);
        if (permitir) {
            OnEditNode(*this);
            // An entry already stored is refreshed in place; a node without one makes the tree
            // rebuild.
            if (m_armazenados.contains(idDoNo(no)))
                armazenar(idDoNo(no));
            else
                ReconstruirArvore(true);
            // The node is looked up again by ID, since a rebuild replaces every item.
            if (QTreeWidgetItem *atual = noDoId(idDoNo(no)))
                atual->setText(0, ds.fieldByName(m_displayField)->asString());
        }
        // Returns to the record that was current before, if it still exists.
        if (ds.bookmarkValid(posicao))
            ds.gotoBookmark(posicao);
    }
    // The dataset then follows the selected node again.
    sincronizar();
}

void TDBTreeView::MoverNo(QTreeWidgetItem *no, QTreeWidgetItem *novoPai)
{
    // Ignored when read-only, unbound, without a node, when the parent would not change, or when
    // the new parent lies inside the node's own subtree.
    if (m_readOnly || !ligado() || !no || no->parent() == novoPai
        || (novoPai && descendente(novoPai, no)))
        return;
    {
        const QScopedValueRollback ocupado(m_ocupado, true);
        data::ClientDataSet &ds = *m_dataSet;
        if (!localizar(idDoNo(no)))
            return;
        ds.edit();
        // The parent is set to the new parent's ID, or to m_rootId when the node becomes
        // top-level.
        ds.fieldByName(m_parentField)->setValue(novoPai ? idDoNo(novoPai) : m_rootId);
        QTreeWidgetItem *antigo = no->parent();
        if (antigo)
            antigo->removeChild(no);
        else
            takeTopLevelItem(indexOfTopLevelItem(no));
        if (novoPai) {
            novoPai->addChild(no);
            novoPai->setExpanded(true);
        } else {
            addTopLevelItem(no);
        }
        for (QTreeWidgetItem *n : {antigo, novoPai, no}) {
            if (n)
                atualizarImagem(n);
        }
        setCurrentItem(no);
        // The post comes last, with m_ocupado still raised, so its signals do not rebuild the tree
        // just rearranged.
        ds.post();
    }
}

void TDBTreeView::keyPressEvent(QKeyEvent *event)
{
    // Keys pass through unchanged while renaming, when read-only, or with no open dataset.
    if (!ligado() || m_readOnly || state() == QAbstractItemView::EditingState)
        return QTreeWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter opens or closes the selected node.
        if (currentItem())
            currentItem()->setExpanded(!currentItem()->isExpanded());
        return;
    case Qt::Key_Space:
        return EditarNo();
    case Qt::Key_Insert:
        return InserirNo();
    case Qt::Key_Delete:
        return ExcluirNo();
    default:
        return QTreeWidget::keyPressEvent(event);
    }
}

void TDBTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // A click that selects a node moves the dataset to its record.
    if (event->button() == Qt::LeftButton && currentItem() && !m_ocupado)
        sincronizar();
}

// A node dropped on another goes under it; dropped between nodes, beside them.
void TDBTreeView::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *no = currentItem();
    QTreeWidgetItem *alvo = itemAt(event->position().toPoint());
    QTreeWidgetItem *novoPai = nullptr;
    if (alvo) {
        // Dropped on a node it becomes that node's child; dropped between nodes it takes their
        // parent, and dropped on empty space it becomes top-level.
        novoPai = dropIndicatorPosition() == QAbstractItemView::OnItem ? alvo : alvo->parent();
    }
    event->setDropAction(Qt::CopyAction); // the tree moves the node itself
    event->accept();
    MoverNo(no, novoPai);
}

} // namespace vosk::shell
