/*
 * Runs the outline commands of a hierarchical sheet held in a dataset. Each command reads the rows
 * as a Planilha, passes them to a numbering-engine function, and hands the result to aplicar,
 * which either shows the engine's refusal or rewrites the rows inside the caller's batch wrapper.
 * Rows are found by their code field, never by position, so deletions and renumbering reach the
 * right rows while the index reorders them. Every command that changed the sheet ends with
 * concluir, which runs AposMudar outside the batch.
 */
#include "client/budget/ComandosEstrutura.h"

#include "client/budget/ModelosCustoJanela.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/shell/ChildFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"

#include <QAction>
#include <QHash>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWidget>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

// Scans every record for the largest code; an empty sheet gives 0, so its first row gets code 1.
// For example, codes 3, 7 and 5 give 7, and the new row gets 8.
int maiorCodigo(data::ClientDataSet &ds, const QString &campoCodigo)
{
    int maior = 0;
    const data::Field *codigo = ds.fieldByName(campoCodigo);
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { maior = std::max(maior, int(codigo->asInteger())); });
    return maior;
}

// True only for the Yes answer.
bool confirmar(const QString &pergunta)
{
    return Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) == BotaoSim;
}

} // namespace

bool IrParaCodigo(data::ClientDataSet &ds, const QString &campoCodigo, int codigo)
{
    return ds.locate(campoCodigo, {packet::Value(qint64(codigo))});
}

ComandosEstrutura::ComandosEstrutura(CamposEstrutura campos, EmLote emLote, data::ClientDataSet *ds)
    : m_campos(std::move(campos))
    , m_emLote(std::move(emLote))
    , m_ds(ds)
{ }

// The batch sets the caller's flag to true and restores its earlier value when the rewrite returns
// or throws. The flag is captured by reference, so it must outlive this object.
ComandosEstrutura::ComandosEstrutura(CamposEstrutura campos, bool &ocupado, data::ClientDataSet *ds)
    : ComandosEstrutura(
        std::move(campos),
        [&ocupado](const std::function<void()> &reescrever) {
            QScopedValueRollback b(ocupado, true);
            reescrever();
        },
        ds)
{ }

bool ComandosEstrutura::pronto() const
{
    // An unset PodeAlterar allows changes.
    return m_ds && m_ds->active() && (!PodeAlterar || PodeAlterar());
}

bool ComandosEstrutura::grupoAtual() const
{
    // An empty sheet has no current row, so it has no group.
    if (!m_ds || m_ds->isEmpty())
        return false;
    // When a type field is configured, only that field decides and the unit is not read. The
    // stored value is trimmed before the comparison.
    if (!m_campos.tipo.isEmpty())
        return m_ds->fieldByName(m_campos.tipo)->asString().trimmed() == m_campos.tipoGrupo;
    return m_ds->fieldByName(m_campos.unidade)->asString().trimmed().isEmpty();
}

Planilha ComandosEstrutura::Ler() const
{
    Planilha linhas;
    data::ClientDataSet &ds = *m_ds;
    const data::Field *numero = ds.fieldByName(m_campos.numero);
    const data::Field *codigo = ds.fieldByName(m_campos.codigo);
    // grupoAtual reads the current row, and withRecord makes the visited row current, so each row
    // gets its own group flag. OrdenarPlanilha then orders by number, whatever index the dataset
    // uses.
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] {
            linhas.append({numero->asString(), grupoAtual(), false, int(codigo->asInteger())});
        });
    return OrdenarPlanilha(linhas);
}

// Writes an engine result: rows absent from it deleted, changed numbers edited (rows found by
// their codes), the cursor on `resultado.idAtual`.
bool ComandosEstrutura::aplicar(const ResultadoPlanilha &resultado)
{
    // On a refusal nothing is written, so the sheet stays as it was.
    if (!resultado.aviso.isEmpty()) {
        Mensagem(resultado.aviso, TipoMensagem::Aviso, BotaoOk);
        return false;
    }
    // Maps each code to its new number. A code the engine dropped has no entry, and reescrever
    // deletes its row.
    QHash<int, QString> numeros;
    for (const LinhaPlanilha &l : resultado.linhas)
        numeros.insert(l.id, l.numero);
    // The whole rewrite runs in one batch, so row events stay quiet until every row holds its
    // final number.
    m_emLote([&] { reescrever(numeros, resultado.idAtual); });
    return true;
}

