#pragma once

#include "client/data/ConnectionBroker.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/reports/ApoioRelatorios.h"

#include <QTemporaryDir>

// The undertaking the budget reports print, on a server of its own (ServidorOrcamento: the
// small price base, the company 1): undertaking 94 "Escola Estadual Modelo" of February 2024
// with two works. Work 1: the groups 01 > 01.001 > 01.001.001 (three deep) with two items and
// the group 02 printed as one item ("+"); work 2 (multiplier 3): the group 01 with an item and
// a hidden one ('E'). Sale prices are the cost plus 25 % BDI; every total (rows, groups, works,
// undertaking) is written as the budget's calculation leaves it; a monthly schedule of seven
// periods (work 1 over all seven, work 2 over periods 3 to 5); a BDI sheet, hourly social
// charges and a local-administration sheet worth 1.234,50, each with a heading row; three inputs
// (equipment, material, labour: 50, 30 and 20 % of the total), in work 1 too; the four priced
// rows' services (`servicos()`) with their own and analytic compositions in those inputs (the
// stake naming the sign as an auxiliary service), in the undertaking and its works; 8,800 man-hours
// and the eight inputs of the complementary charges configured and priced. Also the empty
// undertaking 95 (no works). A client logged in as "orcamentista" with the session the windows
// read, and the devices' dialogs answered (`dialogos`). The devices' dialogs of ApoioRelatorios.h,
// each file asked for a name of its own
// ("relatorio-1.html", "relatorio-2.pdf" ...: PDF for the device "PDFFile"), in `arquivos`.
class DialogosNumerados : public apoio::Dialogos
{
public:
    QString pasta;
    QStringList arquivos;

    QString fileName(const QString &dispositivo, const QString &sugestao) override
    {
        apoio::Dialogos::fileName(dispositivo, sugestao);
        arquivos << pasta
                + QStringLiteral("/relatorio-%1.%2")
                      .arg(arquivos.size() + 1)
                      .arg(dispositivo == QLatin1String("PDFFile") ? "pdf" : "html");
        return arquivos.constLast();
    }
};

class EmpreendimentoRelatorios
{
public:
    EmpreendimentoRelatorios();
    ~EmpreendimentoRelatorios();

    bool pronto() const { return m_erro.isEmpty(); }
    QString erro() const { return m_erro; }
    ServidorOrcamento &servidor() { return m_srv; }
    vosk::data::ConnectionBroker &broker() { return m_broker; }

    // The budget's figures the reports must print.
    static constexpr double VendaObra1 = 3000.00;
    static constexpr double CustoObra1 = 2400.00;
    static constexpr double VendaUnicaObra2 = 1262.50; // one unit; the work counts three
    static constexpr double CustoUnicoObra2 = 1010.00;
    static constexpr int MultiplicadorObra2 = 3;
    static double vendaEmpreendimento() { return VendaObra1 + 3 * VendaUnicaObra2; }
    // The complementary charges' man-hours and the prices of their configured inputs.
    static constexpr double HorasMaoDeObra = 8800;
    static constexpr double PrecoTransporte = 4.40;
    static constexpr double PrecoRefeicao = 17.60;
    static constexpr double SalarioServente = 1000.00;
    static constexpr double SalarioProfissional = 2000.00;
    static constexpr double PrecoSeguro = 22.00;
    static constexpr double PrecoEpi = 44.00;
    static constexpr double PrecoExames = 179.80;

    // The services of the priced rows and their compositions (own and analytic).
    struct Servico
    {
        int codigo, obra, linha;
        QString item, descricao, unidade;
        double equipamento, material, maoDeObra; // unit cost by kind
        double venda, quantidade; // sale price, the undertaking's quantity
    };
    struct ItemComposicao
    {
        int servico;
        bool auxiliar;
        int codigo;
        char tipo; // E, M, P, O
        double quantidade, custo;
    };
    static QList<Servico> servicos();
    static QList<ItemComposicao> composicoes();
    static QList<ItemComposicao> composicoesAnaliticas();
    static constexpr double TotalServicos = 5400.00; // their cost totals

    DialogosNumerados dialogos;

private:
    void gravar();
    void gravarCronograma();
    void gravarDemonstrativos();
    void gravarInsumos();
    void gravarServicos();
    void gravarEncargosComplementares();

    QTemporaryDir m_pasta;
    ServidorOrcamento m_srv;
    vosk::data::ConnectionBroker m_broker;
    QString m_erro;
};
