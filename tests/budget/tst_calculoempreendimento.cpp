#include "tests/budget/NotacaoPlanilha.h"
#include "tests/fixtures/BasePrecosPequena.h"

#include "client/budget/calc/BaseInstantaneo.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/ReimportacaoServicos.h"
#include "core/Erro.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

const QString VOSK = QStringLiteral("VOSK");
const QString SINAPI = QStringLiteral("SINAPI");

ChaveItem Vosk(int codigo)
{
    return {VOSK, codigo};
}

QString Dinheiro(double valor)
{
    return QString::number(valor, 'f', 2);
}

QString Quantidade(double valor)
{
    return QString::number(valor, 'f', 4);
}

QString Chave(const ChaveItem &chave)
{
    return chave.fonte + u' ' + QString::number(chave.codigo);
}

QString Seis(const ValoresServico &v)
{
    return QStringList({Dinheiro(v.equipamento), Dinheiro(v.material), Dinheiro(v.maodeobra),
                           Dinheiro(v.encargoSocial), Dinheiro(v.terceiro), Dinheiro(v.unitario)})
        .join(QLatin1Char('/'));
}

// The small price base with one more service of February: VOSK 22, "Escavação com reaterro"
// m3, standard D with a crew production of 20: 1 VOSK 6 (productive 0.75, unproductive 0.25),
// 1 VOSK 7 and the auxiliary service VOSK 10 (0.01).
pricebase::BasePrecos Base()
{
    pricebase::BasePrecos base = fixtures::BasePrecosPequena();
    pricebase::Servico &servico = base.servicos[{VOSK, 22}];
    servico.descricao = QStringLiteral("Escavação com reaterro");
    servico.unidade = QStringLiteral("m3");
    pricebase::PrecoServico &preco = servico.precos[fixtures::Fevereiro2024];
    preco.padrao = u'D';
    preco.producaoEquipe = 20;
    preco.composicao = {{u'I', {VOSK, 6}, 1, 0.75, 0.25, u'E'}, {u'I', {VOSK, 7}, 1, 0, 0, u'P'},
        {u'S', {VOSK, 10}, 0.01, 0, 0, u'O'}};
    return base;
}

// The price base at February 2024; SINAPI 900 (static) as its price row stores it.
struct Fevereiro
{
    pricebase::BasePrecos precos = Base();
    BaseInstantaneo base {precos, fixtures::Fevereiro2024};

    Fevereiro() { base.DefinirCustos({SINAPI, 900}, {0, 6.00, 0, 0, 0, 6.00}); }
};

LinhaOrcamento Grupo(int codigo, const QString &numero, const QString &descricao)
{
    LinhaOrcamento linha;
    linha.codigo = codigo;
    linha.numero = NumeroDe(numero);
    linha.grupo = true;
    linha.descricao = descricao;
    linha.identacao = u'-';
    return linha;
}

// An item row as posting leaves it: the work's quantity is the per-unit one times the
// multiplier.
LinhaOrcamento Item(int codigo, const QString &numero, QChar servicoInsumo, const ChaveItem &item,
    const QString &descricao, const QString &unidade, double quantidadeUnico, int fator)
{
    LinhaOrcamento linha;
    linha.codigo = codigo;
    linha.numero = NumeroDe(numero);
    linha.servicoInsumo = servicoInsumo;
    linha.fonte = item.fonte;
    linha.codigoItem = item.codigo;
    linha.descricao = descricao;
    linha.unidade = unidade;
    linha.quantidadeUnico = quantidadeUnico;
    linha.quantidade = quantidadeUnico * fator;
    return linha;
}

ObraOrcamento Obra(int codigo, int fator, const QList<LinhaOrcamento> &linhas)
{
    ObraOrcamento obra;
    obra.codigo = codigo;
    obra.fator = fator;
    obra.linhas = linhas;
    return obra;
}

