// The undertaking's document: its record, the copy of its budget, what is pending, and the one
// entry that computes again what changed.

#include "client/budget/DocumentoEmpreendimento.h"

#include "client/budget/Calculos.h"
#include "client/budget/Cronogramas.h"
#include "client/budget/EspelhoCronograma.h"
#include "client/budget/EspelhoEmpreendimento.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/PlanilhasOrcamento.h"
#include "client/budget/ServicosInsumos.h"
#include "client/budget/calc/BaseReferencia.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/ControlesDesligados.h"
#include "client/data/SilentAbort.h"
#include "client/data/Transacao.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbPeriodo.h"

#include <QDateTime>

#include <optional>

namespace vosk::budget {

namespace {

// The captions of a dataset's fields, by field name.
template<size_t N>
void definirRotulos(data::ClientDataSet &ds, const std::pair<QString, const char *> (&rotulos)[N])
{
    for (const auto &[campo, rotulo] : rotulos) {
        if (data::Field *f = ds.findField(campo))
            f->displayLabel = QString::fromUtf8(rotulo);
    }
}

void definir(data::ClientDataSet &ds, const QString &campo, const packet::Value &valor)
{
    ds.fieldByName(campo)->setValue(valor);
}

int inteiro(const data::ClientDataSet &ds, const QString &campo)
{
    return int(ds.fieldByName(campo)->asInteger());
}

QString texto(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asString();
}

} // namespace

DocumentoEmpreendimento::DocumentoEmpreendimento(data::ConnectionBroker &broker,
    data::ClientDataSet *cdsCadastro, const ConjuntosApoio &apoio, QObject *dono)
    : QObject(dono)
    , m_broker(broker)
    , m_apoio(apoio)
{
    setObjectName(QStringLiteral("docEmpreendimento"));
    c = CriarConjuntosEmpreendimento(this, cdsCadastro);
    if (m_apoio.periodo) {
        m_apoio.periodo->AfterOpen = [](data::ClientDataSet &ds) {
            ds.setFilter(tb_periodo::peri_dt_fechamento + QStringLiteral(" IS NOT NULL"));
            ds.setFiltered(true);
            ds.addIndex(QStringLiteral("DES_PERIODO"), tb_periodo::Chave, true);
            ds.setIndexName(QStringLiteral("DES_PERIODO"));
            ds.first();
        };
    }
    ligarRegistro();
    m_planilhas = new PlanilhasOrcamento(*this);
    m_custos = new PlanilhasCusto(*this);
    m_servicos = new ServicosInsumos(*this);
    m_calculos = std::make_unique<Calculos>(*this);
    m_cronogramas = new Cronogramas(*this);
}

DocumentoEmpreendimento::~DocumentoEmpreendimento() = default;

void DocumentoEmpreendimento::ligarRegistro()
{
    // The record is the window's: the document's handlers go with the document. The record's and
    // the works' AfterOpen are heard by the parts too, after the document.
    data::ClientDataSet &e = *c.cdsCadastro;
    e.OnNewRecord.add(this, [this](data::ClientDataSet &) { novoRegistro(); });
    e.AfterOpen.add(this, [this](data::ClientDataSet &ds) {
        const std::pair<QString, const char *> rotulos[] = {
            {tb_empreendimento::empr_nr_codigo, "Código"},
            {tb_empreendimento::empr_tx_descricao, "Descrição do Empreendimento"},
            {tb_empreendimento::empr_nm_responsavel, "Nome do Responsável"},
            {tb_empreendimento::empr_nr_codigo_empresa, "Empreendedor"},
            {tb_empreendimento::empr_tx_operador, "Operador"},
            {tb_empreendimento::empr_dt_cadastro, "Data do Cadastro"},
            {tb_periodo::peri_nr_ano, "Ano de Referência"},
            {tb_periodo::peri_nr_mes, "Mês de Referência"},
            {tb_empreendimento::empr_pr_bdi, "B.D.I. (%)"},
            {tb_empreendimento::empr_pr_encargo_social, "Encargos Sociais (%)"},
            {tb_empreendimento::empr_vl_custo_direto, "Custo Direto"},
            {tb_empreendimento::empr_vl_faturamento, "Valor Total"},
            {tb_empreendimento::empr_tx_observacao, "Observação"},
            {tb_empreendimento::empr_in_periodo_cronograma, "Unidade de Tempo"},
            {tb_empreendimento::empr_nr_periodo_cronograma, "Prazo de Execução"},
            {tb_empreendimento::empr_dt_proposta, "Data da Proposta"},
            {tb_empreendimento::empr_in_calculo_automatico, "Exibir Valores"},
        };
        definirRotulos(ds, rotulos);
        ds.fieldByName(tb_empreendimento::empr_nr_codigo)->displayFormat = QStringLiteral("000000");
        // The proposal's day, as the reports print it.
        if (data::Field *proposta = ds.findField(tb_empreendimento::empr_dt_proposta))
            proposta->displayFormat = proposta->editFormat = QStringLiteral("dd/mm/yyyy");
        // Money in Reais wherever the fields are shown as text (the search's result grid).
        for (QLatin1String campo :
            {tb_empreendimento::empr_vl_custo_direto, tb_empreendimento::empr_vl_faturamento})
            ds.fieldByName(campo)->displayFormat = QStringLiteral("##,##0.00");
        // The save tells what is missing in its own words.
        for (QLatin1String campo :
            {tb_empreendimento::empr_tx_descricao, tb_empreendimento::empr_nm_responsavel})
            ds.fieldByName(campo)->required = false;
    });
    e.BeforePost.add(this, [this](data::ClientDataSet &ds) {
        definir(ds, tb_empreendimento::empr_tx_operador, Usuario ? Usuario().login : QString());
        if (texto(ds, tb_empreendimento::empr_in_calculo_automatico).isEmpty())
            definir(ds, tb_empreendimento::empr_in_calculo_automatico, QStringLiteral("N"));
    });
    data::ClientDataSet &o = *c.cdsObra;
    o.OnNewRecord = [this](data::ClientDataSet &) { novaObra(); };
    o.AfterOpen.add(this, [this](data::ClientDataSet &ds) {
        const std::pair<QString, const char *> rotulos[] = {
            {tb_empreendimento_obra::obra_nr_codigo, "Obra"},
            {tb_empreendimento_obra::obra_tx_descricao, "Descrição da Obra"},
            {tb_empreendimento_obra::obra_tx_endereco, "Endereço"},
            {tb_empreendimento_obra::obra_tx_bairro, "Bairro"},
            {tb_empreendimento_obra::obra_tx_municipio, "Município"},
            {tb_empreendimento_obra::obra_tx_povoado, "Povoado"},
            {tb_empreendimento_obra::obra_sg_estado, "Estado"},
            {tb_empreendimento_obra::obra_nr_fator_multiplicador, "Fator Multiplicador"},
            {tb_empreendimento_obra::obra_vl_area_construida, "Área Construída (m²)"},
            {tb_empreendimento_obra::obra_tx_observacao, "Observação"},
            {tb_empreendimento_obra::obra_nr_periodo_inicio, "Período Inicial"},
            {tb_empreendimento_obra::obra_nr_periodo_cronograma, "Prazo de Execução"},
        };
        definirRotulos(ds, rotulos);
        ds.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->displayFormat
            = QStringLiteral("00");
    });
}

// The defaults of a new undertaking: the latest closed period with its social charges, the
// installation's thresholds and company.
void DocumentoEmpreendimento::novoRegistro()
{
    m_novo = true;
    data::ClientDataSet &e = *c.cdsCadastro;
    definir(e, tb_empreendimento::empr_in_calculo_automatico, QStringLiteral("N"));
    definir(e, tb_empreendimento::empr_nr_codigo, qint64(0));
    definir(e, tb_empreendimento::empr_tx_operador, Usuario ? Usuario().login : QString());
    definir(e, tb_empreendimento::empr_in_encargo_social, QStringLiteral("A"));
    definir(e, tb_empreendimento::empr_in_encargo_social2, QStringLiteral("A"));
    definir(e, tb_empreendimento::empr_in_bdi, QStringLiteral("A"));
    definir(e, tb_empreendimento::empr_pr_bdi, 0.0);
    definir(e, tb_empreendimento::empr_dt_cadastro, QDateTime::currentDateTime());
    definir(e, tb_empreendimento::empr_in_imported, QStringLiteral("N"));
    definir(e, tb_empreendimento::empr_nr_periodo_cronograma, qint64(1));
    definir(e, tb_empreendimento::empr_in_periodo_cronograma, QStringLiteral("M"));
    definir(e, tb_empreendimento::empr_in_calculo_transporte, QStringLiteral("N"));
    definir(e, tb_empreendimento::empr_in_calculo_refeicao, QStringLiteral("N"));
    data::ClientDataSet *periodo = m_apoio.periodo;
    if (periodo && periodo->active() && !periodo->isEmpty()) {
        periodo->first();
        const auto p
            = [periodo](QLatin1String campo) { return periodo->fieldByName(campo)->value(); };
        definir(e, tb_periodo::peri_nr_ano, p(tb_periodo::peri_nr_ano));
        definir(e, tb_periodo::peri_nr_mes, p(tb_periodo::peri_nr_mes));
        definir(e, tb_periodo::peri_nr_ordem, p(tb_periodo::peri_nr_ordem));
        definir(
            e, tb_empreendimento::empr_pr_encargo_social, p(tb_periodo::peri_pr_encargo_social));
        definir(
            e, tb_empreendimento::empr_pr_encargo_social2, p(tb_periodo::peri_pr_encargo_social_2));
    }
    data::ClientDataSet *config = m_apoio.config;
    if (config && config->active() && !config->isEmpty()) {
        const std::pair<QString, QLatin1String> limites[] = {
            {tb_empreendimento::empr_pr_subitem_maior, tb_config::conf_pr_subitem_maior},
            {tb_empreendimento::empr_pr_subitem_menor, tb_config::conf_pr_subitem_menor},
            {tb_empreendimento::empr_pr_total_maior, tb_config::conf_pr_total_maior},
            {tb_empreendimento::empr_pr_total_menor, tb_config::conf_pr_total_menor},
            {tb_empreendimento::empr_pr_peso_item_maior, tb_config::conf_pr_peso_item_maior},
            {tb_empreendimento::empr_nr_codigo_empresa, tb_config::conf_nr_empresa_padrao},
        };
        for (const auto &[campo, origem] : limites)
            definir(e, campo, config->fieldByName(origem)->value());
    }
}

// A new work: the undertaking's code and schedule length, start period 1, multiplier 1.
void DocumentoEmpreendimento::novaObra()
{
    data::ClientDataSet &o = *c.cdsObra;
    definir(o, tb_empreendimento::empr_nr_codigo,
        c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value());
    definir(o, tb_empreendimento_obra::obra_nr_periodo_cronograma,
        c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_periodo_cronograma)->value());
    definir(o, tb_empreendimento_obra::obra_nr_periodo_inicio, qint64(1));
    definir(o, tb_empreendimento_obra::obra_nr_fator_multiplicador, qint64(1));
}

