#pragma once

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/EspelhoEmpreendimento.h"
#include "client/budget/ModelosCusto.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/FormulasPlanilha.h"
#include "client/budget/calc/ImportacaoItens.h"
#include "client/budget/calc/NumeracaoItens.h"
#include "client/budget/calc/PeriodosCronograma.h"
#include "client/budget/calc/ReimportacaoServicos.h"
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
class Field;
struct RowStore;
} // namespace vosk::data

namespace vosk::budget {

class BaseReferencia;
class FonteImportacao;
class LinhaFonte;
struct CacheFrete;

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

// The work grid of the schedule as last built: what a typed percentage is computed from.
struct EdicaoCronograma
{
    CronogramaObra cronograma;
    int obra = 0;
    int periodos = 1;
    double valorObra = 0;
    QChar unidade;
    QString descricao; // the work's
    int inicio = 1; // the undertaking period of the work's period 1
};

// The undertaking of the undertaking window, without widgets: the datasets of its packet, the
// one copy of its budget the calculations read (kept in step with the datasets here and only
// here), what is pending (a calculation, the BDI), and the rules that run when rows change.
//
// Dataset events only mark what changed (Marcar): outside a batch the mark is computed at once
// (Recalcular, the one entry that computes again); inside a batch (EmLote) the rows' events are
// quiet and the batch names what it computes when it ends. Pages and commands change the
// undertaking through these entries and never set flags of their own.
//
// The member functions are grouped by subject in files of their own: the record, the copy and
// the recompute (DocumentoEmpreendimento.cpp), the budget rows (DocumentoOrcamento.cpp), the
// works (DocumentoObras.cpp), the cost sheets (DocumentoPlanilhas.cpp), the services
// (DocumentoServicos.cpp), the calculation (DocumentoCalculo.cpp) and the schedules
// (DocumentoCronograma.cpp).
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
    // Inside the save's batch, before the base window's save: the open row posted as it
    // stands, rows without description and unit dropped from the open work and the sheet
    // numbered again (not when its stored rows are known numbered, as read or by the last save
    // that numbered it, and kept their places, numbers and texts since: it would number to
    // itself), the cursor on the row `linha`; then, before each try, a new undertaking takes the
    // gap query's code (never one the server has just refused).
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
    // How many saves read the open sheet and numbered it again (a save that moved no row of a
    // sheet whose stored rows are known numbered reads none).
    int NumeracoesAoSalvar() const { return m_numeracoes; }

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
    bool EmSilencio() const { return m_silencio; }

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

    // --- the budget sheet's rows (DocumentoOrcamento.cpp)
    // A command's result written into the open work's rows with their events quiet, then
    // `tambem` in the same batch, then the partial totals.
    void AplicarPlanilha(
        const ResultadoPlanilha &resultado, const std::function<void()> &tambem = {});
    // A new row posted at once as a group numbered by the engine (the current row's number when
    // it is not the last); false with the engine's warning told.
    bool InserirLinha();
    // The current row made a group (no source, code, unit, quantities or prices).
    void TornarGrupo();
    // The current group row collapsed or expanded.
    void AlternarGrupoAtual();

    // --- the cost sheets (DocumentoPlanilhas.cpp)
    // Kind "Arbitrado": the sheet emptied; otherwise an empty sheet takes the model's rows. Then
    // the sheet is calculated.
    void PrepararPlanilhaBDI();
    // A sheet of kind "Calculado" where no row has an incidence group of 1 or more.
    bool PlanilhaBDIInadequada() const;
    // Sheet `planilha` (1 hourly, 2 monthly): emptied for the kind "Arbitrado", the period's
    // model copied into an empty one of any other kind.
    void PrepararEncargosSociais(int planilha);
    // While on, each sheet's model is read from the server once and kept (a calculation
    // prepares the sheets before and after its run, in the same period); off, read each time.
    void LerModelosEncargosUmaVez(bool ligado)
    {
        m_modelosUmaVez = ligado;
        m_modeloEncargosLido[0] = m_modeloEncargosLido[1] = false;
    }
    bool PeriodoSemModeloEncargos() const;
    // The local-administration sheets: the one in use (1 to 3, 0 for none), prepared (the model
    // copied into an empty one), all three opened and totalled.
    int NumeroAdminLocal() const;
    data::ClientDataSet *AdminLocalAtual() const { return m_adminLocalAtual; }
    void DefinirAdminLocalAtual(int numero) { m_adminLocalAtual = PlanilhaAdminLocal(numero); }
    data::ClientDataSet *PlanilhaAdminLocal(int numero) const;
    void PrepararAdminLocal(int numero);
    void AbrirPlanilhasAdminLocal();
    // The freight sheet: the model's pairs the undertaking lacks appended.
    void PrepararPlanilhaFrete();

