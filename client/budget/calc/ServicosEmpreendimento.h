#pragma once

#include "client/budget/calc/BaseReferencia.h"
#include "client/budget/calc/Empreendimento.h"

#include "client/pricebase/calc/CustoItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// The undertaking's own services, compositions and inputs: copying them from the price base,
// the used set, the summaries with auxiliary services exploded, and their costs and sale
// prices by the undertaking's social charges and BDI.
namespace vosk::budget {

// The calculated costs of a composition or summary row (CustoUnitario, CustoUnitarioSemEncargo,
// CustoProdutivo, CustoImprodutivo, CustoTotal, CustoTotalSemEncargo).
using CustosCalculados = pricebase::CustoLinha;

// A message of the calculation for Mensagem: a warning or an error, OK only.
struct AvisoCalculo
{
    bool erro = false; // error box; else a warning
    QString texto;

    friend bool operator==(const AvisoCalculo &, const AvisoCalculo &) = default;
};

// A mark of the used set (cdsServicoTemp): work 0 stands for the undertaking as a whole.
struct MarcaUso
{
    int obra = 0;
    QChar tipo; // 'S' service, 'I' input
    ChaveItem chave;

    friend bool operator==(const MarcaUso &, const MarcaUso &) = default;
};
size_t qHash(const MarcaUso &marca, size_t semente = 0);

// The unit cost of an undertaking input where it is priced: labour ('P')
// round2(cost x (1 + social charges / 100)), any other kind its cost.
double CustoUnitarioInsumo(const InsumoOrcamento &insumo, double encargoSocial);

// The calculated costs of a composition row of a service of standard `padrao`: an input row
// from the undertaking's input (null when it has none: all 0): CustoTotal for an equipment of a
// 'D' service round2(productive cost x productive share x q + unproductive cost x unproductive
// share x q), with CustoUnitario cleared; else round2(q x CustoUnitario); CustoTotalSemEncargo
// round2(q x cost). An auxiliary-service row from `custoServico`, the unit cost of that service
// (the undertaking's, else the base's): CustoTotal round2(q x it).
CustosCalculados CustosLinhaComposicao(const ComposicaoEmpreendimento &linha, QChar padrao,
    const InsumoOrcamento *insumo, double custoServico, double encargoSocial);

// The calculated costs of a summary row from the undertaking's input (null: all 0), by the
// input's kind: equipment round2(q x unit + productive hours x cost + unproductive hours x
// cost); labour round2(q x cost x (1 + charges / 100)) and without charges round2(q x cost);
// any other round2(q x unit cost). Without charges equals with them but for labour.
CustosCalculados CustosLinhaResumo(
    const ResumoEmpreendimento &linha, const InsumoOrcamento *insumo, double encargoSocial);

// The stored costs a composition row gets when it is posted, and the columns its post clears:
// an auxiliary service the unit cost and total (with and without charges alike), no hours and
// kind 'O'; an input the six costs, its hour shares kept only for an equipment, and the kind of
// the undertaking's input (`tipoInsumo`, null when it has none: the row keeps its own).
ComposicaoEmpreendimento GravarLinhaComposicao(
    ComposicaoEmpreendimento linha, const CustosCalculados &custos, QChar tipoInsumo);

// The stored costs a summary row gets when it is posted.
CustosArmazenados CustosArmazenadosResumo(const CustosCalculados &custos);

// The image index of an input kind in the grids: 'E' 2, 'M' 3, 'P' 4, 'S' 5, any other letter
// 50, none for an empty kind (0 here).
int TipoImagemInsumo(QChar tipo);

// The crew production of a service whose standard the user changes (dbxPadraoExit): a service
// becoming 'D' with no production (empty or 0) gets 1; any other keeps its own. The window then
// posts every composition row again, which rebuilds the summary (MontarComposicaoAnalitica).
double ProducaoDoPadrao(QChar novoPadrao, double producaoEquipe);

// The six sale prices of a service: each cost x (1 + BDI / 100), round2; with `residuo`, the
// difference of the unit price against the five categories goes by the residue rule.
ValoresServico PrecosDeVenda(const ValoresServico &custos, double bdi, bool residuo);

// What the operations read besides the undertaking.
struct RegrasServicos
{
    double bdi = 0; // PercentualBDI
    QString usuario; // UsuarioLogin: the responsible of the inputs copied from the base
    QDateTime agora; // their revision date
};

// The operations on the undertaking's services and inputs, working on `empreendimento` in
// place. The window uses it for one service (a composition row posted or deleted:
// MontarComposicaoAnalitica); the undertaking calculation for all. Works are named by code;
// code 0 is no work. Services of a static source keep their stored costs.
//
// A service that uses itself, directly or through auxiliary services, is never followed into
// itself: the operation reports it once (Avisos) and goes on with the rest of the composition.
class ServicosEmpreendimento
{
public:
    ServicosEmpreendimento(
        Empreendimento &empreendimento, BaseReferencia &base, const RegrasServicos &regras);

