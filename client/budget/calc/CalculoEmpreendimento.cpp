/*
 * Recalculates a whole undertaking in one pass. CalcularEmpreendimento builds a Calculo over its
 * own copy of the Empreendimento, runs Executar, and returns the changed undertaking with its
 * warnings and usage marks. Executar fixes the BDI percentage, then builds the
 * ServicosEmpreendimento helper that every later step uses for indexes, marks and warnings. It
 * walks each work's rows to incorporate, mark and sum services and inputs, drops or restores items
 * depending on the work selection, and then prices social charges, local administration, services,
 * totals and the BDI sheet, in that order. The free functions after it serve the options dialog,
 * the replacement of legacy sources and the correction of rows whose service code names an input.
 */
#include "client/budget/calc/CalculoEmpreendimento.h"

#include "client/budget/calc/NumeracaoItens.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PercentualBDI.h"
#include "client/budget/calc/PlanilhaBDI.h"

#include "client/pricebase/calc/Arredondamento.h"

#include <algorithm>

namespace vosk::budget {

namespace {

using pricebase::R4;

// Zero-padded to at least five digits: 42 gives "00042".
QString Codigo5(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0'));
}

// Zero-padded to at least two digits: 3 gives "03", while 100 stays "100".
QString Codigo2(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
}

// The servico flag picks the word for a service or an input inside the warning text.
QString MensagemItemInexistente(const LinhaOrcamento &linha, int obra, bool servico)
{
    return QStringLiteral("O item %1 da obra %2 contém um %3 que não existe na Base de Dados geral "
                          "nem no empreendimento, portanto ele será desvinculado do item em "
                          "questão.")
        .arg(FormatarNumeroItem(linha.numero), Codigo2(obra),
            servico ? QStringLiteral("serviço") : QStringLiteral("insumo"));
}

QString MensagemInsumoForaDoPeriodo(
    const ChaveItem &insumo, const ChaveItem &servico, const QString &referencia)
{
    return QStringLiteral("O insumo <%1/%2> não existe no período  <%3>, favor retirá-lo da "
                          "composição do serviço <%4/%5> ou refaça o cálculo das composições "
                          "para o período <%3>.")
        .arg(Codigo5(insumo.codigo), insumo.fonte, referencia, Codigo5(servico.codigo),
            servico.fonte);
}

// Clearing the code below 1 lets linhaSemCodigo then treat the row as an item without code, so its
// quantity still counts.
void Desvincular(LinhaOrcamento &linha)
{
    linha.fonte.clear();
    linha.servicoInsumo = QChar();
    linha.codigoItem = 0;
}

// The three quantities of a list of inputs set to 0.
void ZerarQuantidades(QList<InsumoOrcamento> &insumos)
{
    for (InsumoOrcamento &insumo : insumos)
        insumo.quantidade = insumo.quantidadeProdutiva = insumo.quantidadeImprodutiva = 0;
}

// An input of a work takes the undertaking's description, unit, kind and costs.
void CopiarDadosInsumo(InsumoOrcamento &daObra, const InsumoOrcamento &doEmpreendimento)
{
    daObra.descricao = doEmpreendimento.descricao;
    daObra.unidade = doEmpreendimento.unidade;
    daObra.tipo = doEmpreendimento.tipo;
    daObra.custoUnitario = doEmpreendimento.custoUnitario;
    daObra.custoProdutivo = doEmpreendimento.custoProdutivo;
    daObra.custoImprodutivo = doEmpreendimento.custoImprodutivo;
}

// The increments one row brings to an input's total, productive and idle quantities.
struct Acrescimo
{
    double quantidade = 0;
    double produtiva = 0;
    double improdutiva = 0;
};

// The quantities summed here are 0 or already at 4 decimals, which R4 keeps: adding nothing
// leaves them as they are.
void Somar(double &total, double parcela)
{
    if (parcela != 0)
        total = R4(total + parcela);
}

void Acrescentar(InsumoOrcamento &insumo, const Acrescimo &a)
{
    Somar(insumo.quantidade, a.quantidade);
    Somar(insumo.quantidadeProdutiva, a.produtiva);
    Somar(insumo.quantidadeImprodutiva, a.improdutiva);
}

// q x v at 4 decimals (0 without computing when v is 0).
double Vezes(double q, double v)
{
    return v != 0 ? R4(q * v) : 0.0;
}

// One run: the undertaking, the operations on its services and the options.
class Calculo
{
public:
    // m_referencia is the period's text, used in the out-of-period warning. The progress callback
    // is held by reference and must outlive the run.
    Calculo(Empreendimento &emp, const OpcoesCalculo &opcoes, BaseReferencia &base,
        const AoProgredir &aoProgredir)
        : m_emp(emp)
        , m_opcoes(opcoes)
        , m_base(base)
        , m_progresso(aoProgredir)
        , m_referencia(pricebase::TextoPeriodo(emp.periodo))
    { }

