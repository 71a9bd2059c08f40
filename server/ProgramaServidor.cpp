/*
 * Runs the vosk_svr program: executarPrograma reads the command line, then prints help, runs one
 * of the one-shot commands (create a database, write the support password, generate the TLS
 * certificate, write the port, make this the central installation) or serves clients until the
 * event loop ends. Each command writes its result to standard output or its error to standard
 * error and returns the exit code. For a local database the embedded engine is prepared before any
 * database call, and serving checks the rights with the owner's attachment before it listens and
 * installs its signal handlers.
 */
#include "server/ProgramaServidor.h"

#include "core/IniFile.h"
#include "core/SenhaHash.h"
#include "core/Versao.h"
#include "remote/Erros.h"
#include "remote/Servidor.h"
#include "remote/Tls.h"
#include "server/AmbienteServidor.h"
#include "server/CertificadoServidor.h"
#include "server/Configuracao.h"
#include "server/LerSenha.h"
#include "server/MonitorConexoes.h"
#include "server/MotorEmbarcado.h"
#include "server/SinaisUnix.h"
#include "server/VOSKRdm.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace vosk::server {

namespace {

// Adds the line break, converts to the local 8-bit encoding and flushes, so each message shows at
// once even when output goes to a pipe or file.
void escrever(FILE *saida, const QString &texto)
{
    std::fputs((texto + u'\n').toLocal8Bit().constData(), saida);
    std::fflush(saida);
}

int comandoCriarBanco(const OpcoesPrograma &opcoes, const ConfigBanco &banco)
{
    // A path after --criar-banco wins over the one in the settings; the settings' user and
    // password are used either way.
    const QString caminho
        = opcoes.caminhoBanco.isEmpty() ? banco.databaseName : opcoes.caminhoBanco;
    try {
        fb::criarBanco(caminho, banco.userName, banco.password);
    } catch (const fb::Erro &e) {
        escrever(stderr,
            QStringLiteral("vosk_svr: não foi possível criar o banco %1: %2")
                .arg(caminho, e.mensagem()));
        return 1;
    }
    escrever(stdout, QStringLiteral("vosk_svr: banco de dados criado em %1").arg(caminho));
    return 0;
}

// Asked twice on a terminal; read once from a pipe.
int comandoSenhaSuporte(const ConfigBanco &banco, bool ehPadrao)
{
    // The password is read and checked before the database is touched: a mismatch or an empty
    // password ends with code 1 and nothing written.
    const QString senha = lerSenha(QStringLiteral("Nova senha do suporte: "));
    if (entradaEhTerminal() && lerSenha(QStringLiteral("Confirme a senha: ")) != senha) {
        escrever(stderr, QStringLiteral("vosk_svr: as senhas informadas não conferem."));
        return 1;
    }
    if (senha.isEmpty()) {
        escrever(stderr, QStringLiteral("vosk_svr: a senha não pode ser vazia."));
        return 1;
    }
    QString erro;
    // Creates the default database when its file is missing, so the password can be written on a
    // fresh installation.
    if (!prepararBanco(banco, ehPadrao, &erro)) {
        escrever(stderr, erro);
        return 1;
    }
    try {
        gravarSenhaSuporte(banco, senha);
    } catch (const fb::Erro &e) {
        escrever(stderr,
            QStringLiteral("vosk_svr: não foi possível gravar a senha: %1").arg(e.mensagem()));
        return 1;
    }
    escrever(stdout, QStringLiteral("vosk_svr: senha do suporte gravada."));
    return 0;
}

int comandoInstalacaoCentral(const ConfigBanco &banco, bool ehPadrao)
{
    QString erro;
    if (!prepararBanco(banco, ehPadrao, &erro)) {
        escrever(stderr, erro);
        return 1;
    }
    ResultadoCentral r;
    try {
        r = tornarInstalacaoCentral(banco);
    } catch (const fb::Erro &e) {
        escrever(stderr,
            QStringLiteral("vosk_svr: não foi possível tornar esta a instalação central: %1")
                .arg(e.mensagem()));
        return 1;
    }
    // OutraFonte ends with code 1 and JaEra with 0, both with nothing changed; only Feita reaches
    // the message below.
    switch (r.situacao) {
    case ResultadoCentral::OutraFonte:
        escrever(stderr,
            QStringLiteral("vosk_svr: esta instalação já tem a fonte própria %1 e não passa a ser "
                           "a instalação central; nada foi alterado.")
                .arg(r.fontePropria));
        return 1;
    case ResultadoCentral::JaEra:
        escrever(stdout, QStringLiteral("vosk_svr: esta já é a instalação central."));
        return 0;
    case ResultadoCentral::Feita:
        break;
    }
    escrever(stdout,
        QStringLiteral("vosk_svr: esta passou a ser a instalação central (fonte padrão VOSK, "
                       "índice DUVAK); a configuração inicial do cliente mantém a fonte VOSK."));
    return 0;
}

int comandoGravarPorta(const OpcoesPrograma &opcoes, const QString &arquivoIni)
{
    QString erro;
    if (!gravarPorta(arquivoIni, opcoes.porta, &erro)) {
        escrever(stderr, QStringLiteral("vosk_svr: %1").arg(erro));
        return 1;
    }
    escrever(stdout,
        QStringLiteral("vosk_svr: porta %1 gravada em %2.")
            .arg(QString::number(opcoes.porta), arquivoIni));
    return 0;
}

int comandoGerarCertificado(const QString &arquivoIni)
{
    const ConfigRede rede = lerConfigRede(arquivoIni);
    // gerarCertificado reports its failures as Erro, not fb::Erro; the certificate and key paths
    // come from lerConfigRede.
    try {
        const QString impressao
            = gerarCertificado(rede.certificado, rede.chave, QHostInfo::localHostName());
        escrever(stdout,
            QStringLiteral("vosk_svr: certificado gerado em %1 (chave privada em %2, legível só "
                           "pelo dono).\nImpressão digital (SHA-256): %3\nOs clientes mostram "
                           "essa impressão digital na primeira conexão: confira-a com eles.")
                .arg(rede.certificado, rede.chave, impressao));
    } catch (const Erro &e) {
        escrever(stderr, QStringLiteral("vosk_svr: %1").arg(e.mensagem()));
        return 1;
    }
    return 0;
}

// The rights are brought in line with the table before the first client comes. The database
// engine, started by this first attachment, installs its own SIGINT/SIGTERM handlers (which shut
// it down from a thread of its own, under the sessions' feet): the server's handlers, installed
// after this, take their place. A database that can't be reached now is tried again at each
// login.
void prepararDireitos(AmbienteServidor &ambiente, const ConfigBanco &banco)
{
    try {
        fb::Attachment dono = fb::Attachment::conectar(parametrosDoDono(banco));
        ambiente.garantirDireitos(dono, banco);
        // Disconnects before the sessions begin, so the owner's attachment is not kept open while
        // serving.
        dono.desconectar();
    } catch (const fb::Erro &e) {
        escrever(stderr,
            QStringLiteral("vosk_svr: os direitos do banco não puderam ser conferidos agora: %1")
                .arg(e.mensagem()));
    }
}

// Each connection takes descriptors (its socket, the database's files): the soft limit goes as
// high as the system allows.
void elevarLimiteDeDescritores()
{
    rlimit limite {};
    // Only the soft limit moves, up to the hard one; a failed read or set leaves the limits as
    // they were and the server goes on.
    if (::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur < limite.rlim_max) {
        limite.rlim_cur = limite.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limite);
    }
}

