// Times of the spreadsheet copy and of the monetary update over the synthetic undertaking of 5
// works (1,000 budget rows each by default, `grupos` x 100 with an argument): the copy's plain
// data made from the budget and its .xlsx written into a private temporary folder; the update of
// every input (half of them priced in the destination period, a tenth of those equipment with
// their hours) and every hand-priced row. Medians of `execucoes` runs.
#include "bench/calc_budget/OrcamentoBench.h"

#include "client/budget/PlanilhaExcel.h"
#include "client/budget/calc/AtualizacaoMonetaria.h"
#include "client/budget/calc/CopiaPlanilha.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The destination period: every other input priced there, every tenth of those with its
// equipment price.
class BaseDestino : public BaseReferencia
{
public:
    const ServicoBase *Servico(const ChaveItem &) override { return nullptr; }
    const InsumoBase *Insumo(const ChaveItem &chave) override
    {
        if (chave.codigo % 2)
            return nullptr;
        m_insumo.adotado = 10.0 + chave.codigo % 97;
        m_insumo.precoEquipamento = chave.codigo % 20 == 0;
        m_insumo.produtivo = 5.25;
        m_insumo.improdutivo = 1.75;
        return &m_insumo;
    }
    std::optional<ChaveItem> SucessorServico(const ChaveItem &) override { return {}; }
    std::optional<ChaveItem> SucessorInsumo(const ChaveItem &) override { return {}; }

private:
    InsumoBase m_insumo;
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

template<typename Passo> double ms(Passo passo)
{
    QElapsedTimer relogio;
    relogio.start();
    passo();
    return relogio.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const int grupos = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    QTextStream saida(stdout);

    Orcamento orcamento = CalcularTotaisPlanilha(bench::orcamento(grupos), true);
    qsizetype linhas = 0;
    for (ObraOrcamento &obra : orcamento.obras) {
        linhas += obra.linhas.size();
        for (qsizetype i = 0; i < obra.linhas.size(); ++i) {
            LinhaOrcamento &l = obra.linhas[i];
            l.descricao = QStringLiteral("Serviço de execução do item %1, conforme projeto").arg(i);
            if (i % 10 == 3)
                l.fonte.clear(); // priced by hand
        }
    }
    const EmpresaCopiaPlanilha empresa {QStringLiteral("Secretaria de Obras"),
        QStringLiteral("Rua A, 10"), QString(), QStringLiteral("Centro"), QStringLiteral("Brevane"),
        QStringLiteral("BV"), QStringLiteral("12.345.678/0001-95")};

    QTemporaryDir pasta;
    std::vector<double> montar, gravar, atualizar;
    qint64 tamanho = 0;
    double total = 0;
    for (int vez = 0; vez < execucoes; ++vez) {
        CopiaPlanilha copia;
        montar.push_back(ms([&] {
            copia = MontarCopiaPlanilha(empresa, 123, QStringLiteral("Reforma"), orcamento);
        }));
        const QString arquivo = ArquivoCopiaPlanilha(pasta.path(), 123);
        QString erro;
        gravar.push_back(ms([&] { erro = GravarPlanilhaExcel(copia, arquivo); }));
        if (!erro.isEmpty()) {
            saida << erro << "\n";
            return 1;
        }
        tamanho = QFileInfo(arquivo).size();
        QFile::remove(arquivo);

        BaseDestino destino;
        Orcamento atualizado;
        atualizar.push_back(ms([&] {
            atualizado = AtualizarPrecos(orcamento, 1.0375, {QStringLiteral("SINAPI")}, destino);
        }));
        total = atualizado.insumos.first().custoUnitario;
    }
    saida << "spreadsheet copy, 5 works, " << linhas << " rows: plain data "
          << QString::number(mediana(montar), 'f', 2) << " ms, .xlsx written "
          << QString::number(mediana(gravar), 'f', 2) << " ms (" << tamanho / 1024 << " KiB)\n";
    saida << "monetary update, " << orcamento.insumos.size() << " inputs and " << linhas
          << " rows: " << QString::number(mediana(atualizar), 'f', 2) << " ms (first input "
          << QString::number(total, 'f', 2) << ")\n";
    saida << "(medians of " << execucoes << " runs)\n";
    return 0;
}
