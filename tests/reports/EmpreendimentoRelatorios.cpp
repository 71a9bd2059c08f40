/*
 * Builds the undertaking reports' data on a budget server: undertaking 94 with two works' budget
 * rows, and undertaking 95 left nearly empty. gravar then adds the rows' calculated totals, a
 * seven-period schedule, the BDI, charges and local-administration sheets, the inputs, the
 * services with their compositions and the complementary charges' inputs. The figures are chained
 * by hand across tables: composition lines add up to service unit costs, and service totals match
 * budget rows, group sums and schedule periods. Failures land in m_erro, the broker connects as
 * orcamentista once the data is written, and the dialogs stay registered until the destructor.
 */
#include "tests/reports/EmpreendimentoRelatorios.h"

#include "client/reports/engine/Devices.h"
#include "client/shell/Rotinas.h"
#include "core/Numeros.h"

#include <QDir>

#include <cmath>

using namespace vosk;
using Linha = ServidorOrcamento::Linha;

EmpreendimentoRelatorios::EmpreendimentoRelatorios()
{
    // A server that did not start leaves here: nothing is written and no dialogs are registered.
    if (!m_srv.pronto()) {
        m_erro = m_srv.erro();
        return;
    }
    try {
        gravar();
        // The broker connects only after every row is written. An exception from either step is
        // kept in m_erro, and the folder setup below still runs.
        m_srv.conectar(m_broker, QStringLiteral("orcamentista"));
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
    }
    shell::DefinirPastaPrograma(m_pasta.path());
    dialogos.pasta = m_pasta.path();
    dialogos.impressao = QDir(m_pasta.path()).filePath(QStringLiteral("impressora.pdf"));
    vosk::reports::setReportDialogs(&dialogos);
}

EmpreendimentoRelatorios::~EmpreendimentoRelatorios()
{
    vosk::reports::setReportDialogs(nullptr);
}