// --- the record

bool DocumentoEmpreendimento::Aberto() const
{
    return c.cdsCadastro->active() && !c.cdsCadastro->isEmpty();
}

int DocumentoEmpreendimento::Codigo() const
{
    return Aberto() ? inteiro(*c.cdsCadastro, tb_empreendimento::empr_nr_codigo) : 0;
}

int DocumentoEmpreendimento::ObraAtual() const
{
    if (!c.cdsObra->active() || c.cdsObra->isEmpty())
        return 0;
    return inteiro(*c.cdsObra, tb_empreendimento_obra::obra_nr_codigo);
}

int DocumentoEmpreendimento::LinhaAtual() const
{
    const data::ClientDataSet &orc = *c.cdsOrcamento;
    return orc.active() && !orc.isEmpty()
        ? inteiro(orc, tb_empreendimento_obra_orca::orca_nr_codigo)
        : -1;
}

void DocumentoEmpreendimento::VoltarPara(int obra, int linha)
{
    if (m_planilhas->VoltarAPlanilhaIntacta(obra, linha))
        return;
    if (obra > 0)
        c.cdsObra->locate(tb_empreendimento_obra::obra_nr_codigo, {qint64(obra)});
    if (linha >= 0)
        IrParaLinha(*c.cdsOrcamento, linha);
}