// An undertaking of February 2024, BDI 25% and social charges 100% (both typed), never
// calculated. It still holds the service VOSK 50 and the input VOSK 3, which no row uses.
// Work 1, multiplier 1: 01.001 2 m3 of the service VOSK 10 (described by the row otherwise than
// the base), 01.002 10 h of the labour input VOSK 4, 01.003 a '%' row of 10% of the gross direct
// cost (posted, not yet priced), 01.004 an empty row.
// Work 2, multiplier 3: 01.001 1.5 m3 of the 'D' service VOSK 22 (with its auxiliary VOSK 10),
// 01.002 0.3333 m2 of SINAPI 900 (a static source), 01.003 1 m2 of VOSK 99, which neither the
// undertaking nor the base has, at 7.00.
Empreendimento Exemplo()
{
    Empreendimento emp;
    emp.periodo = fixtures::Fevereiro2024;
    emp.fontePadrao = VOSK;
    emp.fontesEstaticas = {QStringLiteral("DUVAK"), SINAPI};
    emp.tipoBDI = u'A';
    emp.orcamento.bdi = 25;
    emp.tipoEncargo = u'A';
    emp.orcamento.encargoSocial = 100;
    emp.tipoEncargo2 = u'A';
    emp.encargoSocial2 = 50;

    LinhaBDIEmpreendimento venda;
    venda.numero = NumeroDe("01.001");
    venda.unidade = QStringLiteral("%");
    venda.tipo = u'F';
    venda.grupoIncidencia = 1;
    venda.percentual = 2;
    LinhaBDIEmpreendimento equipe;
    equipe.numero = NumeroDe("01.002");
    equipe.unidade = QStringLiteral("mês");
    equipe.tipo = u'C';
    equipe.grupoIncidencia = 2;
    equipe.insumo = Vosk(4);
    equipe.quantidade = 1;
    equipe.prazo = 2;
    LinhaBDIEmpreendimento grupo;
    grupo.numero = NumeroDe("01");
    emp.planilhaBDI = {grupo, venda, equipe};

    ServicoEmpreendimento antigo;
    antigo.chave = Vosk(50);
    antigo.descricao = QStringLiteral("Pintura de caiação");
    antigo.unidade = QStringLiteral("m2");
    antigo.nivel = 1;
    antigo.composicao = {{u'I', Vosk(4), 0.2, 0, 0, u'P', {}}, {u'I', Vosk(1), 1, 0, 0, u'M', {}}};
    emp.servicos = {antigo};
    InsumoOrcamento diesel;
    diesel.fonte = VOSK;
    diesel.codigo = 3;
    diesel.tipo = u'M';
    diesel.custoUnitario = 5.00;
    diesel.quantidade = 4;
    emp.orcamento.insumos = {diesel};

    LinhaOrcamento percentual = Item(
        4, "01.003", QChar(), {}, QStringLiteral("Administração"), QStringLiteral("vb"), 1, 1);
    percentual.tipoValor = ValorPercentual;
    percentual.percentualCusto = 10;
    LinhaOrcamento vazia = Item(5, "01.004", QChar(), {}, QStringLiteral("   "), {}, 0, 1);
    ObraOrcamento primeira = Obra(1, 1,
        {Grupo(1, "01", QStringLiteral("Serviços")),
            Item(2, "01.001", u'S', Vosk(10), QStringLiteral("Argamassa traço 1:4"),
                QStringLiteral("m3"), 2, 1),
            Item(
                3, "01.002", u'I', Vosk(4), QStringLiteral("Pedreiro"), QStringLiteral("h"), 10, 1),
            percentual, vazia});
    primeira.servicos = {{Vosk(50), antigo.descricao, antigo.unidade, 0, {}, 0, 0, 0}};
    primeira.insumos = {diesel};
    LinhaOrcamento inexistente = Item(4, "01.003", u'S', Vosk(99),
        QStringLiteral("Serviço inexistente"), QStringLiteral("m2"), 1, 3);
    inexistente.precoCusto = 7.00;
    const ObraOrcamento segunda = Obra(2, 3,
        {Grupo(1, "01", QStringLiteral("Terraplenagem")),
            Item(2, "01.001", u'S', Vosk(22), QStringLiteral("Escavação com reaterro"),
                QStringLiteral("m3"), 1.5, 3),
            Item(3, "01.002", u'S', {SINAPI, 900}, QStringLiteral("Chapisco de cimento e areia"),
                QStringLiteral("m2"), 0.3333, 3),
            inexistente});
    emp.orcamento.obras = {primeira, segunda};
    return emp;
}

OpcoesCalculo Opcoes()
{
    OpcoesCalculo opcoes;
    opcoes.obraAtual = 1;
    opcoes.usuario = QStringLiteral("ana");
    opcoes.agora = QDateTime(QDate(2024, 3, 10), QTime(9, 0), Qt::UTC);
    return opcoes;
}

// Per service: key, level, costs, sale prices, quantity, value, share, first item; its summary.
QStringList Servicos(const QList<ServicoEmpreendimento> &servicos)
{
    QStringList texto;
    for (const ServicoEmpreendimento &s : servicos) {
        texto.append(QStringLiteral("%1 n%2 custo %3 venda %4 total %5 %6 %7% %8")
                         .arg(Chave(s.chave))
                         .arg(s.nivel)
                         .arg(Seis(s.custo), Seis(s.preco), Quantidade(s.quantidadeTotal),
                             Dinheiro(s.valorTotal), Dinheiro(s.percentualTotal),
                             FormatarNumeroItem(s.numeroItem)));
    }
    return texto;
}

QStringList Resumo(const ServicoEmpreendimento &servico)
{
    QStringList texto;
    for (const ResumoEmpreendimento &r : servico.resumo)
        texto.append(QStringLiteral("%1 %2 %3/%4/%5 %6")
                         .arg(Chave(r.insumo), QString(r.tipo), Quantidade(r.quantidade),
                             Quantidade(r.produtiva), Quantidade(r.improdutiva),
                             Dinheiro(r.custos.totalEncargo)));
    return texto;
}

QStringList Insumos(const QList<InsumoOrcamento> &insumos)
{
    QStringList texto;
    for (const InsumoOrcamento &i : insumos)
        texto.append(QStringLiteral("%1 %2 %3 x %4 (%5/%6) = %7 %8%")
                         .arg(Chave({i.fonte, i.codigo}), QString(i.tipo), Quantidade(i.quantidade),
                             Dinheiro(i.custoUnitario), Quantidade(i.quantidadeProdutiva),
                             Quantidade(i.quantidadeImprodutiva), Dinheiro(i.total),
                             Dinheiro(i.percentual)));
    return texto;
}

QStringList ServicosDaObra(const ObraOrcamento &obra)
{
    QStringList texto;
    for (const ServicoObra &s : obra.servicos)
        texto.append(
            QStringLiteral("%1 %2 %3 %4 %5%")
                .arg(Chave(s.chave), Dinheiro(s.custoUnitario), Quantidade(s.quantidadeTotal),
                    Dinheiro(s.valorTotal), Dinheiro(s.percentualTotal))
            + (s.numeroItem.isEmpty() ? QString()
                                      : QStringLiteral(" ") + FormatarNumeroItem(s.numeroItem)));
    return texto;
}

