// The synthetic price base a new installation can be filled with (bench/gerar_base), written into
// a temporary database: one without a source of its own (it becomes the central installation's,
// "VOSK") and one whose first-run set-up made its own source. The base's own source is the
// installation's own, the others are reference sources, and each group's tree text is its path,
// so that a subgroup is listed after its parent.

#include "bench/gerar_base/GeradorBase.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace vosk;

namespace {

fb::Attachment Conectar(const QString &banco)
{
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = QStringLiteral("SYSDBA");
    return fb::Attachment::conectar(p);
}

// The rows of a statement, each as its values' text joined by "|" (a null as nothing), in the
// statement's order.
QStringList Linhas(const QString &banco, const QString &sql)
{
    fb::Attachment anexo = Conectar(banco);
    fb::Transaction t(anexo);
    const packet::Dataset d = fb::consultar(t, sql);
    t.commit();
    QStringList linhas;
    for (const packet::Row &r : d.rows) {
        QStringList valores;
        for (const packet::Value &v : r)
            valores << packet::toText(v);
        linhas << valores.join(u'|');
    }
    return linhas;
}

// A group tree read in the order its texts are listed: every group after its parent, and each
// subgroup's text its parent's followed by " / " and its description. Empty when so, else the
// first group that breaks it.
QString ArvoreForaDeOrdem(const QString &banco, const QString &prefixo, const QString &tabela)
{
    const QStringList grupos = Linhas(banco,
        QStringLiteral("SELECT %1_nr_codigo, %1_nr_codigo_pai, %1_tx_descricao, "
                       "%1_tx_descricao_tree FROM %2 ORDER BY %1_tx_descricao_tree")
            .arg(prefixo, tabela));
    QHash<QString, QString> textos;
    for (const QString &linha : grupos) {
        const QStringList g = linha.split(u'|');
        const bool raiz = g[1] == QLatin1String("0");
        if (!raiz && !textos.contains(g[1]))
            return linha + QStringLiteral(" (antes do seu grupo)");
        const QString esperado = raiz ? g[2] : textos[g[1]] + QStringLiteral(" / ") + g[2];
        if (g[3] != esperado)
            return linha + QStringLiteral(" (esperado: ") + esperado + u')';
        textos.insert(g[0], g[3]);
    }
    return grupos.size() > 10 ? QString() : QStringLiteral("poucos grupos");
}

} // namespace

class TestGeradorBase : public QObject
{
    Q_OBJECT

private slots:
    void gerar_data();
    void gerar();
};

void TestGeradorBase::gerar_data()
{
    QTest::addColumn<QString>("propria"); // the source the first-run set-up made; none if empty
    QTest::addColumn<QStringList>("fontes");
    QTest::addColumn<QString>("configuracao"); // default source and first index
    QTest::newRow("a new database: the central installation")
        << QString()
        << QStringList(
               {"DUVAK|Tabela DUVAK (legada)|S", "SINAPI|Sistema SINAPI|S", "VOSK|Fonte VOSK|N"})
        << "VOSK|DUVAK";
    QTest::newRow("an installation after its first-run set-up")
        << "PREF"
        << QStringList(
               {"DUVAK|Tabela DUVAK (legada)|S", "PREF|Prefeitura|N", "SINAPI|Sistema SINAPI|S"})
        << "PREF|";
}

void TestGeradorBase::gerar()
{
    QFETCH(QString, propria);
    QFETCH(QStringList, fontes);
    QFETCH(QString, configuracao);
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("db_vosk.gdb"));
    if (!propria.isEmpty()) {
        // What the first-run set-up leaves: the own source, the installation's default.
        fb::criarBanco(banco, QStringLiteral("SYSDBA"), QString());
        fb::Attachment anexo = Conectar(banco);
        fb::Transaction t(anexo);
        fb::executar(t,
            "INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, font_in_referencia) VALUES "
            "(:f, 'Prefeitura', 'N')",
            {{"f", propria}});
        fb::executar(t, "UPDATE tb_config SET conf_sg_fonte_padrao = :f", {{"f", propria}});
        t.commit();
    }
    gerador::Escala escala;
    escala.insumos = 240;
    escala.servicos = 60;
    escala.linhasPorPeriodo = 120;
    escala.periodos = 2;
    gerador::GerarBase(banco, escala);

    QCOMPARE(Linhas(banco,
                 "SELECT font_sg_fonte, font_tx_descricao, font_in_referencia FROM tb_fonte "
                 "ORDER BY font_sg_fonte"),
        fontes);
    QCOMPARE(Linhas(banco, "SELECT conf_sg_fonte_padrao, conf_sg_indice_1 FROM tb_config"),
        QStringList {configuracao});
    const QString fonte = configuracao.section(u'|', 0, 0);
    QCOMPARE(Linhas(banco,
                 "SELECT DISTINCT font_sg_fonte FROM tb_insumo WHERE font_sg_fonte IN "
                 "(SELECT font_sg_fonte FROM tb_fonte WHERE font_in_referencia = 'N')"),
        QStringList {fonte});
    QCOMPARE(Linhas(banco,
                 "SELECT gpin_tx_descricao_tree FROM tb_grupo_insumo WHERE "
                 "gpin_nr_codigo = 11"),
        QStringList {"Materiais / Agregados"});
    QCOMPARE(ArvoreForaDeOrdem(banco, QStringLiteral("gpin"), QStringLiteral("tb_grupo_insumo")),
        QString());
    QCOMPARE(ArvoreForaDeOrdem(banco, QStringLiteral("gpsv"), QStringLiteral("tb_grupo_servico")),
        QString());
}

QTEST_GUILESS_MAIN(TestGeradorBase)
#include "tst_geradorbase.moc"
