/*
 * Checks that reading a query tree with its nested queries grouped over all master rows writes
 * exactly the same bytes as reading them once per master row. `initTestCase` first loads extra
 * data and scratch tables into the shared base. Each data row then supplies a query tree, its
 * parameters and the names of the nested queries expected to be read grouped. `pacote` runs
 * `LeituraConsulta` in the chosen mode into a byte array, and `mesmoPacote` compares the two modes
 * within one transaction, so both reads see the same data.
 */
#include "packet/DatasetWriter.h"
#include "server/firebird/Transaction.h"
#include "server/providers/Catalogo.h"
#include "server/providers/LeituraProvedor.h"
#include "tests/providers/BaseProvedores.h"

#include <QTest>

using namespace vosk;
using namespace vosk::providers;
using packet::Params;

// These declarations let `Params` and `Consulta` serve as QTest data columns and be fetched with
// `QFETCH`.
Q_DECLARE_METATYPE(vosk::packet::Params)
Q_DECLARE_METATYPE(vosk::providers::Consulta)

// The nested queries of a nested query read for all the rows of their master at once give the
// packet that reading them once per master row gives, byte for byte: rows in the order their
// own SQL gives, texts with trailing spaces and accents, masters without rows, null and
// repeated master values.
class TstDetalhes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mesmoPacote_data();
    void mesmoPacote();

private:
    BaseProvedores m_base;
};

