#include "server/DireitosBanco.h"

#include "core/DigitosNumeric.h"
#include "database/Direitos.h"
#include "database/Esquema.h"
#include "server/SqlSeguro.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/ExecutarScript.h"
#include "server/firebird/LimiteDigitos.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace vosk::server {

namespace {

using database::DireitoObjeto;
using database::PapeisDoBanco;

const QString Marca = QStringLiteral("vosk-direitos:");

// A privilege as the system table holds it: grantee, grantee type, privilege letter, object.
using Privilegio = std::tuple<QString, int, QString, QString>;

enum TipoObjeto {
    Relacao = 0,
    Gatilho = 2,
    Procedimento = 5,
    Usuario = 8,
    Excecao = 7,
    Papel = 13
};

QString texto(const packet::Value &v)
{
    const QString *t = std::get_if<QString>(&v);
    return t ? t->trimmed() : QString();
}

qint64 inteiro(const packet::Value &v)
{
    const qint64 *n = std::get_if<qint64>(&v);
    return n ? *n : 0;
}

QString marcaDe(const QString &tabela, const QString &usuarioSessao)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(tabela.toUtf8());
    h.addData(usuarioSessao.toUpper().toUtf8());
    return Marca + QString::fromLatin1(h.result().toHex());
}

bool existe(fb::Transaction &t, const QString &sql, const QString &nome)
{
    return inteiro(fb::consultar(t, sql, {{QStringLiteral("n"), nome.toUpper()}}).rows.at(0).at(0))
        > 0;
}

// Creates the password table and its trigger on a database made before them; the hashes
// stored in tb_usuario move there as the trigger sees them written again.
void criarTabelaDeSenhas(fb::Attachment &dono)
{
    {
        fb::Transaction t(dono);
        const bool ha = existe(t,
            QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = :n"),
            QStringLiteral("tb_usuario_senha"));
        t.commit();
        if (ha)
            return;
    }
    const QStringList nomes = database::nomesScriptsDoEsquema();
    const qsizetype i = nomes.indexOf(QStringLiteral("40_senhas.sql"));
    const fb::ResultadoScript r = fb::executarScript(dono, database::scriptsDoEsquema().at(i));
    if (!r.ok)
        throw fb::Erro(QStringLiteral("40_senhas.sql: %1").arg(r.texto()));
    fb::Transaction t(dono);
    fb::executar(t,
        QStringLiteral("UPDATE tb_usuario SET user_tx_password = user_tx_password "
                       "WHERE user_tx_password IS NOT NULL"));
    t.commit();
}

QString palavraDe(QChar letra)
{
    switch (letra.unicode()) {
    case 'S':
        return QStringLiteral("SELECT");
    case 'I':
        return QStringLiteral("INSERT");
    case 'U':
        return QStringLiteral("UPDATE");
    case 'D':
        return QStringLiteral("DELETE");
    case 'X':
        return QStringLiteral("EXECUTE");
    case 'G':
        return QStringLiteral("USAGE");
    default:
        return QString(letra);
    }
}

QString alvo(const QString &objeto, int tipoObjeto)
{
    switch (tipoObjeto) {
    case Procedimento:
        return QStringLiteral("PROCEDURE ") + objeto;
    case Excecao:
        return QStringLiteral("EXCEPTION ") + objeto;
    default:
        return objeto;
    }
}

QString beneficiario(const QString &nome, int tipo)
{
    switch (tipo) {
    case Papel:
        return QStringLiteral("ROLE ") + nome;
    case Procedimento:
        return QStringLiteral("PROCEDURE ") + nome;
    case Gatilho:
        return QStringLiteral("TRIGGER ") + nome;
    default:
        return QStringLiteral("USER ") + nome;
    }
}

struct Desejado
{
    std::set<Privilegio> privilegios; // grantee, grantee type, letter, object
    std::map<QString, int> tipos; // object -> its type
};

