// The four provider calls of the session, served by the catalogue of server/providers.
#include "core/SenhaHash.h"
#include "packet/DatasetWriter.h"
#include "packet/PacketCodec.h"
#include "remote/Argumentos.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "server/AmbienteServidor.h"
#include "server/VOSKRdmTransacao.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/providers/Provedores.h"

#include <optional>

namespace vosk::server {

namespace {

packet::Params paramsOpcionais(const remote::Argumentos &a, qsizetype posicao)
{
    packet::Params params;
    if (a.quantidade() <= posicao || a.nulo(posicao))
        return params;
    QString erro;
    if (!packet::decodeParams(a.pacote(posicao), &params, &erro))
        throw remote::ErroChamada(erro);
    return params;
}

QString textoOpcional(const remote::Argumentos &a, qsizetype posicao)
{
    return a.quantidade() <= posicao || a.nulo(posicao) ? QString() : a.texto(posicao);
}

void exigirEntre(const remote::Argumentos &a, qsizetype minimo, qsizetype maximo)
{
    if (a.quantidade() < minimo)
        a.exigirQuantidade(minimo);
    if (a.quantidade() > maximo)
        a.exigirQuantidade(maximo);
}

// The arguments of GetRecords and Execute: provider, params (or null), command text (or null).
struct Pedido
{
    QString provedor;
    packet::Params params;
    QString texto;
};

Pedido pedidoDe(const QString &metodo, const QCborArray &args)
{
    const remote::Argumentos a(metodo, args);
    exigirEntre(a, 1, 3);
    return {a.texto(0), paramsOpcionais(a, 1), textoOpcional(a, 2)};
}

// A refusal of the catalogue reaches the client as the call's error.
template<class F> auto comRecusa(F &&f)
{
    try {
        return f();
    } catch (const providers::Recusa &e) {
        throw remote::ErroChamada(e.mensagem());
    }
}

// The new password of a delta that changes nothing but the password of `login`'s own row;
// nothing when the delta is anything else.
std::optional<QString> senhaPropria(const packet::Delta &delta, const QString &login)
{
    const int chave = delta.indexOf(QStringLiteral("USER_TX_LOGIN"));
    const int senha = delta.indexOf(QStringLiteral("USER_TX_PASSWORD"));
    if (chave < 0 || senha < 0 || delta.rows.size() != 1)
        return std::nullopt;
    const packet::DeltaRow &r = delta.rows.front();
    if (r.change != packet::Change::Modify || !r.details.empty())
        return std::nullopt;
    for (size_t i = 0; i < r.changed.size(); ++i) {
        if (r.changed[i] && int(i) != senha)
            return std::nullopt;
    }
    const QString *dono = std::get_if<QString>(&r.original.at(size_t(chave)));
    const QString *nova = std::get_if<QString>(&r.current.at(size_t(senha)));
    if (!dono || !nova || nova->isEmpty()
        || dono->trimmed().compare(login.trimmed(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return *nova;
}

} // namespace

// A user of any role changes their own password (the session proved the current one at its
// login); the hash is written on the owner's attachment, committed at once, as no role but
// the administrator's may write tb_usuario.
bool TVOSKObjectServer::gravarSenhaPropria(const QString &provedor, const packet::Delta &delta)
{
    if (m_perfil == QLatin1String("ro_admin")
        || provedor.compare(QLatin1String("dspUsuario"), Qt::CaseInsensitive) != 0)
        return false;
    const std::optional<QString> senha = senhaPropria(delta, m_login);
    if (!senha)
        return false;
    fb::Attachment dono = fb::Attachment::conectar(*m_parametrosDono);
    fb::Transaction t(dono);
    fb::executar(t,
        QStringLiteral("UPDATE tb_usuario SET user_tx_password = :hash "
                       "WHERE user_tx_login = :login"),
        {{QStringLiteral("hash"), HashSenha(*senha)}, {QStringLiteral("login"), m_login}});
    t.commit();
    return true;
}

providers::Provedores &TVOSKObjectServer::provedores()
{
    if (!m_provedores)
        m_provedores
            = std::make_unique<providers::Provedores>(QString(), &m_ambiente.versaoEsquema());
    m_provedores->definirPerfil(m_perfil);
    m_provedores->definirDescricoes(
        {&m_ambiente.descricoes(), m_parametros ? m_parametros->banco : QString()});
    return *m_provedores;
}

void TVOSKObjectServer::GetRecords(const QCborArray &args, packet::DatasetWriter &escritor)
{
    const Pedido p = pedidoDe(QStringLiteral("GetRecords"), args);
    comRecusa([&] {
        return naTransacao([&](fb::Transaction &t) {
            provedores().GetRecords(
                t, p.provedor, p.params, p.texto, escritor, m_ambiente.limites().maxResposta);
            return true;
        });
    });
}

QCborArray TVOSKObjectServer::ApplyUpdates(const QCborArray &args)
{
    const remote::Argumentos a(QStringLiteral("ApplyUpdates"), args);
    exigirEntre(a, 3, 4);
    const QString provedor = a.texto(0);
    TransacaoAdiantada adiantada = adiantarTransacao(); // begins while the delta is decoded
    // Freed after the answer goes (TVOSKObjectServer::responder).
    auto decodificado = std::make_shared<packet::Delta>();
    m_soltarDepois = decodificado;
    const packet::Delta &delta = *decodificado;
    QString erro;
    if (!packet::decodeDelta(a.pacote(1), decodificado.get(), &erro))
        throw remote::ErroChamada(erro);
    const int maximo = a.inteiro32(2);
    const QString texto = textoOpcional(a, 3);
    if (gravarSenhaPropria(provedor, delta))
        return {0,
            remote::valorPacote(
                packet::encodeDataset(providers::comoPacote(providers::ResultadoAplicacao {})))};
    const providers::ResultadoAplicacao r = comRecusa([&] {
        // Outside a bracket an apply past its maximum of errors is rolled back, not committed.
        return naTransacao(
            [&](fb::Transaction &t) {
                return provedores().ApplyUpdates(t, provedor, delta, maximo, texto);
            },
            [](const providers::ResultadoAplicacao &r) { return !r.desfeita; },
            std::move(adiantada));
    });
    return {r.erros, remote::valorPacote(packet::encodeDataset(providers::comoPacote(r)))};
}

QCborArray TVOSKObjectServer::Execute(const QCborArray &args)
{
    const Pedido p = pedidoDe(QStringLiteral("Execute"), args);
    const qint64 linhas = comRecusa([&] {
        return naTransacao([&](fb::Transaction &t) {
            return provedores().Execute(t, p.provedor, p.params, p.texto);
        });
    });
    return {linhas};
}

QCborArray TVOSKObjectServer::GetParams(const QCborArray &args)
{
    const remote::Argumentos a(QStringLiteral("GetParams"), args);
    a.exigirQuantidade(1);
    const QString provedor = a.texto(0);
    const packet::Params params = comRecusa([&] {
        return naTransacao([&](fb::Transaction &t) { return provedores().GetParams(t, provedor); });
    });
    return {remote::valorPacote(packet::encodeParams(params))};
}

} // namespace vosk::server