// A server that a client started on demand ends once no connection has been open for a short
// while: a little after its last session ended, or a minute after its start when no client came.
void encerrarSemSessoes(QCoreApplication &app, const remote::Servidor &servidor, QTimer &vigia)
{
    // Both counts are in ticks of the one-second timer below. Example: a client connects at second
    // 5 and leaves at 30; ociosos restarts at 0 and reaches 10 at about second 40, when the server
    // quits. With no client at all it quits at second 60.
    constexpr int EsperaInicial = 60;
    constexpr int Carencia = 10;
    struct Estado
    {
        bool houveConexao = false;
        int ociosos = 0; // seconds without any connection
    };
    // The state lives in a shared pointer copied into the lambda, which outlives this function;
    // app and servidor are captured by reference and must outlive vigia, as they do in servir.
    auto estado = std::make_shared<Estado>();
    QObject::connect(&vigia, &QTimer::timeout, &app, [&app, &servidor, estado] {
        if (servidor.conexoesAbertas() > 0) {
            estado->houveConexao = true;
            estado->ociosos = 0;
            return;
        }
        ++estado->ociosos;
        if (estado->ociosos >= (estado->houveConexao ? Carencia : EsperaInicial)) {
            escrever(stdout,
                QStringLiteral("vosk_svr: iniciado sob demanda e sem sessões; encerrando."));
            app.quit();
        }
    });
    vigia.start(1000);
}