void EmpreendimentoRelatorios::gravar()
{
    ServidorDeTeste &s = m_srv.servidor();
    // Undertaking 95 gets no rows of its own except the one service written in gravarServicos.
    m_srv.criarEmpreendimento(94, QStringLiteral("Escola Estadual Modelo"), 2);
    m_srv.criarEmpreendimento(95, QStringLiteral("Empreendimento vazio"), 0);
    // On rows 4, 5 and 7, the two numbers after the unit equal the quantity and unit cost of
    // services 101, 102 and 103 in servicos(). For example, row 4's 6 and 100 match 6 m2 at 0 + 30
    // + 70 = 100.
    m_srv.criarLinhas(94, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("SERVIÇOS PRELIMINARES")},
            {2, QStringLiteral("01001000000"), QStringLiteral("CANTEIRO DE OBRAS")},
            {3, QStringLiteral("01001001000"), QStringLiteral("PLACAS")},
            {4, QStringLiteral("01001001001"), QStringLiteral("Placa de obra em chapa"),
                QStringLiteral("m2"), 6, 100},
            {5, QStringLiteral("01001002000"), QStringLiteral("Barracão de madeira"),
                QStringLiteral("m2"), 20, 50},
            {6, QStringLiteral("02000000000"), QStringLiteral("FUNDAÇÕES"), {}, 0, 0, {}, 0,
                QStringLiteral("+")},
            {7, QStringLiteral("02001000000"), QStringLiteral("Estaca pré-moldada"),
                QStringLiteral("m"), 10, 80}});
    // One unit of work 2: the concrete's 2.5 m3 at 400 becomes service 104's 7.5 once the
    // quantities are tripled below.
    m_srv.criarLinhas(94, 2,
        {{1, QStringLiteral("01000000000"), QStringLiteral("ESTRUTURA")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Concreto armado"),
                QStringLiteral("m3"), 2.5, 400},
            {3, QStringLiteral("01002000000"), QStringLiteral("Linha oculta"), QStringLiteral("un"),
                1, 10, {}, 0, QStringLiteral("E")}});

    // The totals as the calculation leaves them: groups, shares, works, undertaking.
    const auto grupo = [&s](int obra, int codigo, double venda, double custo) {
        // Sale and cost go both to the totals and to their _unico copies.
        s.executar(
            QStringLiteral("UPDATE tb_empreendimento_obra_orca SET orca_vl_total_venda = :v, "
                           "orca_vl_total_venda_unico = :v, orca_vl_total_custo = :c, "
                           "orca_vl_total_custo_unico = :c WHERE empr_nr_codigo = 94 AND "
                           "obra_nr_codigo = :o AND orca_nr_codigo = :r"),
            {{QStringLiteral("v"), venda}, {QStringLiteral("c"), custo},
                {QStringLiteral("o"), qint64(obra)}, {QStringLiteral("r"), qint64(codigo)}});
    };
    // Work 1's group sums. Rows 1 and 2 hold the sign's 750 (6 x 125) plus the shed's 1250 (20 x
    // 62.5), at a cost of 600 + 1000. Row 3 holds the sign alone, and row 6 holds the piles' 10 x
    // 100 sale and 10 x 80 cost.
    grupo(1, 1, 2000, 1600);
    grupo(1, 2, 2000, 1600);
    grupo(1, 3, 750, 600);
    grupo(1, 6, 1000, 800);
    // Written before the tripling, so the _unico columns keep one unit's values while the totals
    // become three units'.
    grupo(2, 1, VendaUnicaObra2, CustoUnicoObra2);
    // Work 2 counts three units: its quantities and totals are three times one unit's.
    s.executar(QStringLiteral(
        "UPDATE tb_empreendimento_obra_orca SET orca_qn_quantidade = orca_qn_quantidade * 3, "
        "orca_vl_total_venda = orca_vl_total_venda * 3, orca_vl_total_custo = "
        "orca_vl_total_custo * 3 WHERE empr_nr_codigo = 94 AND obra_nr_codigo = 2"));
    const double vendaObra2 = 3 * VendaUnicaObra2;
    // The undertaking's sale, read before the lambda below captures it for each work's share.
    const double total = vendaEmpreendimento();
    const auto obra = [&s, total](int o, double venda, double vendaUnica, double custo,
                          double custoUnico, int fator) {
        // Each row's share of its work's sale in percent: a row selling 750 in a work selling 3000
        // gets 25.
        s.executar(QStringLiteral("UPDATE tb_empreendimento_obra_orca SET orca_pr_item = "
                                  "orca_vl_total_venda * 100 / :v WHERE empr_nr_codigo = 94 AND "
                                  "obra_nr_codigo = :o"),
            {{QStringLiteral("v"), venda}, {QStringLiteral("o"), qint64(o)}});
        // obra_pr_total is the work's share of the undertaking, rounded to two decimals: 1000 of
        // 3000 gives round(3333.33...) / 100 = 33.33.
        s.executar(
            QStringLiteral("UPDATE tb_empreendimento_obra SET obra_vl_faturamento = :v, "
                           "obra_vl_faturamento_unicio = :vu, obra_vl_custo_direto = :c, "
                           "obra_vl_custo_direto_unico = :cu, obra_nr_fator_multiplicador = :f, "
                           "obra_pr_total = :p WHERE empr_nr_codigo = 94 AND obra_nr_codigo = :o"),
            {{QStringLiteral("v"), venda}, {QStringLiteral("vu"), vendaUnica},
                {QStringLiteral("c"), custo}, {QStringLiteral("cu"), custoUnico},
                {QStringLiteral("f"), qint64(fator)},
                {QStringLiteral("p"), std::round(venda / total * 10000) / 100},
                {QStringLiteral("o"), qint64(o)}});
    };
    obra(1, VendaObra1, VendaObra1, CustoObra1, CustoObra1, 1);
    // Work 2's totals are three units' and its single-unit columns one unit's; its multiplier is
    // MultiplicadorObra2.
    obra(2, vendaObra2, VendaUnicaObra2, 3 * CustoUnicoObra2, CustoUnicoObra2, MultiplicadorObra2);
    // The undertaking's cost adds work 1's cost to three units of work 2's.
    s.executar(QStringLiteral("UPDATE tb_empreendimento SET empr_vl_faturamento = :v, "
                              "empr_vl_custo_direto = :c, empr_dt_proposta = '2024-03-15' "
                              "WHERE empr_nr_codigo = 94"),
        {{QStringLiteral("v"), total}, {QStringLiteral("c"), CustoObra1 + 3 * CustoUnicoObra2}});
    gravarCronograma();
    gravarDemonstrativos();
    gravarInsumos();
    gravarServicos();
    gravarEncargosComplementares();
}

