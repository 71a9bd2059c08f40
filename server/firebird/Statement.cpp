/*
 * Prepares a SQL statement once in a transaction and runs it any number of times. The constructor
 * translates named parameters and prepares the text in dialect 3. From the input and output
 * metadata it builds one Mensagem each, a buffer of whole qint64 so every column type is aligned.
 * definir fills the values, and rodar writes them into the input buffer before each run. rodar
 * then either executes once or opens a cursor and hands each fetched row to a callback, on which
 * abrir, percorrer and escreverLinhas build their results. vincular moves the statement to another
 * transaction of the same attachment and clears the values, so they must be set again before the
 * next run.
 */
#include "server/firebird/Statement.h"

#include "packet/DatasetWriter.h"
#include "server/firebird/Colunas.h"
#include "server/firebird/FbInterno.h"
#include "server/firebird/SqlNomeado.h"
#include "server/firebird/Transaction.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace vosk::fb {

using namespace interno;

namespace {

// A message buffer laid out by its metadata, aligned for every column type.
struct Mensagem
{
    std::vector<Coluna> colunas;
    std::vector<qint64> espaco;
    unsigned char *dados() { return reinterpret_cast<unsigned char *>(espaco.data()); }
};

Mensagem mensagemDe(Firebird::IMessageMetadata *meta)
{
    Mensagem m;
    // No metadata gives an empty message, one with no columns.
    if (!meta)
        return m;
    m.colunas = colunasDe(meta);
    const unsigned tamanho
        = protegido([&](Firebird::ThrowStatusWrapper *st) { return meta->getMessageLength(st); });
    // Rounds up to whole qint64: a 13-byte message takes (13 + 7) / 8 = 2 of them, 16 bytes,
    // zero-filled.
    m.espaco.assign((tamanho + sizeof(qint64) - 1) / sizeof(qint64), 0);
    return m;
}

bool ehCursor(unsigned tipo)
{
    // Only SELECT kinds open a cursor; any other type runs through execute, which leaves its
    // single output row, if any, in the output buffer.
    return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
}

} // namespace

// The messages' layouts and buffers are made once, when the statement is prepared: a
// statement run for many rows (an apply, a detail query per master row) reads the
// metadata only once.
struct Statement::Dados
{
    Transaction *transacao; // the one it runs in: the one it was prepared in, or rebound to
    // Fixed at preparation; vincular compares against it.
    Firebird::IAttachment *anexo; // the attachment it was prepared on
    QStringList parametros;
    std::vector<QString> rotulos; // each parameter as error messages name it
    Firebird::IStatement *comando = nullptr;
    Firebird::IMessageMetadata *metaEntrada = nullptr;
    Firebird::IMessageMetadata *metaSaida = nullptr;
    unsigned tipo = 0;
    // One per input parameter; empty until definir sets it, and again after vincular.
    std::vector<std::optional<packet::Value>> valores;
    Mensagem entradaPronta;
    Mensagem saida;
    // Serves every call on the statement (each clears what the last left): a statement run
    // row after row, as an apply's, makes no status per row.
    Status status;

    explicit Dados(Transaction &t)
        : transacao(&t)
        , anexo(t.anexo())
    { }
    ~Dados()
    {
        liberar(metaEntrada);
        liberar(metaSaida);
        encerrar(comando,
            [](Firebird::IStatement *c, Firebird::ThrowStatusWrapper *st) { c->free(st); });
    }

    // Built from the current transaction, so after vincular values are written and read in the new
    // one.
    Contexto contexto() const { return {transacao->anexo(), transacao->interface()}; }

    void nomearParametros()
    {
        rotulos.clear();
        for (int i = 0; i < parametros.size(); ++i) {
            const QString &nome = parametros.at(i);
            // An unnamed parameter is labelled by its position from 1, a named one as ":nome":
            // {"id", ""} gives ":id" and "2".
            rotulos.push_back(nome.isEmpty() ? QString::number(i + 1) : QLatin1Char(':') + nome);
        }
    }

    // The input message with every parameter's value (every column and null indicator is
    // written again, so the buffer of the last run is reused).
    Mensagem &entrada()
    {
        Mensagem &m = entradaPronta;
        const Contexto ctx = contexto();
        for (int i = 0; i < int(m.colunas.size()); ++i) {
            // A parameter never set stops the run before anything reaches the engine, naming the
            // parameter.
            if (!valores[i])
                throw Erro(QStringLiteral("O parâmetro %1 não recebeu valor.").arg(rotulos[i]));
            gravarValor(m.colunas[i], *valores[i], m.dados(), ctx, rotulos[i]);
        }
        return m;
    }