int servir(QCoreApplication &app, const OpcoesPrograma &opcoes, const ConfigBanco &banco,
    bool ehPadrao, const QString &arquivoIni, const QString &pasta, const CriarJanela &criarJanela,
    const Avisar &avisar)
{
    QString erro;
    // Steps run in this order: database, address, limits, TLS, rights, listening, signal handlers,
    // window; a failure in the database, the address, TLS or listening returns 1 without serving.
    if (!prepararBanco(banco, ehPadrao, &erro)) {
        escrever(stderr, erro);
        return 1;
    }
    const ConfigRede rede = lerConfigRede(arquivoIni);
    const QHostAddress endereco(rede.endereco);
    if (endereco.isNull()) {
        escrever(stderr,
            QStringLiteral("vosk_svr: endereço inválido em [SERVIDOR] ListenAddress: %1")
                .arg(rede.endereco));
        return 1;
    }
    elevarLimiteDeDescritores();
    // A port from the command line takes the settings' place when not negative; 0 lets the system
    // choose one, which servidor.porta() then reports.
    const quint16 porta = opcoes.porta >= 0 ? quint16(opcoes.porta) : rede.porta;
    // Writes the reason to standard error, hands it to avisar when one was given, and yields exit
    // code 1.
    const auto naoIniciado = [&](const QString &motivo) {
        const QString texto = QStringLiteral("O servidor VOSK não foi iniciado. %1").arg(motivo);
        escrever(stderr, QStringLiteral("vosk_svr: %1").arg(texto));
        if (avisar)
            avisar(texto);
        return 1;
    };

    // Declared before ambiente and servidor, which refer to it, so it is destroyed after them; the
    // server's factory captures ambiente by reference for every new session.
    MonitorConexoes monitor(QStringLiteral(VOSK_VERSAO));
    AmbienteServidor ambiente(monitor, arquivoIni, pasta);
    remote::Servidor servidor([&ambiente](const remote::InfoConexao &info) {
        return std::make_unique<TVOSKObjectServer>(ambiente, info);
    });
    aplicarLimites(servidor, ambiente.limites());
    QString aviso;
    // TLS is set before listening, so no connection is accepted under other settings; a warning
    // alone does not stop the start.
    if (!aplicarTls(servidor, rede, &erro, &aviso))
        return naoIniciado(erro);
    if (!aviso.isEmpty())
        escrever(stderr, QStringLiteral("vosk_svr: %1").arg(aviso));
    prepararDireitos(ambiente, banco);
    try {
        servidor.iniciar(endereco, porta);
    } catch (const std::exception &e) {
        return naoIniciado(QString::fromUtf8(e.what()));
    }
    // Must stay after prepararDireitos: installed earlier, these would be replaced by the engine's
    // handlers when the engine starts.
    encerrarComSinais(app);
    escrever(stdout,
        QStringLiteral("vosk_svr %1: escutando na porta %2 (banco %3)")
            .arg(QStringLiteral(VOSK_VERSAO), QString::number(servidor.porta()),
                banco.databaseName));

    // Holds whatever the window factory returns until servir returns; without a factory it is
    // null.
    const std::shared_ptr<void> janela
        = criarJanela ? criarJanela(monitor, arquivoIni, pasta, opcoes.sobDemanda) : nullptr;
    QTimer vigia;
    if (opcoes.sobDemanda)
        encerrarSemSessoes(app, servidor, vigia);

    // Runs until the application quits, for instance through the idle watch above; servidor.parar
    // then runs before the exit code is returned.
    const int codigo = app.exec();
    servidor.parar(); // every session rolls back what it left open
    escrever(stdout, QStringLiteral("vosk_svr: encerrado."));
    return codigo;
}

} // namespace