    // IncorporarServicoBase: every auxiliary service of the base composition of `servico`,
    // recursively, copied into the undertaking (and into the work's services) when missing; no
    // sale prices yet.
    void IncorporarServicoBase(const ChaveItem &servico, int obra);
    // MarcarServicoUsado: the service and, recursively, its auxiliary services marked used for
    // the undertaking and the work.
    void MarcarServicoUsado(const ChaveItem &servico, int obra);
    // MontarComposicaoAnalitica: the service's summary rebuilt from its composition (auxiliary
    // services exploded through the undertaking's copies, copied from the base first when
    // missing from the undertaking or from the work), then its costs (unless static) and sale
    // prices; every work's copy takes the new unit cost. Nothing happens to a service without
    // composition or whose only row has no code. A service copied from the base (here or by the
    // other operations) has its summary rebuilt so at once, as every later calculation builds
    // it, instead of keeping the base's.
    void MontarComposicaoAnalitica(const ChaveItem &servico, int obra);
    // Told of each service before it is prepared or costed: its position (from 1) among the
    // undertaking's services and the service.
    using AoServico = std::function<void(int posicao, const ServicoEmpreendimento &servico)>;
    // PrepararServicos: totals cleared and every summary rebuilt, in ascending level.
    void PrepararServicos(int obra, const AoServico &aoServico = {});
    // CalcularServico: costs from the summary with the zero-price rule (a row without price
    // makes every cost 0), the residue rule, sale prices; every work's copy takes the unit cost.
    void CalcularServico(const ChaveItem &servico);
    // CalcularServicos: every service costed in ascending level; then over every budget row of
    // every work, the services' quantities and values (undertaking and work) and the unit cost
    // of every service and input row. The shares are left to PercentuaisServicos.
    void CalcularServicos(const AoServico &aoServico = {});
    // serv_pr_total of the undertaking's and the works' services from the direct costs.
    void PercentuaisServicos();

    // Copies a service from the base into the undertaking, with its composition and summary
    // (and the work's copy when `obra` lacks it): the row's service of the calculation. False
    // when the base lacks it.
    bool IncorporarServico(const ChaveItem &servico, int obra);

    // Look-ups (-1: none). Indices stay valid until rows are deleted and Reindexar runs.
    qsizetype IndiceServico(const ChaveItem &chave) const;
    // The service a budget row names, its source matched ignoring case ("vosk" is "VOSK").
    qsizetype IndiceServicoSemCaixa(const ChaveItem &chave) const;
    qsizetype IndiceInsumo(const ChaveItem &chave) const;
    qsizetype IndiceObra(int codigo) const;
    qsizetype IndiceServicoObra(qsizetype obra, const ChaveItem &chave) const;
    qsizetype IndiceInsumoObra(qsizetype obra, const ChaveItem &chave) const;
    // The undertaking's input of row `linha` of the summary of service `servico` (by index),
    // copied from the base when missing as GarantirInsumo does; -1 when the base lacks it too.
    // The index found is kept for the next rows that name that summary row.
    qsizetype InsumoDoResumo(qsizetype servico, qsizetype linha);
    // The undertaking's input, copied from the base when missing (as reading a composition row
    // does), of kind `tipo` or else its group's ('S' when the group is unknown). -1 when the
    // base lacks it too.
    qsizetype GarantirInsumo(const ChaveItem &chave, std::optional<QChar> tipo = std::nullopt);
    // Appends an input to the undertaking's; its index.
    qsizetype AnexarInsumo(const InsumoOrcamento &insumo);
    // Appends the undertaking input copied from the base; -1 when the base lacks it.
    qsizetype AnexarInsumoDaBase(const ChaveItem &chave, std::optional<QChar> tipo);
    // The work's input (appended with its source and code when missing).
    qsizetype InsumoDaObra(qsizetype obra, const ChaveItem &chave);
    // The work's copy of the undertaking's service (appended when missing).
    void GarantirServicoObra(qsizetype obra, const ChaveItem &chave);
    // Indices rebuilt after rows were deleted: all of them, or one work's services and inputs
    // (after rows of that work alone were deleted).
    void Reindexar();
    void ReindexarObra(qsizetype obra);

