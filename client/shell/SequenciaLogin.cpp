/*
 * Drives the client from the ini settings to a logged-in session. executar loops: a first run is
 * tried once per sequence, as local if a vosk_svr file sits beside the program and remote
 * otherwise, logging in as the support account and possibly setting the installation up; every
 * other pass uses the login dialog, conectar and entrar. entrar puts the server's answer into the
 * shared Sessao state, loads tb_config into m_config, calls aoConectar and records the access.
 * Refusals go to tratarRecusa. Sessao's login and password must be set through entrarComo before
 * entrar reads them.
 */
#include "client/shell/SequenciaLogin.h"

#include "client/shell/ConexaoServidor.h"
#include "client/shell/ConfigCliente.h"
#include "client/shell/Direitos.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/ScriptsBanco.h"
#include "client/shell/Sessao.h"
#include "client/shell/TextoCampo.h"
#include "client/tabelas/TbAtualizacao.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbUsuario.h"
#include "core/EncryptIt.h"
#include "core/IniFile.h"
#include "core/SenhaHash.h"
#include "remote/Erros.h"

#include <QDir>
#include <QFile>

namespace vosk::shell {

namespace {

const QString Suporte = QStringLiteral("suporte");
// Compared with the typed login regardless of case in tratarRecusa, but used exactly as written
// for the administrator's own Login.
const QString Administrador = QStringLiteral("vosk");

void avisar(const QString &texto, TipoMensagem tipo = TipoMensagem::Aviso)
{
    Mensagem(texto, tipo, BotaoOk);
}

} // namespace

SequenciaLogin::SequenciaLogin(ConexaoServidor &conexao, DialogosLogin &dialogos, QString versao)
    : m_conexao(conexao)
    , m_dialogos(dialogos)
    , m_versao(std::move(versao))
    , m_pastaScripts(QDir::cleanPath(PastaPrograma() + QStringLiteral("/../script")))
{ }

SequenciaLogin::Fim SequenciaLogin::executar()
{
    // The wait dialog is created before any MostrarEspera the loop and its callees issue.
    CriarDlgEspera();
    bool primeiraTentada = false;
    std::optional<DadosIdentificacao> recusados; // typed, and the connection refused
    for (;;) {
        // Read again on every pass so what a first run wrote or removed (server, first-run key) is
        // seen.
        ConfigConexao config = LerConfigConexao(IniFile(ArquivoIniCliente()));
        if (config.PrimeiraExecucao && !primeiraTentada) {
            // tried once per sequence: a refused first run goes on to the login dialog
            primeiraTentada = true;
            const Resultado r = primeiraExecucao(config);
            if (r == Resultado::Encerrar)
                return Fim::Encerrar;
            if (r == Resultado::Conectado || r == Resultado::Inicializado)
                return Fim::Conectado;
            continue; // the settings may have changed: read them again
        }
        // Only a failed connection fills recusados. A refused Login comes back with the ini's
        // values, which registrarAcesso has not changed.
        if (recusados) {
            // the dialog comes back with the server and the user typed, to be corrected
            config.DCOMServer = recusados->servidor;
            config.UltimoAcesso = recusados->usuario;
            config.Socket = recusados->socket;
        }
        const std::optional<DadosIdentificacao> dados = m_dialogos.Identificacao(config);
        if (!dados)
            return Fim::Encerrar;
        MostrarEspera();
        // The credentials go into Sessao first because entrar reads them from there.
        entrarComo(dados->usuario, dados->senha);
        // Cleared before connecting so only the latest failed attempt is carried into the dialog.
        recusados.reset();
        if (!conectar(dados->servidor, dados->socket)) {
            recusados = dados;
            continue;
        }
        const Resultado r = entrar();
        // Inicializado means the set-up already logged the administrator in; the scripts are not
        // applied on this path.
        if (r == Resultado::Inicializado)
            return Fim::Conectado;
        if (r == Resultado::Conectado) {
            aplicarScripts();
            return Fim::Conectado;
        }
    }
}

bool SequenciaLogin::reconectar()
{
    CriarDlgEspera();
    MostrarEspera();
    const bool conectado
        = conectar(m_conexao.servidor(), m_conexao.viaSocket()) && entrar() == Resultado::Conectado;
    FecharEspera();
    return conectado;
}

SequenciaLogin::Resultado SequenciaLogin::primeiraExecucao(const ConfigConexao &config)
{
    // A vosk_svr file in the program folder selects the local path, which connects to
    // config.DCOMServer without a socket.
    if (QFile::exists(QDir(PastaPrograma()).filePath(QStringLiteral("vosk_svr"))))
        return primeiraExecucaoLocal(config);
    return primeiraExecucaoRemota(config);
}

SequenciaLogin::Resultado SequenciaLogin::primeiraExecucaoLocal(const ConfigConexao &config)
{
    MostrarEspera();
    // An empty Serial gives an empty password instead of being decrypted.
    entrarComo(Suporte, config.Serial.isEmpty() ? QString() : DecifrarSenha(config.Serial));
    if (!conectar(config.DCOMServer, false))
        return Resultado::Login;
    if (entrar() != Resultado::Conectado)
        return Resultado::Login;
    return concluirPrimeiraExecucao();
}

SequenciaLogin::Resultado SequenciaLogin::primeiraExecucaoRemota(const ConfigConexao &config)
{
    const std::optional<DadosServidor> servidor = m_dialogos.Identificacao2(config);
    if (!servidor)
        return Resultado::Encerrar;
    MostrarEspera();
    entrarComo(Suporte, config.Serial.isEmpty() ? QString() : DecifrarSenha(config.Serial));
    if (!conectar(servidor->servidor, servidor->socket))
        return Resultado::Login;
    if (entrar() != Resultado::Conectado)
        return Resultado::Login;
    IniFile ini(ArquivoIniCliente());
    // The server is saved only after a successful Login, with the transport the connection
    // actually uses.
    GravarServidor(ini, servidor->servidor, m_conexao.viaSocket());
    ini.salvar();
    // On an installation already set up, the first-run key and Serial are removed and the user
    // goes to the normal dialog.
    if (instalacaoConfigurada()) {
        apagarPrimeiraExecucao();
        FecharEspera();
        return Resultado::Login;
    }
    return concluirPrimeiraExecucao();
}

SequenciaLogin::Resultado SequenciaLogin::concluirPrimeiraExecucao()
{
    const std::optional<DadosInicializacao> dados = perguntarInicializacao();
    if (!dados)
        return Resultado::Encerrar;
    // A failed set-up returns Login, which sends executar to the dialog.
    return inicializar(*dados) ? Resultado::Inicializado : Resultado::Login;
}

bool SequenciaLogin::instalacaoConfigurada()
{
    try {
        const packet::Table adm
            = m_conexao.Select(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = 'vosk'")
                                   .arg(tb_usuario::user_tx_login, tb_usuario::Tabela));
        const QString fonte = TextoCampo(m_config, tb_config::conf_sg_fonte_padrao);
        // Configured when a "vosk" user row exists or the default source is non-empty and not
        // "VOSK". A remote error counts as not configured. m_config was loaded by the preceding
        // successful entrar.
        return adm.rowCount() > 0 || (!fonte.isEmpty() && fonte != QLatin1String("VOSK"));
    } catch (const remote::ErroRemoto &) {
        return false;
    }
}

// What the set-up keeps, read on the support account's session: the central installation and
// its source's description.
InstalacaoEncontrada SequenciaLogin::instalacaoEncontrada()
{
    InstalacaoEncontrada encontrada;
    encontrada.central = InstalacaoCentral(TextoCampo(m_config, tb_config::conf_sg_fonte_padrao),
        TextoCampo(m_config, tb_config::conf_sg_indice_1));
    // With no central installation the source description is not queried.
    if (!encontrada.central)
        return encontrada;
    try {
        const packet::Table fonte
            = m_conexao.Select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                   .arg(tb_fonte::font_tx_descricao, tb_fonte::Tabela,
                                       tb_fonte::font_sg_fonte, QuotedStr(FonteCentral)));
        encontrada.descricaoFonte = TextoCampo(fonte, tb_fonte::font_tx_descricao).trimmed();
    } catch (const remote::ErroRemoto &) {
        // no description to offer: the user types one
    }
    return encontrada;
}