void aplicarLimites(remote::Servidor &servidor, const ConfigLimites &limites)
{
    // The frame limit applies to every request; the other limits go in one LimitesConexao, with
    // the login time turned from seconds to milliseconds (30 becomes 30000).
    servidor.definirLimiteRequisicao(limites.maxQuadro);
    remote::Servidor::LimitesConexao c;
    c.maxConexoes = limites.maxConexoes;
    c.maxPorEndereco = limites.maxConexoesPorEndereco;
    c.maxRequisicaoAntesLogin = limites.maxQuadroAntesLogin;
    c.tempoLogin = limites.tempoLogin * 1000;
    c.inicioAntesLogin = limites.inicioAntesLogin;
    c.taxaAntesLogin = limites.taxaAntesLogin;
    c.maxAntesLogin = limites.maxAntesLogin;
    c.maxAntesLoginPorEndereco = limites.maxAntesLoginPorEndereco;
    servidor.definirLimitesConexao(c);
}

bool aplicarTls(remote::Servidor &servidor, const ConfigRede &rede, QString *erro, QString *aviso)
{
    const bool alemDaMaquina = !remote::enderecoLocal(QHostAddress(rede.endereco));
    // With neither file present, a server bound to this machine runs without TLS, while one
    // reachable from elsewhere refuses to start; if only one file exists, loading is tried below.
    if (!QFile::exists(rede.certificado) && !QFile::exists(rede.chave)) {
        if (!alemDaMaquina)
            return true;
        *erro = QStringLiteral("Ele escuta em %1 (ListenAddress em vosk_svr.ini), além desta "
                               "máquina, onde as conexões usam TLS, e não há certificado em "
                               "\"%2\". Gere-o com \"vosk_svr --gerar-certificado\".")
                    .arg(rede.endereco, rede.certificado);
        return false;
    }
    remote::Servidor::ConfigTls tls;
    try {
        tls.identidade = remote::carregarIdentidade(rede.certificado, rede.chave);
    } catch (const remote::ErroConexao &e) {
        // A certificate that cannot be loaded stops a server reachable from elsewhere; one bound
        // to this machine starts without TLS and only warns.
        const QString motivo = QStringLiteral("Conexões seguras (TLS): %1").arg(e.mensagem());
        if (alemDaMaquina) {
            *erro = motivo;
            return false;
        }
        *aviso = motivo + QStringLiteral(" As conexões desta máquina seguem sem TLS.");
        return true;
    }
    // Group or other access to the private key brings a warning only; TLS is still enabled.
    if (QFile::permissions(rede.chave)
        & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
        *aviso = QStringLiteral("a chave privada \"%1\" pode ser lida por outros usuários desta "
                                "máquina: deixe-a legível só pelo dono (chmod 600).")
                     .arg(rede.chave);
    servidor.definirTls(tls);
    return true;
}

OpcoesPrograma lerOpcoes(const QStringList &argumentos)
{
    // Starts at 1 to skip the program name; the last command given wins, and the first error stops
    // the scan.
    OpcoesPrograma o;
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString &a = argumentos.at(i);
        const bool haProximo = i + 1 < argumentos.size();
        // A -platform, --porta or --gravar-porta with nothing after it falls through to the last
        // branch and is reported as an unknown option.
        if (a == QLatin1String("-platform") && haProximo) {
            ++i; // Qt's own, left here when no window system was started
        } else if (a == QLatin1String("--criar-banco")) {
            o.comando = OpcoesPrograma::CriarBanco;
            // The next argument is the path unless it starts with '-', so "--criar-banco --porta
            // 1" creates the database named in the settings.
            if (haProximo && !argumentos.at(i + 1).startsWith(u'-'))
                o.caminhoBanco = argumentos.at(++i);
        } else if (a == QLatin1String("--senha-suporte")) {
            o.comando = OpcoesPrograma::SenhaSuporte;
        } else if (a == QLatin1String("--gerar-certificado")) {
            o.comando = OpcoesPrograma::GerarCertificado;
        } else if (a == QLatin1String("--instalacao-central")) {
            o.comando = OpcoesPrograma::InstalacaoCentral;
        } else if ((a == QLatin1String("--porta") || a == QLatin1String("--gravar-porta"))
            && haProximo) {
            const bool gravar = a == QLatin1String("--gravar-porta");
            if (gravar)
                o.comando = OpcoesPrograma::GravarPorta;
            bool ok = false;
            // Text that is no number, such as "abc", fails the conversion and is refused like
            // 70000 or a negative port.
            o.porta = argumentos.at(++i).toInt(&ok);
            // a port written for later starts is a real one; 0 (any free port) serves now only
            if (!ok || o.porta < (gravar ? 1 : 0) || o.porta > 65535)
                o.erro = QStringLiteral("Porta inválida: %1").arg(argumentos.at(i));
        } else if (a == QLatin1String("--sob-demanda")) {
            o.sobDemanda = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.comando = OpcoesPrograma::Ajuda;
        } else {
            o.erro = QStringLiteral("Opção desconhecida: %1").arg(a);
        }
        if (!o.erro.isEmpty())
            break;
    }
    return o;
}