QStringList Linhas(const ObraOrcamento &obra)
{
    QStringList texto;
    for (const LinhaOrcamento &l : obra.linhas) {
        QString linha = FormatarNumeroItem(l.numero);
        if (l.codigoItem > 0)
            linha += QLatin1Char(' ') + Chave({l.fonte, l.codigoItem});
        texto.append(linha
            + QStringLiteral(" %1 x %2/%3 unico %4/%5 total %6/%7 %8%")
                  .arg(Quantidade(l.quantidade.value_or(-1)), Dinheiro(l.precoCusto),
                      Dinheiro(l.precoVenda), Dinheiro(l.totalCustoUnico),
                      Dinheiro(l.totalVendaUnico), Dinheiro(l.totalCusto), Dinheiro(l.totalVenda),
                      Dinheiro(l.percentual)));
    }
    return texto;
}

QString Categorias(const TotaisCategoria &c)
{
    return QStringList({Dinheiro(c.equipamento), Dinheiro(c.material), Dinheiro(c.maoDeObra),
                           Dinheiro(c.encargoSocial), Dinheiro(c.terceiro), Dinheiro(c.outros)})
        .join(QLatin1Char('/'));
}

QString Totais(const ObraOrcamento &obra)
{
    return QStringLiteral("unico %1/%2 total %3/%4 bruto %5 %6% categorias %7")
        .arg(Dinheiro(obra.custoDiretoUnico), Dinheiro(obra.faturamentoUnico),
            Dinheiro(obra.custoDireto), Dinheiro(obra.faturamento), Dinheiro(obra.custoBruto),
            Dinheiro(obra.percentual), Categorias(obra.categorias));
}

// Every figure of the undertaking, for comparing two runs.
QStringList Tudo(const Empreendimento &emp)
{
    QStringList texto = Servicos(emp.servicos);
    for (const ServicoEmpreendimento &s : emp.servicos) {
        texto += Resumo(s);
        for (const ComposicaoEmpreendimento &c : s.composicao)
            texto.append(QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(Chave(c.item), QString(c.insumo), Quantidade(c.quantidade),
                                 Dinheiro(c.custos.encargo), Dinheiro(c.custos.totalEncargo)));
    }
    texto += Insumos(emp.orcamento.insumos);
    for (const ObraOrcamento &obra : emp.orcamento.obras) {
        texto += Linhas(obra);
        texto += ServicosDaObra(obra);
        texto += Insumos(obra.insumos);
        texto.append(Totais(obra));
    }
    const Orcamento &o = emp.orcamento;
    texto.append(QStringLiteral("bdi %1 encargos %2 bruto %3 custo %4 venda %5 hh %6 %7")
                     .arg(Dinheiro(o.bdi), Dinheiro(o.encargoSocial), Dinheiro(o.custoBruto),
                         Dinheiro(o.custoDireto), Dinheiro(o.faturamento), Dinheiro(emp.totalHH),
                         Categorias(o.categorias)));
    for (const LinhaBDIEmpreendimento &l : emp.planilhaBDI)
        texto.append(Dinheiro(l.total.value_or(-1)));
    return texto;
}

} // namespace

class TstCalculoEmpreendimento : public QObject
{
    Q_OBJECT

private slots:
    void calculo();
    void calcularDuasVezes();
    void algumasObras();
    void semCurvaABC();
    void auxiliarCopiadoComHoras();
    void planilhas();
    void progresso();
    void reimportacao();
    void substituicaoFontes_data();
    void substituicaoFontes();
    void opcoes();
    void inconsistencias();
    void insumoDoItemSemCodigo_data();
    void insumoDoItemSemCodigo();
    void itemSemCodigoSemFontePadrao();
};