std::optional<DadosInicializacao> SequenciaLogin::perguntarInicializacao()
{
    const InstalacaoEncontrada encontrada = instalacaoEncontrada();
    // The wait dialog is closed before the modal set-up dialog opens.
    FecharEspera();
    return m_dialogos.InitSystem(encontrada);
}

bool SequenciaLogin::conectar(const QString &servidor, bool socket)
{
    try {
        m_conexao.conectar(servidor, socket);
        return true;
    } catch (const remote::ErroRemoto &e) {
        avisar(e.mensagem(), TipoMensagem::Erro);
        return false;
    }
}

void SequenciaLogin::entrarComo(const QString &usuario, const QString &senha)
{
    Sessao().UsuarioLogin = usuario;
    Sessao().UsuarioSenha = senha;
}

SequenciaLogin::Resultado SequenciaLogin::entrar()
{
    RespostaLogin r;
    try {
        // A thrown error drops the connection, so the next try starts from a fresh one.
        r = m_conexao.Login(Sessao().UsuarioLogin, Sessao().UsuarioSenha, m_versao);
    } catch (const remote::ErroRemoto &e) {
        m_conexao.desconectar();
        avisar(e.mensagem(), TipoMensagem::Erro);
        return Resultado::Recusado;
    }
    EstadoSessao &s = Sessao();
    s.TipoBanco = r.DB;
    // The profile is lowercased here, and aplicarScripts compares it after trimming.
    s.UsuarioPerfil = r.Perfil.toLower();
    s.UsuarioNome = r.FullName;
    // m_config is loaded before aoConectar so the callback receives this login's row; the access
    // is recorded only after it.
    if (r.LoginOK == QLatin1String("OK")) {
        carregarConfig();
        if (aoConectar)
            aoConectar(m_config);
        registrarAcesso();
        return Resultado::Conectado;
    }
    return tratarRecusa(r);
}

