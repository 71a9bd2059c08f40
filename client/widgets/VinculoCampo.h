#pragma once

#include "packet/Packet.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::widgets {

class DataSource;

// The link of one control to one field: it finds the field by name in the data source's
// dataset (again whenever the dataset opens), tells the control when to show the field's value
// and whether it may be changed, and writes what the user changed into the field — when the
// control asks (leaving it) and whenever the dataset posts the row (updateRecord).
//
// A change the user has not written yet stays in the control while the row and the field's
// value stay the same; a cancel, a move to another row or a value set by the program shows
// the field again. The control carries the dynamic property "obrigatorio" while its field is
// required (for style sheets).
class VinculoCampo : public QObject
{
    Q_OBJECT
public:
    explicit VinculoCampo(QWidget *controle);
    ~VinculoCampo() override;

    void setDataSource(DataSource *dataSource);
    DataSource *dataSource() const;
    void setDataField(const QString &campo);
    const QString &dataField() const { return m_campo; }
    data::Field *campo() const; // null when unbound, closed or absent
    data::ClientDataSet *dataSet() const;

    // The control's own read-only flag, beside the dataset's rules.
    void setSomenteLeitura(bool on);
    bool somenteLeitura() const { return m_somenteLeitura; }

    // The field may be changed now: bound, not read-only or calculated, and the dataset
    // inserting or editing (or browsing with autoEdit).
    bool editavel() const;

    // The control calls these:
    // - before it changes on the user's action: puts the dataset in edit (autoEdit); false
    //   when the field can't be changed now (the control shows the field again);
    bool iniciarEdicao();
    // - after the user changed it (the value is written later);
    void marcarModificado();
    bool modificado() const { return m_modificado; }
    // - when the user leaves it: writes a pending change; a refusal with a message is reported
    //   through the data source (the change stays pending), a silent one shows the field again.
    bool gravarAgora();
    // - after it wrote the field itself.
    void gravado();
    // - to write the field at once on the user's action (a click, a choice): puts the dataset
    //   in edit, runs `escrita`, reports a refusal and shows the field again. True when written.
    bool escrever(const std::function<void(data::Field &)> &escrita);
    // - before a change that is not typed (a paste, a format): the dataset in edit, when it
    //   isn't yet; false when the change must not happen.
    bool prepararMudanca();
    // - for a key pressed in a text control: Escape with a pending change shows the field
    //   again; a key that changes the text first puts the dataset in edit. False when the key
    //   must not reach the control.
    bool teclaEmTexto(const QKeyEvent *event, bool somenteLeituraAgora);

    // The control's part: show the field's value (null when unbound); write the pending
    // change into the field (throws vosk::Erro when it can't be read); follow editability.
    std::function<void()> exibir;
    std::function<void()> gravar;
    std::function<void(bool editavel)> estadoMudou;

    // Shows the field again, dropping a pending change.
    void recarregar();

private:
    void aoMudarDados();
    void aoMudarEstado();
    void religar();
    void gravarPendente(); // the dataset's updateRecord
    bool relatar(const std::function<void()> &f); // false, and the message told, on a refusal

    QWidget *m_controle;
    QPointer<DataSource> m_dataSource;
    QPointer<data::ClientDataSet> m_dataSetLigado;
    QString m_campo;
    bool m_somenteLeitura = false;
    bool m_modificado = false;
    bool m_exibindo = false;
    packet::Value m_valorExibido;
    quint64 m_linhaExibida = 0;
    QList<QMetaObject::Connection> m_conexoes;
};

// Numbers of every kind.
bool tipoNumerico(packet::FieldType tipo);

// The key changes a text control's contents (a character, Enter, Backspace, Delete, paste,
// cut, undo, redo).
bool teclaAlteraTexto(const QKeyEvent *event);

// What every data-aware control offers: its data source, its field, its own read-only flag.
class ControleDados
{
public:
    void setDataSource(DataSource *dataSource) { m_vinculo->setDataSource(dataSource); }
    DataSource *dataSource() const { return m_vinculo->dataSource(); }
    void setDataField(const QString &campo) { m_vinculo->setDataField(campo); }
    const QString &dataField() const { return m_vinculo->dataField(); }
    data::Field *campo() const { return m_vinculo->campo(); }
    void setSomenteLeitura(bool on) { m_vinculo->setSomenteLeitura(on); }
    bool somenteLeitura() const { return m_vinculo->somenteLeitura(); }
    VinculoCampo *vinculo() const { return m_vinculo; }

protected:
    explicit ControleDados(QWidget *controle)
        : m_vinculo(new VinculoCampo(controle))
    { }
    ~ControleDados() = default;
    VinculoCampo *m_vinculo;
};

} // namespace vosk::widgets