// Seven monthly periods: work 1 over all seven from period 1, work 2 (its three units) over
// three from period 3. Each leaf row's periods, its groups' sums, and the work's simple (8888)
// and accumulated (9999) totals.
void EmpreendimentoRelatorios::gravarCronograma()
{
    ServidorDeTeste &s = m_srv.servidor();
    s.executar(QStringLiteral("UPDATE tb_empreendimento SET empr_nr_periodo_cronograma = 7, "
                              "empr_in_periodo_cronograma = 'M' WHERE empr_nr_codigo = 94"));
    s.executar(QStringLiteral("UPDATE tb_empreendimento_obra SET obra_nr_periodo_inicio = 1, "
                              "obra_nr_periodo_cronograma = 7 WHERE empr_nr_codigo = 94 AND "
                              "obra_nr_codigo = 1"));
    s.executar(QStringLiteral("UPDATE tb_empreendimento_obra SET obra_nr_periodo_inicio = 3, "
                              "obra_nr_periodo_cronograma = 3 WHERE empr_nr_codigo = 94 AND "
                              "obra_nr_codigo = 2"));
    // obra and linha name the work and the budget row (8888 and 9999 for the totals), and periodo
    // the period. valor is that period's value, total the row's whole value and totalObra the
    // work's sale.
    struct Periodo
    {
        int obra, linha, periodo;
        double valor, total, totalObra;
    };
    const auto gravar = [&s](const Periodo &p, int inicio, int duracao) {
        // The period's share of its row, in percent to two decimals, or 0 when the row total is 0,
        // which avoids a division by zero. For example, 625 of 1250 gives 50.00.
        const double execucao = p.total > 0 ? std::round(p.valor / p.total * 10000) / 100 : 0.0;
        s.executar(QStringLiteral(
                       "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, "
                       "orca_nr_codigo, cron_nr_periodo, cron_nr_inicio, cron_nr_duracao, "
                       "cron_pr_execucao, cron_vl_execucao, cron_pr_obra) VALUES (94, :o, :l, "
                       ":p, :i, :d, :pe, :v, :po)"),
            {{QStringLiteral("o"), qint64(p.obra)}, {QStringLiteral("l"), qint64(p.linha)},
                {QStringLiteral("p"), qint64(p.periodo)}, {QStringLiteral("i"), qint64(inicio)},
                {QStringLiteral("d"), qint64(duracao)}, {QStringLiteral("pe"), execucao},
                {QStringLiteral("v"), p.valor},
                {QStringLiteral("po"), std::round(p.valor / p.totalObra * 10000) / 100}});
    };
    const double o1 = VendaObra1, o2 = 3 * VendaUnicaObra2;
    // Work 1: the sign in period 1, the shed over 2 and 3, the piles over 6 and 7.
    const QList<Periodo> obra1 {{1, 4, 1, 750, 750, o1}, {1, 3, 1, 750, 750, o1},
        {1, 5, 2, 625, 1250, o1}, {1, 5, 3, 625, 1250, o1}, {1, 2, 1, 750, 2000, o1},
        {1, 2, 2, 625, 2000, o1}, {1, 2, 3, 625, 2000, o1}, {1, 1, 1, 750, 2000, o1},
        {1, 1, 2, 625, 2000, o1}, {1, 1, 3, 625, 2000, o1}, {1, 7, 6, 500, 1000, o1},
        {1, 7, 7, 500, 1000, o1}, {1, 6, 6, 500, 1000, o1}, {1, 6, 7, 500, 1000, o1}};
    // Work 2: the concrete over its periods 1 and 2, the hidden row in 3.
    const QList<Periodo> obra2 {{2, 2, 1, 2250, 3750, o2}, {2, 2, 2, 1500, 3750, o2},
        {2, 3, 3, 37.5, 37.5, o2}, {2, 1, 1, 2250, o2, o2}, {2, 1, 2, 1500, o2, o2},
        {2, 1, 3, 37.5, o2, o2}};
    // Leaf and group rows all go in with start 1 and duration 30. Within each row the period
    // values add up to its total: the shed's 625 + 625 = 1250, and group row 2's 750 + 625 + 625 =
    // 2000.
    for (const QList<Periodo> &linhas : {obra1, obra2}) {
        for (const Periodo &p : linhas)
            gravar(p, 1, 30);
    }
    // For each period, row 8888 gets that period's value and row 9999 the running sum, both with
    // the work's sale as row and work total. Periods worth 0 are still written.
    const auto totais = [&](int obra, const QList<double> &valores, double valorObra) {
        double acumulado = 0;
        for (int i = 0; i < valores.size(); ++i) {
            acumulado += valores.at(i);
            gravar({obra, 8888, i + 1, valores.at(i), valorObra, valorObra}, 0, 0);
            gravar({obra, 9999, i + 1, acumulado, valorObra, valorObra}, 0, 0);
        }
    };
    // Work 1's accumulated values run 750, 1375, 2000, 2000, 2000, 2500, 3000.
    totais(1, {750, 625, 625, 0, 0, 500, 500}, o1);
    // Work 2's run 2250, 3750, 3787.5, the same period values as its group row 1 above.
    totais(2, {2250, 1500, 37.5}, o2);
}

