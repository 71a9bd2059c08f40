/*
 * Parses the rights table text into one DireitoObjeto per row. Each line that is neither blank nor
 * a '#' comment is an object name, followed either by "por:" and caller procedures or by one
 * rights column per role in PapeisDoBanco. Any format error throws with the line counted from 1.
 * tabelaDeDireitos reads the resource and then parses it.
 */
#include "database/Direitos.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace vosk::database {

namespace {

bool letrasValidas(const QString &d)
{
    // The letters must appear in S, I, U, D order, each at most once, or X stands alone: "SU"
    // passes and "US" does not.
    static const QRegularExpression re(QStringLiteral("^(S?I?U?D?|X)$"));
    return re.match(d).hasMatch();
}

[[noreturn]] void recusar(int linha, const QString &motivo)
{
    throw std::runtime_error(
        QStringLiteral("direitos.txt, linha %1: %2").arg(linha).arg(motivo).toStdString());
}

} // namespace

bool DireitoObjeto::procedimento() const
{
    // A row with callers, or with X in any role column, is a procedure.
    if (!chamadores.isEmpty())
        return true;
    for (const QString &d : direitos) {
        if (d == QLatin1String("X"))
            return true;
    }
    return false;
}

QString textoDosDireitos()
{
    QFile f(QStringLiteral(":/database/direitos.txt"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("direitos.txt não encontrado nos recursos do programa");
    return QString::fromUtf8(f.readAll());
}

std::vector<DireitoObjeto> tabelaDeDireitos()
{
    return lerDireitos(textoDosDireitos());
}

std::vector<DireitoObjeto> lerDireitos(const QString &texto)
{
    std::vector<DireitoObjeto> r;
    const QStringList linhas = texto.split(u'\n');
    for (int i = 0; i < linhas.size(); ++i) {
        // Trimming also drops the '\r' of a CRLF line.
        const QString linha = linhas.at(i).trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        // Any run of blanks separates the columns.
        const QStringList partes = linha.split(QRegularExpression(QStringLiteral("\\s+")));
        DireitoObjeto o;
        // Lowered, so the duplicate check below ignores case.
        o.objeto = partes.at(0).toLower();
        if (partes.size() > 1 && partes.at(1) == QLatin1String("por:")) {
            o.chamadores = partes.mid(2);
            for (QString &c : o.chamadores)
                c = c.toLower();
            if (o.chamadores.isEmpty())
                recusar(i + 1, QStringLiteral("nenhum procedimento depois de \"por:\""));
        } else {
            // With the five roles a row needs six parts: the object and one column each.
            if (partes.size() != qsizetype(PapeisDoBanco.size()) + 1)
                recusar(i + 1,
                    QStringLiteral("esperadas %1 colunas de direitos").arg(PapeisDoBanco.size()));
            for (size_t p = 0; p < PapeisDoBanco.size(); ++p) {
                const QString d = partes.at(qsizetype(p) + 1);
                if (d != QLatin1String("-") && !letrasValidas(d))
                    recusar(i + 1, QStringLiteral("direito desconhecido \"%1\"").arg(d));
                // "-" is stored as empty, meaning no right.
                o.direitos[p] = d == QLatin1String("-") ? QString() : d;
            }
        }
        // Each row is compared with all earlier rows, so a repeat anywhere in the text is refused.
        for (const DireitoObjeto &anterior : r) {
            if (anterior.objeto == o.objeto)
                recusar(i + 1, QStringLiteral("%1 aparece duas vezes").arg(o.objeto));
        }
        r.push_back(std::move(o));
    }
    return r;
}

} // namespace vosk::database