    // --- the services (DocumentoServicos.cpp)
    // What the composition's calculated fields read, taken again from the datasets.
    void RecarregarCustosServicos();

    // --- the calculation (DocumentoCalculo.cpp)
    // The whole calculation: the undertaking read once, the items it lacks read from the base,
    // calculated, written back once; the run's messages, each once. Then (the calculate
    // command's order) the schedules when asked (CalcularCronogramas) and ConcluirCalculo.
    QList<AvisoCalculo> Calcular(const OpcoesCalculo &opcoes);
    // The monetary update to the closed period `destino` with the index's factor: the record's
    // period, the inputs re-priced there (or by the factor), the items priced by hand by the
    // factor; pending until the save, the calculation to follow. The re-priced undertaking is
    // kept for that calculation, which takes it as it is instead of reading it again, and writes
    // it back with its own result.
    void AtualizarMonetariamente(const PeriodoModelo &destino, double fator);
    // The re-priced undertaking written back when no calculation took it (an error before the
    // run); nothing otherwise.
    void EscreverAtualizacao();
    // The run closed: the social-charges sheets prepared again, the record marked as
    // calculated, the work `obra` and row `linha` current again, the copy of the budget taken
    // from the run, nothing pending.
    void ConcluirCalculo(int obra, int linha);
    // The legacy sources' rows taken to their successors (written, not saved).
    void SubstituirFontes();
    // The services to offer for the re-import (the undertaking read for it), and the chosen
    // ones deleted where the base gives them again (a calculation copies them after).
    QList<ItemReimportacao> ItensReimportacao();
    void Reimportar(const OpcoesReimportacao &opcoes);
    // An imported undertaking restructured: its services and inputs, and the works', dropped
    // (the calculation rebuilds them), the record marked restructured.
    void Reestruturar();

    // --- imports from another undertaking (DocumentoImportacao.cpp)
    // The source's chosen work as a new work (the next code; the address of the last work, or
    // the source's for work 1), its rows copied whole with their numbers and figures after what
    // each brings; the totals of the work unless values are omitted. A period the schedule
    // refuses is told and ends it with the new work still being inserted.
    void ImportarObra(const FonteImportacao &fonte);
    // The source rows numbered `itens`, in that order, appended to the current work at their
    // level (as deep as the sheet allows there), each filled as typed and priced by the sheet.
    void ImportarItens(const FonteImportacao &fonte, const QStringList &itens);
    // A service of the source brought into the undertaking (with its composition and summary,
    // its sale prices by the BDI) and into the current work where missing; true when the
    // undertaking did not have it. A source service without composition is not brought.
    bool ImportarServicoEmpreendimento(const FonteImportacao &fonte, const ChaveItem &servico);

