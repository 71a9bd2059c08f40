/*
 * Implements Field's reads and writes by handing them to its ClientDataSet. value() asks the
 * dataset for the field's value on the current row. Every setter converts the value to the field's
 * type and scale, passing rotulo() along, before the dataset's gravarValor stores it. oldValue()
 * reads the row store's table, which lies beneath the pending changes. RotuloDoNome turns a
 * database column name into words, and each Field caches that result for its current name. The
 * display and edit texts go first to OnGetText, then to the mask or format.
 */
#include "client/data/Field.h"

#include "client/data/ClientDataSet.h"
#include "client/data/Formato.h"
#include "client/data/MascaraEdicao.h"
#include "client/data/Valores.h"

#include <QHash>
#include <QRegularExpression>

namespace vosk::data {

using packet::FieldType;
using packet::Value;

Field::Field(ClientDataSet *dataSet, const QString &name, FieldType type, FieldKind kind)
    : m_dataSet(dataSet)
    , m_nome(name)
    , m_tipo(type)
    , m_kind(kind)
{ }

// Searches the dataset's fields by identity (pointer), not by name, so it returns -1 when the
// dataset does not list this very object; the cost grows with the number of fields.
int Field::index() const
{
    for (int i = 0; i < m_dataSet->fieldCount(); ++i) {
        if (m_dataSet->field(i) == this)
            return i;
    }
    return -1;
}

Value Field::value() const
{
    return m_dataSet->lerValor(this);
}

Value Field::oldValue() const
{
    const RowId r = m_dataSet->activeRecord();
    const RowStore *store = m_dataSet->rowStore();
    // Calculated and lookup fields, and data fields with no position in the row, have nothing
    // stored beneath the changes, so they answer with the current value; so does a dataset with no
    // active row or no store.
    if (r == NoRow || !store || m_kind != FieldKind::Data || m_posicao < 0)
        return value();
    // A row inserted on the client was never read from the server, so it has no old value: null.
    if (store->inserted(r))
        return {};
    // The table holds the values as read or last merged; changes lie over it.
    return store->table.value(r, m_posicao);
}

bool Field::isNull() const
{
    return packet::isNull(value());
}

// Trace of "insu_tx_descricao_coleta": the pattern needs four letters, '_', two letters, '_', then
// the rest. It captures "descricao_coleta", which is lowercased and split on '_'. "descricao" is a
// known word and becomes "Descrição"; "coleta" is not, so it becomes "Coleta". The result is
// "Descrição Coleta". A name such as "nome" does not match and is returned unchanged.
QString RotuloDoNome(const QString &nome)
{
    // prefix of the table, kind of the column, its words
    static const QRegularExpression coluna(QStringLiteral("^[a-z]{4}_[a-z]{2}_([a-z0-9_]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    // Keys are lowercase because each captured word is lowercased before the lookup; any word not
    // listed here only gets its first letter upper-cased.
    static const QHash<QString, QString> palavras = {{QStringLiteral("mes"), QStringLiteral("Mês")},
        {QStringLiteral("codigo"), QStringLiteral("Código")},
        {QStringLiteral("descricao"), QStringLiteral("Descrição")},
        {QStringLiteral("preco"), QStringLiteral("Preço")},
        {QStringLiteral("periodo"), QStringLiteral("Período")},
        {QStringLiteral("padrao"), QStringLiteral("Padrão")},
        {QStringLiteral("numero"), QStringLiteral("Número")},
        {QStringLiteral("revisao"), QStringLiteral("Revisão")},
        {QStringLiteral("ult"), QStringLiteral("Última")},
        {QStringLiteral("referencia"), QStringLiteral("Referência")},
        {QStringLiteral("observacao"), QStringLiteral("Observação")},
        {QStringLiteral("endereco"), QStringLiteral("Endereço")},
        {QStringLiteral("municipio"), QStringLiteral("Município")},
        {QStringLiteral("area"), QStringLiteral("Área")},
        {QStringLiteral("indice"), QStringLiteral("Índice")},
        {QStringLiteral("producao"), QStringLiteral("Produção")},
        {QStringLiteral("responsavel"), QStringLiteral("Responsável")},
        {QStringLiteral("unitario"), QStringLiteral("Unitário")},
        {QStringLiteral("calculo"), QStringLiteral("Cálculo")},
        {QStringLiteral("publicacao"), QStringLiteral("Publicação")},
        {QStringLiteral("atualizacao"), QStringLiteral("Atualização")},
        {QStringLiteral("incorporacao"), QStringLiteral("Incorporação")},
        {QStringLiteral("maodeobra"), QStringLiteral("Mão-de-obra")},
        {QStringLiteral("encargosocial"), QStringLiteral("Encargo Social")},
        {QStringLiteral("cnpj"), QStringLiteral("CNPJ")},
        {QStringLiteral("cpf"), QStringLiteral("CPF")},
        {QStringLiteral("bdi"), QStringLiteral("BDI")}};
    const QRegularExpressionMatch m = coluna.match(nome);
    if (!m.hasMatch())
        return nome;
    QStringList texto;
    // SkipEmptyParts drops the empty pieces that doubled or trailing underscores would make, so
    // every p has at least one character for p.at(0).
    for (const QString &p : m.captured(1).toLower().split(u'_', Qt::SkipEmptyParts)) {
        const auto conhecida = palavras.constFind(p);
        texto.append(conhecida != palavras.cend() ? *conhecida : p.at(0).toUpper() + p.mid(1));
    }
    return texto.join(u' ');
}

QString Field::rotulo() const
{
    if (!displayLabel.isEmpty())
        return displayLabel;
    // The cached words are used only while the name they were made from equals the current name;
    // an empty cache is rebuilt on the next call.
    if (m_rotuloDoNome.isEmpty() || m_nomeDoRotulo != m_nome) {
        m_rotuloDoNome = RotuloDoNome(m_nome);
        m_nomeDoRotulo = m_nome;
    }
    return m_rotuloDoNome;
}

QString Field::asString() const
{
    const Value v = value();
    // A text value comes back as stored; any other kind goes through textoSimples, so a double 2.5
    // reads "2,5".
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    return textoSimples(v);
}

qint64 Field::asInteger() const
{
    return paraInteiro(value());
}

double Field::asFloat() const
{
    return paraDouble(value());
}

Decimal Field::asDecimal() const
{
    // Numeric fields use their own scale; a field of any other type gives its number at scale 4.
    return paraDecimal(value(), m_tipo == FieldType::Numeric ? m_escala : 4);
}

bool Field::asBoolean() const
{
    return paraLogico(value());
}

QDate Field::asDate() const
{
    return paraDataHora(value()).date();
}

QDateTime Field::asDateTime() const
{
    return paraDataHora(value());
}

void Field::setValue(const Value &v)
{
    // The label goes along with the type and scale so that a value the conversion refuses can be
    // reported by the name the user sees.
    m_dataSet->gravarValor(this, converterPara(m_tipo, m_escala, v, rotulo()));
}

void Field::setAsString(const QString &v)
{
    // String and Memo fields take the text as their value. Any other type parses it as typed text
    // through setText, so for a numeric field "1,5" is read as a number.
    if (m_tipo == FieldType::String || m_tipo == FieldType::Memo)
        setValue(v);
    else
        setText(v);
}

void Field::setAsDateTime(const QDateTime &v)
{
    // An invalid QDateTime is stored as null, not as an invalid date-time.
    setValue(v.isValid() ? Value(v) : Value());
}

QString Field::displayText() const
{
    // Checked in this order: OnGetText replaces everything. Next, the edit mask applies only to
    // String fields that have no display format. Otherwise formatarValor is used, which gives
    // plain text for an empty format or a null value.
    if (OnGetText)
        return OnGetText(*this, true);
    if (!editMask.isEmpty() && displayFormat.isEmpty() && m_tipo == FieldType::String)
        return aplicarMascara(asString(), editMask);
    return formatarValor(value(), displayFormat);
}

QString Field::editText() const
{
    // The edit mask is not applied here: the text comes from OnGetText, then editFormat, then the
    // raw string, then textoSimples.
    if (OnGetText)
        return OnGetText(*this, false);
    const Value v = value();
    if (!editFormat.isEmpty())
        return formatarValor(v, editFormat);
    if (std::holds_alternative<QString>(v))
        return std::get<QString>(v);
    return textoSimples(v);
}

void Field::setText(const QString &text)
{
    // Unlike setValue, the text is parsed rather than converted, so typed input such as an empty
    // text follows textoParaValor's rules for the field's type.
    m_dataSet->gravarValor(this, textoParaValor(m_tipo, m_escala, text, rotulo()));
}

} // namespace vosk::data