PeriodoModelo DocumentoEmpreendimento::Periodo() const
{
    const data::ClientDataSet &e = *c.cdsCadastro;
    return {inteiro(e, tb_periodo::peri_nr_ano), inteiro(e, tb_periodo::peri_nr_mes),
        inteiro(e, tb_periodo::peri_nr_ordem)};
}

bool DocumentoEmpreendimento::SomenteConsulta() const
{
    return Usuario && Usuario().consulta;
}

bool DocumentoEmpreendimento::Firebird() const
{
    return !Usuario || Usuario().tipoBanco != QLatin1String("MSSQL");
}

void DocumentoEmpreendimento::avisar(const QString &texto, TipoAviso tipo) const
{
    if (Avisar)
        Avisar(texto, tipo);
}

void DocumentoEmpreendimento::recusar(const QString &texto, TipoAviso tipo) const
{
    avisar(texto, tipo);
    data::silentAbort();
}

ConfiguracaoCalculo DocumentoEmpreendimento::Configuracao() const
{
    ConfiguracaoCalculo config;
    data::ClientDataSet &conf = *m_apoio.config;
    if (!conf.active())
        conf.open();
    if (!conf.isEmpty()) {
        config.fontePadrao = conf.fieldByName(tb_config::conf_sg_fonte_padrao)->asString();
        const QString estaticas = conf.fieldByName(tb_config::conf_tx_bases_estaticas)->asString();
        for (const QString &f : estaticas.split(u';')) {
            if (!f.trimmed().isEmpty())
                config.fontesEstaticas << f.trimmed();
        }
    }
    if (!Aberto())
        return config;
    const data::ClientDataSet &e = *c.cdsCadastro;
    const packet::Dataset precos = m_broker.GetRecords(QStringLiteral("dspGetEncComplementares"),
        {{QStringLiteral("PERI_NR_ANO"), e.fieldByName(tb_periodo::peri_nr_ano)->value()},
            {QStringLiteral("PERI_NR_MES"), e.fieldByName(tb_periodo::peri_nr_mes)->value()},
            {QStringLiteral("PERI_NR_ORDEM"), e.fieldByName(tb_periodo::peri_nr_ordem)->value()}});
    if (!precos.rows.empty()) {
        const auto valor = [&precos](const char *coluna) {
            const int i = precos.indexOf(QLatin1String(coluna));
            return i < 0 ? 0.0 : packet::toText(precos.rows.front().at(size_t(i))).toDouble();
        };
        PrecosEncargosComplementares &p = config.precosComplementares;
        p.transporte = valor("CUSTO_VALE_TRANSPORTE");
        p.refeicao = valor("CUSTO_REFEICAO");
        p.salarioServente = valor("CUSTO_SALARIO_SERVENTE");
        p.salarioProfissional = valor("CUSTO_SALARIO_PROFISSIONAL");
        p.seguro = valor("CUSTO_SEGURO");
        p.exames = valor("CUSTO_ADMISSIONAIS");
        p.epi = valor("CUSTO_EPI");
        p.cestaBasica = valor("CUSTO_CESTA");
    }
    return config;
}