SequenciaLogin::Resultado SequenciaLogin::tratarRecusa(const RespostaLogin &r)
{
    // Only ERROR-02 for the administrator's login, e.g. "VOSK", leads to the set-up. ERROR-02 for
    // any other login gets the not-registered message below.
    if (r.LoginOK == QLatin1String("ERROR-02")
        && Sessao().UsuarioLogin.compare(Administrador, Qt::CaseInsensitive) == 0) {
        // no administrator yet: the set-up, on the refused session's connection, by the
        // support account, which reads what the set-up keeps before the dialog asks
        QString motivo;
        try {
            // An empty reason means the support Login succeeded on this same connection. A thrown
            // error supplies the reason instead.
            motivo = entrarComoSuporte();
        } catch (const remote::ErroRemoto &e) {
            motivo = e.mensagem();
        }
        if (!motivo.isEmpty()) {
            m_conexao.desconectar();
            avisar(QStringLiteral("Não foi possível inicializar o sistema: %1").arg(motivo),
                TipoMensagem::Erro);
            return Resultado::Recusado;
        }
        // Reloaded under the support session so instalacaoEncontrada reads its rows.
        carregarConfig();
        const std::optional<DadosInicializacao> dados = perguntarInicializacao();
        if (!dados) {
            m_conexao.desconectar(); // the support account's session goes with the dialog
            return Resultado::Recusado;
        }
        // Inicializado makes executar return Conectado without applying scripts.
        return inicializar(*dados) ? Resultado::Inicializado : Resultado::Recusado;
    }
    m_conexao.desconectar();
    if (r.LoginOK == QLatin1String("ERROR-01"))
        avisar(QStringLiteral("O VOSK não está totalmente configurado, favor infrmar o "
                              "administrador do sistema informando-o do ERROR-01."),
            TipoMensagem::Erro);
    else if (r.LoginOK == QLatin1String("ERROR-02"))
        avisar(QStringLiteral("Usuário não cadastrado, favor contactar o administrador do "
                              "sistema."));
    else if (r.LoginOK == QLatin1String("ERROR-03"))
        avisar(QStringLiteral("Senha inválida, redigite a senha correta ou contacte o "
                              "administrador do sistema."));
    else if (r.LoginOK == QLatin1String("ERROR-04"))
        avisar(QStringLiteral("A versão do módulo servidor do VOSK que você está tentando se "
                              "conectar, está diferente da versão do módulo cliente que você está "
                              "executando, favor atualizar os dois para a mesma versão."));
    else
        avisar(QStringLiteral("Erro inesperado pelo sistema, favor contactar o administrador do "
                              "sistema."),
            TipoMensagem::Erro);
    return Resultado::Recusado;
}

// The administrator, the own source and the default source in one script (all or nothing),
// then the administrator logs in on the same connection.
bool SequenciaLogin::inicializar(const DadosInicializacao &dados)
{
    MostrarEspera();
    QString status;
    try {
        // Reconnects to the same server and transport when the connection was dropped.
        if (!m_conexao.conectado())
            m_conexao.conectar(m_conexao.servidor(), m_conexao.viaSocket());
        // Skipped when the session is already the support account, as on the first-run paths and
        // after tratarRecusa.
        if (Sessao().UsuarioLogin != Suporte)
            status = entrarComoSuporte();
        if (status.isEmpty())
            status = m_conexao.ExecuteScript(
                ScriptInicializacao(dados, HashSenha(dados.senha), DialetoFirebird()));
    } catch (const remote::ErroRemoto &e) {
        status = e.mensagem();
    }
    if (status != QLatin1String("OK")) {
        avisar(QStringLiteral("Não foi possível inicializar o sistema: %1").arg(status),
            TipoMensagem::Erro);
        return false;
    }
    entrarComo(Administrador, dados.senha);
    MostrarEspera();
    // If this Login fails, the first-run key and Serial stay in the ini, so the next start tries
    // again.
    if (entrar() != Resultado::Conectado)
        return false;
    apagarPrimeiraExecucao();
    FecharEspera();
    return true;
}

