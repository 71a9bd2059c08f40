#include "client/pricebase/SiglaFonte.h"

#include "client/pricebase/PastaImagens.h"

namespace vosk::pricebase {

QString ProblemaSiglaFonte(const QString &sigla)
{
    static const QString Proibidos = QStringLiteral("/\\<>:\"|?*");
    if (sigla.trimmed().isEmpty())
        return QStringLiteral("Informe a sigla da fonte.");
    if (sigla != sigla.trimmed())
        return QStringLiteral("A sigla da fonte não pode começar nem terminar com espaços.");
    if (sigla == QLatin1String(".") || sigla.contains(QLatin1String("..")))
        return QStringLiteral("A sigla da fonte não pode ser \".\" nem conter \"..\".");
    for (const QChar c : sigla) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return QStringLiteral("A sigla da fonte não pode conter caracteres de controle.");
        if (Proibidos.contains(c)) {
            return QStringLiteral("A sigla da fonte não pode conter o caractere \"%1\": os "
                                  "caracteres / \\ < > : \" | ? * não são aceitos em nomes de "
                                  "arquivos, e a sigla dá nome às pastas e arquivos das imagens.")
                .arg(c);
        }
    }
    // Whatever the picture routines would refuse (a dot at an end, ...) is refused here too, so
    // a source saved here always has its pictures.
    if (!SiglaSeguraParaArquivo(sigla))
        return MensagemSiglaInsegura(sigla);
    return {};
}

} // namespace vosk::pricebase