void ComandosEstrutura::reescrever(const QHash<int, QString> &numeros, int idAtual)
{
    data::ClientDataSet &ds = *m_ds;
    data::ControlesDesligados controles(ds);
    // The rows move as their numbers change: the codes to change are taken first.
    QList<int> excluir, renumerar;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            const int c = int(ds.fieldByName(m_campos.codigo)->asInteger());
            if (!numeros.contains(c))
                excluir.append(c);
            else if (numeros.value(c) != ds.fieldByName(m_campos.numero)->asString())
                renumerar.append(c);
        });
    }
    // Each row is located again by code because every delete and edit can move the cursor and
    // reorder the index.
    for (int c : std::as_const(excluir)) {
        if (IrParaCodigo(ds, m_campos.codigo, c))
            ds.deleteRecord();
    }
    for (int c : std::as_const(renumerar)) {
        if (!IrParaCodigo(ds, m_campos.codigo, c))
            continue;
        ds.edit();
        ds.fieldByName(m_campos.numero)->setAsString(numeros.value(c));
        ds.post();
    }
    // A negative id leaves the cursor where the last delete or edit put it.
    if (idAtual >= 0)
        IrParaCodigo(ds, m_campos.codigo, idAtual);
}

void ComandosEstrutura::concluir()
{
    if (AposMudar)
        AposMudar();
}

bool ComandosEstrutura::Inserir(const std::function<void(const QString &numero)> &preencher)
{
    if (!pronto())
        return false;
    data::ClientDataSet &ds = *m_ds;
    // A pending edit is posted first, so the engine reads the number the row really holds.
    ds.checkBrowseMode();
    // -1 tells the engine that there is no current row.
    const int atual = ds.isEmpty() ? -1 : int(ds.fieldByName(m_campos.codigo)->asInteger());
    const int novo = maiorCodigo(ds, m_campos.codigo) + 1;
    // The engine places the new row and returns its number together with the shifts of the rows
    // after it.
    ResultadoPlanilha r = InserirItem(Ler(), atual, {QString(), true, false, novo});
    QString numero;
    // The new row is taken out of the result, and its number is kept. What remains are the
    // existing rows, shifted where the engine made room.
    r.linhas.removeIf([&](const LinhaPlanilha &l) {
        if (l.id == novo)
            numero = l.numero;
        return l.id == novo;
    });
    // aplicar does not move the cursor. The cursor goes to the new row once that row has been
    // appended.
    r.idAtual = -1;
    if (!aplicar(r))
        return false;
    // The append runs in a second batch, after the shifts, so the new number is already free when
    // the row is posted.
    m_emLote([&] {
        ds.append();
        ds.fieldByName(m_campos.codigo)->setValue(qint64(novo));
        ds.fieldByName(m_campos.numero)->setAsString(numero);
        // preencher runs while the row is still in append state, before the post.
        if (preencher)
            preencher(numero);
        ds.post();
    });
    IrParaCodigo(ds, m_campos.codigo, novo);
    concluir();
    return true;
}

bool ComandosEstrutura::Mover(ComandoNumeracao comando)
{
    if (!pronto())
        return false;
    m_ds->checkBrowseMode();
    if (m_ds->isEmpty())
        return false;
    const int id = int(m_ds->fieldByName(m_campos.codigo)->asInteger());
    // The engine's idAtual places the cursor after the move.
    if (!aplicar(comando(Ler(), id)))
        return false;
    concluir();
    return true;
}

bool ComandosEstrutura::ExcluirLinha()
{
    if (!pronto() || m_ds->isEmpty())
        return false;
    if (!ConfirmarExclusaoLinha())
        return false;
    // The single row is deleted without the engine, so the remaining rows keep their numbers.
    m_emLote([this] { m_ds->deleteRecord(); });
    concluir();
    return true;
}

