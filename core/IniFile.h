#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vosk {

// A settings file of sections and keys (UTF-8). Section and key names match regardless of
// case; lines starting with ';' or '#' are comments. Writing keeps every other section, key,
// comment and their order; save() replaces the file atomically.
class IniFile
{
public:
    // Reads the file; a missing or unreadable file reads as empty, so every key gives its
    // default.
    explicit IniFile(const QString &caminho);

    QString caminho() const { return m_caminho; }

    bool existeSecao(const QString &secao) const;
    bool existeChave(const QString &secao, const QString &chave) const;
    QStringList secoes() const;
    QStringList chaves(const QString &secao) const;

    QString lerTexto(
        const QString &secao, const QString &chave, const QString &padrao = QString()) const;
    int lerInteiro(const QString &secao, const QString &chave, int padrao) const;
    // "6,35" and "6.35" both read as 6.35.
    double lerReal(const QString &secao, const QString &chave, double padrao) const;
    // 1/0, true/false, sim/não, yes/no; anything else gives the default.
    bool lerLogico(const QString &secao, const QString &chave, bool padrao) const;
    // An enciphered value, kept in the file as hexadecimal text.
    QByteArray lerCifrado(const QString &secao, const QString &chave) const;

    // Line breaks in a value are written as blanks: a value is one line.
    void gravarTexto(const QString &secao, const QString &chave, const QString &valor);
    void gravarInteiro(const QString &secao, const QString &chave, int valor);
    void gravarReal(const QString &secao, const QString &chave, double valor);
    void gravarLogico(const QString &secao, const QString &chave, bool valor);
    void gravarCifrado(const QString &secao, const QString &chave, const QByteArray &valor);

    void apagarChave(const QString &secao, const QString &chave);
    void apagarSecao(const QString &secao);

    // Writes the file; false, with the reason in *erro, when it could not be written.
    bool salvar(QString *erro = nullptr) const;

    // The file's text as salvar() writes it.
    QString texto() const;

private:
    struct Linha
    {
        QString texto; // the line as read, or as last written
        QString chave; // empty for comments, blank lines and other text
    };
    struct Secao
    {
        QString nome; // empty for the lines before the first section
        QString cabecalho; // the "[name]" line as read
        std::vector<Linha> linhas;
    };

    void ler(const QString &conteudo);
    int indiceSecao(const QString &nome) const;
    static int indiceLinha(const Secao &secao, const QString &chave);
    Secao &obterSecao(const QString &nome);
    const Linha *procurarLinha(const QString &secao, const QString &chave) const;
    QString valorBruto(const QString &secao, const QString &chave, bool *existe) const;

    QString m_caminho;
    std::vector<Secao> m_secoes; // the first holds the lines before any section
};

} // namespace vosk
