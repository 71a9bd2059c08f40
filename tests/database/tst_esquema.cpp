/*
 * Checks the database schema scripts both as text and by running them. The first tests compare the
 * names and texts that Esquema returns with the numbered .sql files under
 * VOSK_SOURCE_DIR/database, and they scan the scripts for overlong identifiers and password data.
 * criaBancoSemErros then feeds every script to isql-fb in embedded mode, builds a database in a
 * temporary folder and sets m_bancoCriado. The later tests query that database and fail without
 * it, so they depend on QtTest running the slots in declaration order. Each cascade case inserts
 * rows, acts and rolls back.
 */
#include "database/Esquema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using vosk::database::nomesScriptsDoEsquema;
using vosk::database::scriptsDoEsquema;

namespace {

QDir pastaDosScripts()
{
    // When the variable is unset this gives "/database", which initTestCase then reports as
    // missing.
    return QDir(qEnvironmentVariable("VOSK_SOURCE_DIR") + QStringLiteral("/database"));
}

// The text without comments and quoted literals, so that only SQL words remain.
QString semComentariosNemTextos(QString texto)
{
    static const QRegularExpression comentario(
        QStringLiteral(R"(/\*.*?\*/|--[^\n]*)"), QRegularExpression::DotMatchesEverythingOption);
    // A doubled quote inside a literal is part of it, so 'd''água' is removed whole rather than as
    // two literals with text between.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    // Comments go first, so that an apostrophe inside a comment cannot open a false literal that
    // would swallow real SQL.
    texto.remove(comentario);
    texto.remove(literal);
    return texto;
}

struct ResultadoIsql
{
    // Stays -1 when the script file cannot be written, because that path returns an empty result;
    // comparisons against exit code 0 then fail.
    int codigo = -1;
    QString saida;
    QString erros;
};

// Runs a script with isql in embedded mode; "SET LIST ON" output gives "NAME value" lines.
ResultadoIsql executarIsql(
    const QString &programa, const QString &pasta, const QString &banco, const QString &sql)
{
    // The script is written to a fixed name in the given folder and overwritten on each call.
    const QString arquivo = pasta + QStringLiteral("/comandos.sql");
    QFile script(arquivo);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    script.write(sql.toUtf8());
    script.close();

    // -q drops the startup banner, -bail stops at the first failing statement, -ch UTF8 sets the
    // connection character set and -i reads the script; without a database argument, the script
    // itself must create or open one.
    QStringList argumentos {"-user", "SYSDBA", "-q", "-bail", "-ch", "UTF8", "-i", arquivo};
    if (!banco.isEmpty())
        argumentos << banco;
    QProcess isql;
    isql.start(programa, argumentos);
    isql.waitForFinished(120000);
    return {isql.exitCode(), QString::fromUtf8(isql.readAllStandardOutput()),
        QString::fromUtf8(isql.readAllStandardError())};
}

// The values of the "NAME value" lines of a "SET LIST ON" output, in order.
QStringList valoresListados(const QString &saida)
{
    QStringList valores;
    // Empty lines are skipped, and trimming removes a trailing \r; for "COUNT    57" the text
    // after the first space, trimmed, gives "57".
    for (const QString &linha : saida.split(u'\n', Qt::SkipEmptyParts)) {
        const QString limpa = linha.trimmed();
        const qsizetype espaco = limpa.indexOf(u' ');
        // A line without a space carries no value and is dropped.
        if (espaco > 0)
            valores << limpa.mid(espaco).trimmed();
    }
    return valores;
}

} // namespace

class TstEsquema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nomesSaoOsArquivosEmOrdem();
    void textosSaoOsDosArquivos();
    void identificadoresCabemNoFirebird();
    void nenhumaSenhaNasSementes();
    void criaBancoSemErros();
    void bancoNovoTemAsTabelasEAsSementes_data();
    void bancoNovoTemAsTabelasEAsSementes();
    void detalhesSeguemOMestre_data();
    void detalhesSeguemOMestre();

private:
    QString consultar(const QString &sql);

    // Holds both the database and the script file; QTemporaryDir deletes the folder when the test
    // object is destroyed.
    QTemporaryDir m_pasta;
    QString m_isql;
    QString m_banco;
    // Read by the database tests, which fail at once with a reason instead of querying a file that
    // was never made.
    bool m_bancoCriado = false;
};

