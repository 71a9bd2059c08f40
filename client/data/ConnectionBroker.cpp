/*
 * Lets the client's datasets talk to the application server over one owned remote::Conexao,
 * calling methods by name and decoding the packet answers into tables, datasets, parameters and
 * apply results. chamar is the single path for plain calls, and it keeps the transaction bracket
 * in step: it tracks m_transacao and the list of datasets registered as applied inside the bracket
 * (m_aplicados). On a successful Commit those datasets merge what they sent; on StartTransaction,
 * Rollback, a refused Commit or a lost connection they forget it. Calls that go straight to the
 * connection instead (streamed tables, calls sent ahead) are wrapped by naConexao so that a lost
 * connection has the same effect. conectar runs AfterConnect right after connecting, and the Login
 * answer passing through chamar sets the request limit.
 */
#include "client/data/ConnectionBroker.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ValorDelta.h"
#include "packet/PacketCodec.h"
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"

#include <QScopeGuard>

namespace vosk::data {

namespace {

// The comparison ignores case, so "commit", "Commit" and "COMMIT" all pick the same branch in
// chamar.
bool mesmoNome(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The request limit a login's answer tells after its four values (docs/protocol.md); the default
// when it tells none, as an older server's does not.
qint64 limiteDoLogin(const QCborArray &resposta)
{
    // QCborArray::at gives an undefined value past the end, so a four-item answer falls to the
    // default. So does a zero or negative limit: for example, 0 gives LimitePadraoRequisicao.
    const QCborValue limite = resposta.at(4);
    return limite.isInteger() && limite.toInteger() > 0 ? limite.toInteger()
                                                        : remote::LimitePadraoRequisicao;
}

// Always throws. The checks below call it and do not go on after it, relying on that.
[[noreturn]] void respostaInvalida(const QString &metodo, const QString &motivo)
{
    throw remote::ErroChamada(
        QStringLiteral("Resposta inválida do servidor para %1: %2").arg(metodo, motivo));
}

// The errors packet: CAMINHO ("" or "3/qryInsumoPreco/0/qryX"), LINHA, MENSAGEM, CODIGO, and
// (for a rule of the database) TIPO and CAMPOS ("COL1;COL2").
std::vector<ErroAplicacao> lerErros(const packet::Dataset &d)
{
    // indexOf gives -1 for an absent column. LINHA and MENSAGEM are required; the other four are
    // read only when present.
    const int caminho = d.indexOf(QStringLiteral("CAMINHO"));
    const int linha = d.indexOf(QStringLiteral("LINHA"));
    const int mensagem = d.indexOf(QStringLiteral("MENSAGEM"));
    const int codigo = d.indexOf(QStringLiteral("CODIGO"));
    const int tipo = d.indexOf(QStringLiteral("TIPO"));
    const int campos = d.indexOf(QStringLiteral("CAMPOS"));
    if (linha < 0 || mensagem < 0)
        respostaInvalida(
            QStringLiteral("ApplyUpdates"), QStringLiteral("erros sem LINHA ou MENSAGEM."));
    std::vector<ErroAplicacao> erros;
    for (const packet::Row &r : d.rows) {
        ErroAplicacao e;
        // Splitting with SkipEmptyParts turns "" into an empty list (the top level) and
        // "3/qryInsumoPreco/0/qryX" into four parts.
        if (caminho >= 0)
            e.caminho
                = packet::toText(r.at(size_t(caminho))).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // A LINHA that is not an integer (a null, say) leaves linha at -1. A non-integer CODIGO
        // leaves codigo at 0 in the same way.
        if (const auto *n = std::get_if<qint64>(&r.at(size_t(linha))))
            e.linha = int(*n);
        e.mensagem = packet::toText(r.at(size_t(mensagem)));
        if (codigo >= 0)
            if (const auto *n = std::get_if<qint64>(&r.at(size_t(codigo))))
                e.codigo = *n;
        if (tipo >= 0)
            e.tipo = packet::toText(r.at(size_t(tipo)));
        if (campos >= 0)
            e.campos
                = packet::toText(r.at(size_t(campos))).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        erros.push_back(std::move(e));
    }
    return erros;
}

} // namespace

// The drop callback does what chamar does on ErroConexao, for a connection that ends while no call
// is running.
ConnectionBroker::ConnectionBroker(QObject *parent)
    : QObject(parent)
    , m_conexao(std::make_unique<remote::Conexao>())
{
    // The server went away: its session, and the bracket with it, are gone.
    m_conexao->definirAoCair([this] {
        descartarAplicados();
        emit conexaoPerdida(QStringLiteral("A conexão com o servidor foi perdida."));
    });
}

ConnectionBroker::~ConnectionBroker() = default;

// The old bracket's list is dropped before connecting, since a new session starts outside any
// transaction.
void ConnectionBroker::conectar(const QString &host, quint16 porta)
{
    descartarAplicados();
    m_conexao->conectar(host, porta);
    if (!AfterConnect)
        return;
    // The guard disconnects if AfterConnect throws, and the exception still reaches the caller. If
    // m_conexao->conectar throws, AfterConnect never runs.
    auto desligar = qScopeGuard([this] { m_conexao->desconectar(); });
    AfterConnect(*this);
    desligar.dismiss();
}

void ConnectionBroker::definirTls(remote::Conexao::ModoTls modo)
{
    m_conexao->definirTls(modo);
}

void ConnectionBroker::definirConferencia(remote::Conexao::ConferirCertificado conferir)
{
    m_conexao->definirConferencia(std::move(conferir));
}

// Unlike a lost connection, this emits no conexaoPerdida.
void ConnectionBroker::desconectar()
{
    descartarAplicados();
    m_conexao->desconectar();
}

bool ConnectionBroker::conectado() const
{
    return m_conexao->conectado();
}

void ConnectionBroker::definirTempoChamada(int timeoutMs)
{
    m_conexao->definirTempoChamada(timeoutMs);
}

// The three flags are computed once, so the code before and after the call agrees on which kind of
// call it was.
QCborArray ConnectionBroker::chamar(const QString &metodo, const QCborArray &args)
{
    const bool inicio = mesmoNome(metodo, "StartTransaction");
    const bool commit = mesmoNome(metodo, "Commit");
    const bool rollback = mesmoNome(metodo, "Rollback");
    // Before the call: a new bracket discards the old one's work, and a rollback is final
    // for this side even when its answer never comes.
    if (inicio || rollback)
        descartarAplicados();
    QCborArray resultado;
    try {
        resultado = m_conexao->chamar(metodo, args);
    } catch (const remote::ErroConexao &e) {
        // The session ended with the connection and its bracket was rolled back with it.
        descartarAplicados();
        emit conexaoPerdida(e.mensagem());
        throw;
    } catch (const remote::ErroChamada &) {
        // A refused commit leaves nothing known to be stored: everything stays pending.
        if (commit)
            descartarAplicados();
        throw;
    }
    // Bracket state changes only after a successful answer. A successful Rollback needs nothing
    // more here, because the list was already cleared before the call.
    if (inicio)
        m_transacao = true;
    else if (commit) {
        mesclarAplicados();
    } else if (mesmoNome(metodo, "Login")) {
        m_conexao->definirLimiteRequisicao(limiteDoLogin(resultado));
    }
    return resultado;
}

qint64 ConnectionBroker::limiteRequisicao() const
{
    return m_conexao->limiteRequisicao();
}

void ConnectionBroker::StartTransaction()
{
    chamar(QStringLiteral("StartTransaction"));
}

void ConnectionBroker::Commit()
{
    chamar(QStringLiteral("Commit"));
}

void ConnectionBroker::Rollback()
{
    chamar(QStringLiteral("Rollback"));
}

// A dataset that applies several times inside one bracket is kept once. The QPointer compares
// against the raw pointer.
void ConnectionBroker::registrar(ClientDataSet *dataSet)
{
    for (const auto &d : m_aplicados) {
        if (d == dataSet)
            return;
    }
    m_aplicados.emplace_back(dataSet);
}

// Entries whose dataset has been destroyed, and so read as null, are dropped here as well.
void ConnectionBroker::esquecer(ClientDataSet *dataSet)
{
    std::erase_if(m_aplicados,
        [dataSet](const QPointer<ClientDataSet> &d) { return d.isNull() || d == dataSet; });
}

void ConnectionBroker::descartarAplicados()
{
    // The list is moved out and cleared before the loop, so a dataset that registers or forgets
    // itself from its callback changes the fresh list, not the one being walked.
    const auto aplicados = std::move(m_aplicados);
    m_aplicados.clear();
    m_transacao = false;
    for (const auto &d : aplicados) {
        // A destroyed dataset reads as null and is skipped.
        if (d)
            d->esquecerAplicados();
    }
}

void ConnectionBroker::mesclarAplicados()
{
    const auto aplicados = std::move(m_aplicados);
    m_aplicados.clear();
    m_transacao = false;
    for (const auto &d : aplicados) {
        if (d)
            d->mesclarAplicados();
    }
}

// Fails with ErroChamada in three cases: the answer is too short, the item at posicao is not a
// packet, or its bytes do not decode.
packet::Dataset ConnectionBroker::pacote(
    const QCborArray &resultado, int posicao, const QString &metodo)
{
    if (resultado.size() <= posicao)
        respostaInvalida(metodo, QStringLiteral("faltam os dados."));
    const std::optional<QByteArray> bytes = remote::bytesDoPacote(resultado.at(posicao));
    if (!bytes)
        respostaInvalida(metodo, QStringLiteral("os dados não são um pacote."));
    packet::Dataset d;
    QString erro;
    if (!packet::decodeDataset(*bytes, &d, &erro))
        respostaInvalida(metodo, erro);
    return d;
}

// A lost connection takes the bracket with it: every change stays pending.
template<class F> auto ConnectionBroker::naConexao(F &&f) -> decltype(f())
{
    try {
        // Used for calls that reach m_conexao without going through chamar, so that they get the
        // same treatment of a lost connection.
        return f();
    } catch (const remote::ErroConexao &e) {
        descartarAplicados();
        emit conexaoPerdida(e.mensagem());
        throw;
    }
}

packet::Table ConnectionBroker::lerTabela(const QString &metodo, const QCborArray &args)
{
    return tabelaDe(metodo, [&](const remote::Conexao::AoReceberFatia &aoReceber) {
        m_conexao->chamarPacote(metodo, args, aoReceber);
    });
}

// A decode error is carried out of the slice callback as a local type. naConexao lets that type
// pass, because it catches only ErroConexao, so it is not taken for a lost connection; here it
// becomes an ErroChamada with the reader's message.
packet::Table ConnectionBroker::tabelaDe(const QString &metodo,
    const std::function<void(const remote::Conexao::AoReceberFatia &)> &receber)
{
    // Each slice is decoded as it arrives, while the server goes on fetching and sending.
    struct PacoteInvalido
    { };
    packet::TableReader leitor;
    QString erro;
    try {
        naConexao([&] {
            receber([&](QByteArray fatia) {
                if (!leitor.read(fatia, &erro))
                    throw PacoteInvalido();
            });
        });
    } catch (const PacoteInvalido &) {
        respostaInvalida(metodo, erro); // the rest of the answer was read: the connection goes on
    }
    // Every slice can decode and the answer can still end incomplete; finish catches that case
    // before take hands over the table.
    if (!leitor.finish(&erro))
        respostaInvalida(metodo, erro);
    return leitor.take();
}

packet::Table ConnectionBroker::Select(const QString &sql)
{
    // The second argument is sent as a CBOR null.
    return lerTabela(QStringLiteral("Select"), {sql, QCborValue()});
}

qint32 ConnectionBroker::MaxValue(
    const QString &tabela, const QString &campo, const QString &condicao)
{
    const QCborArray r = chamar(QStringLiteral("MaxValue"), {tabela, campo, condicao});
    // The value is narrowed to qint32 without a range check.
    if (r.isEmpty() || !r.at(0).isInteger())
        respostaInvalida(QStringLiteral("MaxValue"), QStringLiteral("falta o valor."));
    return qint32(r.at(0).toInteger());
}

packet::Dataset ConnectionBroker::GetConexao()
{
    return lerTabela(QStringLiteral("GetConexao"), {QCborValue()}).toDataset();
}

packet::Dataset ConnectionBroker::GetRecords(
    const QString &provider, const packet::Params &params, const QString &commandText)
{
    return GetRecordsTable(provider, params, commandText).toDataset();
}

packet::Table ConnectionBroker::GetRecordsTable(
    const QString &provider, const packet::Params &params, const QString &commandText)
{
    return lerTabela(QStringLiteral("GetRecords"),
        {provider, remote::valorPacote(packet::encodeParams(params)), commandText});
}

ResultadoAplicacao ConnectionBroker::ApplyUpdates(
    const QString &provider, const packet::Delta &delta, int maxErrors, const QString &commandText)
{
    // The delta is captured by reference. That holds because the writer runs within this call.
    return ApplyUpdates(
        provider, [&delta](packet::CborWriter &w) { packet::writeDelta(w, delta); }, maxErrors,
        commandText);
}

ResultadoAplicacao ConnectionBroker::ApplyUpdates(const QString &provider,
    const std::function<void(packet::CborWriter &)> &escrever, int maxErrors,
    const QString &commandText)
{
    return aplicacaoDe(chamar(
        QStringLiteral("ApplyUpdates"), {provider, valorDelta(escrever), maxErrors, commandText}));
}

// The first item is the error count and the second an optional errors packet. For example, [0]
// gives erros 0 and no rows, while [2, null] gives erros 2 and no rows.
ResultadoAplicacao ConnectionBroker::aplicacaoDe(const QCborArray &r)
{
    const QString metodo = QStringLiteral("ApplyUpdates");
    if (r.isEmpty() || !r.at(0).isInteger())
        respostaInvalida(metodo, QStringLiteral("falta o número de erros."));
    ResultadoAplicacao res;
    res.erros = int(r.at(0).toInteger());
    if (r.size() > 1 && !r.at(1).isNull() && !r.at(1).isUndefined())
        res.linhas = lerErros(pacote(r, 1, metodo));
    return res;
}

void ConnectionBroker::AdiantarGetRecords(
    const QString &provider, const packet::Params &params, const QString &commandText)
{
    // This bypasses chamar, so a call sent ahead changes no bracket state and sets no request
    // limit.
    naConexao([&] {
        m_conexao->adiantar(QStringLiteral("GetRecords"),
            {provider, remote::valorPacote(packet::encodeParams(params)), commandText});
    });
}

packet::Table ConnectionBroker::ReceberTabela()
{
    // Errors are reported under "GetRecords", the only method whose table answer is sent ahead
    // here.
    return tabelaDe(
        QStringLiteral("GetRecords"), [&](const remote::Conexao::AoReceberFatia &aoReceber) {
            m_conexao->receberPacoteAdiantado(aoReceber);
        });
}

void ConnectionBroker::AdiantarApplyUpdates(const QString &provider,
    const std::function<void(packet::CborWriter &)> &escrever, int maxErrors,
    const QString &commandText)
{
    naConexao([&] {
        m_conexao->adiantar(QStringLiteral("ApplyUpdates"),
            {provider, valorDelta(escrever), maxErrors, commandText});
    });
}

ResultadoAplicacao ConnectionBroker::ReceberAplicacao()
{
    return aplicacaoDe(naConexao([&] { return m_conexao->receberAdiantada(); }));
}

void ConnectionBroker::DescartarAdiantadas()
{
    // Each due answer is read and dropped. A server error is swallowed. A lost connection has
    // already been handled by naConexao, and the remaining answers are gone with it.
    while (m_conexao->adiantadas() > 0) {
        try {
            naConexao([&] { m_conexao->receberAdiantada(); });
        } catch (const remote::ErroChamada &) {
            // dropped with the answer: nobody waits for it
        } catch (const remote::ErroConexao &) {
            return; // the answers went with the connection
        }
    }
}

int ConnectionBroker::adiantadas() const
{
    return m_conexao->adiantadas();
}

qint64 ConnectionBroker::Execute(
    const QString &provider, const packet::Params &params, const QString &commandText)
{
    const QCborArray r = chamar(QStringLiteral("Execute"),
        {provider, remote::valorPacote(packet::encodeParams(params)), commandText});
    // An answer that is missing or not an integer gives -1.
    return !r.isEmpty() && r.at(0).isInteger() ? r.at(0).toInteger() : -1;
}

packet::Params ConnectionBroker::GetParams(const QString &provider)
{
    const QString metodo = QStringLiteral("GetParams");
    const QCborArray r = chamar(metodo, {provider});
    if (r.isEmpty())
        respostaInvalida(metodo, QStringLiteral("faltam os parâmetros."));
    const std::optional<QByteArray> bytes = remote::bytesDoPacote(r.at(0));
    packet::Params p;
    QString erro;
    // An empty erro means the item was not a packet at all, so the fixed text is used; otherwise
    // the decoder's message is reported.
    if (!bytes || !packet::decodeParams(*bytes, &p, &erro))
        respostaInvalida(
            metodo, erro.isEmpty() ? QStringLiteral("os parâmetros não são um pacote.") : erro);
    return p;
}

} // namespace vosk::data
