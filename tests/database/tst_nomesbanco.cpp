/*
 * Data-driven QTest cases pin down how object names move between Firebird and SQL Server.
 * `nomeObjeto(nome, false)` must turn a Firebird name into its SQL Server name, `nomeFirebird`
 * must go the other way, and `nomeObjeto(nome, true)` must hand the name back untouched. Each test
 * slot takes its rows from the `_data` slot that shares its name.
 */
#include "database/NomesBanco.h"

#include <QTest>

using vosk::database::nomeFirebird;
using vosk::database::nomeObjeto;

class TstNomesBanco : public QObject
{
    Q_OBJECT

private slots:
    void sqlServerDoNomeFirebird_data();
    void sqlServerDoNomeFirebird();
    void firebirdDoNomeSqlServer_data();
    void firebirdDoNomeSqlServer();
    void firebirdPedidoDevolveONome_data();
    void firebirdPedidoDevolveONome();
};

// Input in any case maps to the lower-case SQL Server name. A name absent from the mapping, or
// identical on both sides, comes back as given.
void TstNomesBanco::sqlServerDoNomeFirebird_data()
{
    QTest::addColumn<QString>("firebird");
    QTest::addColumn<QString>("sqlServer");
    QTest::newRow("budget table") << "tb_empreendimento_obra_orca"
                                  << "tb_empreendimento_obra_orcamento";
    QTest::newRow("schedule table, upper case") << "TB_EMPREENDIMENTO_OBRA_CRON"
                                                << "tb_empreendimento_obra_cronograma";
    QTest::newRow("monthly social charges") << "tb_empreendimento_encargo_2"
                                            << "tb_empreendimento_encargo_social_2";
    QTest::newRow("equipment crew") << "tb_insumo_preco_equip_mao"
                                    << "tb_insumo_preco_equipamento_maodeobra";
    QTest::newRow("publication view of the equipment crew")
        << "vw_insumo_preco_equip_mao"
        << "vw_insumo_preco_equipamento_maodeobra";
    // A Firebird table can map to a SQL Server view, so the mapping is not limited to one object
    // kind.
    QTest::newRow("third local-administration sheet") << "tb_empreendimento_adm_local_03"
                                                      << "vw_empreendimento_admin_local_03";
    QTest::newRow("composition summary view") << "vw_rpt_empr_relacao_de_comp_res"
                                              << "vw_rpt_empr_relacao_de_composicoes_resumo";
    QTest::newRow("report view of the monthly social charges")
        << "vw_empreendimento_enc_social_2"
        << "vw_empreendimento_encargo_social_2";
    QTest::newRow("report view of the schedule rows") << "vw_empreendimento_obra_cron"
                                                      << "vw_empreendimento_obra_cronograma";
    // Two SQL Server names share this Firebird name. Asked from the Firebird side, the `spb_`
    // procedure is what comes back. The reverse row for the `fn_` function is in
    // `firebirdDoNomeSqlServer_data`.
    QTest::newRow("procedure shared by two names gives the procedure")
        << "spb_relacao_comp_fonte_resumo"
        << "spb_relacao_de_composicoes_fonte_resumo";
    QTest::newRow("same name in both kinds") << "tb_insumo"
                                             << "tb_insumo";
    // An unknown name keeps its mixed case. It is not lowered the way mapped names are.
    QTest::newRow("unknown name kept as given") << "Tb_Qualquer"
                                                << "Tb_Qualquer";
}

void TstNomesBanco::sqlServerDoNomeFirebird()
{
    QFETCH(QString, firebird);
    QFETCH(QString, sqlServer);
    // `false` asks for the SQL Server name of a Firebird one.
    QCOMPARE(nomeObjeto(firebird, false), sqlServer);
}

// Mixed-case SQL Server input still yields the lower-case Firebird name. Some rows map to
// differently worded names rather than shortened ones, such as the composition list.
void TstNomesBanco::firebirdDoNomeSqlServer_data()
{
    QTest::addColumn<QString>("sqlServer");
    QTest::addColumn<QString>("firebird");
    QTest::newRow("undertaking social charges") << "tb_empreendimento_encargo_social"
                                                << "tb_empreendimento_encargo";
    QTest::newRow("budget sheet of the undertaking, mixed case")
        << "SPB_Planilha_Orcamentaria_Empreendimento"
        << "spb_planilha_orca_empr";
    QTest::newRow("composition list") << "spb_relacao_de_composicoes"
                                      << "spb_relacao_de_servicos_empr";
    QTest::newRow("selectable function shares the procedure's name")
        << "fn_relacao_composicao_fonte_resumo"
        << "spb_relacao_comp_fonte_resumo";
    QTest::newRow("first local-administration view") << "vw_empreendimento_admin_local_01"
                                                     << "tb_empreendimento_adm_local_01";
    QTest::newRow("inputs not allocated for electronic collection")
        << "spb_insumos_nao_coletados_eletronicamente"
        << "spb_insumos_nao_coletados_elet";
    QTest::newRow("same name in both kinds") << "vw_empreendimento_bdi"
                                             << "vw_empreendimento_bdi";
}

void TstNomesBanco::firebirdDoNomeSqlServer()
{
    QFETCH(QString, sqlServer);
    QFETCH(QString, firebird);
    QCOMPARE(nomeFirebird(sqlServer), firebird);
}

// With `true`, every name, even a mapped one in upper case, must come back character for
// character.
void TstNomesBanco::firebirdPedidoDevolveONome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("mapped name") << "tb_empreendimento_obra_cron";
    QTest::newRow("mapped name in upper case") << "SPB_PLANILHA_ORCA_OBRA";
    QTest::newRow("name of both kinds") << "tb_config";
}

void TstNomesBanco::firebirdPedidoDevolveONome()
{
    QFETCH(QString, nome);
    QCOMPARE(nomeObjeto(nome, true), nome);
}

QTEST_GUILESS_MAIN(TstNomesBanco)
#include "tst_nomesbanco.moc"
