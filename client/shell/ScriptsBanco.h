#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace vosk::shell {

// The "Versao" value of a script (its name=value line; the name matched regardless of case).
QString VersaoDoScript(const QStringList &linhas);

// True when the line opens a block of this database kind: "/*" immediately followed by it.
bool AbreBloco(const QString &linha, const QString &tipoBanco);

// The lines of a script file, without carriage returns.
QStringList LinhasDoArquivo(const QString &caminho, bool *ok = nullptr);

// Applies the pending database scripts of a folder ("*.sql", by name) through the server,
// each block of the current database kind on its own: a script whose version is recorded
// (kind "B") is deleted unapplied; before the first one that must run the user is asked once.
// A block the server refuses stops its file, which is kept, and the server's status is shown;
// the success message comes only when every block of every file succeeded.
class AplicadorScripts
{
public:
    // Runs one block; the server's status ("OK" or the reason it refused).
    using Executor = std::function<QString(const QString &bloco)>;

    AplicadorScripts(
        QString pasta, QString tipoBanco, QSet<QString> versoesAplicadas, Executor executor);

    struct Resultado
    {
        bool perguntou = false;
        bool aceitou = false;
        int arquivosAplicados = 0; // run to the end and deleted
        int arquivosDescartados = 0; // already applied, deleted
        int arquivosComFalha = 0; // kept
        int arquivosPendentes = 0; // left for the administrator (avisarPendentes)
    };
    Resultado executar();
    // For a user whose role may not run scripts (only the administrator's may): nothing runs
    // and no file is touched; when some file is still to be applied, the user is told once
    // that it waits for the administrator's next login.
    Resultado avisarPendentes();

private:
    // The script files of the folder, by name, with their lines; those that can't be read are
    // left out.
    QList<std::pair<QString, QStringList>> arquivos() const;
    bool executarArquivo(const QString &nome, const QStringList &linhas);
    bool perguntar();

    QString m_pasta;
    QString m_tipoBanco;
    QSet<QString> m_versoes;
    Executor m_executor;
    Resultado m_resultado;
};

} // namespace vosk::shell