// The BDI sheet, the hourly social charges and the first local-administration sheet, each
// with a heading row (no unit) and a row.
void EmpreendimentoRelatorios::gravarDemonstrativos()
{
    ServidorDeTeste &s = m_srv.servidor();
    // Each sheet has a heading row with null unit and value, then one item row: BDI at 4.5 %, INSS
    // at 20, and the engineer's 0.5 x 2469 x 1 = 1234.5. That 1234.5 is also the heading's total
    // and the undertaking's sheet 01 total set last.
    for (const char *sql :
        {"INSERT INTO tb_empreendimento_bdi (empr_nr_codigo, bdii_nr_codigo, bdii_nr_item, "
         "bdii_tx_descricao, bdii_sg_unidade, bdii_pr_incidencia) VALUES (94, 1, "
         "'01000000000', 'DESPESAS INDIRETAS', NULL, NULL)",
            "INSERT INTO tb_empreendimento_bdi (empr_nr_codigo, bdii_nr_codigo, bdii_nr_item, "
            "bdii_tx_descricao, bdii_sg_unidade, bdii_pr_incidencia) VALUES (94, 2, "
            "'01001000000', 'Administração central', '%', 4.5)",
            "INSERT INTO tb_empreendimento_encargo (empr_nr_codigo, enci_nr_item, "
            "enci_tx_descricao, enci_sg_unidade, enci_tx_formula, enci_vl_item) VALUES (94, 'A', "
            "'GRUPO A', NULL, NULL, NULL)",
            "INSERT INTO tb_empreendimento_encargo (empr_nr_codigo, enci_nr_item, "
            "enci_tx_descricao, enci_sg_unidade, enci_tx_formula, enci_vl_item) VALUES (94, "
            "'A1', 'INSS', '%', 'A1', 20)",
            "INSERT INTO tb_empreendimento_adm_local_01 (empr_nr_codigo, adlc_nr_codigo, "
            "adlc_nr_item, adlc_tx_descricao, adlc_sg_unidade, adlc_qn_quantidade, "
            "adlc_vl_unitario, adlc_nr_prazo, adlc_vl_total) VALUES (94, 1, '01000000000', "
            "'EQUIPE', NULL, NULL, NULL, NULL, 1234.5)",
            "INSERT INTO tb_empreendimento_adm_local_01 (empr_nr_codigo, adlc_nr_codigo, "
            "adlc_nr_item, adlc_tx_descricao, adlc_sg_unidade, adlc_qn_quantidade, "
            "adlc_vl_unitario, adlc_nr_prazo, adlc_vl_total) VALUES (94, 2, '01001000000', "
            "'Engenheiro', 'mes', 0.5, 2469, 1, 1234.5)",
            "UPDATE tb_empreendimento SET empr_vl_admin_local_01 = 1234.5 WHERE "
            "empr_nr_codigo = 94"})
        s.executar(QString::fromUtf8(sql));
}