QStringList DocumentoEmpreendimento::BasesEstaticas() const
{
    return Configuracao().fontesEstaticas;
}

// --- open, insert, undo, save, delete, duplicate

void DocumentoEmpreendimento::Abrir(int codigo)
{
    c.cdsCadastro->close();
    c.cdsCadastro->setParam(tb_empreendimento::empr_nr_codigo, qint64(codigo));
    c.cdsCadastro->open();
}

void DocumentoEmpreendimento::PrepararAberto()
{
    {
        const auto silencio = silenciar();
        LerEspelho();
        m_planilhas->ConhecerNumeradas();
    }
    // Another undertaking: nothing of the one before it is pending, and this one was not
    // calculated in the window.
    m_novo = false;
    m_bdiPendente = false;
    m_calculoPendente = true;
}

void DocumentoEmpreendimento::AposInserir()
{
    m_codigoRecusado = 0;
    m_bdiPendente = false;
    LerEspelho();
}

void DocumentoEmpreendimento::AposDesfazer()
{
    if (m_novo) {
        m_novo = false;
        m_codigoRecusado = 0;
    }
    m_bdiPendente = false;
    m_calculoPendente = true; // a calculation undone with the rest
    LerEspelho();
}

void DocumentoEmpreendimento::AposExcluir()
{
    m_novo = false;
    LerEspelho();
}

