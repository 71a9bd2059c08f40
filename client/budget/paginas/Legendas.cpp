#include "client/budget/paginas/Legendas.h"

#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposInsumo.h"
#include "client/budget/campos/CamposServico.h"
#include "client/data/ClientDataSet.h"
#include "client/widgets/ItemFixo.h"
#include "core/Dinheiro.h"

#include <algorithm>

namespace vosk::budget {

namespace cins = budget::campos::insumo;
namespace cserv = budget::campos::servico;

QString TextoReal(double valor)
{
    return formatarDinheiro(valor);
}

QString LegendaBDI(const data::ClientDataSet &cadastro, int painel)
{
    const bool registro = cadastro.active() && !cadastro.isEmpty();
    const data::Field *bdi = registro ? cadastro.fieldByName(campos::empreendimento::BDI) : nullptr;
    if (!bdi || bdi->asFloat() <= 0)
        return painel == 3 ? QStringLiteral("B.D.I.") : QStringLiteral("Valor do B.D.I.");
    static const char *const Legendas[] = {"Vlr B.D.I. do Empreendimento(", "Vlr B.D.I. da Obra(",
        "B.D.I. da Obra(", "Vlr B.D.I. do Empreendimento("};
    return QString::fromUtf8(Legendas[std::clamp(painel, 1, 4) - 1]) + TextoReal(bdi->asFloat())
        + QStringLiteral(")");
}

QString ColunasInsumos()
{
    return QStringLiteral("%1 8 \"Fonte\" ro; %2 8 \"Insumo\" ro; %3 50 \"Descrição\" ro; "
                          "%4 6 \"Unid.\" ro; %5 3 \"Tipo\" ro; "
                          "%6 12 \"Quant. Total\" ro fmt \"##,##0.00##\"; "
                          "%7 12 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
                          "%8 14 \"Valor Total\" ro fmt \"##,##0.00\"; "
                          "%9 8 \"(%)\" ro fmt \"##0.00\"")
        .arg(cins::Fonte, cins::Codigo, cins::Descricao, cins::Unidade, cins::Tipo,
            cins::QuantidadeTotal, cins::CustoUnitario, cins::ValorTotal, cins::PercentualTotal);
}

QString ColunasServicos(bool custoEditavel)
{
    return QStringLiteral("%1 8 \"Fonte\" ro; %2 8 \"Serviço\" ro; %3 50 \"Descrição\" ro; "
                          "%4 6 \"Unid.\" ro; %5 12 \"Quant. Total\" ro fmt \"##,##0.00##\"; "
                          "%6 12 \"Custo Unitário\"%9 fmt \"##,##0.00\"; "
                          "%7 14 \"Valor Total\" ro fmt \"##,##0.00\"; "
                          "%8 8 \"(%)\" ro fmt \"##0.00\"")
        .arg(cserv::Fonte, cserv::Codigo, cserv::Descricao, cserv::Unidade, cserv::QuantidadeTotal,
            cserv::CustoUnitario, cserv::ValorTotal, cserv::PercentualTotal,
            custoEditavel ? QString() : QStringLiteral(" ro"));
}

QList<widgets::ItemFixo> TiposCalculo()
{
    return {{QStringLiteral("Arbitrado"), QStringLiteral("A")},
        {QStringLiteral("Calculado"), QStringLiteral("C")}};
}

} // namespace vosk::budget