QString textoAjuda()
{
    return QStringLiteral(
        "Uso: vosk_svr [-platform offscreen] [--porta N] [--sob-demanda]\n"
        "     vosk_svr --criar-banco [caminho]   cria um banco de dados a partir do esquema\n"
        "     vosk_svr --senha-suporte           lê a senha do suporte da entrada padrão\n"
        "     vosk_svr --gerar-certificado       gera o certificado das conexões seguras (TLS)\n"
        "     vosk_svr --gravar-porta N          grava a porta N em vosk_svr.ini (servidor e "
        "clientes desta máquina)\n"
        "     vosk_svr --instalacao-central      torna esta a instalação central (fonte VOSK), "
        "antes da configuração inicial\n"
        "As configurações ficam em vosk_svr.ini, ao lado do programa.");
}

bool prepararBanco(const ConfigBanco &banco, bool ehPadrao, QString *erro)
{
    // Only the default database is created, and only when its file is missing; any other database,
    // local or remote, is left for its connection to report.
    if (!ehPadrao || QFile::exists(banco.databaseName))
        return true;
    try {
        fb::criarBanco(banco.databaseName, banco.userName, banco.password);
    } catch (const fb::Erro &e) {
        *erro = QStringLiteral("vosk_svr: não foi possível criar o banco %1: %2")
                    .arg(banco.databaseName, e.mensagem());
        return false;
    }
    return true;
}

void gravarSenhaSuporte(const ConfigBanco &banco, const QString &senha)
{
    // Connects as the owner; the transaction's block closes before desconectar, so the transaction
    // is gone before the attachment ends.
    fb::Attachment anexo = fb::Attachment::conectar(parametrosDoDono(banco));
    {
        fb::Transaction t(anexo);
        // Matching on the login, an existing 'suporte' keeps its name and role and gets only the
        // new hash; a missing one is inserted with the default name and role ro_admin.
        fb::executar(t,
            QStringLiteral("UPDATE OR INSERT INTO tb_usuario (user_tx_login, "
                           "user_nm_completo, user_tx_role, user_tx_password) "
                           "VALUES ('suporte', COALESCE((SELECT user_nm_completo FROM "
                           "tb_usuario WHERE user_tx_login = 'suporte'), 'Suporte "
                           "Técnico do VOSK'), COALESCE((SELECT user_tx_role FROM "
                           "tb_usuario WHERE user_tx_login = 'suporte'), 'ro_admin'), "
                           ":hash) MATCHING (user_tx_login)"),
            {{QStringLiteral("hash"), HashSenha(senha)}});
        t.commit();
    }
    anexo.desconectar();
}