// Details first (a service's composition before the service, a work's rows before the work:
// TodosConjuntos backwards); the record itself is posted by the base window's save.
void DocumentoEmpreendimento::GravarLinhasAbertas()
{
    const std::vector<data::ClientDataSet *> conjuntos = TodosConjuntos(c);
    for (auto ds = conjuntos.rbegin(); ds != conjuntos.rend(); ++ds) {
        if (*ds != c.cdsCadastro && (*ds)->active())
            (*ds)->checkBrowseMode();
    }
}

// Inside the save's batch: the row being typed posted as it stands, rows without description and
// unit dropped, then the sheet numbered again (the cursor back on `linha`).
void DocumentoEmpreendimento::PrepararSalvar(int linha)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.active())
        orc.checkBrowseMode();
    contarSalvamento();
    m_planilhas->NumerarAoSalvar(linha);
    const data::RowStore *e = c.cdsCadastro->rowStore();
    m_salvaSoValores = !m_novo && e && !ExcluiOuInsere(*e);
    // The database deletes the schedule rows of the budget rows the save deletes: the save sends
    // nothing for them, and the window lets them go once it succeeds.
    m_cronogramaDasExcluidas = e && !m_salvaSoValores && ExcluiOuInsereAbaixoDasObras(*e)
        ? DeixarCronogramaAoBanco(c)
        : LinhasPorObra();
}

// Every save raises the save counter: the undertaking's row is always written, found by the
// counter as this copy read it, so a save from a copy read before another user's save finds no
// row and stores nothing (the server refuses it as changed by another user).
void DocumentoEmpreendimento::contarSalvamento()
{
    data::ClientDataSet &e = *c.cdsCadastro;
    data::Field *versao = e.findField(tb_empreendimento::empr_nr_versao);
    if (!versao)
        return;
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    versao->setValue(qint64(packet::toText(versao->oldValue()).toLongLong() + 1));
}

// A new undertaking takes the code of the gap query (never one the server has just refused in
// this save).
void DocumentoEmpreendimento::DarCodigo()
{
    data::ClientDataSet &e = *c.cdsCadastro;
    if (!m_novo)
        return;
    const packet::Dataset r = m_broker.Select(SqlCodigoNovoEmpreendimento()).toDataset();
    int consulta = 0;
    if (!r.rows.empty() && !r.rows.front().empty())
        consulta = packet::toText(r.rows.front().front()).toInt();
    const int codigo = CodigoNovoEmpreendimento(consulta, m_codigoRecusado);
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    definir(e, tb_empreendimento::empr_nr_codigo, qint64(codigo));
}