    void Executar();
    // Before Executar builds m_servicos these return m_avisos and an empty set; afterwards both
    // come from the helper.
    QList<AvisoCalculo> avisos() const { return m_servicos ? m_servicos->Avisos() : m_avisos; }
    QSet<MarcaUso> usados() const { return m_servicos ? m_servicos->Usados() : QSet<MarcaUso>(); }

private:
    void progredir(const LegendaProgresso &legenda, int posicao = 0, int maximo = 0) const
    {
        // Without a callback, progress is skipped; posicao and maximo default to 0.
        if (m_progresso)
            m_progresso(legenda, posicao, maximo);
    }
    // Each service's line of the wait dialog: the text, the code in five digits, "/" and the
    // source; the bar one step further.
    ServicosEmpreendimento::AoServico aoServico(const char *texto, int total) const
    {
        // Without a callback the helper receives an empty AoServico, so it has nothing to call per
        // service.
        if (!m_progresso)
            return {};
        // The legend is built lazily through LegendaProgresso::Adiada. For example, texto
        // "Calculando o Serviço: ", code 42 and source "ABC" give "Calculando o Serviço:
        // 00042/ABC".
        return [this, texto, total](int posicao, const ServicoEmpreendimento &s) {
            const auto legenda = [texto, &s] {
                return QString::fromUtf8(texto) + Codigo5(s.chave.codigo) + QLatin1Char('/')
                    + s.chave.fonte;
            };
            progredir(LegendaProgresso::Adiada(legenda), posicao, total);
        };
    }
    void percentualBDI();
    void linhasVazias();
    void preparacao();
    void obras();
    void obra(qsizetype indice);
    void marcarVisibilidade(LinhaOrcamento &linha);
    void linhaSemCodigo(qsizetype obra, LinhaOrcamento &linha);
    void linhaServico(qsizetype obra, LinhaOrcamento &linha);
    void insumosDoServico(qsizetype obra, const LinhaOrcamento &linha, qsizetype servico);
    void linhaInsumo(qsizetype obra, LinhaOrcamento &linha);
    void acrescentarInsumo(qsizetype obra, qsizetype insumo, const Acrescimo &a);
    InsumoOrcamento &insumoDaObra(qsizetype obra, qsizetype insumo);
    void obrasNaoSelecionadas();
    void limparObra(qsizetype obra);
    void limpeza();
    void encargosSociais();
    void administracaoLocal();
    void servicosETotais();
    void custosDosItensSemCodigo();
    void totaisDoBDI();

