#pragma once

#include "client/shell/InicializacaoSistema.h"
#include "packet/Table.h"

#include <QString>

#include <functional>
#include <optional>

namespace vosk::shell {

class ConexaoServidor;
struct ConfigConexao;
struct RespostaLogin;

// What the login dialog gives back.
struct DadosIdentificacao
{
    QString servidor;
    QString usuario;
    QString senha;
    bool socket = false;
};

// What the first-run server dialog gives back.
struct DadosServidor
{
    QString servidor;
    bool socket = false;
};

// The three dialogs of the login sequence, each shown modally; nothing means Cancel.
class DialogosLogin
{
public:
    virtual ~DialogosLogin() = default;
    virtual std::optional<DadosIdentificacao> Identificacao(const ConfigConexao &config) = 0;
    virtual std::optional<DadosServidor> Identificacao2(const ConfigConexao &config) = 0;
    virtual std::optional<DadosInicializacao> InitSystem(const InstalacaoEncontrada &instalacao)
        = 0;
};

// The login sequence: a first run with the support account and the set-up, or the login
// dialog; the connection, Login and what the client makes of its answer; the pending database
// scripts after a login through the dialog. A refused login shows its message and the dialog
// comes again; Cancel ends the program.
class SequenciaLogin
{
public:
    enum class Fim { Conectado, Encerrar };

    SequenciaLogin(ConexaoServidor &conexao, DialogosLogin &dialogos, QString versao);

    Fim executar();

    // After a lost connection: the same server, user and password again, without the login
    // dialog (the open windows stay). False, with the reason shown, when it failed.
    bool reconectar();

    // Runs after every successful Login with the configuration row (tb_config): the main
    // window's caption and rights.
    std::function<void(const packet::Table &config)> aoConectar;

    // The folder of the pending scripts ("../script" beside the program by default).
    void definirPastaScripts(const QString &pasta) { m_pastaScripts = pasta; }

private:
    enum class Resultado { Conectado, Inicializado, Recusado, Encerrar, Login };

    Resultado primeiraExecucao(const ConfigConexao &config);
    Resultado primeiraExecucaoLocal(const ConfigConexao &config);
    Resultado primeiraExecucaoRemota(const ConfigConexao &config);
    Resultado concluirPrimeiraExecucao();
    bool conectar(const QString &servidor, bool socket);
    void entrarComo(const QString &usuario, const QString &senha);
    Resultado entrar();
    Resultado tratarRecusa(const RespostaLogin &r);
    bool inicializar(const DadosInicializacao &dados);
    QString entrarComoSuporte();
    bool instalacaoConfigurada();
    InstalacaoEncontrada instalacaoEncontrada();
    std::optional<DadosInicializacao> perguntarInicializacao();
    void carregarConfig();
    void registrarAcesso();
    void aplicarScripts();
    void apagarPrimeiraExecucao();

    ConexaoServidor &m_conexao;
    DialogosLogin &m_dialogos;
    QString m_versao;
    QString m_pastaScripts;
    packet::Table m_config;
};

} // namespace vosk::shell