    // --- the schedules (DocumentoCronograma.cpp)
    // The current work's schedule built, its stored rows brought in line (not for the
    // consultation role); null without a work.
    std::shared_ptr<EdicaoCronograma> MontarCronogramaObra();
    // A percentage typed in the work grid: the refusal's text, or empty with the stored rows
    // written.
    QString AlterarCronograma(EdicaoCronograma &edicao, qint64 linha, int periodo,
        const std::optional<double> &percentual);
    // A start or duration typed in the work grid's detailed view, kept in the edit.
    void AlterarInicioDuracao(EdicaoCronograma &edicao, qint64 linha, int periodo,
        std::optional<int> inicio, std::optional<int> duracao);
    void GravarCronograma(const EdicaoCronograma &edicao);
    // Every work's schedule over the undertaking's periods, the stored rows brought in line.
    CronogramaEmpreendimento MontarCronogramaEmpreendimento();
    // The calculation's schedule step over the run's budget: the works `obras` (all when empty)
    // built, then the undertaking's grid.
    void CalcularCronogramas(const QList<int> &obras);
    int PeriodosCronograma() const;

signals:
    // The values were omitted or shown again (the pages' columns and bands follow).
    void valoresOmitidosDefinidos(bool omitidos);
    // The sheet's totals were computed and written (the totals bands follow).
    void totaisCalculados();
    // The BDI sheet was calculated (its page's footer follows).
    void bdiCalculado();
    // A social-charges percentage was written, or a sheet prepared (their pages follow).
    void encargosMudaram();
    // The undertaking's schedule grid was built (its page shows it).
    void cronogramaEmpreendimentoMontado(const vosk::budget::CronogramaEmpreendimento &grade);
    // The undertaking changed where the record's own signals may not tell (a service rebuilt
    // after its composition changed): the window's commands follow.
    void alterado();
    // The local-administration sheet in use changed, or its total.
    void adminLocalMudou();
    // A percentage or kind of the record changed what a sheet page shows.
    void planilhasMudaram();

private:
    // wiring of the datasets' events (one per subject)
    void ligarRegistro();
    void ligarOrcamento();
    void ligarPlanilhas();
    void ligarBDI();
    void ligarEncargos();
    void ligarAdminLocal(data::ClientDataSet *ds, int numero);
    void ligarFrete();
    void ligarServicos();
    void ligarPeriodos();
    QList<PeriodoObra> periodosDasObras();
    void novoRegistro();
    void novaObra();
    void marcar(Mudancas mudancas);
    std::shared_ptr<void> esperar() const;
    void progredir(const QString &legenda, int posicao, int maximo) const;
    void avisar(const QString &texto, TipoAviso tipo = TipoAviso::Aviso) const;
    void recusar(const QString &texto, TipoAviso tipo = TipoAviso::Aviso) const; // and abort

    // the copy
    void lerEspelho(bool manterLinhas);
    void conhecerPlanilhasNumeradas();
    void voltarAPlanilhaIntacta(int linha);
    bool lerPlanilhasForaDoEspelho();
    Empreendimento tomarAtualizado();
    void lerEspelhoDoCalculo();
    void calcularTotais(bool completo);
    Empreendimento lerEmpreendimento();
    void escreverEmpreendimento(
        const Empreendimento &empreendimento, const Orcamento *lido = nullptr);
    std::unique_ptr<BaseReferencia> criarBase(
        const Empreendimento &empreendimento, bool precarregar);

    // the budget rows' rules
    void linhaAntesDeGravar();
    void linhaGravada();
    void linhaExcluida();
    void codigoDigitado();
    void quantidadeDigitada(bool quantidade);
    void tipoValorValidado(data::Field &campo);
    void fatorAlterado();

    // the cost sheets
    void calcularPlanilhaBDI();
    void totalLinhaBDI(const data::Field &editado);
    void insumoBDIDigitado(data::Field &campo);
    void totalizarEncargos(int planilha);
    void encargoGravado(int planilha);
    void gravarPercentualEncargos(int planilha, double total);
    void insumoEncargoDigitado(data::Field &campo);
    void totalizarAdminLocal();
    void adminLocalGravado(int numero, bool excluiu);
    void precificarAdminLocal(data::ClientDataSet &ds);
    double horasMaoDeObra();
    double horasEquipe();
    void encargosComplementaresObra(bool gravarHoras);
    void encargosComplementaresDaLinha();
    void atualizarEncargosComplementares();
    void atualizarEncargosDoEspelho();
    void calcularFrete(data::ClientDataSet &ds);
    InsumoModelo insumoComPreco(const QString &fonte, int codigo);

    // the services
    void montarComposicaoAnalitica();
    void servicoGravado(data::ClientDataSet &ds);
    void itemComposicaoDigitado(const data::Field &campo);