// Every figure worked out by hand (social charges 100%: labour costs twice its price; BDI 25%).
void TstCalculoEmpreendimento::calculo()
{
    Fevereiro fevereiro;
    const ResultadoCalculo r = CalcularEmpreendimento(Exemplo(), Opcoes(), fevereiro.base);
    const Empreendimento &emp = r.empreendimento;

    // The missing service: its warning, the row unlinked and carried as an item without code.
    QCOMPARE(r.avisos,
        QList<AvisoCalculo>({{false,
            QStringLiteral("O item 01.003 da obra 02 contém um serviço que não existe na Base de "
                           "Dados geral nem no empreendimento, portanto ele será desvinculado do "
                           "item em questão.")}}));

    // VOSK 50 and VOSK 3, used by no row, are gone; the three services used are costed from
    // their summaries with the undertaking's charges: VOSK 10: 350 kg of cement 297.50 and
    // 1.1 m3 of sand 66.00 (material 363.50), 10 h of servant 100.00 and as much of charges.
    // VOSK 22 per crew hour of 20: backhoe 0.0375/0.0125 h R2(4.7355 + 0.441) = 5.18; operator
    // 0.05 h 0.80 + 0.80; and 0.01 of VOSK 10: cement 3.5 kg 2.98 (2.975 up), sand 0.011 m3 0.66,
    // servant 0.1 h 1.00 + 1.00. SINAPI 900, static, keeps its stored 6.00 and sells at 7.50
    // without residue. Shares of the direct cost 1594.88 of this run.
    QCOMPARE(Servicos(emp.servicos),
        QStringList({"VOSK 10 n1 custo 0.00/363.50/100.00/100.00/0.00/563.50 venda "
                     "0.00/454.38/125.00/125.00/0.00/704.38 total 2.0000 1127.00 70.66% 01",
            "VOSK 22 n2 custo 5.18/3.64/1.80/1.80/0.00/12.42 venda "
            "6.48/4.55/2.25/2.25/0.00/15.53 total 4.5000 55.89 3.50% 02",
            "SINAPI 900 n1 custo 0.00/6.00/0.00/0.00/0.00/6.00 venda "
            "0.00/7.50/0.00/0.00/0.00/7.50 total 0.9999 6.00 0.38% 02"}));
    // The first item of a service: the work's two digits and nine zeros, eleven characters.
    QCOMPARE(emp.servicos[0].numeroItem, QStringLiteral("01000000000"));
    QCOMPARE(emp.servicos[2].numeroItem, QStringLiteral("02000000000"));
    QCOMPARE(Resumo(emp.servicos[1]),
        QStringList({"VOSK 1 M 3.5000/0.0000/0.0000 2.98", "VOSK 2 M 0.0110/0.0000/0.0000 0.66",
            "VOSK 5 P 0.1000/0.0000/0.0000 2.00", "VOSK 6 E 0.0000/0.0375/0.0125 5.18",
            "VOSK 7 P 0.0500/0.0000/0.0000 1.60"}));
    QCOMPARE(emp.servicos[0].descricao, QStringLiteral("Argamassa traço 1:4"));

    // Work 1: 2 x 563.50, 10 h x 24.00 (the labour input with its charges), the '%' row 10% of
    // the gross direct cost of both works R2(1449.89 x 0.10) = 144.99; the empty row deleted.
    const ObraOrcamento &primeira = emp.orcamento.obras[0];
    QCOMPARE(Linhas(primeira),
        QStringList({"01 -1.0000 x 0.00/0.00 unico 1511.99/1890.00 total 1511.99/1890.00 100.00%",
            "01.001 VOSK 10 2.0000 x 563.50/704.38 unico 1127.00/1408.76 total 1127.00/1408.76 "
            "74.54%",
            "01.002 VOSK 4 10.0000 x 24.00/30.00 unico 240.00/300.00 total 240.00/300.00 15.87%",
            "01.003 1.0000 x 144.99/181.24 unico 144.99/181.24 total 144.99/181.24 9.59%"}));
    QCOMPARE(
        ServicosDaObra(primeira), QStringList({"VOSK 10 563.50 2.0000 1127.00 74.54% 01.001"}));
    QCOMPARE(Totais(primeira),
        QStringLiteral("unico 1511.99/1890.00 total 1511.99/1890.00 bruto 1367.00 94.80% "
                       "categorias 0.00/727.00/320.00/320.00/0.00/144.99"));

    // Work 2, multiplier 3: VOSK 22 4.5 x 12.42 sold at 15.53 (69.885 up to 69.89), SINAPI 900
    // 0.9999 x 6.00, the unlinked row 3 x 7.00. The sale residue R2(34.55 x 3) - 103.64 = 0.01
    // goes to the largest sale among the rows with a fractional per-unit quantity (01.001).
    const ObraOrcamento &segunda = emp.orcamento.obras[1];
    QCOMPARE(Linhas(segunda),
        QStringList({"01 -1.0000 x 0.00/0.00 unico 27.63/34.55 total 82.89/103.65 100.00%",
            "01.001 VOSK 22 4.5000 x 12.42/15.53 unico 18.63/23.30 total 55.89/69.90 67.43%",
            "01.002 SINAPI 900 0.9999 x 6.00/7.50 unico 2.00/2.50 total 6.00/7.50 7.24%",
            "01.003 3.0000 x 7.00/8.75 unico 7.00/8.75 total 21.00/26.25 25.33%"}));
    QCOMPARE(ServicosDaObra(segunda),
        QStringList({"VOSK 22 12.42 4.5000 55.89 67.43% 01.001", "VOSK 10 563.50 0.0000 0.00 0.00%",
            "SINAPI 900 6.00 0.9999 6.00 7.24% 01.002"}));
    // Inputs of work 2: 4.5 x the summary of VOSK 22 (backhoe hours 0.16875 and 0.05625 up to
    // 4 decimals) and 0.9999 x that of SINAPI 900; the item without code 990200004. What the
    // inputs miss of the direct cost (0.33) is "other"; the share residue +0.41 goes to the
    // largest share.
    QCOMPARE(Insumos(segunda.insumos),
        QStringList({"VOSK 1 M 17.7498 x 0.85 (0.0000/0.0000) = 15.09 18.20%",
            "VOSK 2 M 0.0495 x 60.00 (0.0000/0.0000) = 2.97 3.58%",
            "VOSK 5 P 0.6500 x 10.00 (0.0000/0.0000) = 13.00 15.68%",
            "VOSK 6 E 0.0000 x 150.00 (0.1688/0.0563) = 23.30 28.52%",
            "VOSK 7 P 0.2250 x 16.00 (0.0000/0.0000) = 7.20 8.69%",
            "VOSK 990200004 9 3.0000 x 7.00 (0.0000/0.0000) = 21.00 25.33%"}));
    QCOMPARE(Totais(segunda),
        QStringLiteral("unico 27.63/34.55 total 82.89/103.65 bruto 82.89 5.20% "
                       "categorias 23.30/18.06/10.10/10.10/0.00/21.33"));

    // The undertaking's inputs: every work's quantities; the '%' row's item without code
    // 990100004 at the row's price of this run.
    QCOMPARE(Insumos(emp.orcamento.insumos),
        QStringList({"VOSK 4 P 10.0000 x 12.00 (0.0000/0.0000) = 240.00 15.05%",
            "VOSK 1 M 717.7498 x 0.85 (0.0000/0.0000) = 610.09 38.27%",
            "VOSK 2 M 2.2495 x 60.00 (0.0000/0.0000) = 134.97 8.46%",
            "VOSK 5 P 20.6500 x 10.00 (0.0000/0.0000) = 413.00 25.90%",
            "VOSK 990100004 9 1.0000 x 144.99 (0.0000/0.0000) = 144.99 9.09%",
            "VOSK 6 E 0.0000 x 150.00 (0.1688/0.0563) = 23.30 1.46%",
            "VOSK 7 P 0.2250 x 16.00 (0.0000/0.0000) = 7.20 0.45%",
            "VOSK 990200004 9 3.0000 x 7.00 (0.0000/0.0000) = 21.00 1.32%"}));
    const Orcamento &o = emp.orcamento;
    QCOMPARE(o.custoBruto, 1449.89);
    QCOMPARE(o.custoDireto, 1594.88);
    QCOMPARE(o.faturamento, 1993.65);
    QCOMPARE(Categorias(o.categorias), QStringLiteral("23.30/745.06/330.10/330.10/0.00/166.32"));
    // Man-hours: 2 x 10 servant hours, 10 mason hours, 4.5 x 0.15 and 0.9999 x 0.2: 31.
    QCOMPARE(emp.totalHH, 31.0);
    // BDI sheet: 2% of this run's total value; the mason's month 12.00 x 220 x 1 x 2.
    QCOMPARE(emp.planilhaBDI[1].total, std::optional<double>(39.87));
    QCOMPARE(emp.planilhaBDI[2].total, std::optional<double>(5280.00));

    // The used set: the services and inputs of the rows, for the undertaking and each work.
    QVERIFY(r.usados.contains({2, u'S', Vosk(10)}));
    QVERIFY(!r.usados.contains({1, u'S', Vosk(50)}));
    QVERIFY(r.usados.contains({0, u'I', {VOSK, 990200004}}));
}