    // The used set.
    void Marcar(int obra, QChar tipo, const ChaveItem &chave);
    bool Marcado(int obra, QChar tipo, const ChaveItem &chave) const;
    // Every input of the service's summary marked used for the work (once per work).
    void MarcarInsumosDoServico(const ChaveItem &servico, int obra);
    void LimparMarcas();
    QSet<MarcaUso> Usados() const;

    // Messages in the order they arose, each text once.
    void Avisar(bool erro, const QString &texto);
    const QList<AvisoCalculo> &Avisos() const { return m_avisos; }

    Empreendimento &empreendimento() { return m_emp; }
    BaseReferencia &base() { return m_base; }
    const RegrasServicos &regras() const { return m_regras; }

private:
    enum class PrecosNaCopia { Nenhum, ComResiduo, SalvoEstatica };
    void anexarServicoDaBase(const ChaveItem &chave, const ServicoBase &servico,
        PrecosNaCopia precos, bool horasDoResumo, qsizetype obra);
    void incorporarAuxiliares(const ChaveItem &servico, qsizetype obra, QList<ChaveItem> &caminho);
    void marcarUsado(const ChaveItem &servico, int obra, QList<ChaveItem> &caminho);
    struct Montagem;
    void expandirServicoAuxiliar(
        Montagem &montagem, const ChaveItem &auxiliar, double m, QList<ChaveItem> &caminho);
    void copiarCustoNasObras(const ServicoEmpreendimento &servico);
    void custearPorResumo(qsizetype servico, bool testarSemPreco);
    double custoServicoAuxiliar(const ChaveItem &chave);
    bool estatica(const ChaveItem &chave) const;
    void avisarCiclo(const ChaveItem &servico);
    QList<qsizetype> porNivel() const;
    void montar(qsizetype servico, qsizetype obra);
    quint64 marca(int obra, QChar tipo, const ChaveItem &chave);
    std::optional<quint64> marcaExistente(int obra, QChar tipo, const ChaveItem &chave) const;
    int indiceFonte(const QString &fonte) const;
    qsizetype insumoGuardado(qsizetype servico, qsizetype linha, const ChaveItem &chave) const;
    void guardarInsumo(qsizetype servico, qsizetype linha, qsizetype insumo);

    Empreendimento &m_emp;
    BaseReferencia &m_base;
    RegrasServicos m_regras;
    QHash<ChaveItem, qsizetype> m_servicos;
    QHash<ChaveItem, qsizetype> m_insumos;
    QHash<int, qsizetype> m_obras;
    std::vector<QHash<ChaveItem, qsizetype>> m_servicosObra;
    std::vector<QHash<ChaveItem, qsizetype>> m_insumosObra;
    // The used set, each mark packed into a number: work, kind, source (by its place in
    // m_fontes) and code.
    QSet<quint64> m_usados;
    QSet<quint64> m_resumosMarcados; // (work, service) whose summary inputs are marked
    QStringList m_fontes; // few: looked up in turn
    // The undertaking's input of each summary row, by service and row: a hint, used only while
    // the input at that index is still the row's.
    std::vector<std::vector<qsizetype>> m_insumosResumo;
    QList<AvisoCalculo> m_avisos;
    QSet<QString> m_textosAvisados;
};

// The message for a service that uses itself.
QString MensagemServicoCiclico(const ChaveItem &servico);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::AvisoCalculo)