// Everything the table asks for, with the procedures the duplications need.
Desejado desejado(fb::Transaction &t, const std::vector<DireitoObjeto> &tabela)
{
    Desejado d;
    std::set<QString> procedimentos;
    for (const packet::Row &r : fb::consultar(t,
             QStringLiteral("SELECT rdb$procedure_name FROM rdb$procedures "
                            "WHERE COALESCE(rdb$system_flag, 0) = 0"))
                                    .rows)
        procedimentos.insert(texto(r.at(0)));
    for (const DireitoObjeto &o : tabela) {
        const QString objeto = o.objeto.toUpper();
        const int tipo = procedimentos.count(objeto) ? Procedimento : Relacao;
        d.tipos[objeto] = tipo;
        for (size_t p = 0; p < PapeisDoBanco.size(); ++p) {
            for (const QChar letra : o.direitos[p])
                d.privilegios.insert({QString::fromLatin1(PapeisDoBanco[p]).toUpper(), Papel,
                    QString(letra), objeto});
        }
        for (const QString &c : o.chamadores)
            d.privilegios.insert({c.toUpper(), Procedimento, QStringLiteral("X"), objeto});
    }
    // The duplications raise their own exception.
    d.tipos[QStringLiteral("EX_DUPLICACAO")] = Excecao;
    for (const char *p : {"SP_COPIA_LINHAS", "SP_DUPLICATE_SERVICO", "SP_DUPLICATE_INSUMO",
             "SP_DUPLICATE_EMPREENDIMENTO"})
        d.privilegios.insert({QString::fromLatin1(p), Procedimento, QStringLiteral("G"),
            QStringLiteral("EX_DUPLICACAO")});
    for (const char *letra : {"S", "I", "U", "D"})
        d.privilegios.insert({QStringLiteral("TG_USUARIO_SENHA"), Gatilho,
            QString::fromLatin1(letra), QStringLiteral("TB_USUARIO_SENHA")});
    d.tipos[QStringLiteral("TB_USUARIO_SENHA")] = Relacao;
    return d;
}

// The privileges held now by the roles, the procedures and triggers named by the table, and the
// sessions' user, on the objects the table names (the owner's own are not touched).
std::set<Privilegio> atuais(fb::Transaction &t, const Desejado &d, const QString &usuarioSessao)
{
    std::set<QString> beneficiarios {usuarioSessao.toUpper()};
    for (const Privilegio &p : d.privilegios)
        beneficiarios.insert(std::get<0>(p));
    std::set<Privilegio> r;
    const packet::Dataset linhas = fb::consultar(t,
        QStringLiteral("SELECT rdb$user, rdb$user_type, rdb$privilege, rdb$relation_name, "
                       "rdb$object_type FROM rdb$user_privileges WHERE rdb$field_name IS NULL"));
    for (const packet::Row &l : linhas.rows) {
        const QString quem = texto(l.at(0));
        if (!beneficiarios.count(quem) || texto(l.at(2)) == QLatin1String("M"))
            continue;
        // An object the table does not know (a script's own table, say) keeps the rights its
        // script gave it.
        if (!d.tipos.count(texto(l.at(3))))
            continue;
        r.insert({quem, int(inteiro(l.at(1))), texto(l.at(2)), texto(l.at(3))});
    }
    return r;
}

void sincronizar(fb::Attachment &dono, const QString &usuarioSessao, const QString &marca)
{
    const std::vector<DireitoObjeto> tabela = database::tabelaDeDireitos();
    fb::Transaction t(dono);
    for (const char *papel : PapeisDoBanco) {
        if (!existe(t, QStringLiteral("SELECT COUNT(*) FROM rdb$roles WHERE rdb$role_name = :n"),
                QString::fromLatin1(papel)))
            fb::executar(t, QStringLiteral("CREATE ROLE %1").arg(QString::fromLatin1(papel)));
    }
    t.commit();

    fb::Transaction g(dono);
    const Desejado d = desejado(g, tabela);
    const std::set<Privilegio> agora = atuais(g, d, usuarioSessao);
    const auto tipoDe = [&](const QString &objeto) {
        const auto it = d.tipos.find(objeto);
        return it == d.tipos.end() ? int(Relacao) : it->second;
    };
    for (const Privilegio &p : agora) {
        if (d.privilegios.count(p))
            continue;
        const auto &[quem, tipo, letra, objeto] = p;
        fb::executar(g,
            QStringLiteral("REVOKE %1 ON %2 FROM %3")
                .arg(palavraDe(letra.at(0)), alvo(objeto, tipoDe(objeto)),
                    beneficiario(quem, tipo)));
    }
    for (const Privilegio &p : d.privilegios) {
        if (agora.count(p))
            continue;
        const auto &[quem, tipo, letra, objeto] = p;
        fb::executar(g,
            QStringLiteral("GRANT %1 ON %2 TO %3")
                .arg(palavraDe(letra.at(0)), alvo(objeto, tipoDe(objeto)),
                    beneficiario(quem, tipo)));
    }
    for (const char *papel : PapeisDoBanco)
        fb::executar(g,
            QStringLiteral("GRANT %1 TO USER %2").arg(QString::fromLatin1(papel), usuarioSessao));
    fb::executar(g, QStringLiteral("COMMENT ON ROLE ro_admin IS '%1'").arg(marca));
    g.commit();
}