    Empreendimento &m_emp;
    const OpcoesCalculo &m_opcoes;
    BaseReferencia &m_base;
    const AoProgredir &m_progresso;
    const QString m_referencia;
    std::optional<ServicosEmpreendimento> m_servicos;
    QList<AvisoCalculo> m_avisos;
    QChar m_marcaGrupo; // the visibility mark of the rows after a group row
    // The work being walked: its copy of each undertaking input, by the input's index (-1:
    // not known yet).
    std::vector<qsizetype> m_daObra;
};

void Calculo::Executar()
{
    // The BDI percentage must be final before m_servicos is built, because the service rules copy
    // it.
    percentualBDI(); // 3
    RegrasServicos regras;
    regras.bdi = m_emp.orcamento.bdi;
    regras.usuario = m_opcoes.usuario;
    regras.agora = m_opcoes.agora;
    // m_servicos exists only from here on, and every later step dereferences it.
    m_servicos.emplace(m_emp, m_base, regras);
    linhasVazias(); // 4
    preparacao(); // 6
    obras(); // 7 to 10
    // A run over all works ends by deleting items no work marked. A run over some works instead
    // adds back the stored quantities of the works it skipped, since preparacao zeroed the
    // undertaking's input quantities.
    if (m_opcoes.obrasSelecionadas.isEmpty())
        limpeza(); // 11
    else
        obrasNaoSelecionadas();
    encargosSociais(); // 12
    // 13, the BDI sheet, reads the undertaking's total value: it is done after the totals.
    administracaoLocal(); // 14
    servicosETotais(); // 15
    custosDosItensSemCodigo();
    totaisDoBDI();
}

void Calculo::percentualBDI()
{
    // The sheet is moved in and back out. The undertaking's percentage becomes the one computed
    // from the sheet, the BDI type and the typed value.
    ResultadoBDI bdi
        = CalcularPlanilhaBDI(std::move(m_emp.planilhaBDI), m_emp.tipoBDI, m_emp.orcamento.bdi);
    m_emp.planilhaBDI = std::move(bdi.linhas);
    m_emp.orcamento.bdi = bdi.percentual;
}

// The empty rows of the current work: description and unit both blank, and no row kept under
// them (LinhasDescartadas: a group typed without description keeps the rows typed under it).
void Calculo::linhasVazias()
{
    // Only the current work is cleaned; an unknown work code gives a negative index and nothing
    // changes.
    const qsizetype indice = m_servicos->IndiceObra(m_opcoes.obraAtual);
    if (indice < 0)
        return;
    QList<LinhaOrcamento> &linhas = m_emp.orcamento.obras[indice].linhas;
    Planilha planilha;
    QSet<int> semTexto;
    for (const LinhaOrcamento &linha : std::as_const(linhas)) {
        planilha.append({linha.numero, linha.grupo, false, linha.codigo});
        // A row is blank only when both description and unit are empty after trimming.
        // LinhasDescartadas then decides which blank rows actually go.
        if (linha.descricao.trimmed().isEmpty() && linha.unidade.trimmed().isEmpty())
            semTexto.insert(linha.codigo);
    }
    if (semTexto.isEmpty())
        return;
    const QSet<int> descartadas = LinhasDescartadas(OrdenarPlanilha(planilha), semTexto);
    linhas.removeIf(
        [&descartadas](const LinhaOrcamento &linha) { return descartadas.contains(linha.codigo); });
}

void Calculo::preparacao()
{
    const QList<ServicoEmpreendimento> &servicos = m_emp.servicos;
    const int total = int(servicos.size());
    progredir(QStringLiteral("Preparando serviços do empreendimento..."), 0, total);
    m_servicos->PrepararServicos(m_opcoes.obraAtual, aoServico("Preparando serviço nº: ", total));
    progredir(QString());
    // Marks are cleared before the works are walked, so only items reached in this run end up
    // marked. The undertaking's input quantities restart at 0 because the rows add them up again.
    m_servicos->LimparMarcas();
    ZerarQuantidades(m_emp.orcamento.insumos);
}

void Calculo::obras()
{
    // Rows before the first group row get an empty visibility mark.
    m_marcaGrupo = QChar();
    const QList<int> &selecionadas = m_opcoes.obrasSelecionadas;
    if (selecionadas.isEmpty()) {
        for (qsizetype o = 0; o < m_emp.orcamento.obras.size(); ++o)
            obra(o);
        return;
    }
    // Selected codes that match no work are skipped.
    for (int codigo : selecionadas) {
        const qsizetype o = m_servicos->IndiceObra(codigo);
        if (o >= 0)
            obra(o);
    }
}

void Calculo::obra(qsizetype o)
{
    // The work's inputs are added up again from its rows whatever the option, so that they
    // never grow from run to run; the option decides whether services bring their inputs.
    ZerarQuantidades(m_emp.orcamento.obras[o].insumos);
    // m_daObra maps each undertaking input index to this work's copy of it. It restarts at -1 for
    // every work because the positions of the copies differ between works.
    m_daObra.assign(size_t(m_emp.orcamento.insumos.size()), -1);
    const int codigo = m_emp.orcamento.obras.at(o).codigo;
    const int total = m_emp.orcamento.obras.at(o).linhas.size();
    for (qsizetype i = 0; i < total; ++i) {
        LinhaOrcamento &linha = m_emp.orcamento.obras[o].linhas[i];
        if (m_progresso) {
            const auto legenda = [codigo, &linha] {
                return QStringLiteral("Atualizando Obra: %1 Item: %2")
                    .arg(Codigo2(codigo), FormatarNumeroItem(linha.numero));
            };
            progredir(LegendaProgresso::Adiada(legenda), int(i + 1), total);
        }
        marcarVisibilidade(linha);
        // A code below 1 means an item without code or a group row, 'S' means a service, and
        // anything else is treated as an input.
        if (linha.codigoItem < 1)
            linhaSemCodigo(o, linha);
        else if (linha.servicoInsumo == u'S')
            linhaServico(o, linha);
        else
            linhaInsumo(o, linha);
    }
    // Removing unmarked work items happens only when every work is walked.
    if (m_opcoes.obrasSelecionadas.isEmpty())
        limparObra(o);
}

void Calculo::marcarVisibilidade(LinhaOrcamento &linha)
{
    // A group row sets the mark for the rows after it: 'E' when the group is shown closed ('+' or
    // 'E'), empty otherwise. The group row keeps its own identacao.
    if (linha.grupo) {
        const bool fechado = linha.identacao == u'+' || linha.identacao == u'E';
        m_marcaGrupo = fechado ? QChar(u'E') : QChar();
        return;
    }
    linha.identacao = m_marcaGrupo;
}

void Calculo::linhaSemCodigo(qsizetype o, LinhaOrcamento &linha)
{
    if (linha.grupo)
        return;
    const int obra = m_emp.orcamento.obras.at(o).codigo;
    // An item without code is priced as an input of its own, with kind '9', keyed by the default
    // source, the work and the row code. Its quantity is added to both the undertaking's input and
    // the work's copy, its unit cost replaces theirs, and productive and idle figures are set to
    // 0.
    const ChaveItem chave = InsumoDoItemSemCodigo(m_emp.fontePadrao, obra, linha.codigo);
    const double q = linha.quantidade.value_or(0);
    const auto preencher = [&](InsumoOrcamento &insumo) {
        insumo.unidade = linha.unidade;
        insumo.custoUnitario = linha.precoCusto;
        insumo.custoProdutivo = insumo.custoImprodutivo = 0;
        insumo.quantidadeProdutiva = insumo.quantidadeImprodutiva = 0;
        insumo.quantidade = R4(insumo.quantidade + q);
    };
    qsizetype indice = m_servicos->IndiceInsumo(chave);
    if (indice < 0) {
        InsumoOrcamento novo;
        novo.fonte = chave.fonte;
        novo.codigo = chave.codigo;
        novo.descricao = linha.descricao;
        novo.tipo = u'9';
        indice = m_servicos->AnexarInsumo(novo);
    }
    InsumoOrcamento &insumo = m_emp.orcamento.insumos[indice];
    // The responsible user and revision time are stamped on every run that reaches the row.
    insumo.responsavel = m_opcoes.usuario;
    insumo.ultimaRevisao = m_opcoes.agora;
    preencher(insumo);
    InsumoOrcamento &daObra = insumoDaObra(o, indice);
    daObra.descricao = linha.descricao;
    daObra.tipo = u'9';
    preencher(daObra);
    m_servicos->Marcar(obra, u'I', chave);
}

void Calculo::linhaServico(qsizetype o, LinhaOrcamento &linha)
{
    const int obra = m_emp.orcamento.obras.at(o).codigo;
    ChaveItem chave {linha.fonte, linha.codigoItem};
    // The undertaking's service, its source matched ignoring case: never a second copy of it.
    if (const qsizetype i = m_servicos->IndiceServicoSemCaixa(chave); i >= 0)
        chave = m_emp.servicos.at(i).chave;
    bool incorporado = false;
    // A service the undertaking lacks is incorporated from the base. If that fails, the row is
    // warned about, unlinked and handled as an item without code, so its quantity is still
    // counted.
    if (m_servicos->IndiceServico(chave) < 0) {
        incorporado = m_servicos->IncorporarServico(chave, obra);
        if (!incorporado) {
            m_servicos->Avisar(false, MensagemItemInexistente(linha, obra, true));
            Desvincular(linha);
            linhaSemCodigo(o, linha);
            return;
        }
        m_servicos->IncorporarServicoBase(chave, obra);
    }
    const qsizetype indice = m_servicos->IndiceServico(chave);
    ServicoEmpreendimento &s = m_emp.servicos[indice];
    // The row's description and unit overwrite the undertaking's service and the work's copy. When
    // several rows carry the same service, the last row walked decides.
    if (linha.descricao != s.descricao || linha.unidade != s.unidade) {
        s.descricao = linha.descricao;
        s.unidade = linha.unidade;
    }
    const qsizetype daObra = m_servicos->IndiceServicoObra(o, chave);
    if (daObra < 0) {
        m_servicos->GarantirServicoObra(o, chave);
    } else {
        ServicoObra &copia = m_emp.orcamento.obras[o].servicos[daObra];
        copia.descricao = linha.descricao;
        copia.unidade = linha.unidade;
    }
    insumosDoServico(o, linha, indice);
    // Only a service that this row just incorporated is calculated at this point.
    if (incorporado)
        m_servicos->CalcularServico(chave);
    m_servicos->MarcarServicoUsado(chave, obra);
}

void Calculo::insumosDoServico(qsizetype o, const LinhaOrcamento &linha, qsizetype servico)
{
    const int obra = m_emp.orcamento.obras.at(o).codigo;
    const ServicoEmpreendimento &s = m_emp.servicos.at(servico);
    const ChaveItem chave = s.chave;
    const QList<ResumoEmpreendimento> resumo = s.resumo;
    const double q = linha.quantidade.value_or(0);
    // The service's inputs are marked as used regardless of the option. Only with the ABC-curve
    // option are their quantities multiplied in.
    m_servicos->MarcarInsumosDoServico(chave, obra);
    if (!m_opcoes.curvaABC)
        return;
    for (qsizetype k = 0; k < resumo.size(); ++k) {
        const ResumoEmpreendimento &r = resumo.at(k);
        const qsizetype indice = m_servicos->InsumoDoResumo(servico, k);
        // A summary input that has no match at the period is warned about and skipped, and the
        // other inputs still count.
        if (indice < 0) {
            m_servicos->Avisar(true, MensagemInsumoForaDoPeriodo(r.insumo, chave, m_referencia));
            continue;
        }
        // Example: a row quantity of 3 and a summary quantity of 0.25 add 0.75 to the input.
        // Productive and idle quantities use the same product, or add nothing when their factor is
        // 0.
        acrescentarInsumo(
            o, indice, {R4(q * r.quantidade), Vezes(q, r.produtiva), Vezes(q, r.improdutiva)});
    }
}

// The increments of a row to the undertaking's input and to the work's copy of it, which takes
// the undertaking's description, unit, kind and costs.
void Calculo::acrescentarInsumo(qsizetype o, qsizetype indice, const Acrescimo &a)
{
    InsumoOrcamento &insumo = m_emp.orcamento.insumos[indice];
    Acrescentar(insumo, a);
    InsumoOrcamento &daObra = insumoDaObra(o, indice);
    // The work's copy takes the undertaking's description, unit, kind and costs after the
    // undertaking's own increment, and then receives the same increment.
    CopiarDadosInsumo(daObra, m_emp.orcamento.insumos.at(indice));
    Acrescentar(daObra, a);
}

// The work's copy of the undertaking's input `indice` (appended when missing).
InsumoOrcamento &Calculo::insumoDaObra(qsizetype o, qsizetype indice)
{
    // The map grows when an input was appended after obra sized it, for example by AnexarInsumo in
    // linhaSemCodigo. New slots start at -1.
    if (size_t(indice) >= m_daObra.size())
        m_daObra.resize(size_t(indice) + 1, -1);
    qsizetype &daObra = m_daObra[size_t(indice)];
    if (daObra < 0) {
        const InsumoOrcamento &insumo = m_emp.orcamento.insumos.at(indice);
        // The copy's position is cached in the slot, so each input is looked up at most once per
        // work.
        daObra = m_servicos->InsumoDaObra(o, {insumo.fonte, insumo.codigo});
    }
    return m_emp.orcamento.obras[o].insumos[daObra];
}

void Calculo::linhaInsumo(qsizetype o, LinhaOrcamento &linha)
{
    const int obra = m_emp.orcamento.obras.at(o).codigo;
    const ChaveItem chave {linha.fonte, linha.codigoItem};
    // A negative index means the input could be supplied neither by the undertaking nor by the
    // base. The row then falls back to an item without code.
    const qsizetype indice = m_servicos->GarantirInsumo(chave);
    if (indice < 0) {
        m_servicos->Avisar(false, MensagemItemInexistente(linha, obra, false));
        Desvincular(linha);
        linhaSemCodigo(o, linha);
        return;
    }
    // A plain input row adds only to the total quantity, not to the productive or idle quantities.
    acrescentarInsumo(o, indice, {linha.quantidade.value_or(0), 0, 0});
    InsumoOrcamento &insumo = m_emp.orcamento.insumos[indice];
    if (linha.descricao != insumo.descricao || linha.unidade != insumo.unidade) {
        insumo.descricao = linha.descricao;
        insumo.unidade = linha.unidade;
    }
    // This lookup is repeated after acrescentarInsumo, which already copied the undertaking's
    // data, so that the row's description and unit end up on the copy.
    InsumoOrcamento &daObra = insumoDaObra(o, indice);
    daObra.descricao = linha.descricao;
    daObra.unidade = linha.unidade;
    m_servicos->Marcar(obra, u'I', chave);
}

// The end of a work walked with every work: its services and inputs without a mark go.
void Calculo::limparObra(qsizetype o)
{
    ObraOrcamento &obra = m_emp.orcamento.obras[o];
    const ServicosEmpreendimento &servicos = *m_servicos;
    // Work-level marks decide here, keyed by the work code; limpeza asks with 0 instead of a work
    // code.
    obra.servicos.removeIf(
        [&](const ServicoObra &s) { return !servicos.Marcado(obra.codigo, u'S', s.chave); });
    obra.insumos.removeIf([&](const InsumoOrcamento &i) {
        return !servicos.Marcado(obra.codigo, u'I', {i.fonte, i.codigo});
    });
    // Removal shifts positions, so the work's indexes are rebuilt before anything looks them up
    // again.
    m_servicos->ReindexarObra(o);
}

// A run over some works: the works not walked count in the undertaking's inputs with their
// stored quantities (an input only they hold is copied from them).
void Calculo::obrasNaoSelecionadas()
{
    QList<ObraOrcamento> &obras = m_emp.orcamento.obras;
    // Each skipped work's inputs add their stored quantities. An input the undertaking lacks is
    // first appended as a copy with zero quantities, so those quantities are counted only once.
    for (const ObraOrcamento &obra : std::as_const(obras)) {
        if (m_opcoes.obrasSelecionadas.contains(obra.codigo))
            continue;
        for (const InsumoOrcamento &daObra : obra.insumos) {
            const ChaveItem chave {daObra.fonte, daObra.codigo};
            qsizetype indice = m_servicos->IndiceInsumo(chave);
            if (indice < 0) {
                InsumoOrcamento copia = daObra;
                copia.quantidade = copia.quantidadeProdutiva = copia.quantidadeImprodutiva = 0;
                indice = m_servicos->AnexarInsumo(copia);
            }
            Acrescentar(m_emp.orcamento.insumos[indice],
                {daObra.quantidade, daObra.quantidadeProdutiva, daObra.quantidadeImprodutiva});
        }
    }
}

void Calculo::limpeza()
{
    const int maximo = m_emp.servicos.size() + m_emp.orcamento.insumos.size();
    progredir(QStringLiteral("Eliminando serviços/insumos não mais usados..."), 0, maximo);
    const ServicosEmpreendimento &servicos = *m_servicos;
    // Services and inputs that no row marked in this run are removed from the undertaking.
    // Reindexar then rebuilds the positions that the later steps look up.
    m_emp.servicos.removeIf(
        [&](const ServicoEmpreendimento &s) { return !servicos.Marcado(0, u'S', s.chave); });
    m_emp.orcamento.insumos.removeIf([&](const InsumoOrcamento &i) {
        return !servicos.Marcado(0, u'I', {i.fonte, i.codigo});
    });
    m_servicos->Reindexar();
    progredir(QStringLiteral("Eliminando serviços/insumos não mais usados..."), maximo, maximo);
}

void Calculo::encargosSociais()
{
    QHash<ChaveItem, InsumoEncargo> insumos;
    // The charge sheets see each input's unit cost and whether its kind is 'P'.
    for (const InsumoOrcamento &insumo : std::as_const(m_emp.orcamento.insumos))
        insumos.insert({insumo.fonte, insumo.codigo}, {insumo.custoUnitario, insumo.tipo == u'P'});
    const auto calcular = [&](QList<LinhaEncargo> &linhas, QChar tipo, double &percentual) {
        // A sheet whose type is not 'C' is emptied, and its percentage is left as it was.
        if (tipo != u'C') {
            linhas.clear();
            return;
        }
        ResultadoEncargos r = CalcularPlanilhaEncargos(std::move(linhas), insumos);
        linhas = std::move(r.linhas);
        percentual = r.total;
        // A sheet's single notice is passed on with the false flag, while each of its errors is
        // passed on with the true flag.
        if (!r.aviso.isEmpty())
            m_servicos->Avisar(false, r.aviso);
        for (const QString &erro : std::as_const(r.erros))
            m_servicos->Avisar(true, erro);
    };
    calcular(m_emp.encargos, m_emp.tipoEncargo, m_emp.orcamento.encargoSocial);
    calcular(m_emp.encargos2, m_emp.tipoEncargo2, m_emp.encargoSocial2);
}

void Calculo::administracaoLocal()
{
    // Each of the three local-administration sheets prices its linked rows from the base, not from
    // the undertaking, using the second social charge. A row the base lacks is priced with an
    // empty item.
    for (int k = 0; k < 3; ++k) {
        QList<LinhaAdminLocal> &linhas = m_emp.adminLocal[k];
        for (LinhaAdminLocal &linha : linhas) {
            if (linha.codigoInsumoServico <= 0)
                continue;
            const ChaveItem chave {linha.fonte, linha.codigoInsumoServico};
            std::optional<ItemBaseAdminLocal> item;
            if (linha.insumoServico == u'S') {
                if (const ServicoBase *s = m_base.Servico(chave))
                    item = ItemBaseAdminLocal {s->descricao, s->unidade, s->custos.unitario, {}};
            } else if (const InsumoBase *i = m_base.Insumo(chave)) {
                item = ItemBaseAdminLocal {i->descricao, i->unidade, i->adotado, i->tipoGrupo};
            }
            linha = PrecificarLinhaAdminLocal(linha, item, m_emp.encargoSocial2);
        }
        // Only the first sheet's 'E' rows take complementary charges. Each of them recomputes
        // totalHH2 from the team hours of the whole sheet after its rows were priced.
        if (k == 0) {
            for (LinhaAdminLocal &linha : linhas) {
                if (linha.tipoValor != u'E')
                    continue;
                m_emp.totalHH2 = CalcularHorasEquipe(linhas);
                const TermosEncargosComplementares termos = CalcularEncargosComplementares(
                    m_emp.totalHH2, m_emp.periodosCronograma, m_emp.precosComplementares);
                linha = LinhaEncargosComplementares(linha, termos.total);
            }
        }
        TotaisAdminLocal totais = TotalizarGruposAdminLocal(std::move(linhas));
        linhas = std::move(totais.linhas);
        m_emp.orcamento.adminLocal[k] = totais.total;
    }
}

void Calculo::servicosETotais()
{
    Orcamento &orcamento = m_emp.orcamento;
    DadosHorasMaoDeObra horas;
    // Labour hours per service are the summary quantities of its kind-'P' inputs. Together with
    // each input's kind, these give totalHH across all works.
    for (const ServicoEmpreendimento &s : std::as_const(m_emp.servicos)) {
        QList<double> &maoDeObra = horas.maoDeObraPorServico[s.chave];
        for (const ResumoEmpreendimento &r : s.resumo) {
            if (r.tipo == u'P')
                maoDeObra.append(r.quantidade);
        }
    }
    QHash<ChaveItem, double> quantidades;
    for (const InsumoOrcamento &insumo : std::as_const(orcamento.insumos)) {
        horas.tipoInsumo.insert({insumo.fonte, insumo.codigo}, insumo.tipo);
        // These input quantities, taken before the services are calculated, are what the freight
        // of each work is computed from.
        quantidades.insert({insumo.fonte, insumo.codigo}, insumo.quantidade);
    }
    m_emp.totalHH = CalcularHorasMaoDeObra(orcamento.obras, horas);

    const int servicos = int(m_emp.servicos.size());
    progredir(QStringLiteral("Calculando serviços..."), 0, servicos);
    m_servicos->CalcularServicos(aoServico("Calculando o Serviço: ", servicos));
    progredir(QStringLiteral("Atualizando a planilha a partir dos serviços..."));

    orcamento.encargosComplementares = CalcularEncargosComplementares(
        m_emp.totalHH, m_emp.periodosCronograma, m_emp.precosComplementares)
                                           .total;
    // A freight input with a blank source or a code of 0 or less has no cost. Otherwise the
    // undertaking's unit cost takes precedence over the base's adopted price.
    const auto custo = [&](const ChaveItem &chave) -> std::optional<double> {
        if (chave.fonte.trimmed().isEmpty() || chave.codigo <= 0)
            return std::nullopt;
        const qsizetype indice = m_servicos->IndiceInsumo(chave);
        if (indice >= 0)
            return orcamento.insumos.at(indice).custoUnitario;
        const InsumoBase *base = m_base.Insumo(chave);
        return base ? std::optional<double>(base->adotado) : std::nullopt;
    };
    for (ParFrete &par : m_emp.fretes) {
        par.custo1 = custo(par.insumo1);
        par.custo2 = custo(par.insumo2);
    }
    for (ObraOrcamento &obra : orcamento.obras)
        obra.fretes = FretesDaObra(m_emp.fretes, obra.codigo, quantidades);
    // The service cost map is rebuilt from scratch, so services removed in this run leave no
    // entry.
    orcamento.custoServicos.clear();
    for (const ServicoEmpreendimento &s : std::as_const(m_emp.servicos))
        orcamento.custoServicos.insert(s.chave, s.custo.unitario);
    orcamento.obrasPercentuais = ObrasComPercentual(orcamento.obras);

    progredir(QStringLiteral("Calculando os totais da planilha..."));
    orcamento = CalcularTotaisPlanilha(std::move(orcamento), true);
    m_servicos->PercentuaisServicos();
}

// The inputs of the items without code take their rows' unit costs as the totals left them
// (a '%' row is priced only there), and the inputs' line values, shares and categories follow.
void Calculo::custosDosItensSemCodigo()
{
    Orcamento &orcamento = m_emp.orcamento;
    bool mudou = false;
    const auto acertar = [&mudou](InsumoOrcamento &insumo, double custo) {
        if (insumo.custoUnitario != custo) {
            insumo.custoUnitario = custo;
            mudou = true;
        }
    };
    for (qsizetype o = 0; o < orcamento.obras.size(); ++o) {
        ObraOrcamento &obra = orcamento.obras[o];
        for (const LinhaOrcamento &linha : std::as_const(obra.linhas)) {
            // Group rows and rows with a code are skipped; only items without code have a
            // generated input.
            if (linha.grupo || linha.codigoItem >= 1)
                continue;
            const ChaveItem chave
                = InsumoDoItemSemCodigo(m_emp.fontePadrao, obra.codigo, linha.codigo);
            const qsizetype indice = m_servicos->IndiceInsumo(chave);
            if (indice >= 0)
                acertar(orcamento.insumos[indice], linha.precoCusto);
            const qsizetype daObra = m_servicos->IndiceInsumoObra(o, chave);
            if (daObra >= 0)
                acertar(obra.insumos[daObra], linha.precoCusto);
        }
    }
    // Inputs are retotalled only when a cost changed, because the totals were already computed in
    // servicosETotais.
    if (!mudou)
        return;
    // Both the undertaking's inputs and each work's inputs are retotalled, against their own
    // direct cost and the budget's social charge, and their categories are replaced.
    ResultadoInsumos insumos = TotalizarInsumos(
        std::move(orcamento.insumos), orcamento.custoDireto, orcamento.encargoSocial);
    orcamento.insumos = std::move(insumos.insumos);
    orcamento.categorias = insumos.categorias;
    for (ObraOrcamento &obra : orcamento.obras) {
        insumos
            = TotalizarInsumos(std::move(obra.insumos), obra.custoDireto, orcamento.encargoSocial);
        obra.insumos = std::move(insumos.insumos);
        obra.categorias = insumos.categorias;
    }
}

// The BDI sheet's money figures: a row without input of kind 'F' from the undertaking's total
// value, a row with an input the undertaking holds from the input's cost (labour x 220).
void Calculo::totaisDoBDI()
{
    for (LinhaBDIEmpreendimento &linha : m_emp.planilhaBDI) {
        ValoresLinhaBDI valores;
        valores.tipo = linha.tipo;
        valores.quantidade = linha.quantidade;
        valores.prazo = linha.prazo;
        valores.percentual = linha.percentual;
        valores.total = linha.total;
        // A row with an input code uses that input's price, and keeps its stored total when the
        // undertaking lacks the input. A row without an input is recomputed only when its kind is
        // 'F'.
        if (linha.insumo.codigo >= 1) {
            const qsizetype indice = m_servicos->IndiceInsumo(linha.insumo);
            if (indice < 0)
                continue;
            const InsumoOrcamento &insumo = m_emp.orcamento.insumos.at(indice);
            valores.precoInsumo = PrecoInsumoBDI(insumo.custoUnitario, insumo.tipo == u'P');
        } else if (linha.tipo != u'F') {
            continue;
        }
        linha.total = TotalLinhaBDI(valores, m_emp.orcamento.faturamento);
    }
}

} // namespace

// The undertaking is taken by value, changed in place by Calculo, and moved into the result.
ResultadoCalculo CalcularEmpreendimento(Empreendimento empreendimento, const OpcoesCalculo &opcoes,
    BaseReferencia &base, const AoProgredir &aoProgredir)
{
    Calculo calculo(empreendimento, opcoes, base, aoProgredir);
    calculo.Executar();
    return {std::move(empreendimento), calculo.avisos(), calculo.usados()};
}

ResultadoBDI CalcularPlanilhaBDI(
    QList<LinhaBDIEmpreendimento> linhas, QChar tipoBDI, double digitado)
{
    QList<LinhaBDI> planilha;
    planilha.reserve(linhas.size());
    for (const LinhaBDIEmpreendimento &linha : std::as_const(linhas))
        planilha.append({linha.numero, linha.unidade.isEmpty(), linha.tipo, linha.grupoIncidencia,
            linha.percentual.value_or(0)});
    planilha = TotalizarGruposBDI(std::move(planilha));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        // Only group rows at item level 3 or shallower take the computed percentage back; deeper
        // groups keep theirs.
        if (planilha.at(i).grupo && NivelItem(planilha.at(i).numero) <= 3)
            linhas[i].percentual = planilha.at(i).percentual;
    }
    const double percentual = PercentualBDIEmpreendimento(tipoBDI, digitado, planilha);
    return {std::move(linhas), percentual};
}