    packet::Row linha(Mensagem &saida) const
    {
        const Contexto ctx = contexto();
        packet::Row r;
        r.reserve(saida.colunas.size());
        for (const Coluna &c : saida.colunas)
            r.push_back(lerValor(c, saida.dados(), ctx));
        return r;
    }

    // Runs the statement; a row-returning one hands each row's message to `porLinha`. One
    // status serves every call of the run (a detail query runs once per master row, and each
    // of its rows is a call).
    void rodar(const std::function<bool(Mensagem &)> &porLinha)
    {
        Mensagem &in = entrada();
        Mensagem &out = saida;
        Firebird::ITransaction *t = transacao->interface();
        if (!ehCursor(tipo)) {
            protegido(status, [&](Firebird::ThrowStatusWrapper *st) {
                comando->execute(st, t, metaEntrada, in.dados(), metaSaida, out.dados());
            });
            // The callback's answer is ignored here, since there is at most one row.
            if (porLinha && !out.colunas.empty())
                porLinha(out);
            return;
        }
        Referencia<Firebird::IResultSet> cursor(
            protegido(status, [&](Firebird::ThrowStatusWrapper *st) {
                return comando->openCursor(st, t, metaEntrada, in.dados(), metaSaida, 0);
            }));
        for (;;) {
            const int r = protegido(status, [&](Firebird::ThrowStatusWrapper *st) {
                return cursor->fetchNext(st, out.dados());
            });
            // Stops at the end of the data (any result other than RESULT_OK), when there is no
            // callback, or when it returns false.
            if (r != Firebird::IStatus::RESULT_OK || !porLinha || !porLinha(out))
                break;
        }
        protegido(status, [&](Firebird::ThrowStatusWrapper *st) { cursor->close(st); });
        cursor.soltar(); // close released it
    }
};

