#include "core/SenhaHash.h"
#include "remote/Argumentos.h"
#include "remote/Erros.h"
#include "server/AmbienteServidor.h"
#include "server/MonitorConexoes.h"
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

Usuario lerUsuario(fb::Attachment &anexo, const QString &login)
{
    fb::OpcoesTransacao somenteLeitura;
    somenteLeitura.somenteLeitura = true;
    fb::Transaction t(anexo, somenteLeitura);
    Usuario u;
    const packet::Dataset d = fb::consultar(t,
        QStringLiteral("SELECT user_tx_password, user_tx_role, user_nm_completo FROM TB_USUARIO "
                       "WHERE user_tx_login = :login"),
        {{QStringLiteral("login"), login}});
    if (!d.rows.empty()) {
        u.existe = true;
        u.senha = texto(d.rows.front().at(0));
        u.perfil = texto(d.rows.front().at(1));
        u.nome = texto(d.rows.front().at(2));
    }
    const packet::Dataset adm = fb::consultar(
        t, QStringLiteral("SELECT COUNT(*) FROM TB_USUARIO WHERE UPPER(user_tx_login) = 'VOSK'"));
    u.haAdministrador = std::get<qint64>(adm.rows.front().at(0)) > 0;
    t.commit();
    return u;
}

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

    // A new login starts from nothing: the former one's bracket, attachment and row end here.
    desconectar();
    MonitorConexoes &monitor = m_ambiente.monitor();
    FConexaoID = monitor.novaConexao(computerName, ipAddress, version, userName);
    if (version != monitor.versao())
        return resposta(WrongVersion);
    db = QStringLiteral("FIREBIRD");

    const ConfigBanco config = m_ambiente.configBanco();
    m_parametros = std::make_unique<fb::ParametrosConexao>();
    m_parametros->banco = config.databaseName;
    m_parametros->usuario = config.userName;
    m_parametros->senha = config.password;
    m_parametros->conjunto = config.lcCtype;
    try {
        m_anexo = std::make_unique<fb::Attachment>(fb::Attachment::conectar(*m_parametros));
    } catch (const fb::Erro &) {
        return resposta(DatabaseFailed);
    }
    m_ambiente.registrarBancoAberto(config.databaseName);

    const Usuario usuario
        = userName.size() <= TamanhoLogin ? lerUsuario(*m_anexo, userName) : Usuario {};
    QString recusa;
    if (!usuario.existe)
        recusa = NoSuchUser;
    else if (userName.compare(ContaSuporte, Qt::CaseInsensitive) == 0 && usuario.haAdministrador)
        recusa = WrongPassword; // the support account serves only the first-run set-up
    else if (usuario.senha.isEmpty() || !ConfereSenha(password, usuario.senha))
        recusa = WrongPassword;
    if (!recusa.isEmpty()) {
        const int id = FConexaoID;
        FConexaoID = 0; // a failed login keeps its row at Status 0 until the session ends
        desconectar();
        FConexaoID = id;
        return resposta(recusa);
    }

    perfil = usuario.perfil;
    fullName = usuario.nome;
    m_perfil = usuario.perfil.toLower();
    m_autenticado = true;
    monitor.autenticada(FConexaoID);
    return resposta(LoginOK);
}

} // namespace vosk::server
