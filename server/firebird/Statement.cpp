#include "server/firebird/Statement.h"

#include "packet/DatasetWriter.h"
#include "server/firebird/Colunas.h"
#include "server/firebird/FbInterno.h"
#include "server/firebird/SqlNomeado.h"
#include "server/firebird/Transaction.h"

#include <QSet>

#include <algorithm>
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
    if (!meta)
        return m;
    m.colunas = colunasDe(meta);
    const unsigned tamanho
        = protegido([&](Firebird::ThrowStatusWrapper *st) { return meta->getMessageLength(st); });
    m.espaco.assign((tamanho + sizeof(qint64) - 1) / sizeof(qint64), 0);
    return m;
}

bool ehCursor(unsigned tipo)
{
    return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
}

bool naLinha(const Coluna &c)
{
    return c.tipo != SQL_BLOB && c.tipo != SQL_ARRAY;
}

std::vector<TipoColuna> tiposDe(const std::vector<Coluna> &colunas)
{
    std::vector<TipoColuna> tipos;
    for (const Coluna &c : colunas)
        tipos.push_back({c.tipo, c.escala, c.comprimento, c.subtipo, c.conjunto, naLinha(c)});
    return tipos;
}

// The bytes of the columns `desde + colunas[i]` as they lie in the message: a VARCHAR's
// length and characters, any other column's whole value.
std::optional<QByteArray> chaveDe(const std::vector<Coluna> &todas, size_t desde,
    const std::vector<int> &colunas, const unsigned char *m)
{
    QByteArray chave;
    for (const int i : colunas) {
        const Coluna &c = todas.at(desde + size_t(i));
        if (ehNulo(m, c) || !naLinha(c))
            return std::nullopt;
        const unsigned tamanho
            = c.tipo == SQL_VARYING ? 2u + valorEm<quint16>(m, c) : c.comprimento;
        chave.append(reinterpret_cast<const char *>(m + c.deslocamento), qsizetype(tamanho));
    }
    return chave;
}

// A row of the message `m` from column `desde` on, then `depois(linha)`.
void escreverLinha(packet::DatasetWriter &w, const std::vector<Coluna> &colunas, size_t desde,
    const unsigned char *m, const Contexto &ctx, const std::vector<bool> &nulos,
    const std::function<void(const Statement::LinhaLida &)> &depois)
{
    w.beginRow();
    for (size_t i = desde; i < colunas.size(); ++i) {
        if (i - desde < nulos.size() && nulos[i - desde])
            w.null();
        else
            escreverValor(w, colunas[i], m, ctx);
    }
    if (depois)
        depois({[&](int coluna) { return lerValor(colunas.at(desde + size_t(coluna)), m, ctx); },
            [&](const std::vector<int> &chave) { return chaveDe(colunas, desde, chave, m); }});
    w.endRow();
}

void conferirLimite(const packet::DatasetWriter &w, qint64 limiteBytes, quint64 linhas)
{
    if (limiteBytes > 0 && w.bytesWritten() > limiteBytes)
        throw Erro(QStringLiteral("A resposta passa do limite de %1 KiB do servidor depois de "
                                  "%2 linhas: restrinja a consulta (WHERE) e tente de novo.")
                       .arg(limiteBytes / 1024)
                       .arg(linhas));
}

} // namespace

// The messages' layouts and buffers are made once, when the statement is prepared: a
// statement run for many rows (an apply, a detail query per master row) reads the
// metadata only once.
struct Statement::Dados
{
    Transaction *transacao; // the one it runs in: the one it was prepared in, or rebound to
    Firebird::IAttachment *anexo; // the attachment it was prepared on
    QStringList parametros;
    std::vector<QString> rotulos; // each parameter as error messages name it
    Firebird::IStatement *comando = nullptr;
    Firebird::IMessageMetadata *metaEntrada = nullptr;
    Firebird::IMessageMetadata *metaSaida = nullptr;
    unsigned tipo = 0;
    std::vector<std::optional<packet::Value>> valores;
    Mensagem entradaPronta;
    Mensagem saida;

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

    Contexto contexto() const { return {transacao->anexo(), transacao->interface()}; }

