/*
 * Appends the numbers of a priced line, a summary line, service totals or equipment costs to a
 * packet Row, in a fixed column order. Every number goes through NaEscala, which rounds it to a
 * decimal of the given scale. NaEscala throws Erro naming the column when the value cannot be
 * converted or does not fit the numeric digits. Values already pushed before a throw stay in the
 * Row.
 */
#include "client/pricebase/ValoresLote.h"

#include "core/Decimal.h"
#include "core/DigitosNumeric.h"
#include "core/Erro.h"

#include <initializer_list>
#include <utility>

namespace vosk::pricebase {

namespace {

using packet::Row;
using packet::Value;

// A null character becomes an empty Value; any other character becomes a one-character string.
Value Caractere(QChar c)
{
    return c.isNull() ? Value {} : Value {QString(c)};
}

// Pushes six values in order. The unit cost is passed separately, then comes the cost with
// charges. The productive and unproductive costs are pushed only for equipment; otherwise an empty
// Value keeps their place. The two totals come last.
void Custos(Row &linha, double unitario, const CustoLinha &c, bool equipamento)
{
    linha.push_back(NaEscala(unitario, 2, coluna::CustoUnitario));
    linha.push_back(NaEscala(c.unitario, 2, coluna::CustoComEncargo));
    linha.push_back(equipamento ? NaEscala(c.produtivo, 2, coluna::CustoProdutivo) : Value {});
    linha.push_back(equipamento ? NaEscala(c.improdutivo, 2, coluna::CustoImprodutivo) : Value {});
    linha.push_back(NaEscala(c.totalSemEncargo, 2, coluna::CustoTotal));
    linha.push_back(NaEscala(c.total, 2, coluna::TotalComEncargo));
}

// Money figures, each refused by its column's name.
void Dinheiro(Row &linha, std::initializer_list<std::pair<double, const char *>> valores)
{
    for (const auto &[v, campo] : valores)
        linha.push_back(NaEscala(v, 2, campo));
}

} // namespace

// Either failure throws, so the caller never receives a value that does not fit.
Value NaEscala(double valor, int escala, const char *campo)
{
    Decimal d;
    if (!Decimal::fromDouble(valor, escala, &d) || !CabeNosDigitosNumeric(d))
        throw Erro(MensagemNaoCabe(valor, QString::fromUtf8(campo)));
    return d;
}

// 'S' lines use their own computed unit cost and never split productive from unproductive. Other
// lines use the adopted cost, and they split it when the price type is 'E'.
void AcrescentarCustosLinha(Row &linha, const LinhaPrecificada &l)
{
    if (l.linha.tipo == u'S')
        Custos(linha, l.custo.unitario, l.custo, false);
    else
        Custos(linha, l.custoAdotado, l.custo, l.preco.tipo() == u'E');
}

// The three quantities are kept at scale 4 and named by their grid titles. The type and the six
// costs follow.
void AcrescentarValoresResumo(Row &linha, const LinhaResumo &r)
{
    linha.push_back(NaEscala(r.quantidades.quantidade, 4, "Quant."));
    linha.push_back(NaEscala(r.quantidades.produtiva, 4, "Qtd Prod"));
    linha.push_back(NaEscala(r.quantidades.improdutiva, 4, "Qtd Impr"));
    linha.push_back(Caractere(r.tipo));
    Custos(linha, r.preco.adotado, r.custo, r.preco.tipo() == u'E');
}

void AcrescentarTotais(Row &linha, const TotaisServico &t)
{
    Dinheiro(linha,
        {{t.equipamento, coluna::Equipamento}, {t.material, coluna::Material},
            {t.maodeobra, coluna::MaoDeObra}, {t.encargoSocial, coluna::EncargoSocial},
            {t.terceiro, coluna::Terceiros}, {t.unitario, coluna::CustoUnitario}});
}

void AcrescentarCustosEquipamento(Row &linha, const CustoEquipamento &c)
{
    Dinheiro(linha,
        {{c.depreciacao, coluna::Depreciacao}, {c.juros, coluna::Juros},
            {c.manutencao, coluna::Manutencao}, {c.material, coluna::Material},
            {c.pessoal, coluna::Pessoal}, {c.produtivo, coluna::CustoProdutivo},
            {c.improdutivo, coluna::CustoImprodutivo}});
}

} // namespace vosk::pricebase
