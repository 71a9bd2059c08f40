/*
 * Carries an undertaking's company between the database and an exchange file. On export,
 * AnexarEmpresa reads the dspEmpresa provider, keeps the row whose code the header names and nests
 * it as a one-row dataset column at the header's end. On import, SepararEmpresa takes that column
 * out before the undertaking's own columns are checked, and RecolocarEmpresa puts it back.
 * ResolverEmpresa then looks for a matching stored company (MesmaEmpresa) or inserts the file's
 * company under the highest stored code plus one, through InsercaoEmpresa and Guardar. Those two
 * turn check failures and server refusals into RecusaImportacao.
 */
#include "client/budget-io/EmpresaTroca.h"

#include "client/budget-io/ConferenciaPacote.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/MensagemRecusa.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpresa.h"
#include "core/Erro.h"
#include "packet/PacketVariant.h"

namespace vosk::budgetio {

namespace {

const QString Provedor = QStringLiteral("dspEmpresa");

// Gives an empty text for a column the dataset lacks, and trims the value, so a padded name or
// document compares equal to an unpadded one.
QString Texto(const packet::Dataset &d, const packet::Row &r, QLatin1String coluna)
{
    const int i = d.indexOf(coluna);
    return i < 0 ? QString() : packet::toVariant(r[size_t(i)]).toString().trimmed();
}

// Keeps only the digit characters, so "12.345/67-8" and "12345678" compare equal.
QString Digitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto) {
        if (c.isDigit())
            d += c;
    }
    return d;
}

// The same company: the same CNPJ/CPF digits; without them the same name; without either, a
// stored company without either too (imported twice, it is one company, not two).
bool MesmaEmpresa(const packet::Dataset &a, const packet::Row &ra, const packet::Dataset &b,
    const packet::Row &rb)
{
    const QString documento = Digitos(Texto(a, ra, tb_empresa::empr_nr_cnpj_cpf));
    const QString outroDocumento = Digitos(Texto(b, rb, tb_empresa::empr_nr_cnpj_cpf));
    // When the first company has a document, the document alone decides: it never matches by name,
    // even against a company that has no document.
    if (!documento.isEmpty())
        return documento == outroDocumento;
    const QString nome = Texto(a, ra, tb_empresa::empr_tx_nome);
    const QString outroNome = Texto(b, rb, tb_empresa::empr_tx_nome);
    if (!nome.isEmpty())
        return nome.compare(outroNome, Qt::CaseInsensitive) == 0;
    // Reached only when the first company has neither a document nor a name; it matches only a
    // company that also lacks both.
    return outroNome.isEmpty() && outroDocumento.isEmpty();
}

// The value of column `f` of the source's company stored under `codigo` (the code in the key
// column); nothing for a column the company does not bring. Throws RecusaImportacao for a value
// the column does not hold.
std::optional<packet::Value> ValorDaEmpresa(
    const packet::Dataset &empresa, const packet::FieldDef &f, qint64 codigo)
{
    // The key column takes the new code, whatever the file carries there. Names are compared
    // without regard to case.
    const bool chave = f.name.compare(tb_empresa::empr_nr_codigo, Qt::CaseInsensitive) == 0;
    const int o = chave ? -1 : empresa.indexOf(f.name);
    if (!chave && o < 0)
        return std::nullopt;
    // Only the first row is read. The caller reaches this only with a non-empty company, and
    // SepararEmpresa refuses one of several rows.
    const QVariant valor = chave ? QVariant(codigo) : packet::toVariant(empresa.rows[0][size_t(o)]);
    if (const std::optional<packet::Value> v = ValorNaColuna(valor, f))
        return v;
    // A code that does not fit means the codes ran out, for example when the next code lies past
    // the range of an INTEGER key. This gets its own message.
    if (chave)
        throw RecusaImportacao(QStringLiteral("não há código livre para cadastrar a empresa do "
                                              "empreendimento: o próximo, %1, não cabe na coluna "
                                              "%2.")
                                   .arg(QString::number(codigo), f.name.toLower()));
    throw RecusaImportacao(
        QStringLiteral("a tabela %1 traz na coluna %2 o valor %3, que a coluna não comporta.")
            .arg(ColunaEmpresa(), f.name.toLower(), TextoDoValor(valor)));
}

// The insertion of the source's company under `codigo`, its columns copied by name onto the
// server's (`campos`), each value checked against its column as the file's reader checks them.
packet::Delta InsercaoEmpresa(
    const QList<packet::FieldDef> &campos, const packet::Dataset &empresa, qint64 codigo)
{
    try {
        // The default RegraCampos accepts missing and unknown columns; only the kinds and values
        // are held. The Erro is rethrown so the message carries the import's prefix.
        ConferirPacote(empresa, campos, ColunaEmpresa(), {}, {});
    } catch (const Erro &e) {
        throw RecusaImportacao(e.mensagem());
    }
    packet::Delta delta;
    delta.fields = campos;
    packet::DeltaRow r;
    r.change = packet::Change::Insert;
    r.current.resize(size_t(campos.size()));
    r.changed.assign(size_t(campos.size()), false);
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (const std::optional<packet::Value> v = ValorDaEmpresa(empresa, campos[i], codigo)) {
            r.current[size_t(i)] = *v;
            // A null value stays marked unchanged, so it is not sent as a value set by the import.
            r.changed[size_t(i)] = !packet::isNull(*v);
        }
    }
    delta.rows.push_back(std::move(r));
    return delta;
}

