#include "core/SenhaHash.h"
#include "remote/Argumentos.h"
#include "remote/Erros.h"
#include "server/AmbienteServidor.h"
#include "server/MonitorConexoes.h"
#include "server/Perfis.h"
#include "server/VOSKRdm.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

namespace vosk::server {

namespace {

const QString LoginOK = QStringLiteral("OK");
const QString DatabaseFailed = QStringLiteral("ERROR-01");
const QString NoSuchUser = QStringLiteral("ERROR-02");
const QString WrongPassword = QStringLiteral("ERROR-03");
const QString WrongVersion = QStringLiteral("ERROR-04");

const QString ContaSuporte = QStringLiteral("suporte");
const int TamanhoLogin = 50; // tb_usuario.user_tx_login

struct Usuario
{
    bool existe = false;
    QString senha; // the stored hash
    QString perfil;
    QString nome;
    bool haAdministrador = false; // the user "vosk" exists
};

QString texto(const packet::Value &v)
{
    const QString *t = std::get_if<QString>(&v);
    return t ? *t : QString();
}

// On the owner's attachment: the only one that reads a password hash.
Usuario lerUsuario(fb::Attachment &dono, const QString &login)
{
    fb::OpcoesTransacao somenteLeitura;
    somenteLeitura.somenteLeitura = true;
    fb::Transaction t(dono, somenteLeitura);
    Usuario u;
    const packet::Dataset d = fb::consultar(t,
        QStringLiteral("SELECT s.user_tx_hash, u.user_tx_role, u.user_nm_completo "
                       "FROM tb_usuario u LEFT JOIN tb_usuario_senha s "
                       "ON s.user_tx_login = u.user_tx_login WHERE u.user_tx_login = :login"),
        {{QStringLiteral("login"), login}});
    if (!d.rows.empty()) {
        u.existe = true;
        u.senha = texto(d.rows.front().at(0));
        u.perfil = texto(d.rows.front().at(1));
        u.nome = texto(d.rows.front().at(2));
    }
    u.haAdministrador = haAdministrador(t);
    t.commit();
    return u;
}

// A hash made with fewer iterations than today's is made again from the password just checked.
void renovarHash(fb::Attachment &dono, const QString &login, const QString &senha)
{
    fb::Transaction t(dono);
    fb::executar(t,
        QStringLiteral("UPDATE tb_usuario_senha SET user_tx_hash = :hash "
                       "WHERE user_tx_login = :login"),
        {{QStringLiteral("hash"), HashSenha(senha)}, {QStringLiteral("login"), login}});
    t.commit();
}

bool ehSuporte(const QString &login)
{
    return login.trimmed().compare(ContaSuporte, Qt::CaseInsensitive) == 0;
}

// The engine takes a role only when it was granted to the user: without it the session would
// run with no rights at all, or, on a database whose rights were never installed, fail later
// in ways that are hard to read.
void exigirPapel(fb::Attachment &anexo, const QString &papel)
{
    if (papel.isEmpty())
        return;
    fb::OpcoesTransacao leitura;
    leitura.somenteLeitura = true;
    fb::Transaction t(anexo, leitura);
    const packet::Dataset d
        = fb::consultar(t, QStringLiteral("SELECT CURRENT_ROLE FROM rdb$database"));
    t.commit();
    const QString atual = texto(d.rows.at(0).at(0)).trimmed();
    if (atual.compare(papel, Qt::CaseInsensitive) != 0)
        throw fb::Erro(
            QStringLiteral("o papel %1 não foi concedido ao usuário das sessões").arg(papel));
}

QString textoEspera(int segundos)
{
    return segundos == 1
        ? QStringLiteral("Muitas tentativas de login sem sucesso. Tente de novo em 1 segundo.")
        : QStringLiteral("Muitas tentativas de login sem sucesso. Tente de novo em %1 segundos.")
              .arg(segundos);
}

// One counted attempt, ended once: the database failing on the way leaves it uncounted.
class Tentativa
{
public:
    Tentativa(TentativasLogin &t, const QString &endereco, const QString &usuario)
        : m_t(t)
        , m_endereco(endereco)
        , m_usuario(usuario)
    { }
    ~Tentativa()
    {
        if (!m_encerrada)
            m_t.desistiu(m_endereco, m_usuario);
    }
    Tentativa(const Tentativa &) = delete;
    Tentativa &operator=(const Tentativa &) = delete;
    void falhou()
    {
        m_encerrada = true;
        m_t.falhou(m_endereco, m_usuario);
    }
    void conseguiu()
    {
        m_encerrada = true;
        m_t.conseguiu(m_endereco, m_usuario);
    }

private:
    TentativasLogin &m_t;
    const QString m_endereco;
    const QString m_usuario;
    bool m_encerrada = false;
};

// An in/out text argument: text or null, given back as it came when the login stops early.
QCborValue entradaSaida(const QCborArray &args, qsizetype posicao)
{
    const QCborValue v = args.at(posicao);
    if (!v.isString() && !v.isNull() && !v.isUndefined())
        throw remote::ErroChamada(
            QStringLiteral("Argumentos inválidos para Login: o argumento %1 deve ser texto.")
                .arg(posicao + 1));
    return v;
}

} // namespace

QCborArray TVOSKObjectServer::Login(const QCborArray &args)
{
    const remote::Argumentos a(QStringLiteral("Login"), args);
    a.exigirQuantidade(9);
    const QString userName = a.texto(0);
    const QString password = a.texto(1);
    const QString computerName = a.texto(2);
    const QString ipAddress = a.texto(3);
    const QString version = a.texto(4);
    entradaSaida(args, 5);
    QCborValue db = entradaSaida(args, 6);
    QCborValue perfil = entradaSaida(args, 7);
    QCborValue fullName = entradaSaida(args, 8);
    const auto resposta = [&](const QString &loginOK) {
        return QCborArray {loginOK, db, perfil, fullName};
    };

    // A login never discards work silently: with a bracket open it is refused, so a later
    // Commit can't report success for work a new login would have rolled back.
    if (m_transacao && m_transacao->ativa())
        throw remote::ErroChamada(QStringLiteral(
            "Há uma transação aberta nesta conexão: confirme-a (Commit) ou desfaça-a (Rollback) "
            "antes de um novo login."));
    // A new login starts from nothing: the former one's attachment and row end here.
    desconectar();
    MonitorConexoes &monitor = m_ambiente.monitor();
    FConexaoID = monitor.novaConexao(computerName, ipAddress, version, userName, m_endereco);
    if (version != monitor.versao())
        return resposta(WrongVersion);
    db = QStringLiteral("FIREBIRD");

    const ConfigBanco config = m_ambiente.configBanco();
    // The attempt counts before its password is checked: logins sent at once can't all reach
    // the check. It ends as a failure, a success, or (the database unreachable) not at all.
    TentativasLogin &tentativas = m_ambiente.tentativas();
    const int espera = tentativas.reservar(m_endereco, userName);
    if (espera > 0) {
        qWarning("vosk_svr: login de \"%s\" a partir de %s recusado: tentativas demais",
            qPrintable(userName.left(TamanhoLogin)), qPrintable(m_endereco));
        throw remote::ErroChamada(textoEspera(espera));
    }
    Tentativa tentativa {tentativas, m_endereco, userName};
    m_parametrosDono = std::make_unique<fb::ParametrosConexao>(parametrosDoDono(config));
    Usuario usuario;
    try {
        fb::Attachment dono = fb::Attachment::conectar(*m_parametrosDono);
        m_ambiente.registrarBancoAberto(config.databaseName);
        m_ambiente.garantirDireitos(dono, config);
        if (userName.size() <= TamanhoLogin)
            usuario = lerUsuario(dono, userName);
        QString recusa;
        if (!usuario.existe)
            recusa = NoSuchUser;
        else if (ehSuporte(userName) && usuario.haAdministrador)
            recusa = WrongPassword; // the support account serves only the first-run set-up
        else if (usuario.senha.isEmpty() || !ConfereSenha(password, usuario.senha))
            recusa = WrongPassword;
        if (!recusa.isEmpty()) {
            tentativa.falhou();
            qWarning("vosk_svr: login de \"%s\" a partir de %s recusado (%s)",
                qPrintable(userName.left(TamanhoLogin)), qPrintable(m_endereco),
                qPrintable(recusa));
            return resposta(recusa); // a failed login keeps its row at Status 0
        }
        tentativa.conseguiu();
        if (HashPrecisaRenovar(usuario.senha))
            renovarHash(dono, userName, password);
        dono.desconectar();
    } catch (const fb::Erro &e) {
        qWarning("vosk_svr: login de \"%s\": o banco de dados recusou a conexão: %s",
            qPrintable(userName.left(TamanhoLogin)), qPrintable(e.mensagem()));
        return resposta(DatabaseFailed);
    }

    // The session's own attachment: the user that owns nothing, under the user's role.
    const QString papel = perfilNormalizado(usuario.perfil);
    m_parametros = std::make_unique<fb::ParametrosConexao>(parametrosDoDono(config));
    m_parametros->usuario = config.sessionUserName;
    m_parametros->senha = config.sessionPassword;
    m_parametros->papel = ehPerfilConhecido(papel) ? papel : QString();
    try {
        m_anexo = std::make_unique<fb::Attachment>(fb::Attachment::conectar(*m_parametros));
        exigirPapel(*m_anexo, m_parametros->papel);
    } catch (const fb::Erro &e) {
        qWarning("vosk_svr: a sessão de \"%s\" não pôde se conectar como %s (%s): %s",
            qPrintable(userName), qPrintable(config.sessionUserName), qPrintable(papel),
            qPrintable(e.mensagem()));
        m_anexo.reset();
        return resposta(DatabaseFailed);
    }

    perfil = usuario.perfil;
    fullName = usuario.nome;
    m_perfil = papel;
    m_suporte = ehSuporte(userName);
    m_login = userName;
    m_autenticado = true;
    monitor.autenticada(FConexaoID);
    // The client measures every request against the limit the session is held to from now on
    // (docs/protocol.md); a client that does not know it reads the first four values only.
    QCborArray r = resposta(LoginOK);
    r.append(m_limiteRequisicao);
    return r;
}

} // namespace vosk::server