// Example: code 3 and description "Ponte" give "03 - Ponte".
QString ItemObraOpcoes(int codigo, const QString &descricao)
{
    return Codigo2(codigo) + QStringLiteral(" - ") + descricao;
}

QList<int> ObrasDosItens(const QStringList &itensMarcados)
{
    QList<int> obras;
    for (const QString &item : itensMarcados)
        obras.append(item.left(2).toInt());
    return obras;
}

bool SubstituicaoFontesPermitida(const pricebase::Periodo &periodo)
{
    // True from a fixed month of a fixed year onward: that year from its seventh month, and any
    // later year.
    return (periodo.ano == 2008 && periodo.mes >= 7) || periodo.ano > 2008;
}

QString PerguntaSubstituicaoFontes()
{
    return QStringLiteral("Essa tarefa irá substiruir todos os insumos e composições DUVAK/NUVA "
                          "por VOSK e irá salvar as modificações automaticamente, deseja "
                          "continuar?");
}

QString LegendaSubstituicaoFontes()
{
    return QStringLiteral("Substituindo códigos na planilha...");
}

ResultadoSubstituicao SubstituirFontes(
    QList<ObraOrcamento> obras, const QStringList &fontesEstaticas, BaseReferencia &base)
{
    ResultadoSubstituicao resultado;
    const QString vosk = QStringLiteral("VOSK");
    for (ObraOrcamento &obra : obras) {
        for (LinhaOrcamento &linha : obra.linhas) {
            const bool legada
                = linha.fonte == QLatin1String("DUVAK") || linha.fonte == QLatin1String("NUVA");
            // Only rows of the two legacy sources named here are considered, and only those with a
            // code that are not in a static source. The row's kind picks the input or the service
            // lookup.
            if (!legada || linha.codigoItem < 1 || FonteEstatica(fontesEstaticas, linha.fonte))
                continue;
            const ChaveItem chave {linha.fonte, linha.codigoItem};
            const std::optional<ChaveItem> sucessor = linha.servicoInsumo == u'I'
                ? base.SucessorInsumo(chave)
                : base.SucessorServico(chave);
            // A row changes only when the successor belongs to the source named above and has a
            // positive code. substituidas counts the rows that changed.
            if (!sucessor || sucessor->fonte != vosk || sucessor->codigo < 1)
                continue;
            linha.fonte = sucessor->fonte;
            linha.codigoItem = sucessor->codigo;
            ++resultado.substituidas;
        }
    }
    resultado.obras = std::move(obras);
    return resultado;
}