// Creates the procedures, triggers and views a newer version of the schema added on a database
// made before them. Their scripts only hold CREATE OR ALTER statements, so running one again
// changes nothing that is already there; a script runs only when one of its objects is missing.
void criarRotinasNovas(fb::Attachment &dono)
{
    static const QRegularExpression criacao(
        QStringLiteral(R"(CREATE\s+OR\s+ALTER\s+(PROCEDURE|TRIGGER|VIEW)\s+(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList nomes = database::nomesScriptsDoEsquema();
    const QStringList scripts = database::scriptsDoEsquema();
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        bool falta = false;
        {
            fb::Transaction t(dono);
            for (const QRegularExpressionMatch &m : criacao.globalMatch(scripts.at(i))) {
                const QString tipo = m.captured(1).toUpper();
                const QString consulta = tipo == QLatin1String("TRIGGER")
                    ? QStringLiteral(
                        "SELECT COUNT(*) FROM rdb$triggers WHERE rdb$trigger_name = :n")
                    : tipo == QLatin1String("VIEW")
                    ? QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE "
                                     "rdb$relation_name = :n AND rdb$view_blr IS NOT NULL")
                    : QStringLiteral(
                        "SELECT COUNT(*) FROM rdb$procedures WHERE rdb$procedure_name = :n");
                if (!existe(t, consulta, m.captured(2))) {
                    falta = true;
                    break;
                }
            }
            t.commit();
        }
        if (!falta)
            continue;
        const fb::ResultadoScript r = fb::executarScript(dono, scripts.at(i));
        if (!r.ok)
            throw fb::Erro(QStringLiteral("%1: %2").arg(nomes.at(i), r.texto()));
    }
}

// The definitions of a CREATE TABLE's body: split at the commas outside parentheses, each
// with its spaces and line breaks made single spaces.
QStringList definicoesDaTabela(const QString &corpo)
{
    QStringList definicoes;
    QString atual;
    int nivel = 0;
    for (const QChar c : corpo) {
        if (c == u'(')
            ++nivel;
        else if (c == u')')
            --nivel;
        if (c == u',' && nivel == 0) {
            definicoes << atual.simplified();
            atual.clear();
        } else {
            atual += c;
        }
    }
    definicoes << atual.simplified();
    return definicoes;
}