ResultadoCentral tornarInstalacaoCentral(const ConfigBanco &banco)
{
    ResultadoCentral r;
    fb::Attachment anexo = fb::Attachment::conectar(parametrosDoDono(banco));
    {
        fb::Transaction t(anexo);
        const packet::Dataset config = fb::consultar(t,
            QStringLiteral("SELECT TRIM(conf_sg_fonte_padrao), TRIM(conf_sg_indice_1) FROM "
                           "tb_config"));
        // No row in tb_config, or a value that is not text (a NULL), counts as empty.
        const auto texto = [&config](int coluna) {
            if (config.rows.empty())
                return QString();
            const auto *v = std::get_if<QString>(&config.rows.front().at(size_t(coluna)));
            return v ? *v : QString();
        };
        const QString fonte = texto(0);
        // Example: source "ABC" gives OutraFonte and nothing is written; "VOSK" with index "DUVAK"
        // gives JaEra; an empty source, or VOSK with another index, is set to both.
        if (!fonte.isEmpty() && fonte != QLatin1String("VOSK")) {
            r = {ResultadoCentral::OutraFonte, fonte};
        } else if (fonte == QLatin1String("VOSK") && texto(1) == QLatin1String("DUVAK")) {
            r.situacao = ResultadoCentral::JaEra;
        } else {
            fb::executar(t,
                QStringLiteral("UPDATE tb_config SET conf_sg_fonte_padrao = 'VOSK', "
                               "conf_sg_indice_1 = 'DUVAK'"));
        }
        // Committed in every case; only the update branch has changes to keep.
        t.commit();
    }
    anexo.desconectar();
    return r;
}

bool gravarPorta(const QString &arquivoIni, int porta, QString *erro)
{
    // The port goes into [SERVIDOR] Porta; a failure of salvar reaches the caller as false with
    // its reason in erro.
    IniFile ini(arquivoIni);
    ini.gravarInteiro(QStringLiteral("SERVIDOR"), QStringLiteral("Porta"), porta);
    return ini.salvar(erro);
}

int executarPrograma(QCoreApplication &app, const CriarJanela &criarJanela, const Avisar &avisar)
{
    app.setApplicationName(QStringLiteral("vosk_svr"));
    const OpcoesPrograma opcoes = lerOpcoes(app.arguments());
    // A bad option exits with 2 after the error and the help text; --help exits with 0.
    if (!opcoes.erro.isEmpty()) {
        escrever(stderr, QStringLiteral("vosk_svr: %1\n%2").arg(opcoes.erro, textoAjuda()));
        return 2;
    }
    if (opcoes.comando == OpcoesPrograma::Ajuda) {
        escrever(stdout, textoAjuda());
        return 0;
    }
    const QString pasta = QCoreApplication::applicationDirPath();
    const QString arquivoIni = caminhoIni(pasta);
    // The certificate and port commands use only the settings file, so they run before the
    // database settings are read or the engine is prepared.
    if (opcoes.comando == OpcoesPrograma::GerarCertificado)
        return comandoGerarCertificado(arquivoIni);
    if (opcoes.comando == OpcoesPrograma::GravarPorta)
        return comandoGravarPorta(opcoes, arquivoIni);
    const ConfigBanco banco = lerConfigBanco(arquivoIni, pasta);
    // Compares the paths as text: the same file written another way does not count as the default
    // database.
    const bool ehPadrao = banco.databaseName == bancoPadrao(pasta);
    // The embedded engine opens databases in the folder of the one it serves (or creates) only.
    MotorEmbarcado motor;
    // The engine may open only the folder of this target, so with "--criar-banco /dados/x.fdb" it
    // is /dados that is allowed, not the settings' folder.
    const QString alvo
        = opcoes.comando == OpcoesPrograma::CriarBanco && !opcoes.caminhoBanco.isEmpty()
        ? opcoes.caminhoBanco
        : banco.databaseName;
    QString erro;
    // A remote database needs no embedded engine, so motor stays unprepared; motor lives until
    // this function returns, keeping its folder while the database is used.
    if (bancoLocal(alvo) && !motor.preparar(QFileInfo(alvo).absolutePath(), &erro)) {
        escrever(stderr, QStringLiteral("vosk_svr: %1").arg(erro));
        return 1;
    }
    switch (opcoes.comando) {
    case OpcoesPrograma::CriarBanco:
        return comandoCriarBanco(opcoes, banco);
    case OpcoesPrograma::SenhaSuporte:
        return comandoSenhaSuporte(banco, ehPadrao);
    case OpcoesPrograma::InstalacaoCentral:
        return comandoInstalacaoCentral(banco, ehPadrao);
    default:
        return servir(app, opcoes, banco, ehPadrao, arquivoIni, pasta, criarJanela, avisar);
    }
}

} // namespace vosk::server