// Three inputs of the undertaking (equipment, material, labour) with 50, 30 and 20 % of the
// total, the same three in work 1.
void EmpreendimentoRelatorios::gravarInsumos()
{
    ServidorDeTeste &s = m_srv.servidor();
    struct Insumo
    {
        int codigo;
        const char *descricao, *tipo;
        double quantidade, custo, total, percentual;
    };
    // Quantity x unit cost gives each total: 10 x 50 = 500, 100 x 3 = 300 and 20 x 10 = 200. These
    // make 1000 and the 50, 30 and 20 % shares. The codes and unit costs are the ones the
    // composition lines use.
    const Insumo insumos[] = {{1, "Betoneira", "E", 10, 50, 500, 50},
        {2, "Cimento", "M", 100, 3, 300, 30}, {3, "Pedreiro", "P", 20, 10, 200, 20}};
    for (const Insumo &i : insumos) {
        // One parameter set serves both inserts. :q and :u each fill two columns, so the
        // productive quantity and cost equal the total ones and the unproductive parts are 0.
        const packet::Params valores {{QStringLiteral("c"), qint64(i.codigo)},
            {QStringLiteral("d"), QString::fromUtf8(i.descricao)},
            {QStringLiteral("t"), QString::fromLatin1(i.tipo)}, {QStringLiteral("q"), i.quantidade},
            {QStringLiteral("u"), i.custo}, {QStringLiteral("v"), i.total},
            {QStringLiteral("p"), i.percentual}};
        s.executar(
            QStringLiteral("INSERT INTO tb_empreendimento_insumo (empr_nr_codigo, font_sg_fonte, "
                           "insu_nr_codigo, insu_tx_descricao, insu_sg_unidade, insu_in_tipo, "
                           "insu_qn_total, insu_qn_produtiva, insu_qn_improdutiva, "
                           "insu_vl_custo_unitario, insu_vl_custo_produtivo, "
                           "insu_vl_custo_improdutivo, insu_vl_total, insu_pr_total) VALUES (94, "
                           "'VOSK', :c, :d, 'un', :t, :q, :q, 0, :u, :u, 0, :v, :p)"),
            valores);
        // Work 1 gets the same figures as the whole undertaking.
        s.executar(QStringLiteral(
                       "INSERT INTO tb_empreendimento_obra_insumo (empr_nr_codigo, "
                       "obra_nr_codigo, font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                       "insu_sg_unidade, insu_vl_custo_unitario, insu_vl_custo_produtivo, "
                       "insu_vl_custo_improdutivo, insu_qn_total, insu_qn_produtiva, "
                       "insu_qn_improdutiva, insu_vl_total, insu_pr_total, insu_in_tipo) VALUES "
                       "(94, 1, 'VOSK', :c, :d, 'un', :u, :u, 0, :q, :q, 0, :v, :p, :t)"),
            valores);
    }
}