// A second run over the first's result changes nothing, and warns of nothing: the unlinked row
// is an item without code.
void TstCalculoEmpreendimento::calcularDuasVezes()
{
    Fevereiro fevereiro;
    const ResultadoCalculo primeira = CalcularEmpreendimento(Exemplo(), Opcoes(), fevereiro.base);
    const ResultadoCalculo segunda
        = CalcularEmpreendimento(primeira.empreendimento, Opcoes(), fevereiro.base);
    QCOMPARE(Tudo(segunda.empreendimento), Tudo(primeira.empreendimento));
    QCOMPARE(segunda.avisos, QList<AvisoCalculo>());
}

// Calculating work 2 alone after a full run: the undertaking's inputs, categories and totals
// stay whole (work 1 counts with its stored quantities) and nothing is cleaned up.
void TstCalculoEmpreendimento::algumasObras()
{
    Fevereiro fevereiro;
    const ResultadoCalculo completo = CalcularEmpreendimento(Exemplo(), Opcoes(), fevereiro.base);
    OpcoesCalculo opcoes = Opcoes();
    opcoes.obrasSelecionadas = {2};
    Empreendimento emp = completo.empreendimento;
    emp.servicos.append(completo.empreendimento.servicos.first());
    emp.servicos.last().chave = Vosk(31); // a copy no row uses: kept by a partial run
    const ResultadoCalculo parcial = CalcularEmpreendimento(emp, opcoes, fevereiro.base);
    QCOMPARE(Insumos(parcial.empreendimento.orcamento.insumos),
        Insumos(completo.empreendimento.orcamento.insumos));
    QCOMPARE(Categorias(parcial.empreendimento.orcamento.categorias),
        Categorias(completo.empreendimento.orcamento.categorias));
    QCOMPARE(parcial.empreendimento.servicos.size(), 4);
}

// Without "Cálculo da Curva ABC" the services bring no input quantities; the rows of inputs and
// items without code still count, and a second run adds nothing more.
void TstCalculoEmpreendimento::semCurvaABC()
{
    Fevereiro fevereiro;
    OpcoesCalculo opcoes = Opcoes();
    opcoes.curvaABC = false;
    const ResultadoCalculo primeira = CalcularEmpreendimento(Exemplo(), opcoes, fevereiro.base);
    const ResultadoCalculo segunda
        = CalcularEmpreendimento(primeira.empreendimento, opcoes, fevereiro.base);
    QCOMPARE(Tudo(segunda.empreendimento), Tudo(primeira.empreendimento));
    // Work 1 holds its input row and its item without code (the share residue to the largest).
    QCOMPARE(Insumos(segunda.empreendimento.orcamento.obras[0].insumos),
        QStringList({"VOSK 4 P 10.0000 x 12.00 (0.0000/0.0000) = 240.00 90.41%",
            "VOSK 990100004 9 1.0000 x 144.99 (0.0000/0.0000) = 144.99 9.59%"}));
    QCOMPARE(Insumos(segunda.empreendimento.orcamento.insumos).value(1),
        QStringLiteral("VOSK 1 M 0.0000 x 0.85 (0.0000/0.0000) = 0.00 0.00%"));
}