Statement::Statement(Transaction &transacao, const QString &sql, bool nomeados)
    : d(std::make_unique<Dados>(transacao))
{
    // Without nomeados the text goes as written, and every parameter is left unnamed by the
    // padding below.
    QString texto = sql;
    if (nomeados) {
        SqlTraduzido t = traduzirParametros(sql);
        texto = t.sql;
        d->parametros = t.parametros;
    }
    const QByteArray bytes = codificarSql(texto, transacao.conjunto());
    protegido([&](Firebird::ThrowStatusWrapper *st) {
        // Prepared in dialect 3 with the metadata fetched in the same call.
        d->comando = transacao.anexo()->prepare(st, transacao.interface(), unsigned(bytes.size()),
            bytes.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        d->tipo = d->comando->getType(st);
        d->metaEntrada = d->comando->getInputMetadata(st);
        d->metaSaida = d->comando->getOutputMetadata(st);
        d->valores.resize(d->metaEntrada->getCount(st));
    });
    // Pads the names to one per input parameter; unnamed ones can only be set by position.
    while (d->parametros.size() < qsizetype(d->valores.size()))
        d->parametros.append(QString());
    d->nomearParametros();
    d->entradaPronta = mensagemDe(d->metaEntrada);
    d->saida = mensagemDe(d->metaSaida);
}

Statement::~Statement() = default;

void Statement::vincular(Transaction &transacao)
{
    // The prepared handle belongs to its attachment; a transaction of another one is refused.
    if (transacao.anexo() != d->anexo)
        throw Erro(QStringLiteral("O comando foi preparado em outra conexão com o banco."));
    d->transacao = &transacao;
    std::fill(d->valores.begin(), d->valores.end(), std::nullopt);
}

const QStringList &Statement::parametros() const
{
    return d->parametros;
}

void Statement::nomearColunas(const QStringList &colunas)
{
    // Names, by position, only the columns that have none; extra entries are ignored.
    std::vector<Coluna> &entrada = d->entradaPronta.colunas;
    for (size_t i = 0; i < entrada.size() && i < size_t(colunas.size()); ++i) {
        if (entrada[i].campo.isEmpty())
            entrada[i].campo = colunas.at(qsizetype(i));
    }
}

QList<packet::FieldDef> Statement::campos() const
{
    QList<packet::FieldDef> campos;
    for (const Coluna &c : d->saida.colunas)
        campos.append(campoDe(c));
    return campos;
}

bool Statement::ehDefinicao() const
{
    return d->tipo == isc_info_sql_stmt_ddl;
}

TipoComandoSql Statement::tipo() const
{
    return tipoDoComando(d->tipo);
}

void Statement::definir(const packet::Params &valores)
{
    // For each named parameter the first key equal to it, ignoring case, wins; a parameter with no
    // matching key keeps its earlier value, and keys matching no parameter are ignored.
    for (int i = 0; i < int(d->valores.size()); ++i) {
        const QString &nome = d->parametros.at(i);
        if (nome.isEmpty())
            continue;
        for (const auto &[chave, valor] : valores) {
            if (chave.compare(nome, Qt::CaseInsensitive) == 0) {
                d->valores[i] = valor;
                break;
            }
        }
    }
}

void Statement::definir(int posicao, const packet::Value &valor)
{
    // The position counts from 0, while the message reports it from 1.
    if (posicao < 0 || posicao >= int(d->valores.size()))
        throw Erro(QStringLiteral("O comando não tem o parâmetro %1.").arg(posicao + 1));
    d->valores[posicao] = valor;
}

void Statement::executarSemContar()
{
    d->rodar(nullptr);
}

qint64 Statement::executar()
{
    d->rodar(nullptr);
    // The count of affected rows comes from the run just made, through the same status.
    return protegido(d->status, [&](Firebird::ThrowStatusWrapper *st) {
        return qint64(d->comando->getAffectedRecords(st));
    });
}

packet::Dataset Statement::abrir()
{
    packet::Dataset ds;
    ds.fields = campos();
    // Collects every row in memory, with no size limit, unlike escrever.
    d->rodar([&](Mensagem &m) {
        ds.rows.push_back(d->linha(m));
        return true;
    });
    return ds;
}

void Statement::percorrer(const std::function<bool(const packet::Row &)> &porLinha)
{
    d->rodar([&](Mensagem &m) { return porLinha(d->linha(m)); });
}

void Statement::escrever(packet::DatasetWriter &w, qint64 limiteBytes)
{
    w.begin(campos());
    escreverLinhas(w, {}, {}, limiteBytes);
    w.end();
}

void Statement::escreverLinhas(packet::DatasetWriter &w, const std::vector<bool> &nulos,
    const std::function<void(const LinhaLida &)> &depois, qint64 limiteBytes)
{
    const Contexto ctx = d->contexto();
    quint64 linhas = 0;
    d->rodar([&](Mensagem &m) {
        w.beginRow();
        for (size_t i = 0; i < m.colunas.size(); ++i) {
            if (i < nulos.size() && nulos[i])
                w.null();
            else
                escreverValor(w, m.colunas[i], m.dados(), ctx);
        }
        if (depois)
            depois({[&](int coluna) {
                return lerValor(m.colunas.at(size_t(coluna)), m.dados(), ctx);
            }});
        w.endRow();
        ++linhas;
        // Checked after each full row, so the row that passes the limit is already written; 0 or
        // less means no limit. limiteBytes 1048576 is reported as 1024 KiB.
        if (limiteBytes > 0 && w.bytesWritten() > limiteBytes)
            throw Erro(QStringLiteral("A resposta passa do limite de %1 KiB do servidor depois de "
                                      "%2 linhas: restrinja a consulta (WHERE) e tente de novo.")
                           .arg(limiteBytes / 1024)
                           .arg(linhas));
        return true;
    });
}

packet::Dataset consultar(Transaction &transacao, const QString &sql, const packet::Params &valores)
{
    // Prepares, binds by name and runs once; the statement is freed on return.
    Statement s(transacao, sql);
    s.definir(valores);
    return s.abrir();
}

qint64 executar(Transaction &transacao, const QString &sql, const packet::Params &valores)
{
    Statement s(transacao, sql);
    s.definir(valores);
    return s.executar();
}

void executarImediato(Transaction &transacao, const char *sql)
{
    // Runs the text at once in dialect 3, with no parameters and no output, without preparing a
    // Statement.
    protegido([&](Firebird::ThrowStatusWrapper *st) {
        transacao.anexo()->execute(st, transacao.interface(), unsigned(std::strlen(sql)), sql, 3,
            nullptr, nullptr, nullptr, nullptr);
    });
}

} // namespace vosk::fb