bool ComandosEstrutura::ExcluirBloco()
{
    if (!pronto() || m_ds->isEmpty())
        return false;
    const QString pergunta = grupoAtual()
        ? QStringLiteral("Se o grupo de itens atual for excluido todos os SubItens também serão, "
                         "deseja continuar? ")
        : QStringLiteral("Deseja realemente excluir o item atual?");
    if (!confirmar(pergunta))
        return false;
    // A pending edit of the row being deleted is dropped, not posted.
    m_ds->cancel();
    const int id = int(m_ds->fieldByName(m_campos.codigo)->asInteger());
    // The position is kept so the cursor lands on the row that followed the deleted block, or on
    // the last row. For example, position 5 in a sheet left with 3 rows gives 3.
    const int posicao = m_ds->recNo();
    // The engine drops the row and, for a group, its sub-items. aplicar deletes every dropped code
    // and renumbers the rest.
    if (!aplicar(ExcluirItem(Ler(), id)))
        return false;
    if (!m_ds->isEmpty())
        m_ds->setRecNo(std::min(posicao, m_ds->recordCount()));
    concluir();
    return true;
}

bool ComandosEstrutura::Renumerar()
{
    // Only an open sheet is required. Neither PodeAlterar nor an empty sheet stops this command.
    if (!m_ds || !m_ds->active())
        return false;
    m_ds->checkBrowseMode();
    const int atual = m_ds->isEmpty() ? -1 : int(m_ds->fieldByName(m_campos.codigo)->asInteger());
    ResultadoPlanilha r = RenumerarPlanilha(Ler());
    // The cursor returns to the row it was on, found by its code after the rewrite.
    r.idAtual = atual;
    if (!aplicar(r))
        return false;
    concluir();
    return true;
}

QList<QAction *> ComandosEstrutura::CriarAcoes(QWidget *dono)
{
    // The order Left, Right, Up, Down must match the key table in TeclaGrade, which pairs acoes
    // index i with key i.
    const struct
    {
        const char *nome, *titulo, *dica;
        Qt::Key tecla;
        ComandoNumeracao comando;
    } defs[] = {
        {"actVoltarNivel", "Voltar", "Voltar um nível de identação", Qt::Key_Left, &VoltarNivel},
        {"actAvancarNivel", "Avançar", "Avançar um nível de identação", Qt::Key_Right,
            &AvancarNivel},
        {"actSubirItem", "Subir Item", "Subir o item/subitem", Qt::Key_Up, &SubirItem},
        {"actBaixarItem", "Baixar Item", "Baixar o item/subitem", Qt::Key_Down, &BaixarItem},
    };
    QList<QAction *> acoes;
    for (const auto &d : defs) {
        auto *a = new QAction(QString::fromUtf8(d.titulo), dono);
        a->setObjectName(QLatin1String(d.nome));
        a->setToolTip(QString::fromUtf8(d.dica));
        a->setShortcut(QKeySequence(Qt::CTRL | d.tecla));
        // The shortcut fires only while the focus is inside the owner.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The function pointer is copied into the lambda because d is the loop's element.
        const ComandoNumeracao comando = d.comando;
        shell::LigarAcao(a, dono, [this, comando] { Mover(comando); });
        acoes.append(a);
    }
    return acoes;
}

bool ComandosEstrutura::TeclaGrade(QKeyEvent *ev, const widgets::DBGrid &grade,
    const QList<QAction *> &acoes, const std::function<void()> &inserir,
    const std::function<void()> &excluir)
{
    // Ctrl+arrows run the actions (the grid would take them as moves).
    const Qt::Key teclas[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    // Checks at most four keys, or fewer when fewer actions are given, and only with Ctrl as the
    // sole modifier.
    for (int i = 0; i < 4 && i < acoes.size() && ev->modifiers() == Qt::ControlModifier; ++i) {
        if (ev->key() == teclas[i]) {
            if (acoes.at(i)->isEnabled())
                acoes.at(i)->trigger();
            // A matched key is taken even when its action is disabled, so the grid does not treat
            // it as a move.
            return true;
        }
    }
    // On a read-only grid, Insert and Ctrl+Delete go on to the grid.
    if (grade.somenteLeitura())
        return false;
    if (ev->key() == Qt::Key_Insert && ev->modifiers() == Qt::NoModifier) {
        shell::Guardar(inserir);
        return true;
    }
    if (ev->key() == Qt::Key_Delete && ev->modifiers() == Qt::ControlModifier) {
        shell::Guardar(excluir);
        return true;
    }
    return false;
}

} // namespace vosk::budget
