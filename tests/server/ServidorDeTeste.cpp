#include "tests/server/ServidorDeTeste.h"

#include "core/SenhaHash.h"
#include "core/Versao.h"
#include "packet/PacketCodec.h"
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Servidor.h"
#include "server/AmbienteServidor.h"
#include "server/MonitorConexoes.h"
#include "server/ProgramaServidor.h"
#include "server/VOSKRdm.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QTest>

using namespace vosk;

namespace {

// Every direct attachment and the settings file use this user, with no password set in parametros.
const QString Usuario = QStringLiteral("SYSDBA");

fb::ParametrosConexao parametros(const QString &banco)
{
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = Usuario;
    return p;
}

} // namespace

ServidorDeTeste::ServidorDeTeste(const QString &bancoModelo, const QString &secaoServidor)
{
    m_banco = m_pasta.filePath(QStringLiteral("db_vosk.gdb"));
    m_ini = m_pasta.filePath(QStringLiteral("vosk_svr.ini"));
    if (!bancoModelo.isEmpty()) {
        QFile modelo(bancoModelo);
        if (!modelo.copy(m_banco)) {
            m_erro = modelo.errorString();
            return;
        }
        // Makes the copy readable and writable by its owner, whatever permissions the model file
        // had, since the server and executar both write to it.
        QFile(m_banco).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        try {
            // A new database, made with an empty password.
            fb::criarBanco(m_banco, Usuario, QString());
        } catch (const fb::Erro &e) {
            m_erro = e.mensagem();
            return;
        }
    }
    QFile ini(m_ini);
    if (!ini.open(QIODevice::WriteOnly)) {
        m_erro = ini.errorString();
        return;
    }
    // The [FIREBIRD] section names the database, user and charset. secaoServidor is pasted as-is
    // under [SERVIDOR], so it must be key=value lines that each end in a newline.
    ini.write(QStringLiteral("[FIREBIRD]\nDatabaseName=%1\nuser_name=%2\nlc_ctype=WIN1252\n"
                             "[SERVIDOR]\n%3")
                  .arg(m_banco, Usuario, secaoServidor)
                  .toUtf8());
    ini.close();

    m_monitor = std::make_unique<server::MonitorConexoes>(versao());
    // The environment gets a reference to *m_monitor. Members are destroyed in reverse order
    // (m_servidor, then m_ambiente, then m_monitor), so each object outlives the one built on it.
    m_ambiente = std::make_unique<server::AmbienteServidor>(*m_monitor, m_ini, m_pasta.path());
    server::AmbienteServidor *ambiente = m_ambiente.get();
    // The listener calls this factory once per incoming connection. The raw pointer to the
    // environment stays valid because m_servidor is destroyed before m_ambiente.
    m_servidor = std::make_unique<remote::Servidor>([ambiente](const remote::InfoConexao &info) {
        return std::make_unique<server::TVOSKObjectServer>(*ambiente, info);
    });
    // The limits read from [SERVIDOR] are applied before listening starts, so SecaoTolerante's
    // large values are already in force for the first connection.
    server::aplicarLimites(*m_servidor, m_ambiente->limites());
    try {
        // Port 0 lets the system choose a free port; porta() then reports the real one.
        m_servidor->iniciar(QHostAddress::LocalHost, 0);
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
    }
}

ServidorDeTeste::~ServidorDeTeste()
{
    parar();
}

void ServidorDeTeste::parar()
{
    // Drops consultarJuntas' attachment even when there is no listener.
    m_leitura.reset();
    if (!m_servidor)
        return;
    // Only a nonzero port is remembered, so a zero from porta() never overwrites the port saved by
    // an earlier stop.
    if (m_servidor->porta() != 0)
        m_portaAnterior = m_servidor->porta();
    m_servidor->parar();
}

void ServidorDeTeste::reiniciar()
{
    // Before any parar(), m_portaAnterior is 0, so the system chooses a new port.
    m_servidor->iniciar(QHostAddress::LocalHost, m_portaAnterior);
}

quint16 ServidorDeTeste::porta() const
{
    return m_servidor->porta();
}

QString ServidorDeTeste::versao()
{
    return QStringLiteral(VOSK_VERSAO);
}

void ServidorDeTeste::executar(const QString &sql, const packet::Params &valores)
{
    // A new attachment on every call, so nothing stays open between test steps.
    fb::Attachment a = fb::Attachment::conectar(parametros(m_banco));
    {
        // The inner block ends the transaction before the attachment is disconnected.
        fb::Transaction t(a);
        fb::executar(t, sql, valores);
        t.commit();
    }
    a.desconectar();
}

packet::Dataset ServidorDeTeste::consultar(const QString &sql, const packet::Params &valores)
{
    fb::Attachment a = fb::Attachment::conectar(parametros(m_banco));
    packet::Dataset d;
    {
        fb::Transaction t(a);
        // The result is assigned inside the transaction, then returned after commit and
        // disconnect.
        d = fb::consultar(t, sql, valores);
        t.commit();
    }
    a.desconectar();
    return d;
}

QList<packet::Dataset> ServidorDeTeste::consultarJuntas(
    const QList<std::pair<QString, packet::Params>> &consultas)
{
    // Opened lazily on first use and reused by later calls until parar() resets it.
    if (!m_leitura)
        m_leitura = std::make_unique<fb::Attachment>(fb::Attachment::conectar(parametros(m_banco)));
    QList<packet::Dataset> d;
    // All queries share one transaction, so they see one state of the database. If a query throws,
    // commit is not reached.
    fb::Transaction t(*m_leitura);
    for (const auto &[sql, valores] : consultas)
        d.append(fb::consultar(t, sql, valores));
    t.commit();
    return d;
}

