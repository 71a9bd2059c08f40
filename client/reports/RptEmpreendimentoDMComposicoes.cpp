// The composition reports of the undertaking and of a work: for each service its analytic
// composition by input kind, the cost and price summary and, in a subreport, its synthetic
// composition read for the service.

#include "client/budget/campos/CamposComposicao.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposInsumo.h"
#include "client/budget/campos/CamposResumo.h"
#include "client/budget/campos/CamposServico.h"
#include "client/reports/ConsultasEmpreendimento.h"
#include "client/reports/LayoutEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"
#include "client/reports/engine/Formatting.h"
#include "core/Formatos.h"

namespace vosk::reports {

namespace ccomp = budget::campos::composicao;
namespace cemp = budget::campos::empreendimento;
namespace cins = budget::campos::insumo;
namespace cres = budget::campos::resumo;
namespace cserv = budget::campos::servico;

using namespace layout;

namespace {

const QString Dinheiro = QStringLiteral("##,##0.00");
const QString Quantidade = QStringLiteral("##,##0.0000");

QChar letraDe(const DataSource &s, const QString &campo)
{
    const QString t = s.text(campo).trimmed();
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

// A grey box with a caption over a value.
Text *Caixa(Band &b, double x, double y, double largura, const QString &rotulo)
{
    b.addShape(x, y, largura, 8.5, CorSombreado());
    Legenda(b, x + 0.5, y + 0.2, largura - 1, rotulo, true);
    Text *valor = b.addText(x + 0.5, y + 4.2, largura - 1, 4, QString());
    valor->font = FonteDetalhe();
    return valor;
}

} // namespace

void TRptEmpreendimentoDataModule::Composicoes(Report &r, bool obra)
{
    DataSetSource &linhas = dbpRelacaoComposicoesResumo;
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &linhas;
    const double w = Paisagem;
    CabecalhoEmpreendimento c;
    c.titulo = obra ? QStringLiteral("RELAÇÃO DE COMPOSIÇÕES DA OBRA")
                    : QStringLiteral("RELAÇÃO DE COMPOSIÇÕES DO EMPREENDIMENTO");
    c.rotuloCodigo = QStringLiteral("Cod. Empreendimento :");
    c.obra = obra;
    c.rotuloObra = QStringLiteral("Cod. Obra :");
    c.enderecoObra = obra;
    const double topo = MontarCabecalho(r, *this, c);
    r.pageHeader.height = topo;

    // 1. The service heading.
    Group &servico = r.addGroup(QStringLiteral("CodigoServico"));
    Band &cab = servico.header;
    cab.height = 15;
    const double item = obra ? 26 : 0;
    Text *codigo = Caixa(cab, 0, 0.5, 26, QStringLiteral("CÓDIGO"));
    Text *itemPlanilha = nullptr;
    if (obra) {
        itemPlanilha = Caixa(cab, 26.5, 0.5, 25.5, QStringLiteral("ITEM PLANILHA"));
        itemPlanilha->field = QStringLiteral("Item");
    }
    cab.addShape(26.5 + item, 0.5, 198.2 - item, 8.5, CorSombreado());
    Text *descricao = cab.addMemo(27 + item, 2.5, 197 - item, 4, cserv::Descricao);
    descricao->font = FonteDetalhe(true);
    Text *unidade = Caixa(cab, 225.2, 0.5, 16, QStringLiteral("UNID"));
    unidade->field = cserv::Unidade;
    Shape *fundoEquipe = cab.addShape(241.7, 0.5, w - 241.7, 8.5, CorSombreado());
    Text *rotuloEquipe = Legenda(cab, 242.2, 0.7, w - 242.7, QStringLiteral("PROD. EQUIPE"), true);
    Text *equipe = Campo(cab, 242.2, 4.7, w - 242.7, cserv::ProducaoEquipe, Dinheiro, Align::Right);
    Legenda(cab, 0.5, 10, 100, QStringLiteral("COMPOSIÇÃO ANALÍTICA"), true);
    cab.beforePrint = [=, &linhas](Band &) {
        codigo->text = CodigoComFonte(
            linhas.value(cserv::Codigo).toLongLong(), linhas.text(cserv::Fonte).trimmed());
        const bool unitario = letraDe(linhas, cserv::Padrao) == u'U';
        for (Item *i : std::initializer_list<Item *> {fundoEquipe, rotuloEquipe, equipe})
            i->visible = !unitario;
        descricao->width = (unitario ? 220.9 : 198.2) - item - 1.2;
    };
    cab.afterPrint = [this](Band &) { PrimeiroGrupoInsumo = true; };

    // 2. The input kind's heading with the column captions, each over its column as the rows
    // of its layout place it: the simple layout puts the unit, the quantity and the unit cost in
    // the right block, where the productive layout has its productive and unproductive columns.
    struct Coluna
    {
        double produtivo, simples, largura; // left edge in each layout, width
        double esquerda(bool emProdutivo) const { return emProdutivo ? produtivo : simples; }
    };
    const double prod = 154, cprod = 178, impr = 201, cimpr = 225, total = 250;
    const Coluna un {96.5, prod, 10}, qtd {107.5, cprod, 23}, unit {131, cimpr, 23};
    const double largura = 23, larguraTotal = w - total - 0.5;
    Group &tipo = r.addGroup(cres::TipoInsumo);
    Band &ht = tipo.header;
    ht.height = 9;
    Text *titulo = Legenda(ht, 0.5, 0.3, 150, QString(), true);
    struct RotuloColuna
    {
        Coluna coluna;
        const char *texto;
        bool produtivo; // shown in the productive layout only
    };
    const RotuloColuna rotulos[] = {{{0.5, 0.5, 25}, "CÓDIGO", false}, {un, "UN", false},
        {qtd, "QTD", false}, {unit, "CUSTO UNIT", false}, {{prod, prod, largura}, "QTD PROD", true},
        {{cprod, cprod, largura}, "CUSTO PROD", true}, {{impr, impr, largura}, "QTD IMPR", true},
        {{cimpr, cimpr, largura}, "CUSTO IMPR", true},
        {{total, total, larguraTotal}, "CUSTO TOTAL", false}};
    std::vector<std::pair<Text *, RotuloColuna>> legendas;
    for (const RotuloColuna &l : rotulos) {
        Text *t = Legenda(ht, l.coluna.produtivo, 4.6, l.coluna.largura, QString::fromUtf8(l.texto),
            true, l.coluna.produtivo == 0.5 ? Align::Left : Align::Right);
        legendas.emplace_back(t, l);
    }
    ht.beforePrint = [=, this, &linhas](Band &) {
        titulo->text = TituloInsumoComposicao(letraDe(linhas, cres::TipoInsumo),
            formatarNumero(toDouble(dbpEmpreendimento.value(cemp::EncargoSocial)),
                QStringLiteral("##,##0.00##")));
        const bool produtivo
            = LayoutProdutivo(letraDe(linhas, cserv::Padrao), letraDe(linhas, cres::TipoInsumo));
        const bool mostrar = produtivo || PrimeiroGrupoInsumo;
        for (const auto &[t, l] : legendas) {
            t->visible = mostrar && (produtivo || !l.produtivo);
            t->left = l.coluna.esquerda(produtivo);
        }
        if (!produtivo && PrimeiroGrupoInsumo)
            PrimeiroGrupoInsumo = false;
    };

    // 3. The analytic rows.
    Band &d = r.detail;
    d.height = 4.5;
    Text *insumo = d.addText(0.5, 0.3, 25, 4, QString());
    insumo->font = FonteDetalhe();
    Text *nome = d.addMemo(26, 0.3, 95.8, 4, cins::Descricao);
    nome->font = FonteDetalhe();
    Text *unInsumo = Campo(d, un.produtivo, 0.3, un.largura, cins::Unidade, {}, Align::Right);
    Text *quantidade
        = Campo(d, qtd.produtivo, 0.3, qtd.largura, cres::Quantidade, Quantidade, Align::Right);
    Text *custo
        = Campo(d, unit.produtivo, 0.3, unit.largura, cres::CustoUnitario, Dinheiro, Align::Right);
    const std::vector<Text *> produtivos {
        Campo(d, prod, 0.3, largura, cres::QuantidadeProdutiva, Quantidade, Align::Right),
        Campo(d, cprod, 0.3, largura, cres::CustoProdutivo, Dinheiro, Align::Right),
        Campo(d, impr, 0.3, largura, cres::QuantidadeImprodutiva, Quantidade, Align::Right),
        Campo(d, cimpr, 0.3, largura, cres::CustoImprodutivo, Dinheiro, Align::Right)};
    Campo(d, total, 0.3, larguraTotal, cres::TotalEncargo, Dinheiro, Align::Right);
    d.beforePrint = [=, &linhas](Band &) {
        insumo->text = CodigoComFonte(
            linhas.value(cres::Insumo).toLongLong(), linhas.text(cres::FonteInsumo).trimmed());
        const bool produtivo
            = LayoutProdutivo(letraDe(linhas, cserv::Padrao), letraDe(linhas, cres::TipoInsumo));
        for (Text *t : produtivos)
            t->visible = produtivo;
        // The simple layout: the description wide, the unit, quantity and cost at the right.
        nome->width = produtivo ? 95.8 : 172.8 - 50;
        unInsumo->left = un.esquerda(produtivo);
        quantidade->left = qtd.esquerda(produtivo);
        custo->left = unit.esquerda(produtivo);
    };

    // 4. and 5. The summary of the service, then its synthetic composition.
    Band &rodape = servico.footer;
    rodape.height = 20;
    rodape.addShape(0, 0.5, w, 13.5, CorSombreado());
    Legenda(rodape, 0.5, 0.7, 80, QStringLiteral("RESUMO DA COMPOSIÇÃO"), true);
    const auto valor = [&](double x, double y, const QString &rotulo, const QString &campo) {
        Text *t = Legenda(rodape, x, y, 30, rotulo, true);
        Text *v = Campo(rodape, x + 30, y, 30, campo, Dinheiro, Align::Right);
        return std::pair {t, v};
    };
    valor(0.5, 5, QStringLiteral("MÃO DE OBRA"), cserv::CustoMaoDeObra);
    valor(70, 5, QStringLiteral("MATERIAL"), cserv::CustoMaterial);
    valor(140, 5, QStringLiteral("CUSTO TOTAL"), cserv::CustoUnitario);
    valor(210, 5, QStringLiteral("PREÇO TOTAL"), cserv::PrecoUnitario);
    valor(0.5, 9.5, QStringLiteral("EQUIPAMENTO"), cserv::CustoEquipamento);
    Text *encargo = valor(70, 9.5, QString(), cserv::CustoEncargoSocial).first;
    valor(140, 9.5, QStringLiteral("SERV. TERCEIRO"), cserv::CustoTerceiro);
    Text *rotuloBdi = Legenda(rodape, 210, 9.5, 30, QString(), true);
    Text *bdi = rodape.addText(240, 9.5, 30, 4, QString());
    bdi->font = FonteDetalhe();
    bdi->align = Align::Right;
    SubReport *sintetica = rodape.addSubReport(0, 15, w, 5);
    rodape.beforePrint = [=, this, &linhas](Band &) {
        const auto percentual = [this](const QString &campo) {
            return formatarNumero(
                toDouble(dbpEmpreendimento.value(campo)), QStringLiteral("##,#00.0000"));
        };
        encargo->text
            = QStringLiteral("ENC.(") + percentual(cemp::EncargoSocial) + QStringLiteral("%)");
        rotuloBdi->text = QStringLiteral("BDI(") + percentual(cemp::BDI) + QStringLiteral("%)");
        bdi->text = formatarNumero(toDouble(linhas.value(cserv::PrecoUnitario))
                - toDouble(linhas.value(cserv::CustoUnitario)),
            Dinheiro);
        sintetica->visible = true;
    };

    Section &s = sintetica->section();
    s.dataSource = &dbpRelacaoComposicoesEmpreendimento;
    s.beforePrint = [this, &linhas] {
        MostrarComposicaoServico(
            linhas.text(cserv::Fonte).trimmed(), linhas.value(cserv::Codigo).toLongLong());
    };
    s.title.height = 10;
    Legenda(s.title, 0.5, 0.3, 100, QStringLiteral("COMPOSIÇÃO SINTÉTICA"), true);
    Barra(s.title, 5, w, 5);
    Rotulo(s.title, 0.5, 5.5, 4, QStringLiteral("*"));
    Rotulo(s.title, 6, 5.5, 25, QStringLiteral("CÓDIGO"));
    Rotulo(s.title, 32, 5.5, 120, QStringLiteral("DESCRIÇÃO DO INSUMO/SERVIÇO AUXILIAR"));
    Text *rotuloUn = Rotulo(s.title, 196.1, 5.5, 14, QStringLiteral("UN"));
    Text *rotuloQtd = Rotulo(s.title, 212.7, 5.5, 22, QStringLiteral("QTD"), Align::Right);
    Text *rotuloProd = Rotulo(s.title, 236, 5.5, 22, QStringLiteral("PROD"), Align::Right);
    Text *rotuloImpr = Rotulo(s.title, 259, 5.5, w - 259.5, QStringLiteral("IMPR"), Align::Right);
    Band &sd = s.detail;
    sd.height = 4.5;
    Campo(
        sd, 0.5, 0.3, 4, ccomp::TipoInsumo, {}, Align::Left, &dbpRelacaoComposicoesEmpreendimento);
    Text *comp = sd.addText(6, 0.3, 25, 4, QString());
    comp->font = FonteDetalhe();
    Text *descricaoComp = sd.addMemo(32, 0.3, 163.8, 4, cins::Descricao);
    descricaoComp->font = FonteDetalhe();
    Text *unComp = Campo(sd, 196.1, 0.3, 14, cins::Unidade);
    Text *qtdComp = Campo(sd, 212.7, 0.3, 22, ccomp::Quantidade, Quantidade, Align::Right);
    Text *prodComp = Campo(sd, 236, 0.3, 22, ccomp::Produtividade, Dinheiro, Align::Right);
    Text *imprComp = Campo(sd, 259, 0.3, w - 259.5, ccomp::Improdutividade, Dinheiro, Align::Right);
    DataSetSource *itens = &dbpRelacaoComposicoesEmpreendimento;
    s.title.beforePrint = [=](Band &) {
        const bool unitario = letraDe(*itens, cserv::Padrao) == u'U';
        for (Text *t : {rotuloProd, rotuloImpr, prodComp, imprComp})
            t->visible = !unitario;
        descricaoComp->width = unitario ? 201.1 : 163.8;
        rotuloUn->left = unComp->left = unitario ? 232.8 : 196.1;
        rotuloQtd->left = qtdComp->left = unitario ? 250.8 : 212.7;
    };
    sd.beforePrint = [=](Band &) {
        comp->text = CodigoComFonte(
            itens->value(ccomp::CodigoItem).toLongLong(), itens->text(ccomp::FonteItem).trimmed());
    };

    // The page footer: the kinds' legend over the usual strip.
    MontarRodape(r,
        obra ? QStringLiteral("RptRelacaoComposicoesObraForm")
             : QStringLiteral("RptRelacaoComposicoesEmprForm"));
    for (const auto &i : r.pageFooter.items())
        i->top += 4;
    r.pageFooter.height += 4;
    Text *legenda = r.pageFooter.addText(0.5, 0, w - 1, 3.5,
        QStringLiteral("* E = Equipamento, M = Material, P = Mão-de-obra, S = Serviço de terceiro, "
                       "O = Serviço Auxiliar"));
    legenda->font = FonteDetalhe(false, 7);
}

void TRptEmpreendimentoDataModule::LerComposicoesServicos(qint64 empreendimento)
{
    if (!m_composicoesServicos.lidas()) {
        m_composicoesServicos.ler(m_broker,
            consultas::ComposicoesServicos(empreendimento, m_firebird), cserv::Fonte,
            cserv::Codigo);
    }
}

// The service's synthetic composition, taken from the rows read before the layout (read now when
// they were not).
void TRptEmpreendimentoDataModule::MostrarComposicaoServico(const QString &fonte, qint64 codigo)
{
    LerComposicoesServicos(dbpEmpreendimento.value(cemp::Codigo).toLongLong());
    cdsRelacaoComposicoesEmpreendimento.setData(m_composicoesServicos.linhas(fonte, codigo));
}

void TRptEmpreendimentoDataModule::MontarComposicoes()
{
    Composicoes(rptRelacaoComposicoesEmpreendimento, false);
    Composicoes(rptRelacaoComposicoesObra, true);
}

} // namespace vosk::reports