// The eight inputs the installation prices the complementary charges with (tb_config), priced in
// February 2024, and the undertaking's man-hours.
void EmpreendimentoRelatorios::gravarEncargosComplementares()
{
    ServidorDeTeste &s = m_srv.servidor();
    const struct
    {
        const char *nome; // of tb_config's columns
        int codigo;
        double preco;
    } insumos[] = {{"transporte", 9001, PrecoTransporte}, {"refeicao", 9002, PrecoRefeicao},
        {"sal_servente", 9003, SalarioServente}, {"sal_profissional", 9004, SalarioProfissional},
        {"seguro", 9005, PrecoSeguro}, {"epi", 9006, PrecoEpi}, {"admissionais", 9007, PrecoExames},
        {"cesta", 9008, 150.00}};
    // Each name fills both the input's description and the tb_config column suffix: "epi" points
    // conf_sg_fonte_epi and conf_nr_codigo_epi at VOSK 9006.
    for (const auto &i : insumos) {
        const packet::Params valores {{QStringLiteral("c"), qint64(i.codigo)},
            {QStringLiteral("d"), QString::fromLatin1(i.nome)}, {QStringLiteral("p"), i.preco}};
        // The input takes the smallest group code already in tb_insumo. It is inserted before its
        // price and before tb_config names it.
        s.executar(
            QStringLiteral(
                "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, "
                "insu_vl_fator_conversao, gpin_nr_codigo, insu_in_desativado) SELECT "
                "'VOSK', :c, :d, :d, 'un', 'un', 1, MIN(gpin_nr_codigo), 'N' FROM tb_insumo"),
            valores);
        // Planned and adopted prices are both the table's price, so either one read gives the same
        // figure.
        s.executar(QStringLiteral("INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, "
                                  "peri_nr_ano, peri_nr_mes, peri_nr_ordem, inpr_vl_previsto, "
                                  "inpr_vl_adotado) VALUES ('VOSK', :c, 2024, 2, 1, :p, :p)"),
            valores);
        s.executar(QStringLiteral("UPDATE tb_config SET conf_sg_fonte_%1 = 'VOSK', "
                                  "conf_nr_codigo_%1 = :c")
                       .arg(QString::fromLatin1(i.nome)),
            valores);
    }
    s.executar(QStringLiteral("UPDATE tb_empreendimento SET empr_vl_total_hh = :h WHERE "
                              "empr_nr_codigo = 94"),
        {{QStringLiteral("h"), HorasMaoDeObra}});
}