void TstEsquema::initTestCase()
{
    QVERIFY(m_pasta.isValid());
    QVERIFY2(pastaDosScripts().exists(), "VOSK_SOURCE_DIR não aponta para o projeto");
    // findExecutable returns an empty string when isql-fb is not on the PATH; criaBancoSemErros
    // then fails with the install hint, and the tests that need the database fail too.
    m_isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    m_banco = m_pasta.filePath(QStringLiteral("esquema.fdb"));
}

void TstEsquema::nomesSaoOsArquivosEmOrdem()
{
    // The wildcard takes files whose names begin with a digit; a case-sensitive sort gives the
    // order that nomesScriptsDoEsquema must match.
    QStringList arquivos = pastaDosScripts().entryList({QStringLiteral("[0-9]*.sql")}, QDir::Files);
    arquivos.sort(Qt::CaseSensitive);
    QCOMPARE(nomesScriptsDoEsquema(), arquivos);
    QCOMPARE(nomesScriptsDoEsquema().constFirst(), QStringLiteral("01_tabelas_administracao.sql"));
}

void TstEsquema::textosSaoOsDosArquivos()
{
    const QStringList nomes = nomesScriptsDoEsquema();
    const QStringList textos = scriptsDoEsquema();
    QCOMPARE(textos.size(), nomes.size());
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        QFile arquivo(pastaDosScripts().filePath(nomes.at(i)));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        // Each text must equal its file read as UTF-8, so any difference between an embedded
        // script and its file fails here.
        QCOMPARE(textos.at(i), QString::fromUtf8(arquivo.readAll()));
        // The last statement is ended, and a PSQL block gives the terminator back.
        const QString fim = textos.at(i).trimmed();
        QVERIFY2(fim.endsWith(u';') || fim.endsWith(QStringLiteral("SET TERM ; ^")),
            qPrintable(nomes.at(i)));
    }
}

void TstEsquema::identificadoresCabemNoFirebird()
{
    // $ is allowed after the first character because Firebird names such as rdb$relations contain
    // it; comments and literals are stripped first so that their words are not counted.
    static const QRegularExpression palavra(QStringLiteral("[A-Za-z_][A-Za-z0-9_$]*"));
    QStringList longas;
    for (const QString &texto : scriptsDoEsquema()) {
        auto encontradas = palavra.globalMatch(semComentariosNemTextos(texto));
        while (encontradas.hasNext()) {
            const QString nome = encontradas.next().captured();
            // 31 characters is the longest identifier Firebird 3 accepts.
            if (nome.size() > 31)
                longas << nome;
        }
    }
    QCOMPARE(longas, QStringList());
}

