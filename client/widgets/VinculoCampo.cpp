/*
 * Binds one widget to one field of the dataset behind a DataSource. The data source's data, state
 * and dataset-swap signals lead to recarregar, which reads the field, remembers the shown value
 * and row bookmark, and calls the control's exibir callback. User edits flow the other way: the
 * control marks a change pending with marcarModificado, and gravarPendente runs its gravar
 * callback when the control calls gravarAgora or when the dataset calls the update-record handler
 * registered in religar. Failures of edits and writes pass through relatar to the data source's
 * error report.
 */
#include "client/widgets/VinculoCampo.h"

#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/widgets/DataSource.h"
#include "core/Erro.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QWidget>

namespace vosk::widgets {

using data::ClientDataSet;
using data::DataSetState;
using data::Field;
using data::FieldKind;

bool tipoNumerico(packet::FieldType t)
{
    using packet::FieldType;
    // The three integer widths plus Float and Numeric; any other FieldType gives false.
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt
        || t == FieldType::Float || t == FieldType::Numeric;
}

bool teclaAlteraTexto(const QKeyEvent *event)
{
    const QString t = event->text();
    // A printable first character, a carriage return or a tab counts as typing; a key whose text
    // is empty or a control character falls through to the editing keys and shortcuts below.
    if (!t.isEmpty() && (t.at(0).isPrint() || t == QLatin1String("\r") || t == QLatin1String("\t")))
        return true;
    return event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

DataSource *VinculoCampo::dataSource() const
{
    return m_dataSource;
}

VinculoCampo::VinculoCampo(QWidget *controle)
    : QObject(controle)
    , m_controle(controle)
{ }

VinculoCampo::~VinculoCampo()
{
    // The handler's lambda captures this, so it must be removed before the object dies; the
    // QPointer is null if the dataset is already gone.
    if (m_dataSetLigado)
        m_dataSetLigado->removeUpdateRecordHandler(this);
}

void VinculoCampo::setDataSource(DataSource *dataSource)
{
    if (dataSource == m_dataSource)
        return;
    // Drops the old connections so signals from the previous data source stop reaching this link.
    for (const auto &c : std::as_const(m_conexoes))
        disconnect(c);
    m_conexoes.clear();
    m_dataSource = dataSource;
    if (dataSource) {
        m_conexoes
            << connect(dataSource, &DataSource::dataChanged, this, &VinculoCampo::aoMudarDados)
            << connect(dataSource, &DataSource::stateChanged, this, &VinculoCampo::aoMudarEstado)
            << connect(dataSource, &DataSource::dataSetTrocado, this, &VinculoCampo::religar);
    }
    // Runs even for a null source, so clearing the source detaches the dataset handler and shows
    // an empty value.
    religar();
}

void VinculoCampo::religar()
{
    ClientDataSet *novo = dataSet();
    // The handler is registered once per dataset; if the same dataset comes back, only the display
    // is refreshed.
    if (novo != m_dataSetLigado) {
        if (m_dataSetLigado)
            m_dataSetLigado->removeUpdateRecordHandler(this);
        m_dataSetLigado = novo;
        if (novo)
            novo->addUpdateRecordHandler(this, [this] { gravarPendente(); });
    }
    recarregar();
}

void VinculoCampo::setDataField(const QString &campo)
{
    m_campo = campo;
    recarregar();
}

ClientDataSet *VinculoCampo::dataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

Field *VinculoCampo::campo() const
{
    ClientDataSet *ds = dataSet();
    // A closed dataset or an empty field name gives null, the same as a name findField doesn't
    // know.
    if (!ds || !ds->active() || m_campo.isEmpty())
        return nullptr;
    return ds->findField(m_campo);
}

void VinculoCampo::setSomenteLeitura(bool on)
{
    m_somenteLeitura = on;
    if (estadoMudou)
        estadoMudou(editavel());
}

namespace {

bool campoGravavel(const Field *f)
{
    if (f->readOnly || f->dataType() == packet::FieldType::Dataset)
        return false;
    if (f->fieldKind() == FieldKind::Calculated)
        return false;
    if (f->fieldKind() == FieldKind::Lookup) {
        // A lookup field is changed through its key fields.
        const QStringList chaves = f->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Every key field must itself be writable, checked recursively; a keyFields of ";" splits
        // to nothing and is refused below.
        for (const QString &nome : chaves) {
            const Field *k = f->dataSet()->findField(nome.trimmed());
            if (!k || !campoGravavel(k))
                return false;
        }
        return !chaves.isEmpty();
    }
    return true;
}

} // namespace

bool VinculoCampo::editavel() const
{
    const Field *f = campo();
    if (!f || m_somenteLeitura || !campoGravavel(f))
        return false;
    // Either already editing, or autoEdit lets a browsing row go into edit; any other state
    // refuses.
    return m_dataSource->editando()
        || (m_dataSource->autoEdit() && m_dataSource->state() == DataSetState::Browse);
}

bool VinculoCampo::iniciarEdicao()
{
    // While recarregar is showing the field, changes the control makes to itself are not user
    // edits.
    if (m_exibindo)
        return false;
    if (!editavel()) {
        recarregar();
        return false;
    }
    bool editando = false;
    // edit() may return false or throw; either failure reloads the control, dropping the attempted
    // change.
    relatar([&] { editando = m_dataSource->edit(); });
    if (!editando)
        recarregar();
    return editando;
}

bool VinculoCampo::relatar(const std::function<void()> &f)
{
    // SilentAbort is swallowed without a message, Erro and std::exception messages go to the data
    // source, and other exception types propagate.
    try {
        f();
        return true;
    } catch (const data::SilentAbort &) {
    } catch (const Erro &e) {
        m_dataSource->reportarErro(e.mensagem());
    } catch (const std::exception &e) {
        m_dataSource->reportarErro(QString::fromUtf8(e.what()));
    }
    return false;
}

bool VinculoCampo::prepararMudanca()
{
    // Short-circuits: a source already editing needs no edit call.
    return (m_dataSource && m_dataSource->editando()) || iniciarEdicao();
}

bool VinculoCampo::teclaEmTexto(const QKeyEvent *event, bool somenteLeituraAgora)
{
    // Escape with a pending change discards it and the key is stopped; without a pending change
    // Escape passes on.
    if (event->key() == Qt::Key_Escape && m_modificado) {
        recarregar();
        return false;
    }
    // Keys that don't change text always pass, and so do editing keys in a read-only control;
    // otherwise the dataset must reach edit first.
    return !teclaAlteraTexto(event) || somenteLeituraAgora || prepararMudanca();
}

void VinculoCampo::marcarModificado()
{
    if (!m_exibindo)
        m_modificado = true;
}

void VinculoCampo::gravado()
{
    m_modificado = false;
    // Sets the baseline that aoMudarDados compares against to what the field now holds.
    if (const Field *f = campo())
        m_valorExibido = f->value();
}

bool VinculoCampo::escrever(const std::function<void(Field &)> &escrita)
{
    if (!iniciarEdicao())
        return false;
    const bool escrito = relatar([&] {
        // campo() is not null here, since iniciarEdicao succeeded only after editavel found the
        // field.
        escrita(*campo());
        gravado();
    });
    recarregar();
    return escrito;
}

void VinculoCampo::gravarPendente()
{
    if (!m_modificado || !gravar)
        return;
    // With the field gone or the dataset out of edit, the pending change has nowhere to go and is
    // dropped.
    if (!campo() || !m_dataSource->editando()) {
        m_modificado = false;
        return;
    }
    // If gravar throws, gravado is skipped and the change stays pending.
    gravar();
    gravado();
}

bool VinculoCampo::gravarAgora()
{
    if (!m_modificado)
        return true;
    bool silenciosa = false;
    const bool gravada = relatar([&] {
        try {
            // Only records that the refusal was silent, then rethrows so relatar still returns
            // false.
            gravarPendente();
        } catch (const data::SilentAbort &) {
            silenciosa = true;
            throw;
        }
    });
    // Refused without a word: the field's value again; with a message: the change stays.
    if (silenciosa)
        recarregar();
    return gravada;
}

void VinculoCampo::recarregar()
{
    m_modificado = false;
    const Field *f = campo();
    try {
        m_valorExibido = f ? f->value() : packet::Value();
    } catch (const std::exception &) {
        m_valorExibido = packet::Value(); // a calculation that fails shows empty
    }
    // Row bookmark used by aoMudarDados to detect a move to another row; 0 with no field.
    m_linhaExibida = f ? f->dataSet()->bookmark() : 0;
    {
        // The rollback restores m_exibindo even if exibir throws.
        const QScopedValueRollback exibindo(m_exibindo, true);
        if (exibir)
            exibir();
    }
    // Style sheets can mark the controls of required fields.
    const bool obrigatorio = f && f->required;
    // Repolishing happens only when the flag flips, since style sheets reevaluate the dynamic
    // property on polish.
    if (m_controle->property("obrigatorio").toBool() != obrigatorio) {
        m_controle->setProperty("obrigatorio", obrigatorio);
        m_controle->style()->unpolish(m_controle);
        m_controle->style()->polish(m_controle);
    }
    if (estadoMudou)
        estadoMudou(editavel());
}

void VinculoCampo::aoMudarDados()
{
    const Field *f = campo();
    // A pending change is kept only while it is pending, the field exists, the dataset is editing
    // and the row is the same. Example: field shows 10 and the user types 12; a dataChanged with
    // the field still 10 keeps 12, but if the program set 15, 15 is shown.
    if (m_modificado && f && m_dataSource->editando()
        && f->dataSet()->bookmark() == m_linhaExibida) {
        // The user's change stays unless the program set the field meanwhile.
        packet::Value atual;
        try {
            atual = f->value();
        } catch (const std::exception &) { }
        if (atual == m_valorExibido) {
            if (estadoMudou)
                estadoMudou(editavel());
            return;
        }
    }
    recarregar();
}

void VinculoCampo::aoMudarEstado()
{
    // Leaving edit state (post or cancel) clears the pending flag, so aoMudarDados then always
    // reloads.
    if (!m_dataSource || !m_dataSource->editando())
        m_modificado = false;
    aoMudarDados();
}

} // namespace vosk::widgets
