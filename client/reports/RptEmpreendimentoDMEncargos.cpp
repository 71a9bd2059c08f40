// The calculation memory of the complementary labour charges, for the man-hours of the direct
// cost and for those of the management team: every intermediate figure, line by line.

#include "client/reports/LayoutEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"

namespace vosk::reports {

using namespace layout;

namespace {

// Lays out, in a single detail band, the calculation memory of the complementary charges: each
// entry of the constant table Linhas becomes one caption row, and entries with an origin also get
// a right-aligned figure beside it. The same table serves both memories; the equipe flag picks the
// title, the THH caption, the footer and the total field, and appends "2" to the memory's own
// field names. Figures of origin Empreendimento are read from dbpEmpreendimento, the others are
// given no source of their own. The summary prints TEC or TEC2 as the total.
enum class Origem { Nenhuma, Memoria, Preco, Empreendimento };
// Picks the display pattern of a figure through formato.
enum class Tipo { Dinheiro, Real, Inteiro };

// A line of the memory: its text and, when it has one, the figure beside it. The memory's own
// figures (Origem::Memoria) have the management team's twin, named with "2".
struct LinhaMemoria
{
    // Null marks the one entry whose caption depends on the equipe flag.
    const char *texto;
    Origem origem = Origem::Nenhuma;
    // Field the figure is read from; null on entries without a figure.
    const char *campo = nullptr;
    Tipo tipo = Tipo::Dinheiro;
    // Bolds caption and figure; a bold entry of origin Nenhuma is a section heading and starts at
    // the left margin.
    bool negrito = false;
};

// 40 entries in print order; each becomes a row 4.6 mm below the one before, so inserting an entry
// moves every later row down.
constexpr LinhaMemoria Linhas[] = {
    {"DEFINIÇÕES", Origem::Nenhuma, nullptr, Tipo::Dinheiro, true},
    {nullptr, Origem::Empreendimento, "empr_vl_total_hh"}, // THH: its text by the layout
    {"SS = Salário do servente = ", Origem::Preco, "custo_salario_servente"},
    {"SO = Salário do oficial = ", Origem::Preco, "custo_salario_profissional"},
    {"Proporção de servente/oficiais = 30% / 70%"},
    {"SMC = Salário médio no canteiro (SSx30%+SOx70%) = ", Origem::Memoria, "SMC"},
    {"NPA = Nº de dias produtivos por ano = 286,63 dias"},
    {"NPM = Nº de dias produtivos no mês (286,63/12) = 22,386 dias"},
    {"TPO = Tempo médio de permanência do empregado na obra (SINAPI) = 17,98 meses"},
    {"PO = Prazo da obra em meses = ", Origem::Empreendimento, "empr_nr_periodo_cronograma",
        Tipo::Inteiro},
    {"CVT = Custo do vale transporte = ", Origem::Preco, "custo_vale_transporte"},
    {"CR = Custo da refeição (Café da manhã e almoço) = ", Origem::Preco, "custo_refeicao"},
    {"CMEPI = Custo mensal dos EPI's - Kit básico = ", Origem::Preco, "custo_epi"},
    {"SVG = Custo mensal por empregado do seguro de vida em grupo = ", Origem::Preco,
        "custo_seguro"},
    {"CCB = Custo cesta básica = ", Origem::Preco, "custo_cesta"},
    {"A) VALE TRANSPORTE", Origem::Nenhuma, nullptr, Tipo::Dinheiro, true},
    {"CDP - Custo diário da passagem (CVT x 2) = ", Origem::Memoria, "CDP"},
    {"CHP - Custo horário da passagem = (CDP/8,8) = ", Origem::Memoria, "CHP", Tipo::Real},
    {"PEP = Participação do empregado na passagem ((6%xSMC)/(NPMx8,8)) = ", Origem::Memoria, "PEP",
        Tipo::Real},
    {"TVT - Total do vale transporte ((CHP - PEP) x THH) = ", Origem::Memoria, "TVT",
        Tipo::Dinheiro, true},
    {"B) ALIMENTAÇÃO", Origem::Nenhuma, nullptr, Tipo::Dinheiro, true},
    {"CHR - Custo horário da refeição (CR/8,8) = ", Origem::Memoria, "CHR", Tipo::Real},
    {"PER - Participação do empregador na refeição = 85%"},
    {"TR - Custo total da refeição (PER x THH x CHR) = ", Origem::Memoria, "TR", Tipo::Dinheiro,
        true},
    {"C) EXAMES ADMISSIONAIS/DEMISSIONAIS", Origem::Nenhuma, nullptr, Tipo::Dinheiro, true},
    {"CE - Custo dos exames = ", Origem::Memoria, "CE"},
    {"TMPO - Tempo médio de permanência do funcionário na obra = 17,98 meses"},
    {"TE - Total dos exames (CE x (THH/(12xNPMx8,8)) x (12/TMPO)) = ", Origem::Memoria, "TE",
        Tipo::Dinheiro, true},
    {"D) EPI´s", Origem::Nenhuma, nullptr, Tipo::Dinheiro, true},
    {"CMK - Custo mensal do KIT = ", Origem::Memoria, "CMK"},
    {"CHK - Custo horário do KIT (CMK/220) = ", Origem::Memoria, "CHK", Tipo::Real},
    {"TEPI - Total do EPI (CHK * THH) = ", Origem::Memoria, "TEPI", Tipo::Dinheiro, true},
    {"E) SEGURO DE VIDA EM GRUPO", Origem::Nenhuma, nullptr, Tipo::Dinheiro, true},
    {"CMS - Custo mensal do seguro = ", Origem::Memoria, "CMS"},
    {"CHS - Custo horário do seguro (CMS/220) = ", Origem::Memoria, "CHS", Tipo::Real},
    {"TS - Total do seguro (CHS * THH) = ", Origem::Memoria, "TS", Tipo::Dinheiro, true},
    {"F) CESTA BÁSICA", Origem::Nenhuma, nullptr, Tipo::Dinheiro, true},
    {"CCB - Custo cesta básica = ", Origem::Preco, "custo_cesta"},
    {"NTC = Número de trabalhadores no canteiro (HH / (220 * PO)) = ", Origem::Memoria, "NTC",
        Tipo::Real},
    {"TCB - Total da cesta básica ((HH / 220) * CCB) = ", Origem::Memoria, "TCB", Tipo::Dinheiro,
        true},
};

// Real keeps two to six decimals for hourly rates and ratios; Inteiro is used only by the work's
// deadline in months; every other type gets two decimals with thousands separators.
QString formato(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Real:
        return QStringLiteral("##,##0.00####");
    case Tipo::Inteiro:
        return QStringLiteral("#00");
    default:
        return QStringLiteral("##,##0.00");
    }
}

} // namespace