// The four services of the priced rows (source VOSK, unit compositions): each with its own
// composition (the stake naming the sign as an auxiliary service) and its analytic one in the
// three inputs, their costs adding up to the row's unit cost; the undertaking's and each work's
// quantities and cost totals as the budget rows hold them.
void EmpreendimentoRelatorios::gravarServicos()
{
    ServidorDeTeste &s = m_srv.servidor();
    // Unit cost is the sum of the three cost parts, and the total is rounded to cents: service 101
    // costs 0 + 30 + 70 = 100, and 6 x 100 = 600. The four totals are 600, 1000, 800 and 3000.
    for (const Servico &v : servicos()) {
        const double custo = v.equipamento + v.material + v.maoDeObra;
        const double total = Arredondar(custo * v.quantidade, 2);
        // The group is the smallest code in tb_grupo_servico. serv_pr_total is the share of
        // TotalServicos in percent to four decimals, since the ratio is scaled by 1000000 and
        // divided by 10000.
        s.executar(
            QStringLiteral(
                "INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, "
                "serv_nr_codigo, orca_nr_item, serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, "
                "serv_in_padrao, serv_vl_prod_equipe, serv_nr_nivel, serv_vl_custo_unitario, "
                "serv_vl_custo_equipamento, serv_vl_custo_material, serv_vl_custo_maodeobra, "
                "serv_vl_custo_encargosocial, serv_vl_custo_terceiro, serv_vl_preco_unitario, "
                "serv_qn_total, serv_vl_total, serv_pr_total) SELECT 94, 'VOSK', :c, :i, :d, :u, "
                "MIN(gpsv_nr_codigo), 'U', 1, 1, :cu, :ce, :cm, :cp, 0, 0, :pv, :q, :v, :p FROM "
                "tb_grupo_servico"),
            {{QStringLiteral("c"), qint64(v.codigo)}, {QStringLiteral("i"), v.item},
                {QStringLiteral("d"), v.descricao}, {QStringLiteral("u"), v.unidade},
                {QStringLiteral("cu"), custo}, {QStringLiteral("ce"), v.equipamento},
                {QStringLiteral("cm"), v.material}, {QStringLiteral("cp"), v.maoDeObra},
                {QStringLiteral("pv"), v.venda}, {QStringLiteral("q"), v.quantidade},
                {QStringLiteral("v"), total},
                {QStringLiteral("p"), std::round(total / TotalServicos * 1000000) / 10000}});
        // The work-level copy takes its share from the work's cost: CustoObra1 for work 1, and
        // three units of CustoUnicoObra2 for work 2.
        s.executar(
            QStringLiteral(
                "INSERT INTO tb_empreendimento_obra_servico (empr_nr_codigo, obra_nr_codigo, "
                "font_sg_fonte, serv_nr_codigo, orca_nr_item, serv_tx_descricao, serv_sg_unidade, "
                "serv_vl_custo_unitario, serv_qn_total, serv_vl_total, serv_pr_total) VALUES (94, "
                ":o, 'VOSK', :c, :i, :d, :u, :cu, :q, :v, :p)"),
            {{QStringLiteral("o"), qint64(v.obra)}, {QStringLiteral("c"), qint64(v.codigo)},
                {QStringLiteral("i"), v.item}, {QStringLiteral("d"), v.descricao},
                {QStringLiteral("u"), v.unidade}, {QStringLiteral("cu"), custo},
                {QStringLiteral("q"), v.quantidade}, {QStringLiteral("v"), total},
                {QStringLiteral("p"),
                    std::round(total / (v.obra == 1 ? CustoObra1 : 3 * CustoUnicoObra2) * 1000000)
                        / 10000}});
        // Ties the budget row, found by work and row code, to the service that prices it.
        s.executar(QStringLiteral("UPDATE tb_empreendimento_obra_orca SET font_sg_fonte = "
                                  "'VOSK', serv_nr_codigo = :c, orca_in_serv_insu = 'S' WHERE "
                                  "empr_nr_codigo = 94 AND obra_nr_codigo = :o AND "
                                  "orca_nr_codigo = :r"),
            {{QStringLiteral("c"), qint64(v.codigo)}, {QStringLiteral("o"), qint64(v.obra)},
                {QStringLiteral("r"), qint64(v.linha)}});
    }
    // Another undertaking's service of the same description: the chooser's search of 94 leaves
    // it out.
    s.executar(QStringLiteral(
        "INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel) SELECT 95, 'VOSK', "
        "103, 'Estaca pré-moldada', 'm', MIN(gpsv_nr_codigo), 1 FROM tb_grupo_servico"));
    // The auxiliary flag gives type 'S', anything else 'I'. Each line's total is quantity x cost
    // to cents, and a service's lines sum to its unit cost: 101 is 10 x 3 + 7 x 10 = 100, and 103
    // is 3 x 10 + 0.5 x 100 = 80.
    for (const ItemComposicao &c : composicoes()) {
        const packet::Params valores {{QStringLiteral("s"), qint64(c.servico)},
            {QStringLiteral("t"), c.auxiliar ? QStringLiteral("S") : QStringLiteral("I")},
            {QStringLiteral("c"), qint64(c.codigo)},
            {QStringLiteral("k"), QString(QChar::fromLatin1(c.tipo))},
            {QStringLiteral("q"), c.quantidade}, {QStringLiteral("u"), c.custo},
            {QStringLiteral("v"), Arredondar(c.quantidade * c.custo, 2)}};
        s.executar(QStringLiteral(
                       "INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, "
                       "serv_nr_codigo, comp_in_tipo, comp_sg_fonte, comp_nr_codigo, "
                       "comp_qn_quantidade, comp_vl_produtividade, comp_vl_improdutividade, "
                       "comp_in_insumo, comp_vl_custo_unitario, comp_vl_custo_total) VALUES (94, "
                       "'VOSK', :s, :t, 'VOSK', :c, :q, 1, 0, :k, :u, :v)"),
            valores);
    }
    // Same totals, with the charged total equal to the plain one. Every analytic line is an input,
    // so 103 reads 5 x 3 + 6.5 x 10 = 80, the same cost as its composition.
    for (const ItemComposicao &c : composicoesAnaliticas()) {
        const double total = Arredondar(c.quantidade * c.custo, 2);
        s.executar(
            QStringLiteral(
                "INSERT INTO tb_empreendimento_comp_res (empr_nr_codigo, font_sg_fonte, "
                "serv_nr_codigo, font_sg_fonte_insu, insu_nr_codigo, insu_qn_quantidade, "
                "insu_qn_produtiva, insu_qn_improdutiva, comp_in_insumo, comp_vl_custo_unitario, "
                "comp_vl_custo_produtivo, comp_vl_custo_improdutivo, comp_vl_custo_total, "
                "comp_vl_total_encargo) VALUES (94, 'VOSK', :s, 'VOSK', :c, :q, :q, 0, :k, :u, "
                ":u, 0, :v, :v)"),
            {{QStringLiteral("s"), qint64(c.servico)}, {QStringLiteral("c"), qint64(c.codigo)},
                {QStringLiteral("k"), QString(QChar::fromLatin1(c.tipo))},
                {QStringLiteral("q"), c.quantidade}, {QStringLiteral("u"), c.custo},
                {QStringLiteral("v"), total}});
    }
}