// Only the support account may set the installation up (and only while it has no
// administrator): a login typed as "vosk" goes on as the support account. Empty when it
// succeeded, else the reason.
QString SequenciaLogin::entrarComoSuporte()
{
    const ConfigConexao config = LerConfigConexao(IniFile(ArquivoIniCliente()));
    // No Login is attempted without Serial; the reason is returned for the caller to show.
    if (config.Serial.isEmpty())
        return QStringLiteral("a senha da conta de suporte não está configurada nesta "
                              "instalação (chave \"Serial\" de vosk_clt.ini).");
    entrarComo(Suporte, DecifrarSenha(config.Serial));
    // A thrown ErroRemoto is passed to the caller; tratarRecusa and inicializar both catch it.
    const RespostaLogin r = m_conexao.Login(Suporte, Sessao().UsuarioSenha, m_versao);
    if (r.LoginOK != QLatin1String("OK"))
        return QStringLiteral("a conta de suporte foi recusada pelo servidor (%1).").arg(r.LoginOK);
    // Only the database kind is taken from this answer; profile and name stay from the earlier
    // answer.
    Sessao().TipoBanco = r.DB;
    return QString();
}

void SequenciaLogin::carregarConfig()
{
    try {
        m_config = m_conexao.Select(QStringLiteral("SELECT * FROM tb_config"));
    } catch (const remote::ErroRemoto &) {
        // On error m_config becomes an empty table, which later field reads and aoConectar
        // receive.
        m_config = {};
    }
}

void SequenciaLogin::registrarAcesso()
{
    // A support session leaves the last user and server in the ini unchanged.
    if (Sessao().UsuarioLogin == Suporte)
        return;
    IniFile ini(ArquivoIniCliente());
    GravarUltimoAcesso(ini, Sessao().UsuarioLogin, m_conexao.servidor(), m_conexao.viaSocket());
    ini.salvar();
}

void SequenciaLogin::apagarPrimeiraExecucao()
{
    IniFile ini(ArquivoIniCliente());
    ini.apagarChave(QString::fromLatin1(SecaoVosk), QString::fromUtf8(ChavePrimeiraExecucao));
    // The administrator exists: the support password serves no more and is not kept.
    ini.apagarChave(QString::fromLatin1(SecaoVosk), QStringLiteral("Serial"));
    ini.salvar();
}

void SequenciaLogin::aplicarScripts()
{
    FecharEspera();
    QSet<QString> versoes;
    try {
        const packet::Table d = m_conexao.Select(QStringLiteral("SELECT * FROM tb_atualizacao"));
        const int tipo = d.indexOf(tb_atualizacao::atua_in_atualizacao);
        const int versao = d.indexOf(tb_atualizacao::atua_nr_versao);
        // A missing column is thrown so the catch below treats it like an unreadable table.
        if (tipo < 0 || versao < 0)
            throw remote::ErroChamada(QString());
        for (qsizetype i = 0; i < d.rowCount(); ++i) {
            const packet::Value t = d.value(i, tipo);
            const packet::Value v = d.value(i, versao);
            const auto *texto = std::get_if<QString>(&t);
            const auto *numero = std::get_if<QString>(&v);
            // Only rows of kind "B" whose two values are both text count. Trimming makes " 12 "
            // match a script's "12".
            if (texto && numero && texto->trimmed() == QLatin1String("B"))
                versoes.insert(numero->trimmed());
        }
    } catch (const remote::ErroRemoto &) {
        // no record of applied scripts: every script is offered
    }
    AplicadorScripts aplicador(
        m_pastaScripts, Sessao().TipoBanco, versoes, [this](const QString &bloco) {
            try {
                return m_conexao.ExecuteScript(bloco);
            } catch (const remote::ErroRemoto &e) {
                // A remote error becomes a non-OK status, so the file is kept and the message
                // shown.
                return e.mensagem();
            }
        });
    // The server runs scripts for the administrator only: the others leave them waiting.
    if (Sessao().UsuarioPerfil.trimmed() == QLatin1String("ro_admin"))
        aplicador.executar();
    else
        aplicador.avisarPendentes();
}

} // namespace vosk::shell
