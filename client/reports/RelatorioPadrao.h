#pragma once

#include "client/reports/engine/Report.h"

#include <QColor>
#include <QString>

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::reports {

// What every report window's layout shares: the company header, the row shading, the period
// text, the page footer and their colours.

// A colour as the layouts give it, a $BBGGRR number.
QColor CorBGR(quint32 bgr);
QColor CorSombreado(); // 15725294: the grey rows and boxes
QColor CorBarra(); // 12766654: header, footer and summary bars

// Fonts of the layouts: headers Tahoma 8, details Courier New 8, footers Courier New 7.
QFont FonteCabecalho(bool negrito = false, double pontos = 8);
QFont FonteDetalhe(bool negrito = false, double pontos = 8);

// The product line at the left of the footer.
inline const char *const ProdutoOrcamentacao = "VOSK - Orçamentação de Obras de Brevane";
inline const char *const ProdutoOrcamento = "VOSK - Orçamento de Obras de Brevane";

// A period as "junho/2003-1": the month's full name, the year, the order.
QString TextoPeriodo(int ano, int mes, int ordem);

// The 14 characters of a CNPJ cut as 00.000.000/0000-00, and the 11 of a CPF as
// 000.000.000-00; characters missing at the end leave their pieces empty.
QString FormatarCnpj(const QString &numero);
QString FormatarCpf(const QString &numero);

// `Endereco_Empresa`: street, complement, district and city separated by blanks, "-" and the
// state, then " CNPJ : " and the number cut as a CNPJ (Formatado) or as stored (Simples), or
// nothing more (SemNumero, the list of companies).
enum class NumeroEmpresa { Formatado, Simples, SemNumero };
QString EnderecoEmpresa(const data::ClientDataSet &empresa, NumeroEmpresa numero);

// Declares the calculated `Endereco_Empresa` (255) of a company dataset, computed on every row.
void CalcularEndereco(data::ClientDataSet &empresas, NumeroEmpresa numero);

// `cdsEmpresa`: the installation's default company over dspSQL, with its calculated
// `Endereco_Empresa`; `vistas` reads the views (the collection reports).
void PrepararEmpresa(data::ClientDataSet &cdsEmpresa, data::ConnectionBroker &broker,
    NumeroEmpresa numero, bool vistas = false);
// Every company, by name (the list of undertakers).
QString SqlEmpresas();
// The one company of that code (an undertaking's, printed in its reports' header).
QString SqlEmpresa(qint64 codigo);

// A list over dspSQL with the SQL text given.
void PrepararLista(data::ClientDataSet &cds, data::ConnectionBroker &broker, const QString &sql);

// The row shading: a shape as wide and high as the band, painted white while `linhaBranca` is
// true and grey otherwise, the flag flipping at every row printed.
Shape *SombrearLinha(Band &band, double largura, bool &linhaBranca);

// The company block at the top left (logo, name in bold, address) and, at the right, the
// title in capitals, the print date and time, and "Ref :" and "Moeda : R$" where asked. The
// band's height is set to hold them; column bars go below `Cabecalho::base`.
struct Cabecalho
{
    Image *logo = nullptr;
    Text *nome = nullptr;
    Text *endereco = nullptr;
    Text *titulo = nullptr;
    SystemVariable *dataHora = nullptr;
    Text *referencia = nullptr; // "Ref : " + the period text the window sets
    Text *moeda = nullptr;
    double base = 0; // the first free line under the block
};
struct OpcoesCabecalho
{
    bool referencia = false;
    bool moeda = false;
};
Cabecalho CabecalhoEmpresa(Band &band, double largura, DataSource &empresa, const QString &titulo,
    OpcoesCabecalho opcoes = {});

// A bar filled with the bar colour across the band.
Shape *Barra(Band &band, double topo, double largura, double altura);
// A bold caption on a bar.
Text *Rotulo(Band &band, double esquerda, double topo, double largura, const QString &texto,
    Align alinhamento = Align::Left);

// The page footer: a filled bar with the product line at the left, "Página N de M" in the
// middle and the report's identifier at the right.
void RodapePadrao(Report &relatorio, const QString &produto, const QString &identificador);

// A list in the manner of the catalogue reports: A4 in the orientation given, the company
// header with the title and a bar of column captions, the detail shaded row by row, the
// standard footer with the identifier. Returns the width between the margins; `cabecalho`, when
// given, receives the header's items.
struct Coluna
{
    double esquerda;
    double largura;
    QString titulo;
    Align alinhamento = Align::Left;
};
struct OpcoesLista
{
    OpcoesCabecalho cabecalho; // "Ref :" and "Moeda : R$"
    QString produto = QString::fromUtf8(ProdutoOrcamentacao); // the footer's product line
};
double MontarLista(Report &relatorio, QPageLayout::Orientation orientacao, DataSource &dados,
    DataSource &empresa, const QString &titulo, const std::vector<Coluna> &colunas,
    double alturaDetalhe, bool &linhaBranca, const QString &identificador,
    const OpcoesLista &opcoes = {}, Cabecalho *cabecalho = nullptr);

// The summary bar with its caption and the count of rows (of the field's values when given).
Calc *TotalDeLinhas(Report &relatorio, const QString &rotulo, const QString &campo = QString());

// The width between the margins of the report's page, in millimetres.
double LarguraUtil(const Report &relatorio);

} // namespace vosk::reports