// A row of VOSK 21 brings its auxiliary service VOSK 20 ('D', 25 per crew hour) from the base;
// the copy's summary is built at once with the backhoe's hours (0.032 and 0.008:
// R2(4.04096 + 0.28224) = 4.32) and the servant's 0.08 h, so the first calculation already
// prices it as every later one does.
void TstCalculoEmpreendimento::auxiliarCopiadoComHoras()
{
    Empreendimento emp;
    emp.periodo = fixtures::Fevereiro2024;
    emp.fontePadrao = VOSK;
    emp.orcamento.encargoSocial = 100;
    emp.orcamento.obras = {Obra(1, 1,
        {Grupo(1, "01", QStringLiteral("Obra")),
            Item(2, "01.001", u'S', Vosk(21), QStringLiteral("Reaterro compactado de vala"),
                QStringLiteral("m3"), 1, 1)})};
    Fevereiro fevereiro;
    const ResultadoCalculo r = CalcularEmpreendimento(emp, Opcoes(), fevereiro.base);
    // VOSK 21: 0.05 h of the backhoe and half of VOSK 20's hours: R2(7.50 + 2.02048 + 0.14112).
    QCOMPARE(Servicos(r.empreendimento.servicos),
        QStringList({"VOSK 21 n2 custo 9.66/0.00/0.40/0.40/0.00/10.46 venda "
                     "9.66/0.00/0.40/0.40/0.00/10.46 total 1.0000 10.46 100.00% 01",
            "VOSK 20 n1 custo 4.32/0.00/0.80/0.80/0.00/5.92 venda "
            "4.32/0.00/0.80/0.80/0.00/5.92 total 0.0000 0.00 0.00% "}));
    const ResultadoCalculo outra
        = CalcularEmpreendimento(r.empreendimento, Opcoes(), fevereiro.base);
    QCOMPARE(Tudo(outra.empreendimento), Tudo(r.empreendimento));
}

// The sheets: the hourly social charges computed from the sheet (a '+' group of a typed 20 and
// a formula of twice it: 60%) price the labour of the run; local-administration sheet 1 prices
// its row of the mason from the base with the monthly charges of 50% (12.00 x 1.5 = 18.00 for
// 1 x 2 months) and its complementary-charges row from the sheet's 2 team hours (meals at 8.80:
// R2(2 x 0.85 x 8.80 / 8.8) = 1.70); its total 37.70 prices the budget row of kind '1'.
void TstCalculoEmpreendimento::planilhas()
{
    Empreendimento emp;
    emp.periodo = fixtures::Fevereiro2024;
    emp.fontePadrao = VOSK;
    emp.orcamento.bdi = 0;
    emp.tipoEncargo = u'C';
    emp.encargos = {{QStringLiteral("A"), QStringLiteral("Grupo A"), {}, {}, std::nullopt,
                        QStringLiteral("+"), {}, 0},
        {QStringLiteral("A1"), QStringLiteral("INSS"), QStringLiteral("%"), {}, 20.0, {}, {}, 0},
        {QStringLiteral("A2"), QStringLiteral("Outros"), QStringLiteral("%"),
            QStringLiteral("A1*2"), 0.0, {}, {}, 0}};
    emp.tipoEncargo2 = u'A';
    emp.encargoSocial2 = 50;
    emp.encargos2 = {{QStringLiteral("X"), {}, {}, {}, 1.0, {}, {}, 0}}; // kind 'A': emptied
    LinhaAdminLocal pedreiro;
    pedreiro.numero = NumeroDe("01.001");
    pedreiro.fonte = VOSK;
    pedreiro.insumoServico = u'I';
    pedreiro.codigoInsumoServico = 4;
    pedreiro.quantidade = 1;
    pedreiro.prazo = 2;
    LinhaAdminLocal encargos;
    encargos.numero = NumeroDe("01.002");
    encargos.descricao = QStringLiteral("Encargos complementares");
    encargos.unidade = QStringLiteral("vb");
    encargos.tipoValor = u'E';
    LinhaAdminLocal grupo;
    grupo.numero = NumeroDe("01");
    emp.adminLocal[0] = {grupo, pedreiro, encargos};
    emp.precosComplementares.refeicao = 8.80;
    LinhaOrcamento equipe = Item(
        3, "01.002", QChar(), {}, QStringLiteral("Equipe dirigente"), QStringLiteral("vb"), 1, 1);
    equipe.tipoValor = ValorEquipeDirigente;
    emp.orcamento.obras = {Obra(1, 1,
        {Grupo(1, "01", QStringLiteral("Obra")),
            Item(
                2, "01.001", u'I', Vosk(4), QStringLiteral("Pedreiro"), QStringLiteral("h"), 10, 1),
            equipe})};
    Fevereiro fevereiro;
    const ResultadoCalculo r = CalcularEmpreendimento(emp, Opcoes(), fevereiro.base);
    const Empreendimento &calculado = r.empreendimento;
    QCOMPARE(calculado.orcamento.encargoSocial, 60.0);
    QCOMPARE(calculado.encargos[2].valor, std::optional<double>(40.0));
    QVERIFY(calculado.encargos2.isEmpty());
    QCOMPARE(calculado.adminLocal[0][1].valorUnitario, std::optional<double>(18.00));
    QCOMPARE(calculado.adminLocal[0][2].total, 1.70);
    QCOMPARE(calculado.totalHH2, 2.0);
    QCOMPARE(calculado.orcamento.adminLocal[0], 37.70);
    QCOMPARE(Linhas(calculado.orcamento.obras[0]).mid(1),
        QStringList({"01.001 VOSK 4 10.0000 x 19.20/19.20 unico 192.00/192.00 total 192.00/192.00 "
                     "83.59%",
            "01.002 1.0000 x 37.70/37.70 unico 37.70/37.70 total 37.70/37.70 16.41%"}));
    QCOMPARE(calculado.totalHH, 10.0);
}