void DocumentoEmpreendimento::CodigoRecusado()
{
    m_codigoRecusado = inteiro(*c.cdsCadastro, tb_empreendimento::empr_nr_codigo);
}

// A save changes no figure of a row: the copy keeps the rows of the works it agrees with (a sheet
// the save numbered again, and rows given their keys, take their work out) and reads the rest.
// A save that inserted and deleted no row leaves every row where it was: the copy keeps all
// it holds but those sheets.
void DocumentoEmpreendimento::AposSalvar()
{
    EsquecerCronogramaDasExcluidas(c, std::exchange(m_cronogramaDasExcluidas, {}));
    m_planilhas->AposSalvar(m_salvaSoValores);
    m_novo = false;
    m_codigoRecusado = 0;
    m_calculoPendente = true;
    if (!std::exchange(m_salvaSoValores, false) || !lerPlanilhasForaDoEspelho())
        lerEspelho(true);
}

// The sheets of the works the copy does not agree with, read into it; false when the copy's works
// are not the dataset's (the copy is then read whole). The cursor comes back where it was.
bool DocumentoEmpreendimento::lerPlanilhasForaDoEspelho()
{
    data::ClientDataSet &obras = *c.cdsObra;
    if (!obras.active() || obras.recordCount() != m_orcamento.obras.size())
        return false;
    const int obra = ObraAtual();
    const int linha = LinhaAtual();
    bool leu = true;
    bool moveu = false;
    {
        std::optional<data::ControlesDesligados> quietas;
        std::optional<data::ControlesDesligados> quieto;
        for (ObraOrcamento &o : m_orcamento.obras) {
            if (m_linhasEspelhadas.contains(o.codigo))
                continue;
            if (o.codigo != ObraAtual()) {
                if (!quietas) {
                    quietas.emplace(obras);
                    quieto.emplace(*c.cdsOrcamento);
                }
                moveu = true;
                leu = obras.locate(tb_empreendimento_obra::obra_nr_codigo, {qint64(o.codigo)});
                if (!leu)
                    break;
            }
            o.linhas = LerLinhasObra(*c.cdsOrcamento);
            m_linhasEspelhadas.insert(o.codigo);
        }
    }
    if (moveu)
        VoltarPara(obra, linha);
    if (leu)
        m_custos->AtualizarEncargosDoEspelho();
    return leu;
}

void DocumentoEmpreendimento::Excluir()
{
    const auto silencio = silenciar();
    data::ClientDataSet &e = *c.cdsCadastro;
    try {
        data::EmTransacao(m_broker, [&e] {
            e.deleteRecord();
            if (e.changeCount() > 0)
                e.applyUpdates(-1);
        });
    } catch (...) {
        e.cancelUpdates();
        LerEspelho();
        throw;
    }
}

int DocumentoEmpreendimento::Duplicar()
{
    const QCborArray r
        = m_broker.chamar(QStringLiteral("DuplicateEmpreendimento"), {qint64(Codigo()), 0});
    return int(r.at(0).toInteger());
}

bool DocumentoEmpreendimento::DefinirReferencia(const PeriodoModelo &periodo)
{
    data::ClientDataSet &e = *c.cdsCadastro;
    if (periodo == Periodo())
        return false;
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    definir(e, tb_periodo::peri_nr_ano, qint64(periodo.ano));
    definir(e, tb_periodo::peri_nr_mes, qint64(periodo.mes));
    definir(e, tb_periodo::peri_nr_ordem, qint64(periodo.ordem));
    return true;
}