// The source's company stored under `codigo`. Throws RecusaImportacao.
void Guardar(data::ConnectionBroker &broker, const QList<packet::FieldDef> &campos,
    const packet::Dataset &empresa, qint64 codigo)
{
    const data::ResultadoAplicacao resultado
        = broker.ApplyUpdates(Provedor, InsercaoEmpresa(campos, empresa, codigo), 0);
    if (resultado.erros == 0)
        return;
    // Only the first refused row is reported. An untyped refusal passes the server's message
    // through as it is; a typed one is worded by MensagemDaRecusa.
    const QString motivo = resultado.linhas.empty()
        ? QStringLiteral("o servidor a recusou.")
        : (resultado.linhas.front().tipo.isEmpty()
                ? resultado.linhas.front().mensagem
                : data::MensagemDaRecusa(
                    resultado.linhas.front(), nullptr, packet::Change::Insert));
    throw RecusaImportacao(
        QStringLiteral("o banco de dados recusou a empresa do empreendimento (tabela %1): %2")
            .arg(ColunaEmpresa(), motivo));
}

} // namespace

QString ColunaEmpresa()
{
    return QStringLiteral("qryEmpreendimentoEmpresa");
}

void AnexarEmpresa(data::ConnectionBroker &broker, packet::Dataset &empreendimento)
{
    const int coluna = empreendimento.indexOf(tb_empreendimento::empr_nr_codigo_empresa);
    // Only a packet of a single undertaking that has the company-code column gets the company; any
    // other packet is left as it came.
    if (empreendimento.rows.size() != 1 || coluna < 0)
        return;
    const QVariant codigo = packet::toVariant(empreendimento.rows[0][size_t(coluna)]);
    if (codigo.isNull())
        return;
    const packet::Dataset todas = broker.GetRecords(Provedor, {});
    packet::Dataset empresa;
    empresa.fields = todas.fields;
    const int chave = todas.indexOf(tb_empresa::empr_nr_codigo);
    for (const packet::Row &r : todas.rows) {
        // Codes are compared as 64-bit integers, so a difference in column width does not matter.
        // Without a key column, no row matches.
        if (chave >= 0 && packet::toVariant(r[size_t(chave)]).toLongLong() == codigo.toLongLong())
            empresa.rows.push_back(r);
    }
    // When no stored company has that code, the packet travels without the nested column.
    if (!empresa.rows.empty())
        RecolocarEmpresa(empreendimento, empresa);
}

std::optional<packet::Dataset> SepararEmpresa(packet::Dataset &empreendimento)
{
    const int coluna = empreendimento.indexOf(ColunaEmpresa());
    if (coluna < 0)
        return std::nullopt;
    const auto recusar = [] {
        throw Erro(QStringLiteral("a coluna %1 deveria trazer a empresa do empreendimento.")
                       .arg(ColunaEmpresa()));
    };
    // The type is checked first, because get_if would otherwise just yield null for a cell of
    // another type.
    if (empreendimento.fields[coluna].type != packet::FieldType::Dataset)
        recusar();
    std::optional<packet::Dataset> empresa;
    for (packet::Row &r : empreendimento.rows) {
        const auto *d = std::get_if<packet::DatasetPtr>(&r[size_t(coluna)]);
        // A null or empty nested table counts as no company. When several rows carry one, the last
        // of them is kept.
        if (d && *d && (*d)->rows.size() > 1)
            recusar();
        if (d && *d && !(*d)->rows.empty())
            empresa = **d;
        // The cell is erased from every row and the column from the field list, so the rows stay
        // aligned with the fields.
        r.erase(r.begin() + coluna);
    }
    empreendimento.fields.removeAt(coluna);
    return empresa;
}

void RecolocarEmpresa(
    packet::Dataset &empreendimento, const std::optional<packet::Dataset> &empresa)
{
    if (!empresa || empreendimento.rows.size() != 1)
        return;
    packet::FieldDef f;
    f.name = ColunaEmpresa();
    f.type = packet::FieldType::Dataset;
    // The nested column declares the company's own fields, so the file's reader can check the
    // company's values against them.
    f.fields = empresa->fields;
    empreendimento.fields.append(f);
    empreendimento.rows[0].emplace_back(std::make_shared<packet::Dataset>(*empresa));
}

packet::FieldDef CampoEmpresa(data::ConnectionBroker &broker)
{
    packet::FieldDef f;
    f.name = ColunaEmpresa();
    f.type = packet::FieldType::Dataset;
    // The provider's rows are read only for their field list.
    f.fields = broker.GetRecords(Provedor, {}).fields;
    return f;
}

std::optional<qint64> ResolverEmpresa(data::ConnectionBroker &broker, const packet::Dataset &fonte)
{
    const int coluna = fonte.indexOf(ColunaEmpresa());
    if (coluna < 0 || fonte.rows.size() != 1)
        return std::nullopt;
    const auto *aninhada = std::get_if<packet::DatasetPtr>(&fonte.rows[0][size_t(coluna)]);
    if (!aninhada || !*aninhada || (*aninhada)->rows.empty())
        return std::nullopt;
    const packet::Dataset &empresa = **aninhada;
    const packet::Dataset guardadas = broker.GetRecords(Provedor, {});
    const int chave = guardadas.indexOf(tb_empresa::empr_nr_codigo);
    for (const packet::Row &r : guardadas.rows) {
        if (chave >= 0 && MesmaEmpresa(empresa, empresa.rows[0], guardadas, r))
            return packet::toVariant(r[size_t(chave)]).toLongLong();
    }
    // The next code is the highest stored one plus one: with 41 stored, the company is stored as
    // 42. ValorDaEmpresa refuses a code the key column cannot hold.
    const qint64 codigo = qint64(broker.MaxValue(
                              QString(tb_empresa::Tabela), QString(tb_empresa::empr_nr_codigo), {}))
        + 1;
    // The columns come from the same read used for the search, so the inserted row follows the
    // server's current field list.
    Guardar(broker, guardadas.fields, empresa, codigo);
    return codigo;
}

} // namespace vosk::budgetio