void TRptEmpreendimentoDataModule::EncargosComplementares(Report &r, bool equipe)
{
    r.setPaper(QPageSize::A4, QPageLayout::Portrait);
    r.dataSource = &dbpGetEncComplementares;
    const double w = Retrato;
    CabecalhoEmpreendimento c;
    c.titulo = equipe
        ? QStringLiteral("MEMÓRIA DE CÁLCULO DOS ENCARGOS COMPLEMENTARES DA EQUIPE DIRIGENTE")
        : QStringLiteral("MEMÓRIA DE CÁLCULO DOS ENCARGOS COMPLEMENTARES DO CUSTO DIRETO");
    c.referencia = false;
    c.moeda = false;
    c.descricao = CabecalhoEmpreendimento::Descricao::Direita;
    // The header height is what MontarCabecalho returns, as this report adds no column captions
    // below it.
    r.pageHeader.height = MontarCabecalho(r, fontesCabecalho(), c);
    // The long title takes the width beside the company block, in a smaller type.
    for (const auto &item : r.pageHeader.items()) {
        auto *t = dynamic_cast<Text *>(item.get());
        if (t && t->text == c.titulo) {
            t->left = 40;
            t->width = w - 40;
            t->font.setPointSizeF(7);
        }
    }

    Band &d = r.detail;
    // passo is the row pitch in mm, valor the x of the figure column.
    const double passo = 4.6, valor = 160;
    double y = 0.5;
    for (const LinhaMemoria &l : Linhas) {
        QString texto = l.texto ? QString::fromUtf8(l.texto) : QString();
        QString campo = l.campo ? QLatin1String(l.campo) : QString();
        // The THH entry names the management team or the direct cost; for the team its field
        // becomes empr_vl_total_hh2.
        if (!l.texto) {
            texto = equipe ? QStringLiteral("THH - Total de homens hora da equipe dirigente = ")
                           : QStringLiteral("THH - Total de homens hora do custo direto = ");
            if (equipe)
                campo += QLatin1Char('2');
        }
        // Only the memory's own figures have a team twin; price figures keep one name for both
        // memories.
        if (equipe && l.origem == Origem::Memoria)
            campo += QLatin1Char('2');
        // Section headings start at 0.5 mm, other captions at 4 mm; all stop 5 mm before the
        // figure column at 160 mm.
        Text *rotulo = Legenda(
            d, l.origem == Origem::Nenhuma && l.negrito ? 0.5 : 4, y, valor - 5, texto, l.negrito);
        rotulo->font = FonteDetalhe(l.negrito);
        if (l.origem != Origem::Nenhuma) {
            Text *v = Campo(d, valor, y, w - valor - 0.5, campo, formato(l.tipo), Align::Right,
                l.origem == Origem::Empreendimento ? &dbpEmpreendimento : nullptr);
            v->font.setBold(l.negrito);
        }
        y += passo;
    }
    // With 40 entries y ends at 0.5 + 40 × 4.6 = 184.5, so the band is 185.5 mm high and the whole
    // memory is one band printed for each record of dbpGetEncComplementares.
    d.height = y + 1;

    Band &s = r.summary;
    s.height = 7;
    Barra(s, 1, w, 5);
    Legenda(s, 80, 1.5, 70, QStringLiteral("VALOR TOTAL = "), true, Align::Right);
    // TEC2 for the management team, TEC for the direct cost, blank when zero.
    Text *total
        = Campo(s, 150, 1.5, w - 150.5, equipe ? QStringLiteral("TEC2") : QStringLiteral("TEC"),
            QStringLiteral("##,##0.00"), Align::Right);
    total->font = FonteCabecalho(true);
    total->blankWhenZero = true;
    MontarRodape(r,
        equipe ? QStringLiteral("RptEncComplEquipeDirigente")
               : QStringLiteral("RptEncComplCustoDireto"));
}

} // namespace vosk::reports