// The wait dialog's text line follows the steps; each service prepared and costed, and each row
// of a work, moves the bar.
void TstCalculoEmpreendimento::progresso()
{
    Fevereiro fevereiro;
    QStringList legendas;
    CalcularEmpreendimento(Exemplo(), Opcoes(), fevereiro.base,
        [&](const LegendaProgresso &legenda, int posicao, int maximo) {
            legendas.append(legenda.Texto()
                + QStringLiteral(" %1/%2").arg(QString::number(posicao), QString::number(maximo)));
        });
    QCOMPARE(legendas.mid(0, 5),
        QStringList({"Preparando serviços do empreendimento... 0/1",
            "Preparando serviço nº: 00050/VOSK 1/1", " 0/0", "Atualizando Obra: 01 Item: 01 1/4",
            "Atualizando Obra: 01 Item: 01.001 2/4"}));
    // Each service named while it is costed, in level order.
    QCOMPARE(legendas.mid(legendas.size() - 8),
        QStringList({"Eliminando serviços/insumos não mais usados... 0/13",
            "Eliminando serviços/insumos não mais usados... 13/13", "Calculando serviços... 0/3",
            "Calculando o Serviço: 00010/VOSK 1/3", "Calculando o Serviço: 00900/SINAPI 2/3",
            "Calculando o Serviço: 00022/VOSK 3/3",
            "Atualizando a planilha a partir dos serviços... 0/0",
            "Calculando os totais da planilha... 0/0"}));
}

// Re-importing VOSK 10 with its related inputs and the inputs of the sheet deletes the copies
// the base can give again (not SINAPI 900's, a static source); the next calculation copies them
// anew, and the figures come back as they were.
void TstCalculoEmpreendimento::reimportacao()
{
    Fevereiro fevereiro;
    const Empreendimento calculado
        = CalcularEmpreendimento(Exemplo(), Opcoes(), fevereiro.base).empreendimento;
    QCOMPARE(ItensReimportacao(calculado.servicos).value(0),
        ItemReimportacao({false, Vosk(10), QStringLiteral("Argamassa traço 1:4"),
            QStringLiteral("m3"), 563.50}));
    OpcoesReimportacao opcoes;
    opcoes.servicos = {Vosk(10), {SINAPI, 900}};
    opcoes.insumosRelacionados = true;
    opcoes.insumosPlanilha = true;
    const Empreendimento reimportado = ReimportarServicos(calculado, opcoes, fevereiro.base);
    QStringList servicos;
    for (const ServicoEmpreendimento &s : reimportado.servicos)
        servicos.append(Chave(s.chave));
    QCOMPARE(servicos, QStringList({"VOSK 22", "SINAPI 900"}));
    QStringList insumos;
    for (const InsumoOrcamento &i : reimportado.orcamento.insumos)
        insumos.append(Chave({i.fonte, i.codigo}));
    QCOMPARE(insumos, QStringList({"VOSK 990100004", "VOSK 6", "VOSK 7", "VOSK 990200004"}));
    ResultadoCalculo r = CalcularEmpreendimento(reimportado, Opcoes(), fevereiro.base);
    r = CalcularEmpreendimento(r.empreendimento, Opcoes(), fevereiro.base);
    QCOMPARE(Servicos(r.empreendimento.servicos).value(2), Servicos(calculado.servicos).value(0));
    QCOMPARE(r.empreendimento.orcamento.custoDireto, calculado.orcamento.custoDireto);
    QCOMPARE(r.empreendimento.orcamento.faturamento, calculado.orcamento.faturamento);
}

void TstCalculoEmpreendimento::substituicaoFontes_data()
{
    QTest::addColumn<QStringList>("estaticas");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<int>("substituidas");
    QTest::newRow("the legacy input and service take their successors")
        << QStringList({SINAPI}) << QStringList({"VOSK 1", "VOSK 31", "NUVA 7", "SINAPI 501"}) << 2;
    QTest::newRow("rows of a static source stay")
        << QStringList({QStringLiteral("DUVAK"), SINAPI})
        << QStringList({"DUVAK 101", "DUVAK 40", "NUVA 7", "SINAPI 501"}) << 0;
}

void TstCalculoEmpreendimento::substituicaoFontes()
{
    QFETCH(QStringList, estaticas);
    QFETCH(QStringList, linhas);
    QFETCH(int, substituidas);
    Fevereiro fevereiro;
    fevereiro.base.DefinirSucessor(u'I', {QStringLiteral("DUVAK"), 101}, Vosk(1));
    fevereiro.base.DefinirSucessor(u'S', {QStringLiteral("DUVAK"), 40}, Vosk(31));
    fevereiro.base.DefinirSucessor(u'S', {QStringLiteral("NUVA"), 7}, {SINAPI, 5});
    fevereiro.base.DefinirSucessor(u'I', {SINAPI, 501}, Vosk(2));
    const ObraOrcamento obra = Obra(1, 1,
        {Item(1, "01.001", u'I', {QStringLiteral("DUVAK"), 101}, {}, QStringLiteral("kg"), 1, 1),
            Item(2, "01.002", u'S', {QStringLiteral("DUVAK"), 40}, {}, QStringLiteral("m3"), 1, 1),
            Item(3, "01.003", u'S', {QStringLiteral("NUVA"), 7}, {}, QStringLiteral("m3"), 1, 1),
            Item(4, "01.004", u'I', {SINAPI, 501}, {}, QStringLiteral("un"), 1, 1)});
    const ResultadoSubstituicao r = SubstituirFontes({obra}, estaticas, fevereiro.base);
    QStringList chaves;
    for (const LinhaOrcamento &linha : r.obras[0].linhas)
        chaves.append(Chave({linha.fonte, linha.codigoItem}));
    QCOMPARE(chaves, linhas);
    QCOMPARE(r.substituidas, substituidas);
}

