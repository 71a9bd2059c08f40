#include "tests/reports/EmpreendimentoRelatorios.h"

#include "client/reports/engine/Devices.h"
#include "client/shell/Rotinas.h"

#include <QDir>

using namespace vosk;
using Linha = ServidorOrcamento::Linha;

EmpreendimentoRelatorios::EmpreendimentoRelatorios()
{
    if (!m_srv.pronto()) {
        m_erro = m_srv.erro();
        return;
    }
    try {
        gravar();
        m_srv.conectar(m_broker, QStringLiteral("orcamentista"));
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
    }
    shell::DefinirPastaPrograma(m_pasta.path());
    dialogos.arquivo = QDir(m_pasta.path()).filePath(QStringLiteral("relatorio.html"));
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
    m_srv.criarEmpreendimento(94, QStringLiteral("Escola Estadual Modelo"), 2);
    m_srv.criarEmpreendimento(95, QStringLiteral("Empreendimento vazio"), 0);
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
    m_srv.criarLinhas(94, 2,
        {{1, QStringLiteral("01000000000"), QStringLiteral("ESTRUTURA")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Concreto armado"),
                QStringLiteral("m3"), 2.5, 400},
            {3, QStringLiteral("01002000000"), QStringLiteral("Linha oculta"), QStringLiteral("un"),
                1, 10, {}, 0, QStringLiteral("E")}});

    // The totals as the calculation leaves them: groups, shares, works, undertaking.
    const auto grupo = [&s](int obra, int codigo, double venda, double custo) {
        s.executar(
            QStringLiteral("UPDATE tb_empreendimento_obra_orca SET orca_vl_total_venda = :v, "
                           "orca_vl_total_venda_unico = :v, orca_vl_total_custo = :c, "
                           "orca_vl_total_custo_unico = :c WHERE empr_nr_codigo = 94 AND "
                           "obra_nr_codigo = :o AND orca_nr_codigo = :r"),
            {{QStringLiteral("v"), venda}, {QStringLiteral("c"), custo},
                {QStringLiteral("o"), qint64(obra)}, {QStringLiteral("r"), qint64(codigo)}});
    };
    grupo(1, 1, 2000, 1600);
    grupo(1, 2, 2000, 1600);
    grupo(1, 3, 750, 600);
    grupo(1, 6, 1000, 800);
    grupo(2, 1, VendaUnicaObra2, CustoUnicoObra2);
    // Work 2 counts three units: its quantities and totals are three times one unit's.
    s.executar(QStringLiteral(
        "UPDATE tb_empreendimento_obra_orca SET orca_qn_quantidade = orca_qn_quantidade * 3, "
        "orca_vl_total_venda = orca_vl_total_venda * 3, orca_vl_total_custo = "
        "orca_vl_total_custo * 3 WHERE empr_nr_codigo = 94 AND obra_nr_codigo = 2"));
    const double vendaObra2 = 3 * VendaUnicaObra2;
    const double total = vendaEmpreendimento();
    const auto obra = [&s, total](int o, double venda, double vendaUnica, double custo,
                          double custoUnico, int fator) {
        s.executar(QStringLiteral("UPDATE tb_empreendimento_obra_orca SET orca_pr_item = "
                                  "orca_vl_total_venda * 100 / :v WHERE empr_nr_codigo = 94 AND "
                                  "obra_nr_codigo = :o"),
            {{QStringLiteral("v"), venda}, {QStringLiteral("o"), qint64(o)}});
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
    obra(2, vendaObra2, VendaUnicaObra2, 3 * CustoUnicoObra2, CustoUnicoObra2, MultiplicadorObra2);
    s.executar(QStringLiteral("UPDATE tb_empreendimento SET empr_vl_faturamento = :v, "
                              "empr_vl_custo_direto = :c, empr_dt_proposta = '2024-03-15' "
                              "WHERE empr_nr_codigo = 94"),
        {{QStringLiteral("v"), total}, {QStringLiteral("c"), CustoObra1 + 3 * CustoUnicoObra2}});
}
