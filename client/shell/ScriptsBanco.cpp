#include "client/shell/ScriptsBanco.h"

#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Mensagem.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"

#include <QDir>
#include <QFile>

namespace vosk::shell {

namespace {

const QString Pergunta = QStringLiteral("Existe atualizações necessárias ao Banco de Dados do VOSK "
                                        "para serem executadas, deseja executá-las agora?");
const QString Sucesso = QStringLiteral("A atualização foi executada com sucesso. Bom Trabalho!");

// e.g. ("Executando o script", "a.sql", 3, 10) gives "Executando o script <a.sql> linha 3 de
// 10...".
QString legenda(const char *acao, const QString &nome, int linha, int total)
{
    return QStringLiteral("%1 <%2> linha %3 de %4...")
        .arg(QLatin1String(acao), nome, QString::number(linha), QString::number(total));
}

void escrever(const QString &texto)
{
    // With no wait dialog the text is dropped rather than failing.
    if (TDlgEsperaForm *dlg = DlgEsperaForm())
        dlg->definirLegenda(texto);
}

void avancar()
{
    if (TDlgEsperaForm *dlg = DlgEsperaForm())
        dlg->avancar();
}

} // namespace

QString VersaoDoScript(const QStringList &linhas)
{
    for (const QString &l : linhas) {
        // igual > 0 needs a non-empty name before '=', so a line starting with '=' is skipped. The
        // first matching line wins, e.g. " versao = 12 " gives "12".
        const qsizetype igual = l.indexOf(u'=');
        if (igual > 0
            && l.left(igual).trimmed().compare(QLatin1String("Versao"), Qt::CaseInsensitive) == 0)
            return l.mid(igual + 1).trimmed();
    }
    // A script with no such line has an empty version, which counts as applied only if the empty
    // string is in the recorded set.
    return QString();
}

bool AbreBloco(const QString &linha, const QString &tipoBanco)
{
    return !tipoBanco.isEmpty() && linha.startsWith(QLatin1String("/*") + tipoBanco);
}

// A FIFO or a device named like a script (a link in the folder may point to one) is not read:
// it is left in place, as a file that can't be opened is.
QStringList LinhasDoArquivo(const QString &caminho, bool *ok)
{
    // Judged on what is opened, so a name swapped for a link to a FIFO meanwhile is not waited on.
    std::unique_ptr<QFile> f;
    try {
        // A thrown Erro is treated like a null result: the file counts as unread.
        f = AbrirArquivoComum(caminho);
    } catch (const Erro &) { }
    if (ok)
        *ok = f != nullptr;
    if (!f)
        return {};
    QString texto = QString::fromUtf8(f->readAll());
    // Dropping '\r' lets files with CRLF endings split the same as LF ones.
    texto.remove(u'\r');
    QStringList linhas = texto.split(u'\n');
    // A final newline would leave an empty last element, e.g. "a\nb\n" splits into three items;
    // removing it keeps the progress total equal to the real line count.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

AplicadorScripts::AplicadorScripts(
    QString pasta, QString tipoBanco, QSet<QString> versoesAplicadas, Executor executor)
    : m_pasta(std::move(pasta))
    , m_tipoBanco(std::move(tipoBanco))
    , m_versoes(std::move(versoesAplicadas))
    , m_executor(std::move(executor))
{ }

QList<std::pair<QString, QStringList>> AplicadorScripts::arquivos() const
{
    QList<std::pair<QString, QStringList>> lidos;
    const QDir pasta(m_pasta);
    for (const QString &nome :
        pasta.entryList({QStringLiteral("*.sql")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        bool lido = false;
        QStringList linhas = LinhasDoArquivo(pasta.filePath(nome), &lido);
        if (lido)
            lidos.append({nome, std::move(linhas)});
    }
    return lidos;
}

AplicadorScripts::Resultado AplicadorScripts::avisarPendentes()
{
    m_resultado = {};
    for (const auto &[nome, linhas] : arquivos())
        m_resultado.arquivosPendentes += !m_versoes.contains(VersaoDoScript(linhas));
    if (m_resultado.arquivosPendentes > 0)
        Mensagem(QStringLiteral("Há atualizações do banco de dados aguardando o administrador "
                                "do sistema: elas serão executadas no próximo acesso de um "
                                "usuário com perfil Administrador."),
            TipoMensagem::Informacao, BotaoOk);
    return m_resultado;
}

AplicadorScripts::Resultado AplicadorScripts::executar()
{
    m_resultado = {};
    const QDir pasta(m_pasta);
    for (const auto &[nome, linhas] : arquivos()) {
        // A recorded version is deleted without asking the user.
        if (m_versoes.contains(VersaoDoScript(linhas))) {
            QFile::remove(pasta.filePath(nome));
            ++m_resultado.arquivosDescartados;
            continue;
        }
        // Declining returns at once: the wait dialog is left as it is, no success message is
        // shown, and later files are not looked at.
        if (!perguntar())
            return m_resultado; // the files stay for the next login
        if (executarArquivo(nome, linhas)) {
            QFile::remove(pasta.filePath(nome));
            ++m_resultado.arquivosAplicados;
        } else {
            // The loop goes on with the next file. The user is not asked again, since perguntou is
            // already set.
            ++m_resultado.arquivosComFalha;
        }
    }
    if (TDlgEsperaForm *dlg = DlgEsperaForm())
        dlg->encerrarProgresso();
    FecharEspera();
    // aceitou stays false when nothing was pending, so deleting only applied files shows no
    // message. One failure among several files also suppresses it.
    if (m_resultado.aceitou && m_resultado.arquivosComFalha == 0)
        Mensagem(Sucesso, TipoMensagem::Informacao, BotaoOk);
    return m_resultado;
}

bool AplicadorScripts::perguntar()
{
    if (!m_resultado.perguntou) {
        m_resultado.perguntou = true;
        m_resultado.aceitou
            = Mensagem(Pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) == BotaoSim;
    }
    return m_resultado.aceitou;
}

bool AplicadorScripts::executarArquivo(const QString &nome, const QStringList &linhas)
{
    const int total = int(linhas.size());
    // Every line counts toward the total, including lines outside any block, so the bar reaches
    // the end when the file runs through.
    CriarDlgEspera()->iniciarProgresso(total, legenda("Carregando script", nome, 0, total));
    MostrarEspera();
    int contador = 0;
    qsizetype i = 0;
    while (i < linhas.size()) {
        // Lines outside a matching block, including the contents of blocks for other kinds, are
        // counted and skipped, never sent.
        if (!AbreBloco(linhas.at(i), m_tipoBanco)) {
            ++i;
            ++contador;
            escrever(legenda("Executando o script", nome, contador, total));
            avancar();
            continue;
        }
        ++i;
        ++contador;
        QStringList bloco;
        while (i < linhas.size() && !linhas.at(i).startsWith(QLatin1String("/*"))) {
            bloco.append(linhas.at(i++));
            ++contador;
            escrever(legenda("Carregando script", nome, contador, total));
            avancar();
        }
        // An opener followed straight by another opener or by the end of the file sends nothing.
        if (bloco.isEmpty())
            continue;
        escrever(legenda("Executando script", nome, contador, total));
        const QString status = m_executor(bloco.join(u'\n'));
        // Anything but exactly "OK" is a refusal. Blocks of this file already accepted have run,
        // and they are sent again when the kept file is retried.
        if (status != QLatin1String("OK")) {
            Mensagem(QStringLiteral("O script <%1> não foi executado e será mantido para a "
                                    "próxima conexão. O servidor informou:\n%2")
                         .arg(nome, status),
                TipoMensagem::Erro, BotaoOk);
            MostrarEspera();
            return false;
        }
    }
    return true;
}

} // namespace vosk::shell