    void nomearParametros()
    {
        rotulos.clear();
        for (int i = 0; i < parametros.size(); ++i) {
            const QString &nome = parametros.at(i);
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

    // Runs the statement; a row-returning one hands each row's message to `porLinha`.
    void rodar(const std::function<bool(Mensagem &)> &porLinha)
    {
        Mensagem &in = entrada();
        Mensagem &out = saida;
        Firebird::ITransaction *t = transacao->interface();
        if (!ehCursor(tipo)) {
            protegido([&](Firebird::ThrowStatusWrapper *st) {
                comando->execute(st, t, metaEntrada, in.dados(), metaSaida, out.dados());
            });
            if (porLinha && !out.colunas.empty())
                porLinha(out);
            return;
        }
        Referencia<Firebird::IResultSet> cursor(protegido([&](Firebird::ThrowStatusWrapper *st) {
            return comando->openCursor(st, t, metaEntrada, in.dados(), metaSaida, 0);
        }));
        for (;;) {
            const int r = protegido([&](Firebird::ThrowStatusWrapper *st) {
                return cursor->fetchNext(st, out.dados());
            });
            if (r != Firebird::IStatus::RESULT_OK || !porLinha || !porLinha(out))
                break;
        }
        protegido([&](Firebird::ThrowStatusWrapper *st) { cursor->close(st); });
        cursor.soltar(); // close released it
    }
};

Statement::Statement(Transaction &transacao, const QString &sql, bool nomeados)
    : d(std::make_unique<Dados>(transacao))
{
    QString texto = sql;
    if (nomeados) {
        SqlTraduzido t = traduzirParametros(sql);
        texto = t.sql;
        d->parametros = t.parametros;
    }
    const QByteArray bytes = codificar(texto, transacao.conjunto());
    protegido([&](Firebird::ThrowStatusWrapper *st) {
        d->comando = transacao.anexo()->prepare(st, transacao.interface(), unsigned(bytes.size()),
            bytes.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        d->tipo = d->comando->getType(st);
        d->metaEntrada = d->comando->getInputMetadata(st);
        d->metaSaida = d->comando->getOutputMetadata(st);
        d->valores.resize(d->metaEntrada->getCount(st));
    });
    while (d->parametros.size() < qsizetype(d->valores.size()))
        d->parametros.append(QString());
    d->nomearParametros();
    d->entradaPronta = mensagemDe(d->metaEntrada);
    d->saida = mensagemDe(d->metaSaida);
}

Statement::~Statement() = default;

void Statement::vincular(Transaction &transacao)
{
    if (transacao.anexo() != d->anexo)
        throw Erro(QStringLiteral("O comando foi preparado em outra conexão com o banco."));
    d->transacao = &transacao;
    std::fill(d->valores.begin(), d->valores.end(), std::nullopt);
}

const QStringList &Statement::parametros() const
{
    return d->parametros;
}

QList<packet::FieldDef> Statement::campos() const
{
    QList<packet::FieldDef> campos;
    for (const Coluna &c : d->saida.colunas)
        campos.append(campoDe(c));
    return campos;
}

std::vector<TipoColuna> Statement::tiposDosCampos() const
{
    return tiposDe(d->saida.colunas);
}

std::vector<TipoColuna> Statement::tiposDosParametros() const
{
    return tiposDe(d->entradaPronta.colunas);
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
    if (posicao < 0 || posicao >= int(d->valores.size()))
        throw Erro(QStringLiteral("O comando não tem o parâmetro %1.").arg(posicao + 1));
    d->valores[posicao] = valor;
}

qint64 Statement::executar()
{
    d->rodar(nullptr);
    return protegido([&](Firebird::ThrowStatusWrapper *st) {
        return qint64(d->comando->getAffectedRecords(st));
    });
}

packet::Dataset Statement::abrir()
{
    packet::Dataset ds;
    ds.fields = campos();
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
        escreverLinha(w, m.colunas, 0, m.dados(), ctx, nulos, depois);
        conferirLimite(w, limiteBytes, ++linhas);
        return true;
    });
}

void Statement::guardarPorMestre(LinhasPorMestre &l, int chave)
{
    l.m_blocos.clear();
    l.m_grupos.clear();
    l.m_validas = false;
    l.m_palavras = std::max<size_t>(1, d->saida.espaco.size());
    l.m_porBloco = std::max<size_t>(1, 8192 / l.m_palavras);
    l.m_desde = 2 + size_t(chave);
    std::vector<int> colunasChave;
    for (int i = 0; i < chave; ++i)
        colunasChave.push_back(i);
    const std::vector<Coluna> &colunas = d->saida.colunas;
    QSet<QByteArray> mestres;
    QByteArray mestre;
    std::optional<QByteArray> valores;
    size_t inicio = 0, linhas = 0;
    bool emOrdem = true;
    const auto fechar = [&] {
        if (valores && linhas > inicio && !l.m_grupos.contains(*valores))
            l.m_grupos.insert(*valores, {inicio, linhas});
    };
    d->rodar([&](Mensagem &m) {
        const Coluna &dbKey = colunas.at(0);
        const QByteArray deste(
            reinterpret_cast<const char *>(m.dados() + dbKey.deslocamento), dbKey.comprimento);
        if (mestres.isEmpty() || deste != mestre) {
            fechar();
            if (mestres.contains(deste)) {
                emOrdem = false;
                return false;
            }
            mestres.insert(deste);
            mestre = deste;
            valores = chaveDe(colunas, 2, colunasChave, m.dados());
            inicio = linhas;
        }
        if (!ehNulo(m.dados(), colunas.at(1))) {
            if (linhas % l.m_porBloco == 0)
                l.m_blocos.push_back(std::make_unique<qint64[]>(l.m_porBloco * l.m_palavras));
            std::copy(m.espaco.begin(), m.espaco.end(),
                l.m_blocos.back().get() + (linhas % l.m_porBloco) * l.m_palavras);
            ++linhas;
        }
        return true;
    });
    fechar();
    l.m_validas = emOrdem;
}

void Statement::escreverGuardadas(packet::DatasetWriter &w, const LinhasPorMestre &l,
    const std::optional<QByteArray> &mestre, const std::function<void(const LinhaLida &)> &depois,
    qint64 limiteBytes)
{
    if (!mestre)
        return;
    const auto grupo = l.m_grupos.constFind(*mestre);
    if (grupo == l.m_grupos.cend())
        return;
    const Contexto ctx = d->contexto();
    quint64 linhas = 0;
    for (size_t r = grupo->first; r < grupo->second; ++r) {
        const auto *m = reinterpret_cast<const unsigned char *>(l.mensagem(r));
        escreverLinha(w, d->saida.colunas, l.m_desde, m, ctx, {}, depois);
        conferirLimite(w, limiteBytes, ++linhas);
    }
}

packet::Dataset consultar(Transaction &transacao, const QString &sql, const packet::Params &valores)
{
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

} // namespace vosk::fb
