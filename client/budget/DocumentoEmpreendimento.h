#pragma once

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/EspelhoEmpreendimento.h"
#include "client/budget/ModelosCusto.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::budget {

class BaseReferencia;
class Calculos;
class Cronogramas;
class FonteImportacao;
class LinhaFonte;
class PlanilhasCusto;
class PlanilhasOrcamento;
class ServicosInsumos;

// The installation's lists the undertaking reads besides its packet, opened by the window.
struct ConjuntosApoio
{
    data::ClientDataSet *periodo = nullptr; // closed periods, the latest first
    data::ClientDataSet *config = nullptr; // the installation's settings row
    data::ClientDataSet *empresa = nullptr; // the companies ("Empreendedor")
};

// Who works on the undertaking: the login written on rows, the server's dialect, and whether
// the role only consults (it changes and stores nothing).
struct UsuarioDocumento
{
    QString login;
    QString tipoBanco; // the server's kind: "FIREBIRD", "MSSQL"
    bool consulta = false;
};

// A message of a rule for the user (the window shows it with its one message box).
enum class TipoAviso { Aviso, Erro, Informacao };

// What changed, and so what Recalcular computes again.
enum class Mudanca : quint32 {
    Nenhuma = 0,
    // A budget row posted by the user: the row into the copy, the open work's partial totals
    // (not for a group, nor while values are omitted).
    LinhaGravada = 1u << 0,
    // A budget row deleted by the user: the partial totals (not while values are omitted).
    LinhaExcluida = 1u << 1,
    // The open work's rows changed by a command: the partial totals (not while values are
    // omitted).
    Planilha = 1u << 2,
    // Every work: the full totals, every row priced again.
    Orcamento = 1u << 3,
    // The BDI sheet: its group sums and the undertaking's BDI percentage (not while values are
    // omitted).
    BDI = 1u << 4,
    // The BDI sheet changed by a command: the sale prices wait for a calculation.
    BDIAlterado = 1u << 11,
    // A social-charges sheet totalled into its percentage.
    Encargos1 = 1u << 5,
    Encargos2 = 1u << 6,
    // A social-charges row posted by the user: its item renamed in the formulas, its formula and
    // the rows that read it computed, the sheet totalled.
    LinhaEncargos1 = 1u << 12,
    LinhaEncargos2 = 1u << 13,
    // The rows of kind "E" of local-administration sheet 1 priced again from the team's hours.
    EncargosComplementares = 1u << 7,
    // The local-administration sheet in use totalled into the undertaking; a changed total
    // prices the budget again and marks the calculation pending.
    AdminLocal = 1u << 8,
    // The freight pairs: the calculation pending, the full totals (not while values are
    // omitted).
    Frete = 1u << 9,
    // The current service's summary, costs and sale prices built again from its composition.
    Composicao = 1u << 10,
};
Q_DECLARE_FLAGS(Mudancas, Mudanca)
Q_DECLARE_OPERATORS_FOR_FLAGS(Mudancas)

// The undertaking of the undertaking window, without widgets: the datasets of its packet, the
// one copy of its budget the calculations read (kept in step with the datasets here and only
// here), what is pending (a calculation, the BDI), and the rules that run when rows change.
//
// Dataset events only mark what changed (Marcar): outside a batch the mark is computed at once
// (Recalcular, the one entry that computes again); inside a batch (EmLote) the rows' events are
// quiet and the batch names what it computes when it ends. Pages and commands change the
// undertaking through these entries and never set flags of their own.
//
// The whole holds the record, its works, the copy, what is pending and the recompute
// (DocumentoEmpreendimento.cpp, the works in DocumentoObras.cpp). The rest is in its parts, each
// with its own state, files and signals: the works' budget sheets (Planilhas), the cost sheets
// (Custos), the schedules (Cronograma), the undertaking's services and inputs (Servicos) and the
// calculation (Calculo). A part is made by the document over its datasets and works on the whole
// through its quiet (a Silencio guard), its copy of the budget, what is pending and its messages;
// what two parts share is here. An event the whole and parts both hear is subscribed by each
// with its ownership (`AfterOpen.add(this, ...)`), never chained by hand.
class DocumentoEmpreendimento : public QObject
{
    Q_OBJECT
public:
    DocumentoEmpreendimento(data::ConnectionBroker &broker, data::ClientDataSet *cdsCadastro,
        const ConjuntosApoio &apoio, QObject *dono);
    ~DocumentoEmpreendimento() override;

    // Set by the window: who works on it, how a rule's message is shown, and the price base at
    // the reference period that the calculation reads (the server's, every item the undertaking
    // lacks read before the run).
    std::function<UsuarioDocumento()> Usuario;
    std::function<void(const QString &texto, TipoAviso tipo)> Avisar;
    // `precarregar`: every service and input the undertaking's rows and compositions name and it
    // lacks read before (the calculation's run).
    std::function<std::unique_ptr<BaseReferencia>(const Empreendimento &, bool precarregar)>
        CriarBase;
    // The wait dialog shown while the returned guard lives, and its text and bar (maximum 0:
    // no bar).
    std::function<std::shared_ptr<void>()> Esperar;
    AoProgredir Progresso;
    // Runs work started by a row's event whose error is told without undoing the row's change
    // (the window's handler guard); true when it ran to its end.
    std::function<bool(const std::function<void()> &)> Guardar;