// The columns the tables' scripts give that a database made before them lacks, added with their
// definitions as the scripts write them. A column added so holds null in the rows already
// stored, whatever its default.
void criarColunasNovas(fb::Attachment &dono)
{
    static const QRegularExpression comentario(
        QStringLiteral(R"(/\*.*?\*/)"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tabela(
        QStringLiteral(R"(CREATE\s+TABLE\s+(\w+)\s*\((.*?)\)\s*;)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression restricao(
        QStringLiteral(R"(^(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &script : database::scriptsDoEsquema()) {
        const QString semComentarios = QString(script).remove(comentario);
        for (const QRegularExpressionMatch &t : tabela.globalMatch(semComentarios)) {
            const QString nome = t.captured(1);
            QSet<QString> existentes;
            {
                fb::Transaction leitura(dono);
                const packet::Dataset d = fb::consultar(leitura,
                    QStringLiteral("SELECT rdb$field_name FROM rdb$relation_fields WHERE "
                                   "rdb$relation_name = :t"),
                    {{QStringLiteral("t"), nome.toUpper()}});
                leitura.commit();
                for (const packet::Row &r : d.rows)
                    existentes.insert(texto(r.at(0)));
            }
            if (existentes.isEmpty())
                continue; // a table the database lacks: not a column's business
            QStringList novas;
            for (const QString &definicao : definicoesDaTabela(t.captured(2))) {
                if (!definicao.isEmpty() && !restricao.match(definicao).hasMatch()
                    && !existentes.contains(definicao.section(u' ', 0, 0).toUpper()))
                    novas << definicao;
            }
            for (const QString &definicao : std::as_const(novas)) {
                fb::Transaction alteracao(dono);
                fb::executar(
                    alteracao, QStringLiteral("ALTER TABLE %1 ADD %2").arg(nome, definicao));
                alteracao.commit();
            }
        }
    }
}

// Budget rows stored by an earlier version under the codes of the schedule's total rows (8888
// "TOTAL SIMPLES", 9999 "TOTAL ACUMULADO", which a new row could take as the largest code + 1)
// take the next free code of their work, their freight rows with them: their schedule rows
// shared their key with the totals', so the work's schedule could not be stored again. The
// schedule rows of those codes are the totals', rebuilt by the next calculation.
void recodificarLinhasDosTotais(fb::Attachment &dono)
{
    fb::Transaction t(dono);
    const packet::Dataset reservadas = fb::consultar(t,
        QStringLiteral(
            "SELECT empr_nr_codigo, obra_nr_codigo, orca_nr_codigo FROM "
            "tb_empreendimento_obra_orca WHERE orca_nr_codigo IN (8888, 9999) ORDER BY 1, 2, 3"));
    for (const packet::Row &r : reservadas.rows) {
        const packet::Params chave {{QStringLiteral("e"), r.at(0)}, {QStringLiteral("o"), r.at(1)},
            {QStringLiteral("c"), r.at(2)}};
        qint64 novo = inteiro(fb::consultar(t,
                          QStringLiteral("SELECT MAX(orca_nr_codigo) FROM "
                                         "tb_empreendimento_obra_orca WHERE "
                                         "empr_nr_codigo = :e AND obra_nr_codigo = :o"),
                          {chave[0], chave[1]})
                                  .rows.at(0)
                                  .at(0))
            + 1;
        while (novo == 8888 || novo == 9999)
            ++novo;
        packet::Params recodificar = chave;
        recodificar.push_back({QStringLiteral("n"), novo});
        for (const char *tabela : {"tb_empreendimento_obra_orca", "tb_empreendimento_frete"}) {
            fb::executar(t,
                QStringLiteral("UPDATE %1 SET orca_nr_codigo = :n WHERE empr_nr_codigo = :e AND "
                               "obra_nr_codigo = :o AND orca_nr_codigo = :c")
                    .arg(QLatin1String(tabela)),
                recodificar);
        }
    }
    t.commit();
}

// What a database made by this version has: the rights' table and the schema's scripts, so a
// newer schema brings an older database up to it at the next start.
QString textoDoEsquema()
{
    return database::textoDosDireitos() + database::scriptsDoEsquema().join(QString());
}

} // namespace

void limitarDigitosDoBanco(fb::Attachment &dono)
{
    try {
        const QStringList colunas = fb::limitarDigitos(dono);
        if (!colunas.isEmpty())
            qInfo("vosk_svr: %lld colunas numéricas limitadas a %d dígitos",
                static_cast<long long>(colunas.size()), DigitosNumeric);
    } catch (const fb::Erro &e) {
        qWarning("vosk_svr: %s (tentado de novo no próximo início)", qUtf8Printable(e.mensagem()));
    }
}

void instalarDireitos(fb::Attachment &dono, const QString &usuarioSessao)
{
    if (!identificadorValido(usuarioSessao))
        throw fb::Erro(
            QStringLiteral("Usuário das sessões inválido em vosk_svr.ini (session_user_name): %1")
                .arg(usuarioSessao));
    const QString marca = marcaDe(textoDoEsquema(), usuarioSessao);
    bool marcado = false;
    {
        fb::Transaction t(dono);
        const packet::Dataset d = fb::consultar(t,
            QStringLiteral("SELECT CAST(rdb$description AS VARCHAR(200)) FROM rdb$roles "
                           "WHERE rdb$role_name = 'RO_ADMIN'"));
        t.commit();
        marcado = !d.rows.empty() && texto(d.rows.front().at(0)) == marca;
    }
    if (!marcado) {
        try {
            criarTabelaDeSenhas(dono);
            criarColunasNovas(dono);
            criarRotinasNovas(dono);
            recodificarLinhasDosTotais(dono);
            sincronizar(dono, usuarioSessao, marca);
        } catch (const std::runtime_error &e) {
            throw fb::Erro(QString::fromUtf8(e.what()));
        }
    }
    // Whatever the mark says, and after the columns added above: a database made by an earlier
    // version, or a column a script added while the server was down.
    limitarDigitosDoBanco(dono);
}

} // namespace vosk::server