QString SqlInconsistencias(const QString &tipoBanco, int empreendimento)
{
    // A non-positive undertaking gives an empty query. The table name depends on the database
    // kind.
    if (empreendimento <= 0)
        return {};
    const QString tabela = tipoBanco == QLatin1String("MSSQL")
        ? QStringLiteral("tb_empreendimento_obra_orcamento")
        : QStringLiteral("tb_empreendimento_obra_orca");
    // The query lists the work and row codes of rows marked 'S' whose source, code and description
    // match an input.
    return QStringLiteral("SELECT a.obra_nr_codigo, a.orca_nr_codigo FROM ") + tabela
        + QStringLiteral(" a, tb_insumo b, tb_empreendimento c ")
        + QStringLiteral(" WHERE a.font_sg_fonte = b.font_sg_fonte AND a.serv_nr_codigo = "
                         "b.insu_nr_codigo AND a.orca_in_serv_insu = 'S' ")
        + QStringLiteral("   AND a.orca_tx_descricao = b.insu_tx_descricao AND a.empr_nr_codigo "
                         "= c.empr_nr_codigo ")
        + QStringLiteral("   AND a.empr_nr_codigo = ") + QString::number(empreendimento);
}

QString PerguntaInconsistencias()
{
    return QStringLiteral("Foram detectadas algumas inconcistências na sua planilha "
                          "orçamentária, deseja que o VOSK corriga-as automaticamente?");
}

QString AvisoInconsistenciasCorrigidas()
{
    return QStringLiteral("As inconcistências foram corrigidas, no entanto é necessário o "
                          "cálculo do orçamento para a consolidação dos resultados.");
}

QList<ObraOrcamento> CorrigirInconsistencias(
    QList<ObraOrcamento> obras, const QList<QPair<int, int>> &linhas)
{
    // Each (work, row) pair turns matching service rows into input rows; a pair that matches
    // nothing changes nothing.
    for (const QPair<int, int> &alvo : linhas) {
        for (ObraOrcamento &obra : obras) {
            if (obra.codigo != alvo.first)
                continue;
            for (LinhaOrcamento &linha : obra.linhas) {
                if (linha.codigo == alvo.second && linha.servicoInsumo == u'S')
                    linha.servicoInsumo = u'I';
            }
        }
    }
    return obras;
}

} // namespace vosk::budget