    // --- the record
    const ConjuntosEmpreendimento &Conjuntos() const { return c; }
    data::ClientDataSet &Cadastro() const { return *c.cdsCadastro; }
    data::ConnectionBroker &Broker() const { return m_broker; }
    const ConjuntosApoio &Apoio() const { return m_apoio; }
    bool Aberto() const; // an undertaking (new or stored) is in the record
    int Codigo() const;
    int ObraAtual() const; // 0 without a work
    int LinhaAtual() const; // the current budget row's code, -1 without one
    // The work and budget row current again after a bulk change walked them (after a save
    // that moved no row of the open work's sheet, its view is kept rather than built again).
    void VoltarPara(int obra, int linha);
    PeriodoModelo Periodo() const; // the reference period
    bool SomenteConsulta() const;
    bool Firebird() const;
    // The installation's settings the calculation reads, the complementary charges' prices of
    // the reference period with them.
    ConfiguracaoCalculo Configuracao() const;
    QStringList BasesEstaticas() const;

    // --- open, insert, undo, save, delete, duplicate
    void Abrir(int codigo);
    // The undertaking the record now holds, prepared: the copy read, the sheets a save would
    // number to themselves known, its schedule cleaned on the server (not for the consultation
    // role).
    void PrepararAberto();
    void AposInserir();
    void AposDesfazer();
    void AposExcluir();
    // A new undertaking is being inserted and has never been saved.
    bool Novo() const { return m_novo; }
    // The rows still being typed in any sheet posted as leaving them posts them, so what they
    // change (the totals, a BDI, a social-charges percentage, a service) is computed before a
    // save runs quiet. A refused row stops the save with its message.
    void GravarLinhasAbertas();
    // Inside the save's batch, before the base window's save: the open row posted as it
    // stands, the open work's sheet numbered by the budget sheets
    // (PlanilhasOrcamento::NumerarAoSalvar), the cursor on the row `linha`; then, before each
    // try, a new undertaking takes the gap query's code (never one the server has just refused).
    void PrepararSalvar(int linha);
    void DarCodigo();
    void CodigoRecusado();
    // After a save: the schedule rows of budget rows no longer stored removed (only when the
    // save deleted a row or added one under the works), the copy read again where it may
    // differ, nothing new any more.
    void AposSalvar();
    // The undertaking deleted on the server in one transaction; a refusal brings it back and
    // the error goes on.
    void Excluir();
    // The stored undertaking copied by the server: the copy's code.
    int Duplicar();
    // A closed period chosen as the reference; false when it already was.
    bool DefinirReferencia(const PeriodoModelo &periodo);
    // The stored rows this undertaking's budget marks as services but which are inputs (work,
    // row), and their mending (the copy read again).
    QList<QPair<int, int>> Inconsistencias();
    void CorrigirInconsistencias(const QList<QPair<int, int>> &linhas);

    // --- the budget held once
    const Orcamento &Espelho() const { return m_orcamento; }
    double PercentualBDI() const { return m_percentualBDI; }
    // The copy read again from the datasets.
    void LerEspelho();
    // How many times the whole undertaking was read from its datasets (a calculation reads it
    // once).
    int LeiturasCompletas() const { return m_leituras; }

    // --- what is pending
    bool CalculoPendente() const { return m_calculoPendente; }
    void DefinirCalculoPendente(bool pendente) { m_calculoPendente = pendente; }
    bool BDIPendente() const { return m_bdiPendente; }
    // Values omitted (the sheet's quick edit): no totals while typing.
    bool ValoresOmitidos() const { return m_valoresOmitidos; }
    void DefinirValoresOmitidos(bool omitidos);

    // --- recomputing
    // What changed, computed again now.
    void Recalcular(Mudancas mudancas);
    // A bulk change: the rows' events quiet while `mudar` runs, then `depois` computed.
    void EmLote(const std::function<void()> &mudar, Mudancas depois = Mudanca::Nenhuma);
    // While a bulk change runs (the rows' events do nothing).
    bool EmSilencio() const { return m_silencio.ativo(); }

    // The rows' events quiet while it lives, as they were again when it ends (an error
    // included): the one way the document and its parts are quiet (EmLote uses it). Made by
    // `silenciar()`.
    class [[nodiscard]] Silencio
    {
    public:
        ~Silencio();
        Silencio(const Silencio &) = delete;
        Silencio &operator=(const Silencio &) = delete;

    private:
        friend class DocumentoEmpreendimento;
        explicit Silencio(DocumentoEmpreendimento &documento);
        DocumentoEmpreendimento &m_documento;
    };