qint64 ServidorDeTeste::contar(const QString &tabela, const QString &condicao)
{
    // Table and condition are pasted in as text, not bound. For example, contar("tb_servico",
    // "serv_nr_codigo = 7") runs "SELECT COUNT(*) FROM tb_servico WHERE serv_nr_codigo = 7", and
    // an empty condition adds no WHERE.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1%2")
                            .arg(tabela, condicao.isEmpty() ? QString() : " WHERE " + condicao);
    // Reads the first cell of the first row as qint64; std::get throws if the count comes back as
    // another type.
    return std::get<qint64>(consultar(sql).rows.at(0).at(0));
}

QString ServidorDeTeste::impressao()
{
    QStringList partes;
    // Each query returns exactly one cell. The LIST queries read ordered subqueries, so the same
    // rows always give the same text, and the parts are joined with '|'.
    for (const char *sql : {
             "SELECT LIST(font_sg_fonte || '=' || COALESCE(font_tx_descricao, ''), ';') FROM "
             "(SELECT * FROM tb_fonte ORDER BY 1)",
             "SELECT LIST(user_tx_login || '=' || user_tx_role, ';') FROM "
             "(SELECT * FROM tb_usuario ORDER BY 1)",
             "SELECT LIST(user_tx_login || '=' || user_tx_hash, ';') FROM "
             "(SELECT * FROM tb_usuario_senha ORDER BY 1)",
             "SELECT COUNT(*) || '/' || COALESCE(MAX(empr_tx_descricao), '') FROM "
             "tb_empreendimento",
             "SELECT COUNT(*) FROM tb_servico",
             "SELECT COUNT(*) FROM rdb$relations WHERE rdb$system_flag = 0",
         })
        partes << packet::toText(consultar(QString::fromLatin1(sql)).rows.at(0).at(0));
    return partes.join(u'|');
}

void ServidorDeTeste::criarUsuario(
    const QString &login, const QString &senha, const QString &perfil)
{
    // A hash costs a fraction of a second: each password is hashed once per test program.
    static QHash<QString, QString> hashes;
    // The cache is static, so it is shared by every server instance in the test program. An empty
    // senha is never hashed.
    if (!senha.isEmpty() && !hashes.contains(senha))
        hashes.insert(senha, HashSenha(senha));
    const packet::Value hash
        = senha.isEmpty() ? packet::Value {} : packet::Value {hashes.value(senha)};
    // UPDATE OR INSERT ... MATCHING login means calling again for an existing login replaces its
    // name, role and hash instead of adding a row.
    executar(
        QStringLiteral("UPDATE OR INSERT INTO tb_usuario (user_tx_login, user_nm_completo, "
                       "user_tx_role, user_tx_password) VALUES (:login, :nome, :perfil, :senha) "
                       "MATCHING (user_tx_login)"),
        {{"login", login}, {"nome", "Nome de " + login}, {"perfil", perfil}, {"senha", hash}});
}

std::unique_ptr<remote::Conexao> ServidorDeTeste::conectar()
{
    auto c = std::make_unique<remote::Conexao>();
    c->conectar(QStringLiteral("127.0.0.1"), porta());
    return c;
}

QCborArray argumentosLogin(const QString &usuario, const QString &senha, const QString &versao)
{
    // Nine elements: user, password, machine name, address, version, then four empty strings.
    // Callers may overwrite an element, as the load test does with the machine name at index 2.
    return {usuario, senha, QStringLiteral("MAQUINA"), QStringLiteral("127.0.0.1"), versao,
        QString(), QString(), QString(), QString()};
}

QCborArray ServidorDeTeste::login(
    remote::Conexao &c, const QString &usuario, const QString &senha, const QString &versaoCliente)
{
    // Only a null versaoCliente falls back to the server's own version; an empty but non-null
    // string is sent as given.
    const QString v = versaoCliente.isNull() ? versao() : versaoCliente;
    return c.chamar(QStringLiteral("Login"), argumentosLogin(usuario, senha, v));
}

std::unique_ptr<remote::Conexao> ServidorDeTeste::entrar(
    const QString &usuario, const QString &senha)
{
    auto c = conectar();
    const QCborArray r = login(*c, usuario, senha);
    if (r.at(0).toString() != QLatin1String("OK"))
        QTest::qFail(qPrintable("login refused: " + r.at(0).toString()), __FILE__, __LINE__);
    return c;
}

QString erroDe(remote::Conexao &c, const QString &metodo, const QCborArray &args)
{
    try {
        // An answered call's result is thrown away; exceptions other than ErroChamada pass through
        // to the caller.
        c.chamar(metodo, args);
    } catch (const remote::ErroChamada &e) {
        return e.mensagem();
    }
    return QString();
}

packet::Dataset pacoteDe(const QCborValue &valor)
{
    packet::Dataset d;
    QString erro;
    const auto bytes = remote::bytesDoPacote(valor);
    // When bytesDoPacote returns nothing, erro is still empty and the failure message ends in ":
    // ".
    if (!bytes || !packet::decodeDataset(*bytes, &d, &erro))
        QTest::qFail(qPrintable("not a data packet: " + erro), __FILE__, __LINE__);
    return d;
}