void TstEsquema::nenhumaSenhaNasSementes()
{
    static const QRegularExpression senha(QStringLiteral("pbkdf2|user_tx_password\\s*=\\s*'"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &texto : scriptsDoEsquema())
        QVERIFY(!semComentariosNemTextos(texto).contains(senha));
    // indexOf gives -1 when the seed script is absent, and the QVERIFY stops the test before at()
    // would be called with it.
    const qsizetype indice = nomesScriptsDoEsquema().indexOf(QStringLiteral("09_sementes.sql"));
    QVERIFY(indice >= 0);
    const QString sementes = scriptsDoEsquema().at(indice);
    // These checks read the raw seed text, literals included: the support login is seeded, and a
    // row ends with 'ro_admin' followed by NULL.
    QVERIFY(sementes.contains(QStringLiteral("'suporte'")));
    QVERIFY(sementes.contains(QRegularExpression(QStringLiteral("'ro_admin',\\s*NULL\\)"))));
}

void TstEsquema::criaBancoSemErros()
{
    if (m_isql.isEmpty())
        QFAIL("isql-fb não instalado: scripts/install-deps.sh instala o pacote firebird3.0-utils");
    // Dialect 3 and WIN1252 are set as the database is created; every script follows in Esquema's
    // order, and a final COMMIT keeps the work.
    QString sql = QStringLiteral("SET SQL DIALECT 3;\nCREATE DATABASE '%1' DEFAULT CHARACTER SET "
                                 "WIN1252;\n")
                      .arg(m_banco);
    for (const QString &texto : scriptsDoEsquema())
        sql += texto + u'\n';
    sql += QStringLiteral("COMMIT;\n");
    // No database argument is passed, since the script's CREATE DATABASE makes and opens the file.
    const ResultadoIsql resultado = executarIsql(m_isql, m_pasta.path(), QString(), sql);
    // Anything on standard error fails the test even if isql exits with 0, and that text becomes
    // the failure message.
    QVERIFY2(resultado.erros.isEmpty(), qPrintable(resultado.erros));
    QCOMPARE(resultado.codigo, 0);
    m_bancoCriado = true;
}

QString TstEsquema::consultar(const QString &sql)
{
    const ResultadoIsql resultado
        = executarIsql(m_isql, m_pasta.path(), m_banco, QStringLiteral("SET LIST ON;\n") + sql);
    // An error comes back as text starting with "erro: ", so the QCOMPARE shows isql's message
    // instead of an empty result.
    if (!resultado.erros.isEmpty())
        return QStringLiteral("erro: ") + resultado.erros;
    // Values are joined with '|': the lines "COUNT 1", "COALESCE -" and "COALESCE -" become
    // "1|-|-".
    return valoresListados(resultado.saida).join(u'|');
}

void TstEsquema::bancoNovoTemAsTabelasEAsSementes_data()
{
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("esperado");
    // rdb$system_flag = 0 leaves out Firebird's own tables, and rdb$view_blr IS NULL leaves out
    // views, so only the schema's tables are counted.
    QTest::newRow("57 tables") << "SELECT COUNT(*) FROM rdb$relations "
                                  "WHERE rdb$system_flag = 0 AND rdb$view_blr IS NULL;"
                               << "57";
    QTest::newRow("25 cascading foreign keys")
        << "SELECT COUNT(*) FROM rdb$ref_constraints "
           "WHERE rdb$delete_rule = 'CASCADE' AND rdb$update_rule = 'CASCADE';"
        << "25";
    QTest::newRow("character set WIN1252")
        << "SELECT TRIM(rdb$character_set_name) FROM rdb$database;"
        << "WIN1252";
    // COALESCE maps null to '-', so "1|-|-" means exactly one row whose default source and first
    // index are both unset.
    QTest::newRow("one configuration row, outside installation")
        << "SELECT COUNT(*), COALESCE(MAX(conf_sg_fonte_padrao), '-'), "
           "COALESCE(MAX(conf_sg_indice_1), '-') FROM tb_config;"
        << "1|-|-";
    // NUMERIC values print with their scale and a dot, hence "20.00"; the flags are read as
    // stored.
    QTest::newRow("analysis thresholds and flags")
        << "SELECT conf_pr_subitem_maior, conf_pr_subitem_menor, conf_pr_total_maior, "
           "conf_pr_total_menor, conf_pr_peso_item_maior, conf_in_calculo_transporte, "
           "conf_in_calculo_refeicao FROM tb_config;"
        << "20.00|70.00|10.00|70.00|10.00|N|N";
    QTest::newRow("support account without password")
        << "SELECT user_tx_role, COALESCE(user_tx_password, '(nula)') FROM tb_usuario "
           "WHERE user_tx_login = 'suporte';"
        << "ro_admin|(nula)";
    QTest::newRow("no other user") << "SELECT COUNT(*) FROM tb_usuario;"
                                   << "1";
    QTest::newRow("password column wide enough for a PBKDF2 text")
        << "SELECT f.rdb$character_length FROM rdb$relation_fields r "
           "JOIN rdb$fields f ON f.rdb$field_name = r.rdb$field_source "
           "WHERE r.rdb$relation_name = 'TB_USUARIO' AND r.rdb$field_name = 'USER_TX_PASSWORD';"
        << "200";
    // Equal byte and character counts show one byte per character, whereas a multibyte storage of
    // the accented name would give more bytes than characters.
    QTest::newRow("accented text stored as WIN1252")
        << "SELECT OCTET_LENGTH(user_nm_completo), CHAR_LENGTH(user_nm_completo) "
           "FROM tb_usuario;"
        << "23|23";
}

void TstEsquema::bancoNovoTemAsTabelasEAsSementes()
{
    // Without the database these cases could only report isql errors, so they stop at once and
    // point to the test that builds it.
    if (!m_bancoCriado)
        QFAIL("o banco de teste não foi criado (veja criaBancoSemErros)");
    QFETCH(QString, consulta);
    QFETCH(QString, esperado);
    QCOMPARE(consultar(consulta), esperado);
}

void TstEsquema::detalhesSeguemOMestre_data()
{
    QTest::addColumn<QString>("mestre");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("contagem");
    QTest::addColumn<QString>("esperado");

    // An input with a price row, an equipment row, a crew row and a conversion, all keyed by
    // source 'PROP' and code 10, so each case can see what a change to the input does to every
    // detail.
    const QString insumo = QStringLiteral(
        "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
        "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo) "
        "VALUES ('PROP', 10, 'Trator', 'Trator', 'h', 'h', 1);\n"
        "INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, "
        "peri_nr_ordem, inpr_vl_adotado) VALUES ('PROP', 10, 2024, 3, 1, 150.25);\n"
        "INSERT INTO tb_insumo_preco_equipamento (font_sg_fonte, insu_nr_codigo, peri_nr_ano, "
        "peri_nr_mes, peri_nr_ordem, ineq_vl_potencia, ineq_nr_vida_util, "
        "ineq_nr_horas_trab_ano, ineq_vl_coef_manutencao, ineq_vl_residual, font_sg_fonte_comb, "
        "insu_nr_codigo_comb, ineq_pr_uso_material) "
        "VALUES ('PROP', 10, 2024, 3, 1, 100, 5, 2000, 0.9, 20, 'PROP', 20, 0.5);\n"
        "INSERT INTO tb_insumo_preco_equip_mao VALUES ('PROP', 10, 2024, 3, 1, 'PROP', 30, 1);\n"
        "INSERT INTO tb_insumo_conversao VALUES ('ANT', '0010', 'PROP', 10, NULL);\n");
    const QString servico = QStringLiteral(
        "INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
        "serv_sg_unidade, gpsv_nr_codigo) VALUES ('PROP', 5, 'Aterro', 'm3', 1);\n"
        "INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, "
        "peri_nr_ordem) VALUES ('PROP', 5, 2024, 3, 1);\n"
        "INSERT INTO tb_composicao (comp_sg_fonte, comp_nr_codigo, font_sg_fonte, "
        "serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, comp_in_tipo, "
        "comp_qn_quantidade) VALUES ('PROP', 10, 'PROP', 5, 2024, 3, 1, 'I', 0.25);\n"
        "INSERT INTO tb_composicao_resumo (font_sg_fonte, serv_nr_codigo, peri_nr_ano, "
        "peri_nr_mes, peri_nr_ordem, font_sg_fonte_insu, insu_nr_codigo) "
        "VALUES ('PROP', 5, 2024, 3, 1, 'PROP', 10);\n"
        "INSERT INTO tb_servico_conversao VALUES ('ANT', 'C05', 'PROP', 5, NULL);\n");
    // An undertaking with code 7 and one row in each of its detail tables, including a schedule
    // row whose orca_nr_codigo is 9999.
    const QString empreendimento = QStringLiteral(
        "INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, "
        "empr_nr_codigo_empresa, empr_nm_responsavel, empr_tx_operador, empr_pr_encargo_social, "
        "empr_pr_bdi, peri_nr_ano, peri_nr_mes, peri_nr_ordem, empr_nr_periodo_cronograma) "
        "VALUES (7, 'Escola', 1, 'Ana', 'Rui', 0, 0, 2024, 3, 1, 1);\n"
        "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
        "obra_nr_fator_multiplicador) VALUES (7, 1, 'Bloco A', 1);\n"
        "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, "
        "orca_nr_codigo, orca_nr_item) VALUES (7, 1, 1, '001');\n"
        "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, "
        "orca_nr_codigo, cron_nr_periodo) VALUES (7, 1, 9999, 1);\n"
        "INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel) "
        "VALUES (7, 'PROP', 5, 'Aterro', 'm3', 1, 1);\n"
        "INSERT INTO tb_empreendimento_comp_res (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "font_sg_fonte_insu, insu_nr_codigo) VALUES (7, 'PROP', 5, 'PROP', 10);\n"
        "INSERT INTO tb_empreendimento_encargo_2 (empr_nr_codigo, enci_nr_item, "
        "enci_tx_descricao) VALUES (7, '01', 'INSS');\n"
        "INSERT INTO tb_empreendimento_adm_local_03 (empr_nr_codigo, adlc_nr_codigo, "
        "adlc_nr_item, adlc_tx_descricao) VALUES (7, 1, '01', 'Caminhão');\n"
        "INSERT INTO tb_empreendimento_frete VALUES (7, 'PROP', 1, 'PROP', 2, 1, 1);\n");

    QTest::newRow("deleting an input removes prices, equipment, crew and conversions")
        << insumo << "DELETE FROM tb_insumo WHERE insu_nr_codigo = 10;"
        << "SELECT (SELECT COUNT(*) FROM tb_insumo_preco) + "
           "(SELECT COUNT(*) FROM tb_insumo_preco_equipamento) + "
           "(SELECT COUNT(*) FROM tb_insumo_preco_equip_mao) + "
           "(SELECT COUNT(*) FROM tb_insumo_conversao) FROM rdb$database;"
        << "0";
    // Changing the key tests the update rule: the crew and conversion rows must both take code 11.
    QTest::newRow("re-keying an input carries its crew and conversion")
        << insumo << "UPDATE tb_insumo SET insu_nr_codigo = 11 WHERE insu_nr_codigo = 10;"
        << "SELECT (SELECT insu_nr_codigo FROM tb_insumo_preco_equip_mao), "
           "(SELECT insu_nr_codigo FROM tb_insumo_conversao) FROM rdb$database;"
        << "11|11";
    // Deleting the price rows must cascade down to their crew but not up to the input, which still
    // counts 1.
    QTest::newRow("deleting a price row removes its equipment and crew")
        << insumo << "DELETE FROM tb_insumo_preco;"
        << "SELECT (SELECT COUNT(*) FROM tb_insumo_preco_equip_mao), "
           "(SELECT COUNT(*) FROM tb_insumo) FROM rdb$database;"
        << "0|1";
    QTest::newRow("deleting a service removes prices, compositions and conversions")
        << servico << "DELETE FROM tb_servico;"
        << "SELECT (SELECT COUNT(*) FROM tb_servico_preco) + "
           "(SELECT COUNT(*) FROM tb_composicao) + (SELECT COUNT(*) FROM tb_composicao_resumo) + "
           "(SELECT COUNT(*) FROM tb_servico_conversao) FROM rdb$database;"
        << "0";
    QTest::newRow("re-keying a service carries its composition summary")
        << servico << "UPDATE tb_servico SET font_sg_fonte = 'NOVA';"
        << "SELECT font_sg_fonte FROM tb_composicao_resumo;"
        << "NOVA";
    QTest::newRow("deleting an index removes its values")
        << "INSERT INTO tb_indice VALUES (3, 'INCC');\n"
           "INSERT INTO tb_indice_periodo VALUES (3, 2024, 3, 1, 1.0125);\n"
        << "DELETE FROM tb_indice;"
        << "SELECT COUNT(*) FROM tb_indice_periodo;"
        << "0";
    QTest::newRow("deleting an undertaking removes every detail")
        << empreendimento << "DELETE FROM tb_empreendimento WHERE empr_nr_codigo = 7;"
        << "SELECT (SELECT COUNT(*) FROM tb_empreendimento_obra) + "
           "(SELECT COUNT(*) FROM tb_empreendimento_obra_orca) + "
           "(SELECT COUNT(*) FROM tb_empreendimento_obra_cron) + "
           "(SELECT COUNT(*) FROM tb_empreendimento_servico) + "
           "(SELECT COUNT(*) FROM tb_empreendimento_comp_res) + "
           "(SELECT COUNT(*) FROM tb_empreendimento_encargo_2) + "
           "(SELECT COUNT(*) FROM tb_empreendimento_adm_local_03) + "
           "(SELECT COUNT(*) FROM tb_empreendimento_frete) FROM rdb$database;"
        << "0";
    QTest::newRow("renumbering an undertaking carries the schedule's total row")
        << empreendimento << "UPDATE tb_empreendimento SET empr_nr_codigo = 8;"
        << "SELECT empr_nr_codigo, orca_nr_codigo FROM tb_empreendimento_obra_cron;"
        << "8|9999";
    // Deleting the works empties their budget rows but keeps the undertaking's service row, so the
    // expected result is "0|1".
    QTest::newRow("deleting a work keeps the undertaking's services")
        << empreendimento << "DELETE FROM tb_empreendimento_obra;"
        << "SELECT (SELECT COUNT(*) FROM tb_empreendimento_obra_orca), "
           "(SELECT COUNT(*) FROM tb_empreendimento_servico) FROM rdb$database;"
        << "0|1";
}

void TstEsquema::detalhesSeguemOMestre()
{
    if (!m_bancoCriado)
        QFAIL("o banco de teste não foi criado (veja criaBancoSemErros)");
    QFETCH(QString, mestre);
    QFETCH(QString, acao);
    QFETCH(QString, contagem);
    // mestre, acao and contagem run as one isql script, so the count sees the inserts and the
    // action before the ROLLBACK discards them.
    QFETCH(QString, esperado);
    // Everything is rolled back, so the rows of one case never meet another's.
    QCOMPARE(
        consultar(mestre + acao + u'\n' + contagem + QStringLiteral("\nROLLBACK;\n")), esperado);
}

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