    // --- its parts, each with its own state and files
    // The works' budget sheets: the rows' rules, the sheet commands, the imports.
    PlanilhasOrcamento &Planilhas() const { return *m_planilhas; }
    // The cost sheets: BDI, social charges, local administration, freight.
    PlanilhasCusto &Custos() const { return *m_custos; }
    // The schedules: each work's and the undertaking's, and the time line's fields.
    Cronogramas &Cronograma() const { return *m_cronogramas; }
    // The undertaking's own services and inputs.
    ServicosInsumos &Servicos() const { return *m_servicos; }
    // The calculation, the monetary update, the re-import and the restructuring.
    Calculos &Calculo() const { return *m_calculos; }

    // --- the works (DocumentoObras.cpp)
    // A new work appended with the next code and the last work's address; its code.
    int InserirObra();
    // The current work copied into a new work "Cópia de (...)" with its rows, inputs, services
    // and schedule rows, the undertaking's inputs grown by the copy; the new work current.
    void DuplicarObraAtual();
    // The current work deleted with its rows; the code of the work current afterwards (0 when
    // none is left).
    int ExcluirObraAtual();
    // From the work coded `de` on, the works take consecutive codes from `para`, in one
    // transaction; the undertaking is read again, the work `para` current.
    void RenumerarObras(int de, int para);
    // The works `a` and `b` exchange their codes in one transaction (through a parking code);
    // the undertaking is read again, the work `b` current.
    void TrocarObras(int a, int b);
    // The work's code above (`subir`) or below the current one; 0 at that end.
    int ObraVizinha(bool subir) const;

signals:
    // The values were omitted or shown again (the pages' columns and bands follow).
    void valoresOmitidosDefinidos(bool omitidos);
    // The sheet's totals were computed and written (the totals bands follow).
    void totaisCalculados();

private:
    // The parts work on the whole through its copy of the budget, what is pending, its messages
    // and its quiet (`silenciar`).
    friend class Calculos;
    friend class Cronogramas;
    friend class PlanilhasCusto;
    friend class PlanilhasOrcamento;
    friend class ServicosInsumos;

    // the record's and the works' events, and what the parts share
    void ligarRegistro();
    void novoRegistro();
    void contarSalvamento();
    void novaObra();
    void marcar(Mudancas mudancas);
    Silencio silenciar() { return Silencio(*this); }
    std::shared_ptr<void> esperar() const;
    void avisar(const QString &texto, TipoAviso tipo = TipoAviso::Aviso) const;
    void recusar(const QString &texto, TipoAviso tipo = TipoAviso::Aviso) const; // and abort

    // the copy
    void lerEspelho(bool manterLinhas);
    bool lerPlanilhasForaDoEspelho();
    void lerEspelhoDoCalculo(Orcamento calculado);
    void calcularTotais(bool completo);
    Empreendimento lerEmpreendimento();
    void escreverEmpreendimento(
        const Empreendimento &empreendimento, const Orcamento *lido = nullptr);
    std::unique_ptr<BaseReferencia> criarBase(
        const Empreendimento &empreendimento, bool precarregar);

    data::ConnectionBroker &m_broker;
    ConjuntosApoio m_apoio;
    ConjuntosEmpreendimento c;
    // The parts, children of the document made in this order: a part's handlers of the record's
    // and the works' events (added with its own ownership) run after those made before it.
    PlanilhasOrcamento *m_planilhas = nullptr;
    PlanilhasCusto *m_custos = nullptr;
    ServicosInsumos *m_servicos = nullptr;
    std::unique_ptr<Calculos> m_calculos;
    Cronogramas *m_cronogramas = nullptr;

    Orcamento m_orcamento;
    // The works whose rows in m_orcamento are known to be those of their sheets: a row posted
    // in one of them needs no new reading of the sheet; a post or delete of a work's row that
    // the row events do not follow takes that work out.
    QSet<int> m_linhasEspelhadas;
    double m_percentualBDI = 0;
    int m_leituras = 0;

    // By work, the stored budget rows the save under way deletes, whose schedule rows the
    // database deletes with them.
    QHash<int, QSet<int>> m_cronogramaDasExcluidas;
    // The save under way inserts and deletes no row (nor is the undertaking new): every row
    // stays where it was.
    bool m_salvaSoValores = false;

    bool m_novo = false;
    bool m_calculoPendente = true;
    bool m_bdiPendente = false;
    bool m_valoresOmitidos = false;
    // A bulk change runs: the rows' events are quiet. Only a Silencio changes it (the parts,
    // friends of the document, can read it and nothing more).
    class Quietude
    {
    public:
        bool ativo() const { return m_niveis > 0; }

    private:
        friend class DocumentoEmpreendimento::Silencio;
        int m_niveis = 0;
    };
    Quietude m_silencio;
    int m_codigoRecusado = 0;
};

} // namespace vosk::budget
