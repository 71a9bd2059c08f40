/*
 * Computes the costs of an undertaking's services and inputs, and keeps hash indexes from keys to
 * list positions. The free functions price one composition row or summary row and turn costs into
 * sale prices with the BDI. ServicosEmpreendimento holds references to the undertaking, the price
 * base and the rules, builds its indexes in Reindexar, and copies missing services and inputs from
 * the base while keeping those indexes in step. montar rebuilds a service's summary by expanding
 * its composition and auxiliary services recursively, then custearPorResumo prices the service and
 * copies its unit cost into the works. A marking pass records the services and inputs in use as
 * packed 64-bit marks, per work and for work 0. The indexes hold positions, so edits made to the
 * lists outside these methods need Reindexar before the next lookup.
 */
#include "client/budget/calc/ServicosEmpreendimento.h"

#include "client/pricebase/calc/Arredondamento.h"

#include <algorithm>
#include <numeric>

namespace vosk::budget {

namespace {

using pricebase::R2;
using pricebase::R4;

QString TextoServico(const ChaveItem &chave)
{
    // The code is padded to at least five digits and followed by a slash and the source: code 42
    // of source X gives "00042/X".
    return QStringLiteral("%1/").arg(chave.codigo, 5, 10, QLatin1Char('0')) + chave.fonte;
}

bool PorFonteECodigo(const ResumoEmpreendimento &a, const ResumoEmpreendimento &b)
{
    // Orders by source text first, then by code within the same source.
    return a.insumo.fonte != b.insumo.fonte ? a.insumo.fonte < b.insumo.fonte
                                            : a.insumo.codigo < b.insumo.codigo;
}

} // namespace

size_t qHash(const MarcaUso &marca, size_t semente)
{
    // Hashes the work, the kind and the key together, so that a MarcaUso can sit in a QSet.
    return qHashMulti(semente, marca.obra, marca.tipo, marca.chave);
}

QString MensagemServicoCiclico(const ChaveItem &servico)
{
    return QStringLiteral("O serviço %1 utiliza a si mesmo em sua composição, diretamente ou "
                          "por meio de serviços auxiliares. Ele não foi expandido dentro de si "
                          "mesmo; corrija a sua composição.")
        .arg(TextoServico(servico));
}

double CustoUnitarioInsumo(const InsumoOrcamento &insumo, double encargoSocial)
{
    // Only kind 'P' carries the social charge, as a percentage rounded to cents: 10.00 with 80
    // gives R2(18.00) = 18.00. Every other kind returns its stored cost unrounded.
    return insumo.tipo == u'P' ? R2(insumo.custoUnitario * (1 + encargoSocial / 100))
                               : insumo.custoUnitario;
}

namespace {

// CustoUnitario, CustoUnitarioSemEncargo and for an equipment its hourly costs.
CustosCalculados CustosUnitarios(const InsumoOrcamento &insumo, double encargoSocial)
{
    CustosCalculados c;
    c.unitario = CustoUnitarioInsumo(insumo, encargoSocial);
    c.unitarioSemEncargo = insumo.custoUnitario;
    // The productive and unproductive rates are filled only for kind 'E'; for other kinds they
    // keep CustosCalculados' initial values.
    if (insumo.tipo == u'E') {
        c.produtivo = insumo.custoProdutivo;
        c.improdutivo = insumo.custoImprodutivo;
    }
    return c;
}

} // namespace

CustosCalculados CustosLinhaComposicao(const ComposicaoEmpreendimento &linha, QChar padrao,
    const InsumoOrcamento *insumo, double custoServico, double encargoSocial)
{
    const double q = linha.quantidade;
    // A service row is priced at the auxiliary unit cost passed by the caller; its no-charge costs
    // stay as constructed.
    if (linha.tipo == u'S') {
        CustosCalculados c;
        c.unitario = custoServico;
        c.total = R2(q * custoServico);
        return c;
    }
    // When the input is not found, every cost is left at its default.
    if (!insumo)
        return {};
    CustosCalculados c = CustosUnitarios(*insumo, encargoSocial);
    // Under pattern 'D', an equipment row is costed by hours. For example, rates 100 and 20,
    // productivity 0.8 and 0.2 and quantity 2 give 160 + 8 = 168. The unit cost is then stored as
    // 0.
    if (padrao == u'D' && insumo->tipo == u'E') {
        c.total
            = R2(c.produtivo * linha.produtividade * q + c.improdutivo * linha.improdutividade * q);
        c.unitario = 0;
    } else {
        c.total = R2(q * c.unitario);
    }
    // The no-charge total always uses the stored cost, so for kind 'P' it differs from the total
    // by the charge.
    c.totalSemEncargo = R2(q * c.unitarioSemEncargo);
    return c;
}

CustosCalculados CustosLinhaResumo(
    const ResumoEmpreendimento &linha, const InsumoOrcamento *insumo, double encargoSocial)
{
    if (!insumo)
        return {};
    CustosCalculados c = CustosUnitarios(*insumo, encargoSocial);
    const double q = linha.quantidade;
    // An equipment row adds the quantity at its unit cost to the productive and unproductive hours
    // at their rates. No charge applies, so both totals are equal.
    if (insumo->tipo == u'E') {
        c.total = R2(
            q * c.unitario + linha.produtiva * c.produtivo + linha.improdutiva * c.improdutivo);
        c.totalSemEncargo = c.total;
    } else if (insumo->tipo == u'P') {
        c.total = R2(q * c.unitarioSemEncargo * (1 + encargoSocial / 100));
        c.totalSemEncargo = R2(q * c.unitarioSemEncargo);
    } else {
        c.total = R2(q * c.unitario);
        c.totalSemEncargo = c.total;
    }
    return c;
}

ComposicaoEmpreendimento GravarLinhaComposicao(
    ComposicaoEmpreendimento linha, const CustosCalculados &custos, QChar tipoInsumo)
{
    CustosArmazenados &a = linha.custos;
    // A service row stores its unit cost in both the with-charge and the no-charge fields, with
    // zero hourly rates, and its kind is set to 'O'.
    if (linha.tipo == u'S') {
        a = {custos.unitario, custos.unitario, 0, 0, custos.total, custos.total};
        linha.produtividade = linha.improdutividade = 0;
        linha.insumo = u'O';
        return linha;
    }
    a = {custos.unitarioSemEncargo, custos.unitario, custos.produtivo, custos.improdutivo,
        custos.totalSemEncargo, custos.total};
    // The hours are kept only when the row's kind is 'E'. This kind is tested before tipoInsumo
    // can overwrite it below, so the test sees the row's old kind.
    if (linha.insumo != u'E')
        linha.produtividade = linha.improdutividade = 0;
    // A null tipoInsumo, passed when the input was not found, leaves the row's kind as it was.
    if (!tipoInsumo.isNull())
        linha.insumo = tipoInsumo;
    return linha;
}

CustosArmazenados CustosArmazenadosResumo(const CustosCalculados &c)
{
    // Follows the aggregate order of CustosArmazenados: without charge, unit, productive,
    // unproductive, total without charge, total.
    return {
        c.unitarioSemEncargo, c.unitario, c.produtivo, c.improdutivo, c.totalSemEncargo, c.total};
}

int TipoImagemInsumo(QChar tipo)
{
    // Returns a number for each listed kind; a null character gives 0 and any kind not listed
    // gives 50.
    switch (tipo.unicode()) {
    case u'E':
        return 2;
    case u'M':
        return 3;
    case u'P':
        return 4;
    case u'S':
        return 5;
    case 0:
        return 0;
    default:
        return 50;
    }
}

double ProducaoDoPadrao(QChar novoPadrao, double producaoEquipe)
{
    // Only a switch to pattern 'D' with zero team production forces 1. montar zeroes the hours and
    // the 'P' quantities of a service whose production is not positive.
    return novoPadrao == u'D' && producaoEquipe == 0 ? 1.0 : producaoEquipe;
}

ValoresServico PrecosDeVenda(const ValoresServico &c, double bdi, bool residuo)
{
    // Each category and the unit price are multiplied by 1 + BDI/100 and rounded separately: 10.00
    // at 25 gives 12.50.
    const double fator = 1 + bdi / 100;
    ValoresServico p {R2(c.equipamento * fator), R2(c.material * fator), R2(c.maodeobra * fator),
        R2(c.encargoSocial * fator), R2(c.terceiro * fator), R2(c.unitario * fator)};
    // The rounded values are passed to pricebase::AplicarResiduo only when residuo is set.
    if (residuo)
        pricebase::AplicarResiduo(p);
    return p;
}

// ---------------------------------------------------------------------------------------------

ServicosEmpreendimento::ServicosEmpreendimento(
    Empreendimento &empreendimento, BaseReferencia &base, const RegrasServicos &regras)
    : m_emp(empreendimento)
    , m_base(base)
    , m_regras(regras)
{
    // Every lookup reads the indexes, so they are built from the undertaking as it is at
    // construction.
    Reindexar();
}

void ServicosEmpreendimento::Reindexar()
{
    // The summary-to-input cache is cleared because the positions it holds may no longer match the
    // lists.
    m_insumosResumo.clear();
    m_servicos.clear();
    m_servicos.reserve(m_emp.servicos.size());
    // When a key appears twice, the later position wins, because QHash::insert replaces the value.
    for (qsizetype i = 0; i < m_emp.servicos.size(); ++i)
        m_servicos.insert(m_emp.servicos.at(i).chave, i);
    m_insumos.clear();
    m_insumos.reserve(m_emp.orcamento.insumos.size());
    for (qsizetype i = 0; i < m_emp.orcamento.insumos.size(); ++i) {
        const InsumoOrcamento &insumo = m_emp.orcamento.insumos.at(i);
        m_insumos.insert({insumo.fonte, insumo.codigo}, i);
    }
    const QList<ObraOrcamento> &obras = m_emp.orcamento.obras;
    m_obras.clear();
    // The per-work indexes are vectors addressed by work position, not by work code, and sized to
    // the number of works.
    m_servicosObra.assign(obras.size(), {});
    m_insumosObra.assign(obras.size(), {});
    for (qsizetype o = 0; o < obras.size(); ++o) {
        m_obras.insert(obras.at(o).codigo, o);
        ReindexarObra(o);
    }
}

void ServicosEmpreendimento::ReindexarObra(qsizetype o)
{
    // Rebuilds one work's service and input hashes; call it after editing that work's lists
    // directly.
    const ObraOrcamento &obra = m_emp.orcamento.obras.at(o);
    QHash<ChaveItem, qsizetype> &servicos = m_servicosObra[size_t(o)];
    servicos.clear();
    servicos.reserve(obra.servicos.size());
    for (qsizetype i = 0; i < obra.servicos.size(); ++i)
        servicos.insert(obra.servicos.at(i).chave, i);
    QHash<ChaveItem, qsizetype> &insumos = m_insumosObra[size_t(o)];
    insumos.clear();
    insumos.reserve(obra.insumos.size());
    for (qsizetype i = 0; i < obra.insumos.size(); ++i) {
        const InsumoOrcamento &insumo = obra.insumos.at(i);
        insumos.insert({insumo.fonte, insumo.codigo}, i);
    }
}

qsizetype ServicosEmpreendimento::IndiceServico(const ChaveItem &chave) const
{
    return m_servicos.value(chave, -1);
}

qsizetype ServicosEmpreendimento::IndiceServicoSemCaixa(const ChaveItem &chave) const
{
    const qsizetype exato = IndiceServico(chave);
    if (exato >= 0)
        return exato;
    // Falls back to a linear scan that matches the code exactly and the source ignoring case, and
    // returns the first match.
    for (qsizetype i = 0; i < m_emp.servicos.size(); ++i) {
        const ChaveItem &c = m_emp.servicos.at(i).chave;
        if (c.codigo == chave.codigo && c.fonte.compare(chave.fonte, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype ServicosEmpreendimento::IndiceInsumo(const ChaveItem &chave) const
{
    return m_insumos.value(chave, -1);
}

qsizetype ServicosEmpreendimento::IndiceObra(int codigo) const
{
    // A code of 0 or below means no work and gives -1. The per-work lookups treat -1 as "no work".
    return codigo > 0 ? m_obras.value(codigo, -1) : -1;
}

qsizetype ServicosEmpreendimento::IndiceServicoObra(qsizetype obra, const ChaveItem &chave) const
{
    // A negative work position, as IndiceObra gives for an unknown work, returns -1 without
    // reading the vector.
    return obra >= 0 ? m_servicosObra[obra].value(chave, -1) : -1;
}

qsizetype ServicosEmpreendimento::IndiceInsumoObra(qsizetype obra, const ChaveItem &chave) const
{
    return obra >= 0 ? m_insumosObra[obra].value(chave, -1) : -1;
}

qsizetype ServicosEmpreendimento::AnexarInsumoDaBase(
    const ChaveItem &chave, std::optional<QChar> tipo)
{
    // Only positive codes are looked up. When the base lacks the input, -1 is returned and nothing
    // is appended.
    const InsumoBase *base = chave.codigo > 0 ? m_base.Insumo(chave) : nullptr;
    if (!base)
        return -1;
    InsumoOrcamento insumo;
    insumo.fonte = chave.fonte;
    insumo.codigo = chave.codigo;
    insumo.descricao = base->descricao;
    insumo.unidade = base->unidade;
    // An explicit kind wins; otherwise the base group's kind is used, or 'S' when the base has
    // none.
    insumo.tipo = tipo ? *tipo : base->tipoGrupo.value_or(QLatin1Char('S'));
    insumo.custoUnitario = base->adotado;
    insumo.custoProdutivo = base->produtivo;
    insumo.custoImprodutivo = base->improdutivo;
    // Stamped with the rules' user and time, not with the base's reviewer.
    insumo.responsavel = m_regras.usuario;
    insumo.ultimaRevisao = m_regras.agora;
    return AnexarInsumo(insumo);
}

qsizetype ServicosEmpreendimento::AnexarInsumo(const InsumoOrcamento &insumo)
{
    // Appends without checking for an existing key and indexes the new last position;
    // GarantirInsumo does the check first.
    m_emp.orcamento.insumos.append(insumo);
    const qsizetype indice = m_emp.orcamento.insumos.size() - 1;
    m_insumos.insert({insumo.fonte, insumo.codigo}, indice);
    return indice;
}

qsizetype ServicosEmpreendimento::GarantirInsumo(const ChaveItem &chave, std::optional<QChar> tipo)
{
    const qsizetype indice = IndiceInsumo(chave);
    return indice >= 0 ? indice : AnexarInsumoDaBase(chave, tipo);
}

qsizetype ServicosEmpreendimento::insumoGuardado(
    qsizetype servico, qsizetype linha, const ChaveItem &chave) const
{
    // A cached position counts only while it is in range and the input there still has the row's
    // source and code. Otherwise -1 is returned, so a stale cache falls back to a key lookup.
    if (size_t(servico) >= m_insumosResumo.size())
        return -1;
    const std::vector<qsizetype> &linhas = m_insumosResumo[size_t(servico)];
    if (size_t(linha) >= linhas.size())
        return -1;
    const qsizetype i = linhas[size_t(linha)];
    const QList<InsumoOrcamento> &insumos = m_emp.orcamento.insumos;
    if (i < 0 || i >= insumos.size())
        return -1;
    const InsumoOrcamento &insumo = insumos.at(i);
    return insumo.codigo == chave.codigo && insumo.fonte == chave.fonte ? i : -1;
}

void ServicosEmpreendimento::guardarInsumo(qsizetype servico, qsizetype linha, qsizetype insumo)
{
    // The cache grows on demand; new row slots are filled with -1, meaning "not cached".
    if (size_t(servico) >= m_insumosResumo.size())
        m_insumosResumo.resize(size_t(servico) + 1);
    std::vector<qsizetype> &linhas = m_insumosResumo[size_t(servico)];
    if (size_t(linha) >= linhas.size())
        linhas.resize(size_t(linha) + 1, -1);
    linhas[size_t(linha)] = insumo;
}

qsizetype ServicosEmpreendimento::InsumoDoResumo(qsizetype servico, qsizetype linha)
{
    const ResumoEmpreendimento &r = m_emp.servicos.at(servico).resumo.at(linha);
    // Checks the cache first, then finds the input or copies it from the base with the row's kind.
    // Only a position that was found is cached.
    const qsizetype guardado = insumoGuardado(servico, linha, r.insumo);
    if (guardado >= 0)
        return guardado;
    const qsizetype indice = GarantirInsumo(r.insumo, r.tipo);
    if (indice >= 0)
        guardarInsumo(servico, linha, indice);
    return indice;
}

qsizetype ServicosEmpreendimento::InsumoDaObra(qsizetype obra, const ChaveItem &chave)
{
    qsizetype indice = IndiceInsumoObra(obra, chave);
    if (indice >= 0)
        return indice;
    // A missing input is appended to the work with only its source and code set; its other fields
    // keep InsumoOrcamento's defaults.
    QList<InsumoOrcamento> &insumos = m_emp.orcamento.obras[obra].insumos;
    InsumoOrcamento insumo;
    insumo.fonte = chave.fonte;
    insumo.codigo = chave.codigo;
    insumos.append(insumo);
    indice = insumos.size() - 1;
    m_insumosObra[obra].insert(chave, indice);
    return indice;
}

void ServicosEmpreendimento::GarantirServicoObra(qsizetype obra, const ChaveItem &chave)
{
    const qsizetype servico = IndiceServico(chave);
    // Returns without a work, without the service in the undertaking, or when the work already
    // lists it. Otherwise the work receives the description, unit and unit cost.
    if (obra < 0 || servico < 0 || IndiceServicoObra(obra, chave) >= 0)
        return;
    const ServicoEmpreendimento &s = m_emp.servicos.at(servico);
    ServicoObra copia;
    copia.chave = chave;
    copia.descricao = s.descricao;
    copia.unidade = s.unidade;
    copia.custoUnitario = s.custo.unitario;
    QList<ServicoObra> &servicos = m_emp.orcamento.obras[obra].servicos;
    servicos.append(copia);
    m_servicosObra[obra].insert(chave, servicos.size() - 1);
}

namespace {

// A mark of work 0 moved to another work.
quint64 NaObra(quint64 marca, int obra)
{
    // Puts the work number in the top 16 bits, above the kind bit 47, the source index in bits
    // 32–46 and the code in the low 32 bits. Work 3 ORs in 0x0003000000000000.
    return marca | (quint64(quint16(obra)) << 48);
}

} // namespace

int ServicosEmpreendimento::indiceFonte(const QString &fonte) const
{
    // A linear search in registration order; the position found is the source's number inside the
    // marks.
    for (qsizetype i = 0; i < m_fontes.size(); ++i) {
        if (m_fontes.at(i) == fonte)
            return int(i);
    }
    return -1;
}

quint64 ServicosEmpreendimento::marca(int obra, QChar tipo, const ChaveItem &chave)
{
    int fonte = indiceFonte(chave.fonte);
    // An unseen source is registered. LimparMarcas keeps this list, so a source keeps its index
    // between passes. Only 15 bits of the index fit in a mark.
    if (fonte < 0) {
        fonte = int(m_fontes.size());
        m_fontes.append(chave.fonte);
    }
    return NaObra(
        (quint64(tipo == u'S') << 47) | (quint64(fonte & 0x7FFF) << 32) | quint32(chave.codigo),
        obra);
}

std::optional<quint64> ServicosEmpreendimento::marcaExistente(
    int obra, QChar tipo, const ChaveItem &chave) const
{
    // Uses the same packing as marca but registers nothing. A source that was never registered
    // cannot have been marked, so it gives nullopt.
    const int fonte = indiceFonte(chave.fonte);
    if (fonte < 0)
        return std::nullopt;
    return NaObra(
        (quint64(tipo == u'S') << 47) | (quint64(fonte & 0x7FFF) << 32) | quint32(chave.codigo),
        obra);
}

void ServicosEmpreendimento::Marcar(int obra, QChar tipo, const ChaveItem &chave)
{
    const quint64 m = marca(0, tipo, chave);
    m_usados.insert(m);
    // Each mark is also stored for work 0, and under the work only when one is given.
    if (obra != 0)
        m_usados.insert(NaObra(m, obra));
}

bool ServicosEmpreendimento::Marcado(int obra, QChar tipo, const ChaveItem &chave) const
{
    const std::optional<quint64> m = marcaExistente(obra, tipo, chave);
    return m && m_usados.contains(*m);
}

void ServicosEmpreendimento::LimparMarcas()
{
    // Only the marks are cleared; the source list stays, so indices inside old and new marks
    // agree.
    m_usados.clear();
    m_resumosMarcados.clear();
}

QSet<MarcaUso> ServicosEmpreendimento::Usados() const
{
    QSet<MarcaUso> usados;
    usados.reserve(m_usados.size());
    for (quint64 m : m_usados) {
        // Unpacks a mark back into its work, kind and key; a clear bit 47 means kind 'I'.
        const QChar tipo = (m >> 47) & 1 ? QChar(u'S') : QChar(u'I');
        const QString &fonte = m_fontes.at(int((m >> 32) & 0x7FFF));
        usados.insert({int(quint16(m >> 48)), tipo, {fonte, int(quint32(m))}});
    }
    return usados;
}

// The summary's inputs are marked for the undertaking with the first work that marks them.
void ServicosEmpreendimento::MarcarInsumosDoServico(const ChaveItem &servico, int obra)
{
    const qsizetype indice = IndiceServico(servico);
    if (indice < 0)
        return;
    const quint64 doServico = marca(0, u'S', servico);
    // If the set's size does not change on insert, this service was already handled for this work,
    // and the call returns at once.
    const qsizetype antes = m_resumosMarcados.size();
    m_resumosMarcados.insert(NaObra(doServico, obra));
    if (m_resumosMarcados.size() == antes)
        return;
    // The inputs get undertaking-wide marks only on the first call for this service at any work.
    // For obra 0 that is direct. Otherwise the work-0 mark must also grow the set: a first call at
    // work 5 grows it by 2, and a later call at work 7 grows it by 1 and marks work 7 only.
    bool empreendimento = obra == 0;
    if (!empreendimento) {
        m_resumosMarcados.insert(doServico);
        empreendimento = m_resumosMarcados.size() == antes + 2;
    }
    for (const ResumoEmpreendimento &r : m_emp.servicos.at(indice).resumo) {
        const quint64 m = marca(0, u'I', r.insumo);
        if (empreendimento)
            m_usados.insert(m);
        m_usados.insert(NaObra(m, obra));
    }
}

void ServicosEmpreendimento::Avisar(bool erro, const QString &texto)
{
    // Each text is reported once per object; a repeat is dropped even when it carries a different
    // error flag.
    if (m_textosAvisados.contains(texto))
        return;
    m_textosAvisados.insert(texto);
    m_avisos.append({erro, texto});
}

void ServicosEmpreendimento::avisarCiclo(const ChaveItem &servico)
{
    Avisar(false, MensagemServicoCiclico(servico));
}

bool ServicosEmpreendimento::estatica(const ChaveItem &chave) const
{
    return FonteEstatica(m_emp.fontesEstaticas, chave.fonte);
}

double ServicosEmpreendimento::custoServicoAuxiliar(const ChaveItem &chave)
{
    // The undertaking's copy is preferred over the base; a service found in neither costs 0.
    const qsizetype indice = IndiceServico(chave);
    if (indice >= 0)
        return m_emp.servicos.at(indice).custo.unitario;
    const ServicoBase *base = chave.codigo > 0 ? m_base.Servico(chave) : nullptr;
    return base ? base->custos.unitario : 0.0;
}

QList<qsizetype> ServicosEmpreendimento::porNivel() const
{
    QList<qsizetype> ordem(m_emp.servicos.size());
    std::iota(ordem.begin(), ordem.end(), qsizetype(0));
    // Sorts positions by ascending level. The stable sort keeps list order within a level, so
    // levels 2, 1, 1 give the order 1, 2, 0.
    std::stable_sort(ordem.begin(), ordem.end(), [this](qsizetype a, qsizetype b) {
        return m_emp.servicos.at(a).nivel < m_emp.servicos.at(b).nivel;
    });
    return ordem;
}

void ServicosEmpreendimento::copiarCustoNasObras(const ServicoEmpreendimento &servico)
{
    QList<ObraOrcamento> &obras = m_emp.orcamento.obras;
    // Writes the undertaking's unit cost into every work that lists the service.
    for (qsizetype o = 0; o < obras.size(); ++o) {
        const qsizetype indice = IndiceServicoObra(o, servico.chave);
        if (indice >= 0)
            obras[o].servicos[indice].custoUnitario = servico.custo.unitario;
    }
}

// A service copied from the base with its composition and summary. Appending a composition row
// posts it: reading its costs fetches its missing input from the base, and its stored costs
// are written.
void ServicosEmpreendimento::anexarServicoDaBase(const ChaveItem &chave, const ServicoBase &base,
    PrecosNaCopia precos, bool horasDoResumo, qsizetype obra)
{
    ServicoEmpreendimento s;
    s.chave = chave;
    s.descricao = base.descricao;
    s.unidade = base.unidade;
    s.grupo = base.grupo;
    s.nivel = base.nivel;
    s.padrao = base.padrao;
    s.producaoEquipe = base.producaoEquipe;
    s.incorporacao = m_regras.agora;
    s.revisao = base.revisao;
    s.responsavel = base.responsavel;
    s.ultimaRevisao = base.dataRevisao;
    s.custo = base.custos;
    // ComResiduo always prices with the residue, and SalvoEstatica does so only for a non-static
    // source. With Nenhum, the price is left as the new ServicoEmpreendimento has it.
    if (precos == PrecosNaCopia::ComResiduo)
        s.preco = PrecosDeVenda(s.custo, m_regras.bdi, true);
    else if (precos == PrecosNaCopia::SalvoEstatica && !estatica(chave))
        s.preco = PrecosDeVenda(s.custo, m_regras.bdi, true);
    // The service is appended and indexed before its rows are costed, so an auxiliary row naming
    // this same service finds it.
    m_emp.servicos.append(s);
    const qsizetype indice = m_emp.servicos.size() - 1;
    m_servicos.insert(chave, indice);

    const double encargo = m_emp.orcamento.encargoSocial;
    QList<ComposicaoEmpreendimento> composicao;
    composicao.reserve(base.composicao.size());
    for (const ComposicaoEmpreendimento &linha : base.composicao) {
        const InsumoOrcamento *insumo = nullptr;
        double custoServico = 0;
        if (linha.tipo == u'S') {
            // A service row with a code that is not positive costs 0.
            custoServico = linha.item.codigo > 0 ? custoServicoAuxiliar(linha.item) : 0.0;
        } else if (linha.item.codigo > 0) {
            // A missing input is copied from the base, which appends to the input list, so the
            // pointer is taken only after that call.
            const qsizetype i = GarantirInsumo(linha.item);
            insumo = i >= 0 ? &m_emp.orcamento.insumos.at(i) : nullptr;
        }
        const CustosCalculados custos
            = CustosLinhaComposicao(linha, base.padrao, insumo, custoServico, encargo);
        // The row takes the kind of the input when one was found.
        composicao.append(GravarLinhaComposicao(linha, custos, insumo ? insumo->tipo : QChar()));
    }
    QList<ResumoEmpreendimento> resumo;
    resumo.reserve(base.resumo.size());
    for (ResumoEmpreendimento linha : base.resumo) {
        // Without horasDoResumo, the base's productive and unproductive hours are cleared before
        // costing.
        if (!horasDoResumo)
            linha.produtiva = linha.improdutiva = 0;
        // Summary inputs are only looked up, never copied from the base; a missing one leaves the
        // row's costs empty.
        const qsizetype i = IndiceInsumo(linha.insumo);
        const InsumoOrcamento *insumo = i >= 0 ? &m_emp.orcamento.insumos.at(i) : nullptr;
        linha.custos = CustosArmazenadosResumo(CustosLinhaResumo(linha, insumo, encargo));
        resumo.append(linha);
    }
    // Sorted by source and code, the same order that montar produces.
    std::sort(resumo.begin(), resumo.end(), PorFonteECodigo);
    // The rows go into the element stored in the list, not into the local `s` that was copied into
    // it.
    ServicoEmpreendimento &copia = m_emp.servicos[indice];
    copia.composicao = std::move(composicao);
    copia.resumo = std::move(resumo);
    GarantirServicoObra(obra, chave);
    // montar rebuilds and prices the summary from the composition. An empty composition, or a
    // single row without a code, keeps the base's summary.
    montar(indice, obra);
}

bool ServicosEmpreendimento::IncorporarServico(const ChaveItem &chave, int obra)
{
    // Returns false when the service is already present or the base lacks it. Otherwise it is
    // copied with residue prices and the base's hours.
    if (IndiceServico(chave) >= 0)
        return false;
    const ServicoBase *base = chave.codigo > 0 ? m_base.Servico(chave) : nullptr;
    if (!base)
        return false;
    anexarServicoDaBase(chave, *base, PrecosNaCopia::ComResiduo, true, IndiceObra(obra));
    GarantirServicoObra(IndiceObra(obra), chave);
    return true;
}

void ServicosEmpreendimento::IncorporarServicoBase(const ChaveItem &servico, int obra)
{
    // The path starts with the service itself, so a composition that reaches back to it is
    // reported as a cycle.
    QList<ChaveItem> caminho {servico};
    incorporarAuxiliares(servico, IndiceObra(obra), caminho);
}

void ServicosEmpreendimento::incorporarAuxiliares(
    const ChaveItem &servico, qsizetype obra, QList<ChaveItem> &caminho)
{
    const ServicoBase *base = servico.codigo > 0 ? m_base.Servico(servico) : nullptr;
    if (!base)
        return;
    for (const ComposicaoEmpreendimento &linha : base->composicao) {
        if (linha.tipo != u'S')
            continue;
        const ChaveItem &auxiliar = linha.item;
        // An auxiliary already on the current chain is a cycle: it is reported and not followed.
        if (caminho.contains(auxiliar)) {
            avisarCiclo(auxiliar);
            continue;
        }
        const bool noEmpreendimento = IndiceServico(auxiliar) >= 0;
        const bool naObra = obra < 0 || IndiceServicoObra(obra, auxiliar) >= 0;
        // A service present in the undertaking but absent from the work only gets the work copy. A
        // missing service is copied from the base without prices and without the summary's hours.
        if (!noEmpreendimento || !naObra) {
            const ServicoBase *copia = auxiliar.codigo > 0 ? m_base.Servico(auxiliar) : nullptr;
            if (copia && !noEmpreendimento)
                anexarServicoDaBase(auxiliar, *copia, PrecosNaCopia::Nenhum, false, obra);
            if (copia)
                GarantirServicoObra(obra, auxiliar);
        }
        // The walk follows the base's composition even for services already present, so deeper
        // auxiliaries missing from the work are still added. The path holds only the current
        // chain, so a service reached from two branches is walked once for each branch.
        caminho.append(auxiliar);
        incorporarAuxiliares(auxiliar, obra, caminho);
        caminho.removeLast();
    }
}

// A service marked for a work has had its auxiliary services marked with it: it is not walked
// again.
void ServicosEmpreendimento::MarcarServicoUsado(const ChaveItem &servico, int obra)
{
    if (Marcado(obra, u'S', servico))
        return;
    QList<ChaveItem> caminho {servico};
    Marcar(obra, u'S', servico);
    marcarUsado(servico, obra, caminho);
}

void ServicosEmpreendimento::marcarUsado(
    const ChaveItem &servico, int obra, QList<ChaveItem> &caminho)
{
    const qsizetype indice = IndiceServico(servico);
    if (indice < 0)
        return;
    const QList<ComposicaoEmpreendimento> composicao = m_emp.servicos.at(indice).composicao;
    for (const ComposicaoEmpreendimento &linha : composicao) {
        if (linha.tipo != u'S')
            continue;
        // A service already on the chain is reported as a cycle and not followed.
        if (caminho.contains(linha.item)) {
            avisarCiclo(linha.item);
            continue;
        }
        // An auxiliary that is already marked is skipped with its subtree, because its own
        // auxiliaries were marked when it was first reached.
        if (Marcado(obra, u'S', linha.item))
            continue;
        Marcar(obra, u'S', linha.item);
        caminho.append(linha.item);
        marcarUsado(linha.item, obra, caminho);
        caminho.removeLast();
    }
}

// The summary being rebuilt: its rows by input, the service it belongs to and the work whose
// service list gains the auxiliary services copied from the base.
struct ServicosEmpreendimento::Montagem
{
    QList<ResumoEmpreendimento> resumo;
    std::vector<qsizetype> insumos; // the undertaking's input of each summary row
    QHash<qsizetype, qsizetype> indice; // summary row by the undertaking's input
    qsizetype obra = -1;

    // The row of the undertaking's input `insumo` (of key `chave`).
    ResumoEmpreendimento &linha(qsizetype insumo, const ChaveItem &chave, QChar tipo)
    {
        // Rows are keyed by the input's position in the undertaking, so the same input reached
        // from several rows or auxiliaries accumulates into one row.
        const qsizetype i = indice.value(insumo, -1);
        if (i >= 0)
            return resumo[i];
        ResumoEmpreendimento nova;
        nova.insumo = chave;
        nova.tipo = tipo;
        resumo.append(nova);
        insumos.push_back(insumo);
        indice.insert(insumo, resumo.size() - 1);
        // The returned reference is valid only until the next new row is appended.
        return resumo.last();
    }

    // The rows by source and code, each with its input.
    void ordenar()
    {
        // Sorts a permutation rather than the rows themselves, so that each row's input position
        // moves with it.
        std::vector<qsizetype> ordem(size_t(resumo.size()));
        std::iota(ordem.begin(), ordem.end(), qsizetype(0));
        std::sort(ordem.begin(), ordem.end(), [this](qsizetype a, qsizetype b) {
            return PorFonteECodigo(resumo.at(a), resumo.at(b));
        });
        QList<ResumoEmpreendimento> linhas;
        linhas.reserve(resumo.size());
        std::vector<qsizetype> deInsumos;
        deInsumos.reserve(ordem.size());
        for (qsizetype k : ordem) {
            linhas.append(std::move(resumo[k]));
            deInsumos.push_back(insumos[size_t(k)]);
        }
        resumo = std::move(linhas);
        insumos = std::move(deInsumos);
    }
};

void ServicosEmpreendimento::MontarComposicaoAnalitica(const ChaveItem &servico, int obra)
{
    const qsizetype indice = IndiceServico(servico);
    if (indice >= 0)
        montar(indice, IndiceObra(obra));
}

void ServicosEmpreendimento::montar(qsizetype indice, qsizetype obra)
{
    // A copy, because expanding an auxiliary can append to the service list and move its storage.
    const ServicoEmpreendimento s = m_emp.servicos.at(indice);
    const ChaveItem servico = s.chave;
    // An empty composition, or a single row without a code, leaves the current summary untouched.
    if (s.composicao.isEmpty()
        || (s.composicao.size() == 1 && s.composicao.first().item.codigo <= 0))
        return;
    Montagem montagem;
    montagem.obra = obra;
    QList<ChaveItem> caminho {servico};
    // Team production divides the quantities of pattern 'D'; when it is not positive, those rows'
    // results are set to 0.
    const double p = s.producaoEquipe;
    for (const ComposicaoEmpreendimento &c : s.composicao) {
        if (c.tipo == u'S') {
            expandirServicoAuxiliar(montagem, c.item, c.quantidade, caminho);
            continue;
        }
        const qsizetype i = c.item.codigo > 0 ? GarantirInsumo(c.item) : -1;
        if (i < 0)
            continue;
        ResumoEmpreendimento &r = montagem.linha(i, c.item, m_emp.orcamento.insumos.at(i).tipo);
        const double q = c.quantidade;
        // Pattern 'U' adds quantities as they stand: rows of 0.5 and 0.25 for one input give 0.75.
        if (s.padrao == u'U') {
            r.quantidade = R4(r.quantidade + q);
        } else if (r.tipo == u'E') {
            r.produtiva = p > 0 ? R4(r.produtiva + R4(q / p * c.produtividade)) : 0.0;
            r.improdutiva = p > 0 ? R4(r.improdutiva + R4(q / p * c.improdutividade)) : 0.0;
        } else if (r.tipo == u'P') {
            r.quantidade = p > 0 ? R4(r.quantidade + R4(q / p)) : 0.0;
        } else {
            r.quantidade = R4(r.quantidade + q);
        }
    }
    montagem.ordenar();
    m_emp.servicos[indice].resumo = std::move(montagem.resumo);
    // Caches each row's input position so that custearPorResumo can skip the key lookup.
    for (size_t k = 0; k < montagem.insumos.size(); ++k)
        guardarInsumo(indice, qsizetype(k), montagem.insumos[k]);
    // Prices the service without the zero-price test.
    custearPorResumo(indice, false);
}

void ServicosEmpreendimento::expandirServicoAuxiliar(
    Montagem &montagem, const ChaveItem &auxiliar, double m, QList<ChaveItem> &caminho)
{
    // An auxiliary already on the chain is reported and its quantity is not added.
    if (caminho.contains(auxiliar)) {
        avisarCiclo(auxiliar);
        return;
    }
    const bool noEmpreendimento = IndiceServico(auxiliar) >= 0;
    const bool naObra = montagem.obra < 0 || IndiceServicoObra(montagem.obra, auxiliar) >= 0;
    // A service missing from the undertaking is copied from the base with prices, except for
    // static sources, and with the summary's hours. The work gets its copy too.
    if (!noEmpreendimento || !naObra) {
        const ServicoBase *base = auxiliar.codigo > 0 ? m_base.Servico(auxiliar) : nullptr;
        if (base && !noEmpreendimento)
            anexarServicoDaBase(auxiliar, *base, PrecosNaCopia::SalvoEstatica, true, montagem.obra);
        if (base)
            GarantirServicoObra(montagem.obra, auxiliar);
    }
    // Looked up again, because the service may have just been appended.
    const qsizetype indice = IndiceServico(auxiliar);
    if (indice < 0)
        return;
    // The composition, pattern and production are copied before the walk, because nested
    // expansions may append services and leave `a` dangling.
    const ServicoEmpreendimento &a = m_emp.servicos.at(indice);
    const QList<ComposicaoEmpreendimento> composicao = a.composicao;
    const QChar padrao = a.padrao;
    const double p = a.producaoEquipe;
    caminho.append(auxiliar);
    for (const ComposicaoEmpreendimento &c : composicao) {
        const double q = c.quantidade;
        if (c.tipo == u'S') {
            // Nested auxiliaries multiply quantities along the chain: 2 of A holding 3 of B adds
            // B's inputs at 6 times their quantity.
            expandirServicoAuxiliar(montagem, c.item, m * q, caminho);
            continue;
        }
        const qsizetype i = c.item.codigo > 0 ? GarantirInsumo(c.item) : -1;
        if (i < 0)
            continue;
        ResumoEmpreendimento &r = montagem.linha(i, c.item, m_emp.orcamento.insumos.at(i).tipo);
        // The auxiliary's own pattern and production decide how a row counts, and m scales every
        // quantity and every hour.
        if (padrao == u'U') {
            r.quantidade = R4(r.quantidade + m * q);
        } else if (c.insumo == u'E') {
            r.produtiva = p > 0 ? R4(r.produtiva + R4(m * c.produtividade * q / p)) : 0.0;
            r.improdutiva = p > 0 ? R4(r.improdutiva + R4(m * c.improdutividade * q / p)) : 0.0;
        } else if (c.insumo == u'P') {
            r.quantidade = p > 0 ? R4(r.quantidade + m * q / p) : 0.0;
        } else {
            r.quantidade = R4(r.quantidade + m * q);
        }
    }
    caminho.removeLast();
}

// The costs of a service from its summary: the category sums with the residue rule (and, with
// `testarSemPreco`, the zero-price rule), written unless the source is static; the sale prices
// from the costs; each summary row's stored costs.
void ServicosEmpreendimento::custearPorResumo(qsizetype indice, bool testarSemPreco)
{
    ServicoEmpreendimento &s = m_emp.servicos[indice];
    const double encargo = m_emp.orcamento.encargoSocial;
    QList<pricebase::ParcelaCusto> parcelas;
    parcelas.reserve(s.resumo.size());
    bool semPreco = false;
    for (qsizetype k = 0; k < s.resumo.size(); ++k) {
        ResumoEmpreendimento &r = s.resumo[k];
        // Uses the cached input position while it is valid; otherwise looks the input up and
        // caches it.
        qsizetype i = insumoGuardado(indice, k, r.insumo);
        if (i < 0) {
            i = IndiceInsumo(r.insumo);
            if (i >= 0)
                guardarInsumo(indice, k, i);
        }
        const InsumoOrcamento *insumo = i >= 0 ? &m_emp.orcamento.insumos.at(i) : nullptr;
        const CustosCalculados c = CustosLinhaResumo(r, insumo, encargo);
        r.custos = CustosArmazenadosResumo(c);
        // The test stops at the first row without a price. Under 'U', any zero unit cost counts.
        // Under 'D', equipment is judged by its productive rate and every other row by its unit
        // cost.
        if (testarSemPreco && !semPreco) {
            semPreco = (s.padrao == u'U' && c.unitario == 0)
                || (s.padrao == u'D' && r.tipo != u'E' && c.unitario == 0)
                || (s.padrao == u'D' && r.tipo == u'E' && c.produtivo == 0);
        }
        parcelas.append({r.tipo, c.total, c.totalSemEncargo});
    }
    const bool fixa = estatica(s.chave);
    // A static source keeps its stored costs. Otherwise one row without a price sets every cost to
    // zero; if there is none, the category sums are used.
    if (!fixa)
        s.custo = semPreco ? ValoresServico {} : pricebase::TotalizarCategorias(parcelas);
    // Prices are always recomputed, with the residue only for sources that are not static.
    s.preco = PrecosDeVenda(s.custo, m_regras.bdi, !fixa);
    copiarCustoNasObras(s);
}

void ServicosEmpreendimento::CalcularServico(const ChaveItem &servico)
{
    const qsizetype indice = IndiceServico(servico);
    if (indice >= 0)
        custearPorResumo(indice, true);
}

void ServicosEmpreendimento::PrepararServicos(int obra, const AoServico &aoServico)
{
    int posicao = 0;
    // The callback receives a 1-based position in ascending level order. The order is fixed before
    // the loop, so services that montar appends during the loop are not visited.
    for (qsizetype indice : porNivel()) {
        ServicoEmpreendimento &s = m_emp.servicos[indice];
        if (aoServico)
            aoServico(++posicao, s);
        // Clears the totals that CalcularServicos rebuilds from the budget rows.
        s.numeroItem.clear();
        s.quantidadeTotal = s.valorTotal = s.percentualTotal = 0;
        MontarComposicaoAnalitica(s.chave, obra);
    }
}

void ServicosEmpreendimento::CalcularServicos(const AoServico &aoServico)
{
    int posicao = 0;
    // Prices every service in level order before any totals are summed from the rows.
    for (qsizetype indice : porNivel()) {
        if (aoServico)
            aoServico(++posicao, m_emp.servicos.at(indice));
        custearPorResumo(indice, true);
        ServicoEmpreendimento &s = m_emp.servicos[indice];
        s.numeroItem.clear();
        s.quantidadeTotal = s.valorTotal = s.percentualTotal = 0;
    }
    const double encargo = m_emp.orcamento.encargoSocial;
    QList<ObraOrcamento> &obras = m_emp.orcamento.obras;
    for (qsizetype o = 0; o < obras.size(); ++o) {
        ObraOrcamento &obra = obras[o];
        for (ServicoObra &s : obra.servicos) {
            s.numeroItem.clear();
            s.quantidadeTotal = s.valorTotal = s.percentualTotal = 0;
        }
        // The work's two digits and nine zeros ("%10" would be the tenth placeholder).
        const QString itemDaObra = QStringLiteral("%1").arg(obra.codigo, 2, 10, QLatin1Char('0'))
            + QStringLiteral("000000000");
        for (LinhaOrcamento &linha : obra.linhas) {
            // Rows without a source or with a code below 1 are skipped.
            if (linha.fonte.isEmpty() || linha.codigoItem < 1)
                continue;
            const ChaveItem chave {linha.fonte, linha.codigoItem};
            // A row without a quantity counts as 0.
            const double q = linha.quantidade.value_or(0);
            if (linha.servicoInsumo == u'S') {
                // The source is matched ignoring case, so a row may differ in case from the
                // service key.
                const qsizetype indice = IndiceServicoSemCaixa(chave);
                if (indice < 0)
                    continue;
                ServicoEmpreendimento &s = m_emp.servicos[indice];
                // Only the first row found sets the item number; work 3 gives "03000000000".
                if (s.numeroItem.isEmpty())
                    s.numeroItem = itemDaObra;
                // The quantity accumulates over rows in every work, and the value is recomputed
                // from the running quantity: rows of 2 and 3 at 10.00 give 50.00.
                s.quantidadeTotal = R4(s.quantidadeTotal + q);
                s.valorTotal = R2(s.custo.unitario * s.quantidadeTotal);
                linha.precoCusto = s.custo.unitario;
                // The work's copy is found by the service's own key first, then by the row's key.
                qsizetype daObra = IndiceServicoObra(o, s.chave);
                if (daObra < 0)
                    daObra = IndiceServicoObra(o, chave);
                if (daObra < 0)
                    continue;
                ServicoObra &copia = obra.servicos[daObra];
                // Only the first row gives the work copy its item number. The copy's description,
                // unit and cost are refreshed from the undertaking on every row.
                if (copia.numeroItem.isEmpty())
                    copia.numeroItem = linha.numero;
                copia.descricao = s.descricao;
                copia.unidade = s.unidade;
                copia.custoUnitario = s.custo.unitario;
                copia.quantidadeTotal = R4(copia.quantidadeTotal + q);
                copia.valorTotal = R2(copia.custoUnitario * copia.quantidadeTotal);
            } else if (linha.servicoInsumo == u'I') {
                // An input row gets the unit cost with the charge for kind 'P', and the stored
                // cost for every other kind.
                const qsizetype indice = IndiceInsumo(chave);
                if (indice >= 0)
                    linha.precoCusto
                        = CustoUnitarioInsumo(m_emp.orcamento.insumos.at(indice), encargo);
            }
        }
    }
}

void ServicosEmpreendimento::PercentuaisServicos()
{
    // The share of the direct cost, in percent rounded to cents: 250 of 1000 gives 25.00. A direct
    // cost that is not positive gives 0.
    const auto percentual = [](double valor, double custoDireto) {
        return custoDireto > 0 ? R2(valor / custoDireto * 100) : 0.0;
    };
    // Undertaking services are measured against the budget's direct cost.
    for (ServicoEmpreendimento &s : m_emp.servicos)
        s.percentualTotal = percentual(s.valorTotal, m_emp.orcamento.custoDireto);
    // Each work's copies are measured against that work's own direct cost.
    for (ObraOrcamento &obra : m_emp.orcamento.obras) {
        for (ServicoObra &s : obra.servicos)
            s.percentualTotal = percentual(s.valorTotal, obra.custoDireto);
    }
}

} // namespace vosk::budget