namespace {

// Undertaking 2: works and services inserted out of key order, a work and a service with no
// rows, rows deleted and others written in their place; compositions of a service whose source
// has an accent, and of one stored with a trailing space its service does not have.
const char *const Empreendimento2[] = {
    "INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, empr_nr_codigo_empresa, "
    "empr_nm_responsavel, empr_tx_operador, empr_pr_encargo_social, empr_pr_bdi, peri_nr_ano, "
    "peri_nr_mes, peri_nr_ordem, empr_nr_periodo_cronograma) "
    "VALUES (2, 'Escola', 1, 'Ana', 'ana', 120, 25, 2024, 1, 1, 12)",
    "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
    "obra_nr_fator_multiplicador) VALUES (2, 3, 'Ginásio', 1)",
    "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
    "obra_nr_fator_multiplicador) VALUES (2, 1, 'Salas', 1)",
    "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
    "obra_nr_fator_multiplicador) VALUES (2, 2, 'Muro', 1)",
    "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
    "orca_nr_item) VALUES (2, 3, 5, '00000000005')",
    "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
    "orca_nr_item) VALUES (2, 1, 9, '00000000009')",
    "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
    "orca_nr_item) VALUES (2, 3, 1, '00000000001')",
    "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
    "orca_nr_item) VALUES (2, 1, 2, '00000000002')",
    "DELETE FROM tb_empreendimento_obra_orca WHERE empr_nr_codigo = 2 AND orca_nr_codigo = 5",
    "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
    "orca_nr_item) VALUES (2, 3, 7, '00000000007')",
    "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
    "cron_nr_periodo) VALUES (2, 1, 9, 2)",
    "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
    "cron_nr_periodo) VALUES (2, 1, 9, 1)",
    "INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
    "serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel) "
    "VALUES (2, 'AB', 1, 'Alvenaria', 'm2', 1, 1)",
    "INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
    "serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel) "
    "VALUES (2, 'ÇÃO', 2, 'Pintura', 'm2', 1, 1)",
    "INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
    "serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel) "
    "VALUES (2, 'AB', 3, 'Sem composição', 'm2', 1, 1)",
    "INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
    "comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade) "
    "VALUES (2, 'ÇÃO', 2, 'I', 'DUVAK', 11, 2.5)",
    "INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
    "comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade) "
    "VALUES (2, 'AB ', 1, 'I', 'DUVAK', 10, 1.25)",
    "INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
    "comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade) "
    "VALUES (2, 'ÇÃO', 2, 'I', 'DUVAK', 10, 1)",
    "INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
    "comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade) "
    "VALUES (2, 'AB', 1, 'S', 'DUVAK', 4, 3)",
    "INSERT INTO tb_empreendimento_comp_res (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
    "font_sg_fonte_insu, insu_nr_codigo, insu_qn_quantidade) VALUES (2, 'AB', 1, 'DUVAK', 11, 1)",
    "INSERT INTO tb_empreendimento_comp_res (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
    "font_sg_fonte_insu, insu_nr_codigo, insu_qn_quantidade) VALUES (2, 'AB', 1, 'DUVAK', 10, 2)",
};

// Three levels of scratch tables whose link columns allow what the schema's do not: nulls,
// CHAR padding, two masters with the same values.
const char *const Tabelas[] = {
    "CREATE TABLE tb_t_raiz (r INTEGER NOT NULL)",
    "CREATE TABLE tb_t_pai (r INTEGER, c CHAR(4), n INTEGER, d VARCHAR(10))",
    "CREATE TABLE tb_t_filho (r INTEGER, c CHAR(4), n INTEGER, v NUMERIC(15,2), t VARCHAR(5))",
    "CREATE TABLE tb_t_neto (c CHAR(4), n INTEGER, x INTEGER)",
};
// Columns `c` are CHAR(4), so 'ab' and 'ab  ' are stored alike, giving two parents with the same
// (1, 'ab', 1). Rows with a null in a link column can match no master through an equality filter.
// Some children of one master are inserted out of value order (1.50 before 0.10, 7 before 6).
const char *const Linhas[] = {
    "INSERT INTO tb_t_raiz VALUES (1)",
    "INSERT INTO tb_t_raiz VALUES (2)",
    "INSERT INTO tb_t_pai VALUES (1, 'ab', 1, 'primeiro')",
    "INSERT INTO tb_t_pai VALUES (1, NULL, 1, 'sem c')",
    "INSERT INTO tb_t_pai VALUES (1, 'ab  ', 1, 'repetido')",
    "INSERT INTO tb_t_pai VALUES (1, 'é', NULL, 'sem n')",
    "INSERT INTO tb_t_pai VALUES (2, 'é', 2, 'outra raiz')",
    "INSERT INTO tb_t_filho VALUES (1, 'ab', 1, 1.50, 'b')",
    "INSERT INTO tb_t_filho VALUES (1, NULL, 1, 2.00, 'nulo')",
    "INSERT INTO tb_t_filho VALUES (1, 'é', NULL, 3.00, 'nulo')",
    "INSERT INTO tb_t_filho VALUES (2, 'é', 2, 4.25, 'é')",
    "INSERT INTO tb_t_filho VALUES (1, 'ab', 1, 0.10, 'a')",
    "INSERT INTO tb_t_neto VALUES ('ab', 1, 7)",
    "INSERT INTO tb_t_neto VALUES ('é', 2, 8)",
    "INSERT INTO tb_t_neto VALUES ('ab', 1, 6)",
};

// Each filter column becomes an equality against a parameter of the same name. For example, {"R",
// "C", "N"} gives "SELECT * FROM TB_T_FILHO WHERE R = :R AND C = :C AND N = :N", and an empty
// filter gives no WHERE. The same list is passed as the last member of `Consulta`.
Consulta selecao(const QString &nome, const QString &tabela, const QStringList &filtro,
    std::vector<Consulta> detalhes = {})
{
    QString sql = QStringLiteral("SELECT * FROM ") + tabela;
    for (int i = 0; i < filtro.size(); ++i)
        sql += (i ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + filtro.at(i)
            + QStringLiteral(" = :") + filtro.at(i);
    return {nome, sql, tabela, {}, std::move(detalhes), true, filtro};
}

// This builds four levels: root, parent by R, child by R, C and N, and grandchild by C and N. The
// grandchild is therefore linked through columns that the child's rows can repeat or leave null.
Consulta arvoreDeTeste()
{
    std::vector<Consulta> netos;
    netos.push_back(selecao("qryNeto", "TB_T_NETO", {"C", "N"}));
    std::vector<Consulta> filhos;
    filhos.push_back(selecao("qryFilho", "TB_T_FILHO", {"R", "C", "N"}, std::move(netos)));
    std::vector<Consulta> pais;
    pais.push_back(selecao("qryPai", "TB_T_PAI", {"R"}, std::move(filhos)));
    Consulta raiz = selecao("qryRaiz", "TB_T_RAIZ", {}, std::move(pais));
    return raiz;
}

// The writer appends into `bytes`, so the packet returned is all that this one read wrote. The
// grouped names are copied out only when a list is given.
QByteArray pacote(fb::Transaction &t, const Consulta &c, const Params &params, LeituraDetalhes modo,
    QStringList *agrupados = nullptr)
{
    QByteArray bytes;
    packet::DatasetWriter w(bytes);
    LeituraConsulta leitura(t, c, c.sql, modo);
    leitura.escrever(w, params);
    if (agrupados)
        *agrupados = leitura.agrupados();
    return bytes;
}

} // namespace

void TstDetalhes::initTestCase()
{
    // The order matters: the undertaking's rows, then the table definitions, then the scratch rows
    // that need those tables.
    for (const char *sql : Empreendimento2)
        m_base.executar(QString::fromUtf8(sql));
    for (const char *sql : Tabelas)
        m_base.executar(QString::fromUtf8(sql));
    for (const char *sql : Linhas)
        m_base.executar(QString::fromUtf8(sql));
}

void TstDetalhes::mesmoPacote_data()
{
    QTest::addColumn<Consulta>("consulta");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QStringList>("agrupados");
    const Consulta empreendimento = acharProvedor("dspEmpreendimento")->consulta;
    const QStringList daObraEDoServico
        = {"qryEmpreendimentoObraOrcamento", "qryEmpreendimentoObraInsumo",
            "qryEmpreendimentoObraServico", "qryEmpreendimentoObraCronograma",
            "qryEmpreendimentoComposicao", "qryEmpreendimentoCompRes"};
    // The undertaking cases expect the same six nested queries to be read grouped. These cover the
    // works and services levels of `dspEmpreendimento`.
    for (const int e : {1, 2, 99})
        QTest::newRow(qPrintable(QStringLiteral("undertaking %1").arg(e)))
            << empreendimento << Params {{"EMPR_NR_CODIGO", qint64(e)}} << daObraEDoServico;
    QTest::newRow("input: prices, equipment, crew")
        << acharProvedor("dspInsumo")->consulta
        << Params {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", qint64(10)}}
        << QStringList {"qryInsumoPrecoEquipamento", "qryInsumoPrecoEquipMaoObra"};
    // For the scratch tree, only the child and grandchild levels are expected grouped. `qryPai` is
    // absent from the list.
    QTest::newRow("nulls, padding and repeated masters")
        << arvoreDeTeste() << Params {} << QStringList {"qryFilho", "qryNeto"};
}

void TstDetalhes::mesmoPacote()
{
    QFETCH(Consulta, consulta);
    QFETCH(Params, params);
    QFETCH(QStringList, agrupados);
    // One transaction serves both reads, so the grouped and the per-row packet are written from
    // the same snapshot.
    fb::Transaction t(m_base.anexo());
    QStringList lidos;
    const QByteArray agrupado = pacote(t, consulta, params, LeituraDetalhes::Agrupados, &lidos);
    // The grouped names are checked before the bytes. This makes a case fail even when grouping
    // silently falls back to per-row reading and the bytes still match.
    QCOMPARE(lidos, agrupados);
    QCOMPARE(agrupado, pacote(t, consulta, params, LeituraDetalhes::PorLinha));
}

QTEST_GUILESS_MAIN(TstDetalhes)
#include "tst_detalhes.moc"