    // the imports
    void trazerItemDaLinha(const FonteImportacao &fonte, const LinhaFonte &linha);
    // The undertaking's and the current work's input of the source input `origem` (appended
    // with kind `tipo` when missing); a service's summary row adds `quantidade` x `porUnidade`
    // to the work's quantities.
    void atualizarInsumosImportados(const LinhaFonte &origem, QChar tipo, double quantidade,
        const std::optional<QuantidadesInsumo> &porUnidade);
    void copiarItemImportado(const LinhaFonte &linha);
    void preencherLinhaImportada(const LinhaFonte &linha);

    // the schedules
    CronogramaEmpreendimento montarCronogramaEmpreendimento(const Orcamento &orcamento);
    CronogramaEmpreendimento montarCronogramaEmpreendimento(const QList<ObraCronograma> &obras);

    data::ConnectionBroker &m_broker;
    ConjuntosApoio m_apoio;
    ConjuntosEmpreendimento c;
    // read at need: the base row of a typed code, the input groups, the cost sheets' models
    data::ClientDataSet *m_getServico = nullptr;
    data::ClientDataSet *m_getInsumo = nullptr;
    data::ClientDataSet *m_grupoInsumo = nullptr;
    data::ClientDataSet *m_modeloBDI = nullptr;
    data::ClientDataSet *m_modeloEncargos[2] = {};
    bool m_modelosUmaVez = false; // LerModelosEncargosUmaVez
    bool m_modeloEncargosLido[2] = {};
    data::ClientDataSet *m_modeloAdminLocal = nullptr;
    data::ClientDataSet *m_modeloFrete = nullptr;

    Orcamento m_orcamento;
    // The last run's budget as the engine gave it, until the run is closed; the undertaking as
    // read for a re-import, until its choice is applied.
    Orcamento m_calculado;
    std::unique_ptr<Empreendimento> m_reimportacao;
    // The undertaking as the monetary update re-priced it (at the fields' scales), until the
    // calculation that follows takes it; the datasets still hold it as it was read.
    std::unique_ptr<Empreendimento> m_atualizado;
    Orcamento m_lidoAtualizacao; // the budget the update read, as the datasets still hold it
    // The works whose rows in m_orcamento are known to be those of their sheets: a row posted
    // in one of them needs no new reading of the sheet; a post or delete of a work's row that
    // the row events do not follow takes that work out.
    QSet<int> m_linhasEspelhadas;
    double m_percentualBDI = 0;
    int m_leituras = 0;

    // The works' sheets (a work's rows, whatever its code) whose rows as stored a save numbers
    // to themselves, dropping none: the sheets read so (since the undertaking was read) and the
    // sheet the last save numbered, less those a later save wrote with rows moved unnumbered.
    QSet<const data::RowStore *> m_planilhasNumeradas;
    // Of the save under way: the sheet it numbers, and the known numbered ones it writes with
    // rows moved (another work's sheet is not numbered).
    const data::RowStore *m_planilhaNumerando = nullptr;
    QSet<const data::RowStore *> m_planilhasMovidas;
    int m_numeracoes = 0;
    // The save under way moves no row of the open sheet: VoltarPara need not build its view
    // again (taken by the VoltarPara that follows the save).
    bool m_planilhaIntacta = false;
    // The save under way deletes a row or adds one under the works: the schedule may hold rows
    // of budget rows no longer stored.
    bool m_limparCronograma = false;
    // The save under way inserts and deletes no row (nor is the undertaking new): every row
    // stays where it was.
    bool m_salvaSoValores = false;

    bool m_novo = false;
    bool m_calculoPendente = true;
    bool m_bdiPendente = false;
    bool m_valoresOmitidos = false;
    bool m_silencio = false; // a bulk change runs: the rows' events are quiet
    bool m_validandoQuantidade = false; // a typed quantity's figures being written
    int m_codigoRecusado = 0;

    data::ClientDataSet *m_adminLocalAtual = nullptr;
    // each social-charges sheet's row as its edit began
    LinhaFormula m_antesEncargo[2];
    std::shared_ptr<CacheFrete> m_cacheFrete;
    // what the composition's calculated fields read
    QHash<ChaveItem, InsumoOrcamento> m_insumosServicos;
    QHash<ChaveItem, double> m_custoServicos;
    QString m_padraoAntes; // the service's standard as its edit began
};

} // namespace vosk::budget