// Each service's equipment, material and labour add up to the unit cost its budget row was created
// with: 101 is 100, 102 is 50, 103 is 80 and 104 is 400. The work and row fields name the leaf
// rows of criarLinhas.
QList<EmpreendimentoRelatorios::Servico> EmpreendimentoRelatorios::servicos()
{
    // code, work, row, item, description, unit, equipment, material, labour, sale price,
    // quantity
    return {{101, 1, 4, QStringLiteral("01001001001"), QStringLiteral("Placa de obra em chapa"),
                QStringLiteral("m2"), 0, 30, 70, 125, 6},
        {102, 1, 5, QStringLiteral("01001002000"), QStringLiteral("Barracão de madeira"),
            QStringLiteral("m2"), 20, 30, 0, 62.5, 20},
        {103, 1, 7, QStringLiteral("02001000000"), QStringLiteral("Estaca pré-moldada"),
            QStringLiteral("m"), 0, 15, 65, 100, 10},
        {104, 2, 2, QStringLiteral("01001000000"), QStringLiteral("Concreto armado"),
            QStringLiteral("m3"), 100, 150, 150, 500, 7.5}};
}

// The line costs are the inputs' from gravarInsumos (1 at 50, 2 at 3, 3 at 10) and service 101's
// at 100. Service 103's half of service 101 is the only auxiliary line.
QList<EmpreendimentoRelatorios::ItemComposicao> EmpreendimentoRelatorios::composicoes()
{
    // service, auxiliary, code, kind, quantity, unit cost
    return {{101, false, 2, 'M', 10, 3}, {101, false, 3, 'P', 7, 10}, {102, false, 1, 'E', 0.4, 50},
        {102, false, 2, 'M', 10, 3}, {103, false, 3, 'P', 3, 10}, {103, true, 101, 'O', 0.5, 100},
        {104, false, 1, 'E', 2, 50}, {104, false, 2, 'M', 50, 3}, {104, false, 3, 'P', 15, 10}};
}

// The stake's auxiliary sign resolved into its inputs: 0.5 x (10 cement, 7 mason).
QList<EmpreendimentoRelatorios::ItemComposicao> EmpreendimentoRelatorios::composicoesAnaliticas()
{
    // 103's 5 cement is 0.5 x 10, and its 6.5 mason is its own 3 plus 0.5 x 7. Its material 15 and
    // labour 65 therefore match servicos().
    return {{101, false, 2, 'M', 10, 3}, {101, false, 3, 'P', 7, 10}, {102, false, 1, 'E', 0.4, 50},
        {102, false, 2, 'M', 10, 3}, {103, false, 2, 'M', 5, 3}, {103, false, 3, 'P', 6.5, 10},
        {104, false, 1, 'E', 2, 50}, {104, false, 2, 'M', 50, 3}, {104, false, 3, 'P', 15, 10}};
}
