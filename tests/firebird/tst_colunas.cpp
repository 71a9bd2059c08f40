// The client names the database's columns through one family of headers (client/tabelas/Tb*.h,
// one per table). Nothing compiles them against the schema, so a misspelt or dropped column
// would only show when a window asks for it. Here every constant of every header is held
// against the tables that the schema scripts create.

#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/firebird/BancoTemporario.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vosk;

namespace {

struct Constante
{
    QString nome;
    QString valor;
    int linha = 0;
};

struct Cabecalho
{
    QString arquivo;
    QString espaco; // tb_insumo
    QList<Constante> constantes;
    QStringList ilegiveis; // lines declaring a constant in another form
};

QString pastaCabecalhos()
{
    return qEnvironmentVariable("VOSK_SOURCE_DIR") + QStringLiteral("/client/tabelas");
}

Cabecalho lerCabecalho(const QString &caminho)
{
    static const QRegularExpression espaco(QStringLiteral("^namespace vosk::(tb_\\w+) \\{"));
    static const QRegularExpression constante(
        QStringLiteral("^inline constexpr QLatin1String (\\w+)\\(\"([^\"]*)\"\\);"));
    Cabecalho c;
    c.arquivo = QFileInfo(caminho).fileName();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("não foi possível ler %s", qPrintable(caminho));
    int linha = 0;
    while (!f.atEnd()) {
        const QString texto = QString::fromUtf8(f.readLine()).trimmed();
        ++linha;
        if (const auto m = espaco.match(texto); m.hasMatch())
            c.espaco = m.captured(1);
        else if (const auto m = constante.match(texto); m.hasMatch())
            c.constantes.append({m.captured(1), m.captured(2), linha});
        else if (texto.contains(QLatin1String("constexpr")))
            c.ilegiveis << QStringLiteral("%1: %2").arg(QString::number(linha), texto);
    }
    return c;
}

QList<Cabecalho> lerCabecalhos()
{
    QList<Cabecalho> todos;
    const QDir pasta(pastaCabecalhos());
    for (const QString &nome : pasta.entryList({QStringLiteral("Tb*.h")}, QDir::Files, QDir::Name))
        todos.append(lerCabecalho(pasta.filePath(nome)));
    return todos;
}

// Names that are not columns, each with why it is in a header.
const QSet<QString> &NomesCalculados()
{
    static const QSet<QString> nomes {
        QStringLiteral("Nivel"), // a budget row's level, calculated by the window
    };
    return nomes;
}

} // namespace

class TstColunas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void constantesSaoDoEsquema_data();
    void constantesSaoDoEsquema();
    void colunaNomeadaUmaVez();

private:
    // The tables of a header: its `Tabela` (and `TabelaEmpreendimento`, the undertaking's copy
    // with columns of its own), or, for a family of numbered tables without one, every table
    // named after the header's namespace and a two-digit number.
    QStringList tabelasDe(const Cabecalho &c) const;
    QStringList problemas(const Cabecalho &c) const;

    BancoTemporario m_pasta;
    QHash<QString, QSet<QString>> m_colunas; // table -> its columns, lower case
};

void TstColunas::initTestCase()
{
    const QString caminho = m_pasta.pasta() + QStringLiteral("/db_vosk.gdb");
    fb::criarBanco(caminho, QStringLiteral("SYSDBA"), QString());
    fb::ParametrosConexao p;
    p.banco = caminho;
    p.usuario = QStringLiteral("SYSDBA");
    fb::Attachment anexo = fb::Attachment::conectar(p);
    fb::Transaction t(anexo);
    const packet::Dataset ds = fb::consultar(t,
        "SELECT LOWER(TRIM(r.rdb$relation_name)), LOWER(TRIM(rf.rdb$field_name)) "
        "FROM rdb$relations r JOIN rdb$relation_fields rf "
        "ON rf.rdb$relation_name = r.rdb$relation_name "
        "WHERE r.rdb$system_flag = 0 AND r.rdb$view_blr IS NULL");
    t.commit();
    for (const packet::Row &linha : ds.rows)
        m_colunas[std::get<QString>(linha[0])].insert(std::get<QString>(linha[1]));
    QVERIFY2(m_colunas.size() > 20, "o esquema criado não tem as tabelas");
}

void TstColunas::cleanupTestCase()
{
    m_colunas.clear();
}

