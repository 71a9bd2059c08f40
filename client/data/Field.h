#pragma once

#include "packet/Packet.h"

#include <functional>

namespace vosk::data {

class ClientDataSet;

enum class FieldKind : quint8 {
    Data, // stored in the row, from the packet or defined at run time
    Calculated, // computed by the dataset's OnCalcFields on every read of a row
    Lookup, // read from another dataset by key
};

// What a field without a caption of its own is called: a column of the database by the words
// of its name ("peri_nr_ano" -> "Ano", "insu_tx_descricao_coleta" -> "Descrição Coleta"); any
// other name as it is.
QString RotuloDoNome(const QString &nome);

// One column of a dataset, read and written on the dataset's current row (or the row an event
// is working on). Names are matched regardless of case.
class Field
{
public:
    Field(ClientDataSet *dataSet, const QString &name, packet::FieldType type, FieldKind kind);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    ClientDataSet *dataSet() const { return m_dataSet; }
    const QString &fieldName() const { return m_nome; }
    packet::FieldType dataType() const { return m_tipo; }
    FieldKind fieldKind() const { return m_kind; }
    bool isCalculated() const { return m_kind != FieldKind::Data; }
    int size() const { return m_tamanho; }
    int scale() const { return m_escala; }
    int index() const; // position among the dataset's fields

    // Flags: from the packet (or the definition) when the dataset opens, and settable.
    bool required = false;
    bool readOnly = false;
    bool key = false; // part of the provider's key
    bool visible = true;
    QString displayLabel; // column title; the field name when empty
    // What the user sees the field called: its title, or, when it has none, what its name
    // says (RotuloDoNome): never a column name of the database.
    QString rotulo() const;
    int displayWidth = 0; // characters; 0 for the size
    QString displayFormat; // see Formato.h
    QString editFormat;
    // Text fields: the edit mask of the controls (MascaraEdicao.h); the display text goes
    // through it when there is no display format.
    QString editMask;

    // Lookup fields: the value of `lookupResultField` in the row of `lookupDataSet` whose
    // `lookupKeyFields` equal this dataset's `keyFields` (lists separated by ';').
    ClientDataSet *lookupDataSet = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;

    // OnValidate sees the new value in the field and may refuse it with silentAbort() (or
    // any exception): the field keeps its old value. OnChange follows a value accepted.
    std::function<void(Field &)> OnValidate;
    std::function<void(Field &)> OnChange;
    // The text shown (`displayText` true) or edited; replaces the formats.
    std::function<QString(const Field &, bool displayText)> OnGetText;

    packet::Value value() const;
    packet::Value oldValue() const; // as last read from the server or merged
    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    Decimal asDecimal() const; // at the field's scale (numbers of other kinds rounded to it)
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;

    // The dataset must be inserting or editing (calculated fields: inside OnCalcFields).
    // Values are converted to the field's kind; a text is read in the Brazilian form.
    void setValue(const packet::Value &value);
    void setAsString(const QString &value);
    void setAsInteger(qint64 value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsDecimal(const Decimal &value) { setValue(value); }
    void setAsBoolean(bool value) { setValue(value); }
    void setAsDate(const QDate &value)
    {
        setValue(value.isValid() ? packet::Value(value) : packet::Value());
    }
    void setAsDateTime(const QDateTime &value);
    void clear() { setValue(packet::Value()); }

    QString displayText() const;
    QString editText() const;
    // Sets the value from a typed text (empty: null for all but text fields).
    void setText(const QString &text);

private:
    friend class ClientDataSet;
    friend class DataSetCursor;
    ClientDataSet *m_dataSet;
    QString m_nome;
    // The words of the name, made at the first need (every value set names the field for its
    // refusal) and made again when the name changes.
    mutable QString m_rotuloDoNome;
    mutable QString m_nomeDoRotulo;
    packet::FieldType m_tipo;
    FieldKind m_kind;
    int m_tamanho = 0;
    int m_escala = 0;
    int m_posicao = -1; // in the row (data) or in the calculated values
    bool m_persistente = false; // declared by the program: kept across opens
};

} // namespace vosk::data