void TstCalculoEmpreendimento::opcoes()
{
    QCOMPARE(SubstituicaoFontesPermitida({2008, 6, 1}), false);
    QCOMPARE(SubstituicaoFontesPermitida({2008, 7, 1}), true);
    QCOMPARE(SubstituicaoFontesPermitida({2009, 1, 1}), true);
    QCOMPARE(SubstituicaoFontesPermitida({2007, 12, 1}), false);
    QCOMPARE(ItemObraOpcoes(3, QStringLiteral("Escola")), QStringLiteral("03 - Escola"));
    QCOMPARE(ObrasDosItens({QStringLiteral("03 - Escola"), QStringLiteral("12 - Posto")}),
        QList<int>({3, 12}));
}

// The query names the budget table of the database kind and the undertaking as a number; the
// correction turns the rows found into input rows.
void TstCalculoEmpreendimento::inconsistencias()
{
    QCOMPARE(SqlInconsistencias(QStringLiteral("FIREBIRD"), 0), QString());
    const QString sql = SqlInconsistencias(QStringLiteral("FIREBIRD"), 42);
    QVERIFY(sql.startsWith(QStringLiteral("SELECT a.obra_nr_codigo, a.orca_nr_codigo FROM "
                                          "tb_empreendimento_obra_orca a, tb_insumo b")));
    QVERIFY(sql.endsWith(QStringLiteral("   AND a.empr_nr_codigo = 42")));
    QVERIFY(SqlInconsistencias(QStringLiteral("MSSQL"), 42)
                .contains(QStringLiteral("FROM tb_empreendimento_obra_orcamento a")));
    const QList<ObraOrcamento> obras
        = CorrigirInconsistencias(Exemplo().orcamento.obras, {{1, 2}, {2, 3}, {2, 99}, {7, 2}});
    QCOMPARE(obras[0].linhas[1].servicoInsumo, QChar(u'I'));
    QCOMPARE(obras[1].linhas[2].servicoInsumo, QChar(u'I'));
    QCOMPARE(obras[1].linhas[1].servicoInsumo, QChar(u'S'));
}

void TstCalculoEmpreendimento::insumoDoItemSemCodigo_data()
{
    QTest::addColumn<int>("obra");
    QTest::addColumn<int>("linha");
    QTest::addColumn<qint64>("codigo"); // 0: refused
    QTest::newRow("work 1, row 12: the nine digits") << 1 << 12 << qint64(990100012);
    QTest::newRow("work 99, row 99999: the last of them") << 99 << 99999 << qint64(999999999);
    QTest::newRow("work 0, row 100000") << 0 << 100000 << qint64(1000100000);
    QTest::newRow("work 1, row 100000") << 1 << 100000 << qint64(1001100000);
    QTest::newRow("work 1, row 100001: a code of its own") << 1 << 100001 << qint64(1001100001);
    QTest::newRow("work 100, row 12") << 100 << 12 << qint64(1100000012);
    QTest::newRow("work 101, row 12") << 101 << 12 << qint64(1101000012);
    QTest::newRow("work 1147, row 483647: the largest integer")
        << 1147 << 483647 << qint64(2147483647);
    QTest::newRow("work 1147, row 483648: refused") << 1147 << 483648 << qint64(0);
    QTest::newRow("row 1000000: refused") << 1 << 1000000 << qint64(0);
}

// Every item without code gets an input code of its own; none is ever 0 or shared.
void TstCalculoEmpreendimento::insumoDoItemSemCodigo()
{
    QFETCH(int, obra);
    QFETCH(int, linha);
    QFETCH(qint64, codigo);
    try {
        const ChaveItem chave = InsumoDoItemSemCodigo(VOSK, obra, linha);
        QVERIFY2(codigo != 0, "a code was given where none is left");
        QCOMPARE(chave, Vosk(int(codigo)));
    } catch (const Erro &e) {
        QCOMPARE(codigo, qint64(0));
        QVERIFY2(e.mensagem().contains(QStringLiteral("Informe o serviço ou o insumo do item")),
            qPrintable(e.mensagem()));
    }
}

// Without a default source the input of an item without code could never be stored: the
// calculation says so before it changes anything.
void TstCalculoEmpreendimento::itemSemCodigoSemFontePadrao()
{
    try {
        InsumoDoItemSemCodigo(QStringLiteral(" "), 1, 12);
        QFAIL("an input without source was given");
    } catch (const Erro &e) {
        QCOMPARE(e.mensagem(),
            QStringLiteral("O item de código de linha 12 da obra 1 não tem serviço nem insumo, e "
                           "esta instalação não tem Fonte Padrão para o insumo que o representa. "
                           "Escolha a Fonte Padrão em Preferências ou informe o serviço ou o "
                           "insumo do item."));
    }
}

QTEST_GUILESS_MAIN(TstCalculoEmpreendimento)
#include "tst_calculoempreendimento.moc"