QList<QPair<int, int>> DocumentoEmpreendimento::Inconsistencias()
{
    QList<QPair<int, int>> linhas;
    if (!Aberto())
        return linhas;
    // Only a row priced as a service can be one: a budget without one asks the server nothing.
    const auto servico = [](const ObraOrcamento &obra) {
        return std::any_of(obra.linhas.begin(), obra.linhas.end(),
            [](const LinhaOrcamento &l) { return l.servicoInsumo == u'S'; });
    };
    if (std::none_of(m_orcamento.obras.begin(), m_orcamento.obras.end(), servico))
        return linhas;
    const QString sql
        = SqlInconsistencias(Usuario ? Usuario().tipoBanco : QStringLiteral("FIREBIRD"), Codigo());
    if (sql.isEmpty())
        return linhas;
    const packet::Dataset r = m_broker.Select(sql).toDataset();
    for (const packet::Row &row : r.rows)
        linhas.append({packet::toText(row.at(0)).toInt(), packet::toText(row.at(1)).toInt()});
    return linhas;
}

void DocumentoEmpreendimento::CorrigirInconsistencias(const QList<QPair<int, int>> &linhas)
{
    Empreendimento emp = lerEmpreendimento();
    emp.orcamento.obras = budget::CorrigirInconsistencias(std::move(emp.orcamento.obras), linhas);
    escreverEmpreendimento(emp);
    const auto silencio = silenciar();
    LerEspelho();
}

// --- the copy

void DocumentoEmpreendimento::LerEspelho()
{
    lerEspelho(false);
}

void DocumentoEmpreendimento::lerEspelho(bool manterLinhas)
{
    if (c.cdsOrcamento->active())
        c.cdsOrcamento->checkBrowseMode();
    m_percentualBDI
        = Aberto() ? c.cdsCadastro->fieldByName(tb_empreendimento::empr_pr_bdi)->asFloat() : 0;
    if (manterLinhas) {
        m_orcamento = LerOrcamento(c, m_percentualBDI, m_orcamento, m_linhasEspelhadas);
    } else {
        m_orcamento = LerOrcamento(c, m_percentualBDI);
        ++m_leituras;
    }
    m_custos->AtualizarEncargosDoEspelho();
    m_linhasEspelhadas.clear();
    for (const ObraOrcamento &obra : std::as_const(m_orcamento.obras))
        m_linhasEspelhadas.insert(obra.codigo);
}

Empreendimento DocumentoEmpreendimento::lerEmpreendimento()
{
    if (c.cdsOrcamento->active())
        c.cdsOrcamento->checkBrowseMode();
    const auto silencio = silenciar(); // the walk over the works is no user's move
    ++m_leituras;
    return LerEmpreendimento(
        c, c.cdsCadastro->fieldByName(tb_empreendimento::empr_pr_bdi)->asFloat(), Configuracao());
}

void DocumentoEmpreendimento::escreverEmpreendimento(
    const Empreendimento &empreendimento, const Orcamento *lido)
{
    const auto silencio = silenciar();
    EscreverEmpreendimento(c, empreendimento, lido);
}

std::unique_ptr<BaseReferencia> DocumentoEmpreendimento::criarBase(
    const Empreendimento &empreendimento, bool precarregar)
{
    return CriarBase(empreendimento, precarregar);
}

// The copy of the budget after a run: every work's rows are the run's as written (the values
// the fields hold), the rest (the record's and the works' figures, the inputs, the freight
// pairs) read from the datasets, which walks no budget row.
void DocumentoEmpreendimento::lerEspelhoDoCalculo(Orcamento calculado)
{
    m_orcamento = std::move(calculado);
    m_linhasEspelhadas.clear();
    for (ObraOrcamento &obra : m_orcamento.obras) {
        m_linhasEspelhadas.insert(obra.codigo);
        for (LinhaOrcamento &l : obra.linhas)
            l = LinhaComoGravada(l);
    }
    lerEspelho(true);
}

