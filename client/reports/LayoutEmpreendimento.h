#pragma once

#include "client/reports/RelatorioPadrao.h"
#include "client/reports/engine/DataSource.h"
#include "client/reports/engine/Report.h"

#include <QString>

#include <vector>

// What the layouts of the budget reports share: the header under the company block (the
// undertaking's code and description, the work's lines, the proposal line), the bar of column
// captions, the footer, fields of a pipeline, the amount in words.
namespace vosk::reports {

namespace layout {

// Widths between the default margins: A4 landscape and portrait.
inline constexpr double Paisagem = 284.3;
inline constexpr double Retrato = 197.3;

struct CabecalhoEmpreendimento
{
    enum class Descricao { Nenhuma, Centrada, Direita, ComCodigo };

    QString titulo;
    bool referencia = true;
    QString rotuloReferencia = QStringLiteral("Ref : ");
    bool moeda = true;
    QString rotuloCodigo = QStringLiteral("Cod. Empreendimento:"); // empty: no code line
    bool codigoDaObra = false; // the code read from the work's totals row
    Descricao descricao = Descricao::Centrada;
    bool obra = false; // the work's description and code
    QString rotuloObra = QStringLiteral("Cod. Obra:");
    bool enderecoObra = false;
    bool proposta = false; // Data_Proposta at the right
};

// The pipelines a header reads: the company, the undertaking, the work's totals row.
struct FontesCabecalho
{
    DataSource &empresa;
    DataSource &empreendimento;
    DataSource &obra;
};

// The header of a budget report on the page header band; returns where the column bar goes.
double MontarCabecalho(Report &r, const FontesCabecalho &f, const CabecalhoEmpreendimento &c);

struct ColunaRotulo
{
    double esquerda;
    double largura;
    QString titulo;
    Align alinhamento = Align::Left;
};
// The bar of column captions at `topo`; the page header ends under it.
void MontarColunas(Report &r, double topo, const std::vector<ColunaRotulo> &colunas);

// The footer: the product line at the left (returned: the runner may put the responsible's
// name there), the page number and count, the identifier.
Text *MontarRodape(Report &r, const QString &identificador);

// A field of the band's pipeline (or of `fonte`) in the detail font.
Text *Campo(Band &b, double esquerda, double topo, double largura, const QString &campo,
    const QString &formato = {}, Align alinhamento = Align::Left, DataSource *fonte = nullptr);
// A caption in the header font.
Text *Legenda(Band &b, double esquerda, double topo, double largura, const QString &texto,
    bool negrito = false, Align alinhamento = Align::Left);

// "(" + the amount of `campo` in words, in lower case, + ")": a memo that grows with it.
Text *ValorPorExtensoMemo(
    Band &b, double esquerda, double topo, double largura, DataSource &fonte, const QString &campo);

// The texts of a list of items made bold or regular (the row's style, set on every row).
void Negrito(std::initializer_list<Text *> textos, bool negrito);

} // namespace layout
} // namespace vosk::reports
