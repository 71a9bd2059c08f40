/*
 * Reads a settings text into a list of sections, each holding its raw lines with the key each line
 * carries, so that writing back reproduces every untouched line as read. The constructor fills the
 * list through ler(). The first section has no header and collects the lines before any "[name]".
 * Lookups go through indiceSecao and indiceLinha, and the first case-insensitive match wins.
 * Writers rewrite or insert raw line text, creating missing sections through obterSecao, and
 * texto() and salvar() join the lines again.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cctype>
#include <cmath>

namespace vosk {

namespace {

// Used for both section and key names, so "[Geral]" and "geral" are the same section.
bool mesmoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Called on trimmed text, so indented comments count too.
bool ehComentario(const QString &t)
{
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// The key of a "key=value" line, or an empty text for any other line.
QString chaveDaLinha(const QString &linha)
{
    const QString t = linha.trimmed();
    if (t.isEmpty() || ehComentario(t) || t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype igual = t.indexOf(QLatin1Char('='));
    // A line with no '=' or with '=' first has no key. For example, "=abc" gives igual 0 and stays
    // plain text, and "a b = c" gives the key "a b".
    return igual <= 0 ? QString() : t.left(igual).trimmed();
}

QString valorDaLinha(const QString &linha)
{
    // Only called for keyed lines, so an '=' is always present. One enclosing pair of quotes is
    // removed, so the line `nome = " a "` reads as " a ".
    QString v = linha.mid(linha.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return v;
}

QString umaLinha(QString valor)
{
    // Each CR and LF becomes one blank, so "a\r\nb" becomes "a  b".
    valor.replace(QLatin1Char('\r'), QLatin1Char(' '));
    valor.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return valor;
}

// A value that reading would change (blanks at its ends, enclosing quotes) goes in quotes.
QString valorGravado(const QString &valor)
{
    const QString v = umaLinha(valor);
    const bool entreAspas
        = v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'));
    // The written form reads back unchanged. For example, " x" is written as "\" x\"" and reads as
    // " x", and "\"a\"" is written as "\"\"a\"\"" and reads as "\"a\"".
    if (v != v.trimmed() || entreAspas)
        return QLatin1Char('"') + v + QLatin1Char('"');
    return v;
}

// "1.234,56", "1234,56" and "1234.56": the last of ',' and '.' separates the decimals.
QString realComPonto(QString v)
{
    // For "1.234,56", virgula is 5 and ponto is 1, so the dots go and the comma becomes a point,
    // giving "1234.56". For "1,234.56" the commas go. Text with neither character comes back
    // unchanged.
    const qsizetype virgula = v.lastIndexOf(QLatin1Char(','));
    const qsizetype ponto = v.lastIndexOf(QLatin1Char('.'));
    if (virgula > ponto) {
        v.remove(QLatin1Char('.'));
        v.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (virgula >= 0) {
        v.remove(QLatin1Char(','));
    }
    return v;
}

} // namespace

IniFile::IniFile(const QString &caminho)
    : m_caminho(caminho)
    , m_secoes(1)
{
    QFile arquivo(caminho);
    if (arquivo.open(QIODevice::ReadOnly))
        ler(QString::fromUtf8(arquivo.readAll()));
}

void IniFile::ler(const QString &conteudo)
{
    QString texto = conteudo;
    // A UTF-8 byte order mark would otherwise hide the first header or key.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // A final newline leaves one empty item. For example, "a\n" splits to ["a", ""] and becomes
    // ["a"], and texto() writes "a\n" again rather than adding a blank line on each save.
    if (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    for (const QString &linha : std::as_const(linhas)) {
        const QString t = linha.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            // The name inside the brackets is trimmed, but the header line itself is kept as read
            // for texto().
            m_secoes.push_back(Secao {t.mid(1, t.size() - 2).trimmed(), linha, {}});
            continue;
        }
        // Comments and blank lines are kept as lines of the current section too, so their order
        // survives a save.
        m_secoes.back().linhas.push_back(Linha {linha, chaveDaLinha(linha)});
    }
}

int IniFile::indiceSecao(const QString &nome) const
{
    for (std::size_t i = 0; i < m_secoes.size(); ++i) {
        // The headerless first section is skipped, so keys before the first header can't be
        // reached by any name.
        if (!m_secoes[i].cabecalho.isEmpty() && mesmoNome(m_secoes[i].nome, nome))
            return int(i);
    }
    return -1;
}

int IniFile::indiceLinha(const Secao &secao, const QString &chave)
{
    for (std::size_t i = 0; i < secao.linhas.size(); ++i) {
        // Keyless lines are skipped; with duplicate keys only the first is ever read or rewritten.
        if (!secao.linhas[i].chave.isEmpty() && mesmoNome(secao.linhas[i].chave, chave))
            return int(i);
    }
    return -1;
}

IniFile::Secao &IniFile::obterSecao(const QString &nome)
{
    if (const int i = indiceSecao(nome); i >= 0)
        return m_secoes[i];
    // A blank line between the last section and the new one.
    Secao &ultima = m_secoes.back();
    // No blank line is added when the file is still empty, so a new file starts with its header.
    if (!ultima.linhas.empty() || !ultima.cabecalho.isEmpty()) {
        if (ultima.linhas.empty() || !ultima.linhas.back().texto.trimmed().isEmpty())
            ultima.linhas.push_back(Linha {});
    }
    m_secoes.push_back(Secao {nome, QLatin1Char('[') + nome + QLatin1Char(']'), {}});
    // push_back can reallocate m_secoes, so no reference to an earlier Secao may be held across
    // this call.
    return m_secoes.back();
}

const IniFile::Linha *IniFile::procurarLinha(const QString &secao, const QString &chave) const
{
    const int s = indiceSecao(secao);
    if (s < 0)
        return nullptr;
    const int l = indiceLinha(m_secoes[s], chave);
    // The pointer is valid only until m_secoes or that section's lines change.
    return l < 0 ? nullptr : &m_secoes[s].linhas[l];
}

QString IniFile::valorBruto(const QString &secao, const QString &chave, bool *existe) const
{
    const Linha *l = procurarLinha(secao, chave);
    *existe = l != nullptr;
    return l ? valorDaLinha(l->texto) : QString();
}

bool IniFile::existeSecao(const QString &secao) const
{
    return indiceSecao(secao) >= 0;
}

bool IniFile::existeChave(const QString &secao, const QString &chave) const
{
    return procurarLinha(secao, chave) != nullptr;
}

QStringList IniFile::secoes() const
{
    QStringList nomes;
    for (const Secao &s : m_secoes) {
        if (!s.cabecalho.isEmpty())
            nomes.append(s.nome);
    }
    return nomes;
}

QStringList IniFile::chaves(const QString &secao) const
{
    QStringList nomes;
    if (const int s = indiceSecao(secao); s >= 0) {
        for (const Linha &l : m_secoes[s].linhas) {
            if (!l.chave.isEmpty())
                nomes.append(l.chave);
        }
    }
    return nomes;
}

QString IniFile::lerTexto(const QString &secao, const QString &chave, const QString &padrao) const
{
    bool existe = false;
    const QString v = valorBruto(secao, chave, &existe);
    // A present but empty value ("k=") gives "", not the default.
    return existe ? v : padrao;
}

int IniFile::lerInteiro(const QString &secao, const QString &chave, int padrao) const
{
    bool ok = false;
    // An empty value, non-digits or a number outside int give ok false and so the default.
    const int v = lerTexto(secao, chave).toInt(&ok);
    return ok ? v : padrao;
}

double IniFile::lerReal(const QString &secao, const QString &chave, double padrao) const
{
    bool ok = false;
    const double v = realComPonto(lerTexto(secao, chave)).toDouble(&ok);
    // Any infinite or NaN result also gives the default.
    return ok && std::isfinite(v) ? v : padrao;
}

bool IniFile::lerLogico(const QString &secao, const QString &chave, bool padrao) const
{
    static const QStringList verdadeiros
        = {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("sim"),
            QStringLiteral("yes"), QStringLiteral("s"), QStringLiteral("verdadeiro")};
    static const QStringList falsos = {QStringLiteral("0"), QStringLiteral("false"),
        QStringLiteral("não"), QStringLiteral("nao"), QStringLiteral("no"), QStringLiteral("n"),
        QStringLiteral("falso")};
    // The value is already trimmed; it must equal a listed word exactly apart from case, so an
    // empty value or "2" gives the default.
    const QString v = lerTexto(secao, chave);
    if (verdadeiros.contains(v, Qt::CaseInsensitive))
        return true;
    if (falsos.contains(v, Qt::CaseInsensitive))
        return false;
    return padrao;
}

QByteArray IniFile::lerCifrado(const QString &secao, const QString &chave) const
{
    const QByteArray hex = lerTexto(secao, chave).toLatin1();
    for (const char c : hex) {
        // Any non-hex character, including '?' from toLatin1 for a character outside Latin-1,
        // gives an empty array.
        if (!std::isxdigit(uchar(c)))
            return QByteArray();
    }
    // An odd length also gives an empty array, so a missing, empty or malformed value all come
    // back empty.
    return hex.size() % 2 == 0 ? QByteArray::fromHex(hex) : QByteArray();
}

void IniFile::gravarTexto(const QString &secao, const QString &chave, const QString &valor)
{
    const QString nomeChave = umaLinha(chave).trimmed();
    // A key that is empty after cleaning is ignored silently, and no section is created for it.
    if (nomeChave.isEmpty())
        return;
    Secao &s = obterSecao(umaLinha(secao).trimmed());
    if (const int i = indiceLinha(s, nomeChave); i >= 0) {
        Linha &l = s.linhas[i];
        // The line is rebuilt from the key, so indentation and blanks around '=' are not kept.
        l.texto = l.chave + QLatin1Char('=') + valorGravado(valor); // keeps the key's own spelling
        return;
    }
    // After the section's last key, or before its trailing blank lines when it has none.
    auto pos = s.linhas.end();
    // For example, the lines [a=1, "", ";c", ""] back up to index 1, giving [a=1, b=2, "", ";c",
    // ""]. For [";x", ""], with no keys, the second loop stops before the blank and gives [";x",
    // b=2, ""].
    while (pos != s.linhas.begin() && std::prev(pos)->chave.isEmpty())
        --pos;
    if (pos == s.linhas.begin()) {
        pos = s.linhas.end();
        while (pos != s.linhas.begin() && std::prev(pos)->texto.trimmed().isEmpty())
            --pos;
    }
    s.linhas.insert(pos, Linha {nomeChave + QLatin1Char('=') + valorGravado(valor), nomeChave});
}

void IniFile::gravarInteiro(const QString &secao, const QString &chave, int valor)
{
    gravarTexto(secao, chave, QString::number(valor));
}

void IniFile::gravarReal(const QString &secao, const QString &chave, double valor)
{
    // Fifteen significant digits write 0.1 as "0.1", which lerReal reads back with its point.
    gravarTexto(secao, chave, QString::number(valor, 'g', 15));
}

void IniFile::gravarLogico(const QString &secao, const QString &chave, bool valor)
{
    // 1 and 0 are the first words lerLogico accepts.
    gravarTexto(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::gravarCifrado(const QString &secao, const QString &chave, const QByteArray &valor)
{
    // The lowercase hex has even length, as lerCifrado requires.
    gravarTexto(secao, chave, QString::fromLatin1(valor.toHex()));
}

void IniFile::apagarChave(const QString &secao, const QString &chave)
{
    const int s = indiceSecao(secao);
    // A missing section is not created. A section emptied of keys stays, with its header.
    if (s < 0)
        return;
    auto &linhas = m_secoes[s].linhas;
    if (const int l = indiceLinha(m_secoes[s], chave); l >= 0)
        linhas.erase(linhas.begin() + l);
}

void IniFile::apagarSecao(const QString &secao)
{
    // Every section of that name goes, with its comments; the headerless first section never
    // matches.
    std::erase_if(m_secoes,
        [&](const Secao &s) { return !s.cabecalho.isEmpty() && mesmoNome(s.nome, secao); });
}

QString IniFile::texto() const
{
    QString t;
    for (const Secao &s : m_secoes) {
        if (!s.cabecalho.isEmpty())
            t += s.cabecalho + QLatin1Char('\n');
        for (const Linha &l : s.linhas)
            t += l.texto + QLatin1Char('\n');
    }
    return t;
}

bool IniFile::salvar(QString *erro) const
{
    // QSaveFile writes to a temporary file that commit() puts in place, so a failure at any step
    // leaves the old file untouched.
    QSaveFile arquivo(m_caminho);
    const QByteArray dados = texto().toUtf8();
    // Settings hold passwords (enciphered or not): a new file is its owner's alone; an existing
    // one keeps the permissions it was given.
    const bool novo = !QFileInfo::exists(m_caminho);
    if (arquivo.open(QIODevice::WriteOnly)
        && (!novo || arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        && arquivo.write(dados) == dados.size() && arquivo.commit())
        return true;
    // erro is optional; the message names the path and QSaveFile's reason.
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                    .arg(m_caminho, arquivo.errorString());
    return false;
}

} // namespace vosk
