#include "server/providers/AplicacaoDelta.h"

#include "core/SenhaHash.h"
#include "core/Win1252.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/RecusaRestricao.h"
#include "server/firebird/Statement.h"
#include "server/providers/NivelAplicacao.h"

#include <map>
#include <unordered_map>

namespace vosk::providers {

namespace {

const QString NaoEncontrado = QStringLiteral(
    "O registro não foi encontrado ou foi alterado por outro usuário desde que foi lido.");

const QString Desatualizado = QStringLiteral(
    "O registro foi alterado ou excluído por outro usuário desde que foi lido; nada foi salvo.");

// Errors went past the maximum: the apply stops and is undone.
struct Excedeu
{ };

// A row found by its save counter (Consulta::versao) is no longer there as it was read.
struct Desatualizada
{
    QString coluna;
};

// A change that found more than one row: the apply stops, is undone and refused.
struct VariosRegistros
{
    QString mensagem;
};

// What decides a row's statement: its change, the fields it writes and, in the WHERE, the
// originals that are null. Rows of one shape share their SQL text and prepared statement.
// Written into `forma`, whose memory serves row after row.
void formaDe(const Nivel &n, const packet::DeltaRow &r, QByteArray &forma)
{
    const bool escreve = r.change != packet::Change::Delete;
    const bool localiza = r.change != packet::Change::Insert;
    const qsizetype colunas = escreve ? n.alvo.colunas.size() : 0;
    forma.resize(1 + colunas + (localiza ? qsizetype(n.onde.size()) : 0));
    char *p = forma.data(); // written in place: a row's shape is many characters
    *p++ = char('0' + int(r.change));
    const qsizetype marcadas = std::min(colunas, qsizetype(r.changed.size()));
    for (qsizetype i = 0; i < colunas; ++i)
        *p++ = i < marcadas && r.changed[size_t(i)] && !n.alvo.colunas.at(i).isEmpty() ? '1' : '0';
    if (localiza) {
        for (const int campo : n.onde)
            *p++ = packet::isNull(r.original.at(size_t(campo))) ? 'n' : 'v';
    }
}

// The values of a row's statement, in the order its '?' marks stand: the written fields of
// the current values (an INSERT's, an UPDATE's SET), then the non-null originals of the
// WHERE (an UPDATE's, a DELETE's).
struct Fonte
{
    bool original = false;
    int campo = 0;
};

std::vector<Fonte> fontesDe(const QByteArray &forma, const Nivel &n, packet::Change mudanca)
{
    std::vector<Fonte> fontes;
    qsizetype i = 1;
    if (mudanca != packet::Change::Delete) {
        for (int campo = 0; campo < n.alvo.colunas.size(); ++campo, ++i) {
            if (forma.at(i) == '1')
                fontes.push_back({false, campo});
        }
    }
    if (mudanca != packet::Change::Insert) {
        for (const int campo : n.onde) {
            if (forma.at(i++) == 'v')
                fontes.push_back({true, campo});
        }
    }
    return fontes;
}

// How many statements a session keeps for its applies: past them an apply prepares its own.
constexpr size_t MaxGuardados = 64;

class Aplicador
{
public:
    Aplicador(fb::Transaction &t, const Provedor &p, int maxErros,
        const DescricoesDoBanco &descricoes, ComandosAplicacao *guardados)
        : m_transacao(t)
        , m_provedor(p)
        , m_maxErros(maxErros)
        , m_niveis(t, p.modo, descricoes)
        , m_guardados(guardados ? *guardados : m_proprios)
    { }
    ~Aplicador()
    {
        if (m_duvida)
            m_guardados.clear();
    }
    Aplicador(const Aplicador &) = delete;
    Aplicador &operator=(const Aplicador &) = delete;

    MapaNiveis &niveis() { return m_niveis; }
    ResultadoAplicacao &resultado() { return m_resultado; }

