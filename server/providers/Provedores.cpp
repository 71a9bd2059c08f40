/*
 * Serves a session's provider calls. Each call looks up the provider by name; then sqlDe picks its
 * SQL, which is either the catalogue's own or the client's command text, checked by lerSqlCliente
 * and remembered in m_textoSql. Rights are checked through recusaDeAlteracao before anything runs.
 * GetRecords reuses a prepared query tree from m_leituras when the provider's SQL is its own, and
 * puts it back only after a complete write. conferirGuardados must run before kept trees or apply
 * statements are used: it drops them when the attachment or the shared schema version differs from
 * the one they were prepared under, and Execute bumps that version after a definition.
 */
#include "server/providers/Provedores.h"

#include "packet/DatasetWriter.h"
#include "packet/PacketCodec.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "server/providers/Catalogo.h"
#include "server/providers/Direitos.h"
#include "server/providers/LeituraProvedor.h"
#include "server/providers/TextoSql.h"

namespace vosk::providers {

namespace {

// An empty refusal text means the right is granted; any other text becomes the Recusa's message.
void exigirPermissao(const QString &recusa)
{
    if (!recusa.isEmpty())
        throw Recusa(recusa);
}

// Every table a provider's delta may reach: its own and its nested queries'.
void tabelasDe(const Consulta &c, const QString &sql, QStringList &tabelas)
{
    // A query with no table of its own takes the name found after its SQL's first FROM. Nested
    // queries recurse with their own SQL, so the list runs master first, then details depth first.
    // It may hold duplicates, or empty names when no FROM name is found.
    tabelas.append(c.tabela.isEmpty() ? primeiraTabelaDepoisDeFrom(sql) : c.tabela);
    for (const Consulta &d : c.detalhes)
        tabelasDe(d, d.sql, tabelas);
}

// The user's password hash never leaves the server: its column is written as null.
std::vector<bool> senhaOculta(const Provedor &p, const QList<packet::FieldDef> &campos)
{
    // Only the provider's declared table is compared, case ignored: for any other table the vector
    // stays empty. For tb_usuario there is one flag per field, in field order, true only at
    // USER_TX_PASSWORD.
    std::vector<bool> nulos;
    if (p.consulta.tabela.compare(QLatin1String("tb_usuario"), Qt::CaseInsensitive) != 0)
        return nulos;
    for (const packet::FieldDef &f : campos)
        nulos.push_back(
            f.name.compare(QLatin1String("USER_TX_PASSWORD"), Qt::CaseInsensitive) == 0);
    return nulos;
}

} // namespace

namespace {

// A procedure of the database's own schema (not of the engine, nor in a package).
bool procedimentoDoBanco(fb::Transaction &transacao, const QString &nome)
{
    // Firebird's procedure catalogue is counted with the name bound as a parameter, never pasted
    // into the text; packaged and system procedures are excluded.
    const packet::Dataset d = fb::consultar(transacao,
        QStringLiteral("SELECT COUNT(*) FROM rdb$procedures WHERE rdb$procedure_name = :nome "
                       "AND rdb$package_name IS NULL AND COALESCE(rdb$system_flag, 0) = 0"),
        {{QStringLiteral("nome"), nome}});
    // No row, or a first column that is not a qint64, reads as not found.
    const auto *n = d.rows.empty() ? nullptr : std::get_if<qint64>(&d.rows.front().at(0));
    return n && *n > 0;
}

// The prepared statement is of the form its text was accepted for: the engine's reading and
// ours agree, or nothing runs.
void exigirForma(fb::Transaction &transacao, const SqlCliente &cliente, fb::TipoComandoSql tipo)
{
    // Starts refused, so only a case below that matches the engine's kind lets the statement
    // through.
    bool aceito = false;
    switch (cliente.forma) {
    case FormaSqlCliente::Consulta:
        aceito = tipo == fb::TipoComandoSql::Consulta;
        break;
    case FormaSqlCliente::Alteracao: // with RETURNING, the engine calls it a procedure's
        aceito = tipo == fb::TipoComandoSql::Alteracao || tipo == fb::TipoComandoSql::Procedimento;
        break;
    case FormaSqlCliente::Procedimento:
        // Only this form costs a query: the name read from the text must also be a procedure of
        // the database's own schema.
        aceito = tipo == fb::TipoComandoSql::Procedimento
            && procedimentoDoBanco(transacao, cliente.procedimento);
        break;
    }
    if (!aceito)
        throw Recusa(textoSqlNaoAceito());
}

} // namespace

// Without a shared counter the object uses its own m_versaoPropria. The role is stored lower case,
// as definirPerfil does.
Provedores::Provedores(const QString &perfil, VersaoEsquema *versao)
    : m_perfil(perfil.toLower())
    , m_versao(versao ? versao : &m_versaoPropria)
{ }

Provedores::~Provedores() = default;

// Forgetting the attachment makes the next conferirGuardados see a mismatch and record the current
// attachment and version.
void Provedores::descartarLeituras()
{
    m_leituras.clear();
    m_aplicacoes.clear();
    m_anexoLeituras = nullptr;
}

// This session drops its kept statements at once. The shared counter makes every other session
// holding this pointer drop theirs at its next conferirGuardados.
void Provedores::esquemaAlterado()
{
    descartarLeituras();
    ++*m_versao;
}

void Provedores::conferirGuardados(const fb::Transaction &transacao)
{
    // The version is read once, so the value compared is the one recorded even if another session
    // bumps it meanwhile. Example: trees kept under version 3, another session's Execute makes it
    // 4, and this call discards everything and records 4.
    const quint64 versao = m_versao->load();
    if (m_anexoLeituras != transacao.anexo() || m_versaoLeituras != versao) {
        descartarLeituras();
        m_anexoLeituras = transacao.anexo();
        m_versaoLeituras = versao;
    }
}

// The provider's tree as kept, rebound to `transacao`, or prepared now. Kept: the trees of
// one attachment and one version of the schema, and only of providers whose SQL is their own
// (a client's command text is not kept).
std::unique_ptr<LeituraConsulta> Provedores::leituraDe(
    fb::Transaction &transacao, const Provedor &p, const QString &sql)
{
    conferirGuardados(transacao);
    // Client texts are never looked up, because GetRecords stores only trees of providers with
    // their own SQL.
    if (!p.textoLivre) {
        const auto kept = m_leituras.find(p.nome);
        if (kept != m_leituras.end()) {
            // Taken out of the map while in use: if the read throws, GetRecords never puts it back
            // and the tree is destroyed.
            std::unique_ptr<LeituraConsulta> leitura = std::move(kept->second);
            m_leituras.erase(kept);
            // A kept tree was prepared in an earlier transaction of the same attachment, so it is
            // rebound before running.
            leitura->vincular(transacao);
            return leitura;
        }
    }
    return std::make_unique<LeituraConsulta>(transacao, p.consulta, sql);
}

const Provedor &Provedores::achar(const QString &nome) const
{
    const Provedor *p = acharProvedor(nome);
    if (!p)
        throw Recusa(QStringLiteral("Provedor desconhecido: \"%1\".").arg(nome));
    return *p;
}

QString Provedores::sqlDe(const Provedor &p, const QString &commandText, SqlCliente *cliente)
{
    // A catalogue provider accepts only a blank command text (whitespace counts as blank) and
    // always runs its own SQL.
    if (!p.textoLivre) {
        if (!commandText.trimmed().isEmpty())
            throw Recusa(QStringLiteral("O provedor %1 não aceita texto de comando.").arg(p.nome));
        return p.consulta.sql;
    }
    // A non-blank text is checked before it is remembered, so a refused text never replaces the
    // last accepted one. A blank text falls back to m_textoSql.
    if (!commandText.trimmed().isEmpty()) {
        const SqlCliente lido = lerSqlCliente(commandText);
        if (!lido.recusa.isEmpty())
            throw Recusa(lido.recusa);
        m_textoSql = commandText;
    }
    if (m_textoSql.trimmed().isEmpty())
        throw Recusa(QStringLiteral("O provedor %1 precisa de um texto de comando.").arg(p.nome));
    // The remembered text is read again, so the form handed back matches the text returned, also
    // when that text came from an earlier call.
    if (cliente)
        *cliente = lerSqlCliente(m_textoSql);
    return m_textoSql;
}

packet::Dataset Provedores::GetRecords(fb::Transaction &transacao, const QString &provedor,
    const packet::Params &params, const QString &commandText)
{
    // Writes to bytes and decodes them back, so both overloads share the streaming path;
    // limiteBytes defaults to 0 here. A decoding failure becomes fb::Erro with the decoder's
    // message.
    QByteArray bytes;
    packet::DatasetWriter escritor(bytes);
    GetRecords(transacao, provedor, params, commandText, escritor);
    packet::Dataset dados;
    QString erro;
    if (!packet::decodeDataset(bytes, &dados, &erro))
        throw fb::Erro(erro);
    return dados;
}

void Provedores::GetRecords(fb::Transaction &transacao, const QString &provedor,
    const packet::Params &params, const QString &commandText, packet::DatasetWriter &escritor,
    qint64 limiteBytes)
{
    const Provedor &p = achar(provedor);
    SqlCliente cliente;
    const QString sql = sqlDe(p, commandText, &cliente);
    // Built up front because this refusal is raised at two points.
    const QString soConsultas = QStringLiteral("%1 lê somente consultas (SELECT ou WITH); use "
                                               "Execute para os demais comandos. Nada foi "
                                               "executado.")
                                    .arg(p.nome);
    // First check, on the form read from the text, so nothing is prepared for a client text that
    // is not a query.
    if (p.textoLivre && cliente.forma != FormaSqlCliente::Consulta)
        throw Recusa(soConsultas);
    std::unique_ptr<LeituraConsulta> leitura = leituraDe(transacao, p, sql);
    const fb::TipoComandoSql tipo = leitura->tipo();
    // Second check, after preparing: the engine's own reading of the client text must also be a
    // query.
    if (p.textoLivre && tipo != fb::TipoComandoSql::Consulta)
        throw Recusa(soConsultas);
    // A catalogue procedure returning rows is allowed only when the role passes recusaDeAlteracao
    // with no table named; any other non-query kind is refused.
    if (tipo == fb::TipoComandoSql::Procedimento)
        exigirPermissao(recusaDeAlteracao(m_perfil, QString()));
    else if (tipo != fb::TipoComandoSql::Consulta)
        throw Recusa(
            QStringLiteral("O comando de %1 não devolve registros; use Execute.").arg(p.nome));
    leitura->escrever(escritor, params, senhaOculta(p, leitura->campos()), limiteBytes);
    // Reached only after a full write; any throw above destroys the tree instead of keeping it.
    if (!p.textoLivre)
        m_leituras[p.nome] = std::move(leitura);
}

ResultadoAplicacao Provedores::ApplyUpdates(fb::Transaction &transacao, const QString &provedor,
    const packet::Delta &delta, int maxErrors, const QString &commandText)
{
    const Provedor &p = achar(provedor);
    // Refused before sqlDe, so a client text sent to a read-only provider is not remembered.
    if (p.somenteLeitura)
        throw Recusa(
            QStringLiteral("O provedor %1 é somente leitura; nada foi alterado.").arg(p.nome));
    const QString sql = sqlDe(p, commandText);
    QStringList tabelas;
    // Every table the delta may reach must pass for the role before anything is applied; the first
    // refusal aborts the whole apply.
    tabelasDe(p.consulta, sql, tabelas);
    for (const QString &t : tabelas)
        exigirPermissao(recusaDeAlteracao(m_perfil, t));
    // Kept apply statements are checked first, and the descriptions' copy is stamped with the
    // version just recorded.
    conferirGuardados(transacao);
    DescricoesDoBanco descricoes = m_descricoes;
    descricoes.versao = m_versaoLeituras;
    return aplicarDelta(transacao, p, sql, delta, maxErrors, descricoes, &m_aplicacoes);
}

qint64 Provedores::Execute(fb::Transaction &transacao, const QString &provedor,
    const packet::Params &params, const QString &commandText)
{
    const Provedor &p = achar(provedor);
    SqlCliente cliente;
    const QString sql = sqlDe(p, commandText, &cliente);
    fb::Statement comando(transacao, sql); // prepared once: its kind, then its run
    const fb::TipoComandoSql tipo = comando.tipo();
    // Only client texts must have a prepared kind that agrees with the form read from the text.
    if (p.textoLivre)
        exigirForma(transacao, cliente, tipo);
    if (tipo == fb::TipoComandoSql::Outro)
        esquemaAlterado(); // a definition, perhaps: what was prepared before may no longer fit
    // Queries run with no right check; any other kind on a read-only provider is refused before it
    // runs.
    if (tipo != fb::TipoComandoSql::Consulta) {
        if (p.somenteLeitura)
            throw Recusa(
                QStringLiteral("O provedor %1 é somente leitura; nada foi alterado.").arg(p.nome));
        // Only DML passes a table name; procedures and definitions are checked with an empty one.
        const QString tabela
            = tipo == fb::TipoComandoSql::Alteracao ? tabelaAlterada(sql) : QString();
        exigirPermissao(recusaDeAlteracao(m_perfil, tabela));
    }
    comando.definir(params);
    const qint64 linhas = comando.executar();
    if (comando.ehDefinicao())
        ++*m_versao; // what was described meanwhile, the queries' descriptions, no longer holds
    return linhas;
}

packet::Params Provedores::GetParams(fb::Transaction &transacao, const QString &provedor)
{
    const Provedor &p = achar(provedor);
    // Uses the last remembered client text, so dspSQL answers with no parameters until a text has
    // been opened or executed.
    const QString sql = p.textoLivre ? m_textoSql : p.consulta.sql;
    packet::Params params;
    if (sql.trimmed().isEmpty())
        return params;
    fb::Statement comando(transacao, sql);
    QStringList vistos;
    // A name used twice appears twice; only the first use is kept, case ignored, and unnamed ones
    // are skipped.
    for (const QString &nome : comando.parametros()) {
        if (nome.isEmpty() || vistos.contains(nome, Qt::CaseInsensitive))
            continue;
        vistos.append(nome);
        params.emplace_back(nome, packet::Value());
    }
    return params;
}

} // namespace vosk::providers