// The sheet's totals: the full run prices every row of every work again; the partial run (after
// a row is posted or deleted) sums the open work and the works with '%' rows again. Both give
// the shares, group totals, inputs and works' figures. Only what changed is written. The open
// work's rows are read again unless the copy already holds them (a row typed and posted keeps
// the copy in step, so typing reads nothing but its row).
void DocumentoEmpreendimento::calcularTotais(bool completo)
{
    if (!Aberto())
        return;
    const auto silencio = silenciar();
    const int obra = ObraAtual();
    if (completo) {
        LerEspelho();
    } else if (!m_linhasEspelhadas.contains(obra)) {
        const int i = IndiceObra(m_orcamento, obra);
        if (i >= 0)
            m_orcamento.obras[i].linhas = LerLinhasObra(*c.cdsOrcamento);
    }
    QSet<int> emDia = m_linhasEspelhadas;
    emDia.insert(obra);
    const Orcamento antes = m_orcamento;
    Orcamento depois = budget::CalcularTotaisPlanilha(antes, completo, obra);
    EscreverOrcamento(c, antes, depois);
    // What was written is the copy's: the sheets that agreed with it still do.
    m_linhasEspelhadas = emDia;
    FigurasEscritas(depois);
    m_orcamento = std::move(depois);
    emit totaisCalculados();
}

// --- recomputing

void DocumentoEmpreendimento::DefinirValoresOmitidos(bool omitidos)
{
    m_valoresOmitidos = omitidos;
    emit valoresOmitidosDefinidos(omitidos);
}

void DocumentoEmpreendimento::marcar(Mudancas mudancas)
{
    if (!EmSilencio())
        Recalcular(mudancas);
}

std::shared_ptr<void> DocumentoEmpreendimento::esperar() const
{
    return Esperar ? Esperar() : nullptr;
}

DocumentoEmpreendimento::Silencio::Silencio(DocumentoEmpreendimento &documento)
    : m_documento(documento)
{
    ++m_documento.m_silencio.m_niveis;
}

DocumentoEmpreendimento::Silencio::~Silencio()
{
    --m_documento.m_silencio.m_niveis;
}

void DocumentoEmpreendimento::EmLote(const std::function<void()> &mudar, Mudancas depois)
{
    {
        const auto silencio = silenciar();
        mudar();
    }
    Recalcular(depois);
}

void DocumentoEmpreendimento::Recalcular(Mudancas m)
{
    if (m.testFlag(Mudanca::BDIAlterado))
        m_bdiPendente = true;
    if (m.testFlag(Mudanca::EncargosComplementares))
        m_custos->AtualizarEncargosComplementares();
    if (m.testFlag(Mudanca::AdminLocal))
        m_custos->TotalizarAdminLocal();
    if (m.testFlag(Mudanca::BDI) && !m_valoresOmitidos)
        m_custos->CalcularPlanilhaBDI();
    for (int k = 1; k <= 2; ++k) {
        if (m.testFlag(k == 1 ? Mudanca::LinhaEncargos1 : Mudanca::LinhaEncargos2))
            m_custos->EncargoGravado(k);
        else if (m.testFlag(k == 1 ? Mudanca::Encargos1 : Mudanca::Encargos2))
            m_custos->TotalizarEncargos(k);
    }
    // A service is built again after its row's change stands: an error is told, the change kept.
    if (m.testFlag(Mudanca::Composicao)) {
        if (Guardar)
            Guardar([this] { m_servicos->MontarComposicaoAnalitica(); });
        else
            m_servicos->MontarComposicaoAnalitica();
    }
    if (m.testFlag(Mudanca::LinhaGravada))
        m_planilhas->LinhaGravada();
    if (m.testFlag(Mudanca::LinhaExcluida))
        m_planilhas->LinhaExcluida();
    const bool frete = m.testFlag(Mudanca::Frete) && !m_valoresOmitidos;
    if (frete)
        m_calculoPendente = true;
    if (frete || m.testFlag(Mudanca::Orcamento))
        calcularTotais(true);
    else if (m.testFlag(Mudanca::Planilha) && !m_valoresOmitidos)
        calcularTotais(false);
}

} // namespace vosk::budget