    void aplicar(const packet::Delta &delta, const QString &caminho);

private:
    // The statement of one shape of row; `comando` null when the row writes nothing of the
    // table (only its nested rows).
    struct Plano
    {
        fb::Statement *comando = nullptr;
        std::vector<Fonte> fontes;
        bool feito = false;
        bool conferido = false; // the sources give the generator's values
    };

    bool aplicarLinha(const Nivel &n, const packet::DeltaRow &r);
    Plano &plano(const Nivel &n, const packet::DeltaRow &r, const packet::Row &atual);
    fb::Statement &comando(const ComandoGerado &c);
    void registrar(const QString &caminho, int linha, const QString &mensagem, qint64 codigo);
    void registrar(const QString &caminho, int linha, const fb::Erro &erro);
    void registrar(ErroLinha erro);

    fb::Transaction &m_transacao;
    const Provedor &m_provedor;
    int m_maxErros;
    MapaNiveis m_niveis;
    ResultadoAplicacao m_resultado;
    ComandosAplicacao m_proprios; // prepared for this apply only
    ComandosAplicacao &m_guardados; // the session's, or m_proprios
    bool m_duvida = false; // the database refused a row
    std::unordered_map<QString, fb::Statement *> m_comandos; // in use, bound to m_transacao
    std::map<std::pair<const Nivel *, QByteArray>, Plano> m_planos;
    QByteArray m_forma; // the shape of the row being applied
};

// The statement of `c`: kept by the session and bound to this apply's transaction, or prepared
// now, its parameters named by their columns (and kept, while the session keeps fewer than its
// maximum).
fb::Statement &Aplicador::comando(const ComandoGerado &c)
{
    fb::Statement *&s = m_comandos[c.sql];
    if (s)
        return *s;
    if (const auto guardado = m_guardados.find(c.sql); guardado != m_guardados.end()) {
        guardado->second->vincular(m_transacao);
        s = guardado->second.get();
        return *s;
    }
    auto novo = std::make_unique<fb::Statement>(m_transacao, c.sql, false);
    novo->nomearColunas(c.colunas);
    s = novo.get();
    (m_guardados.size() < MaxGuardados ? m_guardados : m_proprios)[c.sql] = std::move(novo);
    return *s;
}

ComandoGerado gerar(const Nivel &n, const packet::DeltaRow &r, const packet::Row &atual)
{
    switch (r.change) {
    case packet::Change::Insert:
        return gerarInsercao(n.alvo, atual, r.changed);
    case packet::Change::Modify:
        return gerarAlteracao(n.alvo, atual, r.changed, n.onde, r.original);
    case packet::Change::Delete:
        break;
    }
    return gerarExclusao(n.alvo, n.onde, r.original);
}

// The first row of a shape has its statement generated; its values, taken by the shape's
// sources, must be the generator's own, or the shape keeps generating row by row.
Aplicador::Plano &Aplicador::plano(
    const Nivel &n, const packet::DeltaRow &r, const packet::Row &atual)
{
    formaDe(n, r, m_forma);
    const QByteArray &forma = m_forma;
    Plano &p = m_planos[{&n, forma}];
    if (p.feito)
        return p;
    const ComandoGerado c = gerar(n, r, atual);
    p.fontes = fontesDe(forma, n, r.change);
    bool iguais = p.fontes.size() == c.valores.size();
    for (size_t i = 0; iguais && i < c.valores.size(); ++i) {
        const Fonte &f = p.fontes[i];
        iguais = (f.original ? r.original : atual).at(size_t(f.campo)) == c.valores[i];
    }
    p.comando = c.sql.isEmpty() ? nullptr : &comando(c);
    p.conferido = iguais;
    p.feito = true;
    return p;
}

void Aplicador::registrar(const QString &caminho, int linha, const QString &mensagem, qint64 codigo)
{
    registrar({caminho, linha, mensagem, codigo, {}, {}});
}

void Aplicador::registrar(ErroLinha erro)
{
    ++m_resultado.erros;
    m_resultado.linhas.push_back(std::move(erro));
    if (m_maxErros >= 0 && m_resultado.erros > m_maxErros)
        throw Excedeu();
}

// A rule of the database the row broke reaches the client as its kind and columns, with a
// Portuguese text; the engine's own text stays in the log.
void Aplicador::registrar(const QString &caminho, int linha, const fb::Erro &erro)
{
    const auto recusa = fb::recusaDeRestricao(erro);
    if (!recusa) {
        registrar(caminho, linha, erro.mensagem(), erro.codigoGds());
        return;
    }
    qWarning("vosk_svr: %s recusado pelo banco de dados: %s", qUtf8Printable(m_provedor.nome),
        qUtf8Printable(erro.mensagem()));
    registrar(
        {caminho, linha, recusa->mensagem(), erro.codigoGds(), recusa->nomeTipo(), recusa->campos});
}

// The database keeps WIN1252: a written text with a character it does not have is refused,
// naming the field, rather than stored with '?' in its place.
void exigirWin1252(const Nivel &n, const packet::DeltaRow &r)
{
    if (r.change == packet::Change::Delete)
        return;
    for (size_t i = 0; i < r.current.size() && i < r.changed.size(); ++i) {
        if (!r.changed[i])
            continue; // the unchanged cells are not even looked at: a row's cells are many
        const auto *texto = std::get_if<QString>(&r.current[i]);
        if (!texto || n.alvo.colunas.value(qsizetype(i)).isEmpty())
            continue; // only what is written to the table
        const qsizetype p = PrimeiroForaDoWin1252(*texto);
        if (p >= 0)
            throw Recusa(QStringLiteral("O campo %1 tem o caractere \"%2\", que o banco de dados "
                                        "(WIN1252) não guarda; troque-o e tente de novo.")
                             .arg(n.alvo.colunas.value(qsizetype(i)).toLower(),
                                 texto->mid(p, texto->at(p).isHighSurrogate() ? 2 : 1)));
    }
}

// Runs the row's own statement; a refusal is thrown (fb::Erro from the database, Recusa from
// the update rule).
bool Aplicador::aplicarLinha(const Nivel &n, const packet::DeltaRow &r)
{
    if (r.change != packet::Change::Insert && n.semChave)
        throw Recusa(QStringLiteral("%1 não tem campos-chave: alterações e exclusões não podem "
                                    "localizar o registro.")
                         .arg(m_provedor.nome));
    exigirWin1252(n, r);
    // The row as written: a password given in the clear is stored as its hash.
    packet::Row comSenha;
    if (n.senha >= 0 && r.change != packet::Change::Delete && r.changed[n.senha]) {
        const auto *texto = std::get_if<QString>(&r.current[n.senha]);
        if (texto && !texto->isEmpty()) {
            comSenha = r.current;
            comSenha[n.senha] = HashSenha(*texto);
        }
    }
    const packet::Row &atual = comSenha.empty() ? r.current : comSenha;
    const Plano &p = plano(n, r, atual);
    if (!p.comando)
        return true; // nothing of the table changed: only the nested rows, if any
    fb::Statement *s = p.comando;
    if (p.conferido) {
        for (size_t i = 0; i < p.fontes.size(); ++i) {
            const Fonte &f = p.fontes[i];
            s->definir(int(i), (f.original ? r.original : atual).at(size_t(f.campo)));
        }
    } else {
        const ComandoGerado c = gerar(n, r, atual);
        s = &comando(c);
        for (size_t i = 0; i < c.valores.size(); ++i)
            s->definir(int(i), c.valores[i]);
    }
    if (r.change == packet::Change::Insert) {
        s->executarSemContar(); // an insert writes its row or fails
        return true;
    }
    const qint64 linhas = s->executar();
    if (linhas == 1)
        return true;
    if (linhas == 0 && n.versao >= 0)
        throw Desatualizada {n.alvo.colunas.at(n.versao)};
    if (linhas == 0)
        throw Recusa(NaoEncontrado);
    throw VariosRegistros {QStringLiteral("Uma alteração atingiria %1 registros de %2 em vez de "
                                          "um; nada foi aplicado.")
                               .arg(QString::number(linhas), n.alvo.tabela)};
}

void Aplicador::aplicar(const packet::Delta &delta, const QString &caminho)
{
    const Nivel &n = m_niveis.nivel(delta);
    for (int i = 0; i < int(delta.rows.size()); ++i) {
        const packet::DeltaRow &r = delta.rows[size_t(i)];
        const auto detalhes = [&] {
            if (r.details.empty())
                return;
            const QString prefixo
                = (caminho.isEmpty() ? QString() : caminho + QLatin1Char('/')) + QString::number(i);
            for (const auto &[campo, detalhe] : r.details)
                aplicar(*detalhe, prefixo + QLatin1Char('/') + n.detalhes.at(campo)->nome);
        };
        const bool exclusao = r.change == packet::Change::Delete;
        if (exclusao && !m_provedor.cascata)
            detalhes();
        bool aplicada = false;
        try {
            aplicada = aplicarLinha(n, r);
        } catch (const fb::Erro &e) {
            m_niveis.duvidar();
            m_duvida = true;
            registrar(caminho, i, e);
        } catch (const Recusa &e) {
            registrar(caminho, i, e.mensagem(), 0);
        } catch (const Desatualizada &d) {
            registrar({caminho, i, Desatualizado, 0, QStringLiteral("versao"), {d.coluna}});
        }
        if (aplicada && !exclusao)
            detalhes();
    }
}

} // namespace

packet::Dataset comoPacote(const ResultadoAplicacao &resultado)
{
    using packet::FieldType;
    const auto campo = [](const char *nome, FieldType tipo, int tamanho = 0) {
        packet::FieldDef f;
        f.name = QLatin1String(nome);
        f.type = tipo;
        f.size = tamanho;
        return f;
    };
    packet::Dataset d;
    d.fields = {campo("CAMINHO", FieldType::String, 250), campo("LINHA", FieldType::Integer),
        campo("MENSAGEM", FieldType::Memo), campo("CODIGO", FieldType::BigInt),
        campo("TIPO", FieldType::String, 20), campo("CAMPOS", FieldType::String, 500)};
    for (const ErroLinha &e : resultado.linhas) {
        packet::Row r;
        r.emplace_back(e.caminho);
        r.emplace_back(qint64(e.linha));
        r.emplace_back(e.mensagem);
        r.emplace_back(e.codigo);
        r.emplace_back(e.tipo.isEmpty() ? packet::Value {} : packet::Value {e.tipo});
        r.emplace_back(e.campos.isEmpty() ? packet::Value {} : packet::Value {e.campos.join(u';')});
        d.rows.push_back(std::move(r));
    }
    return d;
}

ResultadoAplicacao aplicarDelta(fb::Transaction &transacao, const Provedor &provedor,
    const QString &sql, const packet::Delta &delta, int maxErros,
    const DescricoesDoBanco &descricoes, ComandosAplicacao *guardados)
{
    Aplicador a(transacao, provedor, maxErros, descricoes, guardados);
    a.niveis().mapear(provedor.consulta, sql, delta);
    fb::executarImediato(transacao, "SAVEPOINT VOSK_APLICACAO");
    try {
        try {
            a.aplicar(delta, QString());
        } catch (const VariosRegistros &v) {
            throw Recusa(v.mensagem);
        }
    } catch (const Excedeu &) {
        fb::executarImediato(transacao, "ROLLBACK TO SAVEPOINT VOSK_APLICACAO");
        a.resultado().desfeita = true;
        return a.resultado();
    } catch (...) {
        try {
            fb::executarImediato(transacao, "ROLLBACK TO SAVEPOINT VOSK_APLICACAO");
        } catch (const fb::Erro &) {
            // the transaction itself is gone: the first error is the one to report
        }
        throw;
    }
    fb::executarImediato(transacao, "RELEASE SAVEPOINT VOSK_APLICACAO ONLY");
    return a.resultado();
}

} // namespace vosk::providers