QStringList TstColunas::tabelasDe(const Cabecalho &c) const
{
    QStringList tabelas;
    for (const Constante &k : c.constantes)
        if (k.nome.startsWith(QLatin1String("Tabela")))
            tabelas << k.valor;
    if (!tabelas.isEmpty())
        return tabelas;
    const QRegularExpression numerada(
        QStringLiteral("^%1_\\d\\d$").arg(QRegularExpression::escape(c.espaco)));
    for (auto it = m_colunas.cbegin(); it != m_colunas.cend(); ++it)
        if (numerada.match(it.key()).hasMatch())
            tabelas << it.key();
    tabelas.sort();
    return tabelas;
}

QStringList TstColunas::problemas(const Cabecalho &c) const
{
    QStringList erros = c.ilegiveis;
    const QStringList tabelas = tabelasDe(c);
    if (tabelas.isEmpty())
        return erros << QStringLiteral("nenhuma tabela para %1").arg(c.espaco);
    // A column of one of the header's tables; a prefix begins a column of each.
    auto eColuna = [&](const QString &nome) {
        return std::any_of(tabelas.cbegin(), tabelas.cend(),
            [&](const QString &t) { return m_colunas.value(t).contains(nome); });
    };
    auto comPrefixo = [&](const QString &prefixo) {
        return std::all_of(tabelas.cbegin(), tabelas.cend(), [&](const QString &t) {
            const QSet<QString> &colunas = m_colunas.value(t);
            return std::any_of(colunas.cbegin(), colunas.cend(),
                [&](const QString &col) { return col.startsWith(prefixo); });
        });
    };
    for (const Constante &k : c.constantes) {
        const QString onde = QStringLiteral("%1:%2 %3(\"%4\")")
                                 .arg(c.arquivo, QString::number(k.linha), k.nome, k.valor);
        bool certo = false;
        if (k.nome.startsWith(QLatin1String("Tabela")))
            certo = m_colunas.contains(k.valor);
        else if (k.nome == QLatin1String("Chave")) {
            const QStringList partes = k.valor.split(QLatin1Char(';'));
            certo = std::all_of(partes.cbegin(), partes.cend(), eColuna);
        } else if (k.nome.startsWith(QLatin1String("Prefixo")))
            certo = comPrefixo(k.valor);
        else if (NomesCalculados().contains(k.nome))
            certo = k.nome == k.valor && !eColuna(k.valor.toLower());
        else
            certo = k.nome == k.valor && eColuna(k.valor);
        if (!certo)
            erros << QStringLiteral("%1 não confere com %2")
                         .arg(onde, tabelas.join(QLatin1Char(',')));
    }
    return erros;
}

void TstColunas::constantesSaoDoEsquema_data()
{
    QTest::addColumn<QString>("arquivo");
    const QList<Cabecalho> todos = lerCabecalhos();
    QVERIFY2(!todos.isEmpty(), qPrintable(pastaCabecalhos()));
    for (const Cabecalho &c : todos)
        QTest::newRow(qPrintable(c.arquivo)) << QDir(pastaCabecalhos()).filePath(c.arquivo);
}

void TstColunas::constantesSaoDoEsquema()
{
    QFETCH(QString, arquivo);
    const Cabecalho c = lerCabecalho(arquivo);
    QVERIFY2(!c.espaco.isEmpty(), "o cabeçalho não declara namespace vosk::tb_<tabela>");
    QVERIFY2(!c.constantes.isEmpty(), "o cabeçalho não declara constantes");
    const QStringList erros = problemas(c);
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
}

// A column is named in the header of the table its prefix names, and in no other: two
// constants of one column could drift apart. The one exception is a prefix two tables share.
void TstColunas::colunaNomeadaUmaVez()
{
    static const QSet<QString> prefixoDeDuas {
        QStringLiteral("empr_nr_codigo"), // the company's code and the undertaking's
    };
    QHash<QString, QString> onde;
    QStringList repetidas;
    for (const Cabecalho &c : lerCabecalhos()) {
        for (const Constante &k : c.constantes) {
            if (k.nome != k.valor || prefixoDeDuas.contains(k.valor))
                continue;
            if (onde.contains(k.valor))
                repetidas << QStringLiteral("%1 em %2 e %3").arg(k.valor, onde[k.valor], c.arquivo);
            else
                onde.insert(k.valor, c.arquivo);
        }
    }
    QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TstColunas)
#include "tst_colunas.moc"
