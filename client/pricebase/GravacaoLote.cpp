/*
 * Turns the batch calculation of one source and period into five deltas: equipment costs, service
 * levels, service prices, composition rows and analytic rows. Each computed value set is compared
 * with the stored one, and only rows that differ become insert, modify or delete rows. Each row is
 * encoded into its DeltaTabela's byte buffer as soon as it is given. Enviar sends large buffers
 * ahead and counts the answers due; Gravar sends the rest and reads every answer. The rows
 * `m_linha` and `m_valores` are scratch space reused for every row.
 */
#include "client/pricebase/GravacaoLote.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ValoresLote.h"
#include "core/Erro.h"
#include "remote/Erros.h"

#include <exception>

namespace vosk::pricebase {

namespace {

using packet::FieldDef;
using packet::FieldType;
using packet::Row;
using packet::Value;

FieldDef Campo(const char *nome, FieldType tipo, int tamanho = 0, int escala = 0)
{
    return CampoDelta(QLatin1String(nome), tipo, tamanho, escala);
}

FieldDef Dinheiro(const char *nome)
{
    return Campo(nome, FieldType::Numeric, 0, 2);
}

FieldDef Quantidade(const char *nome)
{
    return Campo(nome, FieldType::Numeric, 0, 4);
}

// The five key fields, in the order Linha pushes its values: source, item code, year, month,
// order. The code field's name is left empty for ChaveDe to fill in.
const QList<FieldDef> ChaveFontePeriodo = {Campo("FONT_SG_FONTE", FieldType::String, 8),
    Campo("", FieldType::Integer), Campo("PERI_NR_ANO", FieldType::SmallInt),
    Campo("PERI_NR_MES", FieldType::SmallInt), Campo("PERI_NR_ORDEM", FieldType::SmallInt)};

// The key of a source's row in the period, named after its code column.
QList<FieldDef> ChaveDe(const char *codigo)
{
    QList<FieldDef> campos = ChaveFontePeriodo;
    campos[1].name = QLatin1String(codigo);
    return campos;
}

const QList<FieldDef> SeisCustos
    = {Dinheiro("COMP_VL_CUSTO_UNITARIO"), Dinheiro("COMP_VL_CUSTO_ENCARGO"),
        Dinheiro("COMP_VL_CUSTO_PRODUTIVO"), Dinheiro("COMP_VL_CUSTO_IMPRODUTIVO"),
        Dinheiro("COMP_VL_CUSTO_TOTAL"), Dinheiro("COMP_VL_TOTAL_ENCARGO")};

// 5 key fields plus 7 costs give 12 fields. The constructor gives 5 keys, so only the costs change
// in a modify row.
QList<FieldDef> CamposEquipamento()
{
    return ChaveDe("INSU_NR_CODIGO")
        + QList<FieldDef> {Dinheiro("IPEQ_VL_DEPRECIACAO"), Dinheiro("IPEQ_VL_JUROS"),
            Dinheiro("IPEQ_VL_MANUTENCAO"), Dinheiro("IPEQ_VL_MATERIAL"),
            Dinheiro("IPEQ_VL_PESSOAL"), Dinheiro("IPEQ_VL_PRODUTIVO"),
            Dinheiro("IPEQ_VL_IMPRODUTIVO")};
}

// Source and service code are the key (2); the level is the one value field, matching the 3-value
// row built in Nivel.
QList<FieldDef> CamposNivel()
{
    return {Campo("FONT_SG_FONTE", FieldType::String, 8),
        Campo("SERV_NR_CODIGO", FieldType::Integer), Campo("SERV_NR_NIVEL", FieldType::SmallInt)};
}

QList<FieldDef> CamposPreco()
{
    return ChaveDe("SERV_NR_CODIGO")
        + QList<FieldDef> {Dinheiro("SVPR_VL_EQUIPAMENTO"), Dinheiro("SVPR_VL_MATERIAL"),
            Dinheiro("SVPR_VL_MAODEOBRA"), Dinheiro("SVPR_VL_ENCARGOSOCIAL"),
            Dinheiro("SVPR_VL_TERCEIRO"), Dinheiro("SVPR_VL_UNITARIO")};
}

// 14 fields with 8 keys: the period key plus the composition row's type, source and code, then the
// six costs.
QList<FieldDef> CamposComposicao()
{
    return ChaveDe("SERV_NR_CODIGO")
        + QList<FieldDef> {Campo("COMP_IN_TIPO", FieldType::String, 1),
            Campo("COMP_SG_FONTE", FieldType::String, 8),
            Campo("COMP_NR_CODIGO", FieldType::Integer)}
    + SeisCustos;
}

// 17 fields with 7 keys: the period key plus the input's source and code, then three quantities, a
// flag and the six costs.
QList<FieldDef> CamposResumo()
{
    return ChaveDe("SERV_NR_CODIGO")
        + QList<FieldDef> {Campo("FONT_SG_FONTE_INSU", FieldType::String, 8),
            Campo("INSU_NR_CODIGO", FieldType::Integer), Quantidade("INSU_QN_QUANTIDADE"),
            Quantidade("INSU_QN_PRODUTIVA"), Quantidade("INSU_QN_IMPRODUTIVA"),
            Campo("COMP_IN_INSUMO", FieldType::String, 1)}
    + SeisCustos;
}

// Values appended to a row the caller keeps, whose memory serves row after row.
void Acrescentar(Row &linha, const Row &valores)
{
    linha.insert(linha.end(), valores.begin(), valores.end());
}

// A value refused while a row is built names the item it belongs to.
template<typename F> void DoItem(const char *item, int codigo, const QString &fonte, F &&f)
{
    try {
        f();
    } catch (const Erro &e) {
        throw Erro(QStringLiteral("%1 %2 da fonte %3: %4")
                       .arg(QString::fromUtf8(item),
                           QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0')), fonte,
                           e.mensagem()));
    }
}

} // namespace

FieldDef CampoDelta(const QString &nome, FieldType tipo, int tamanho, int escala)
{
    FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    return f;
}

DeltaTabela::DeltaTabela(const QString &provedor, QList<packet::FieldDef> campos, int chaves)
    : m_provedor(provedor)
    , m_campos(std::move(campos))
    , m_chaves(chaves)
{ }

// `m_tamanho` counts the rows in the current buffer and is reset when the buffer is sent ahead.
// `m_total` counts every row ever given.
void DeltaTabela::gravar()
{
    m_linhas->delta.row(m_linha);
    ++m_tamanho;
    ++m_total;
}

// Only the non-null values are flagged as changed; an insert has no original values.
void DeltaTabela::Inserir(const packet::Row &linha)
{
    m_linha.change = packet::Change::Insert;
    m_linha.original.clear();
    m_linha.current.assign(linha.begin(), linha.end());
    m_linha.changed.clear();
    for (const Value &v : linha)
        m_linha.changed.push_back(!packet::isNull(v));
    gravar();
}

// `linha` must hold at least `m_chaves` values. The original row is the key followed by default
// values up to the row's size. Only the fields after the key are flagged as changed.
void DeltaTabela::Alterar(const packet::Row &linha)
{
    m_linha.change = packet::Change::Modify;
    m_linha.original.assign(linha.begin(), linha.begin() + m_chaves);
    m_linha.original.resize(linha.size());
    m_linha.current.assign(linha.begin(), linha.end());
    m_linha.changed.assign(linha.size(), true);
    std::fill(m_linha.changed.begin(), m_linha.changed.begin() + m_chaves, false);
    gravar();
}

// The original row is the key padded to the full field count; a delete has no current values and
// no changed flags.
void DeltaTabela::Excluir(const packet::Row &chave)
{
    m_linha.change = packet::Change::Delete;
    m_linha.original.assign(chave.begin(), chave.end());
    m_linha.original.resize(size_t(m_campos.size()));
    m_linha.current.clear();
    m_linha.changed.assign(m_linha.original.size(), false);
    gravar();
}

// The header declares `m_tamanho` rows and is followed by the rows already encoded, so the count
// must match what the buffer holds.
void DeltaTabela::escreverDelta(packet::CborWriter &escritor) const
{
    packet::DeltaWriter(escritor).begin(m_campos, m_tamanho);
    escritor.appendEncoded(m_linhas->bytes);
}

// Reports the message of the first refused row, or a general message when the server lists none.
void DeltaTabela::Conferir(const data::ResultadoAplicacao &r)
{
    if (r.erros > 0)
        throw Erro(r.linhas.empty() ? QStringLiteral("O servidor recusou a gravação do cálculo.")
                                    : r.linhas.front().mensagem);
}

void DeltaTabela::Aplicar(data::ConnectionBroker &broker) const
{
    if (m_tamanho == 0)
        return;
    Conferir(broker.ApplyUpdates(
        m_provedor, [this](packet::CborWriter &escritor) { escreverDelta(escritor); }, 0));
}

// The buffer is replaced only after the broker call. The next rows then start a fresh delta with a
// count of zero, while `m_total` keeps counting.
bool DeltaTabela::Adiantar(data::ConnectionBroker &broker)
{
    if (m_tamanho == 0)
        return false;
    broker.AdiantarApplyUpdates(
        m_provedor, [this](packet::CborWriter &escritor) { escreverDelta(escritor); }, 0);
    m_linhas = std::make_unique<Linhas>();
    m_tamanho = 0;
    return true;
}

// The key counts (5, 2, 5, 8, 7) match the field lists built above.
GravacaoLote::GravacaoLote(const QString &fonte, const Periodo &periodo)
    : m_fonte(fonte)
    , m_periodo(periodo)
    , m_equipamentos(QStringLiteral("dspReorgInsumoPrecoEquipamento"), CamposEquipamento(), 5)
    , m_niveis(QStringLiteral("dspFonteServico"), CamposNivel(), 2)
    , m_precos(QStringLiteral("dspReorgServicoPreco"), CamposPreco(), 5)
    , m_composicao(QStringLiteral("dspReorgComposicao"), CamposComposicao(), 8)
    , m_resumo(QStringLiteral("dspReorgComposicaoResumo"), CamposResumo(), 7)
{ }

// Clears the shared row and fills in the five key values. Callers then append to it and pass
// `m_linha` itself to the delta.
packet::Row &GravacaoLote::Linha(int codigo)
{
    m_linha.clear();
    m_linha.push_back(m_fonte);
    m_linha.push_back(qint64(codigo));
    m_linha.push_back(qint64(m_periodo.ano));
    m_linha.push_back(qint64(m_periodo.mes));
    m_linha.push_back(qint64(m_periodo.ordem));
    return m_linha;
}

void GravacaoLote::Equipamento(const EquipamentoCalculado &calculado, const packet::Row &armazenado)
{
    DoItem("Insumo", calculado.insumo.codigo, m_fonte,
        [&] { GravarEquipamento(calculado, armazenado); });
}

// An out-of-range value found earlier is thrown here so that DoItem can name the item. The stored
// row must hold exactly the seven costs, in the same order, for the comparison to find them equal.
void GravacaoLote::GravarEquipamento(
    const EquipamentoCalculado &calculado, const packet::Row &armazenado)
{
    if (calculado.foraDaColuna)
        throw *calculado.foraDaColuna;
    const int codigo = calculado.insumo.codigo;
    m_valores.clear();
    AcrescentarCustosEquipamento(m_valores, calculado.custo);
    if (m_valores != armazenado) {
        Acrescentar(Linha(codigo), m_valores);
        m_equipamentos.Alterar(m_linha);
    }
}

// Builds its own 3-value row, since a level row has no period key. It is not wrapped in DoItem.
void GravacaoLote::Nivel(int codigo, int nivel, const packet::Value &armazenado)
{
    const Value novo = qint64(nivel);
    if (novo == armazenado)
        return;
    m_linha.clear();
    m_linha.push_back(m_fonte);
    m_linha.push_back(qint64(codigo));
    m_linha.push_back(novo);
    m_niveis.Alterar(m_linha);
}

void GravacaoLote::Servico(const ServicoCalculado &calculado, const ServicoArmazenado &armazenado)
{
    DoItem("Serviço", calculado.servico.codigo, m_fonte,
        [&] { GravarServico(calculado, armazenado); });
}

// When the composition has an error or a different row count from what is stored, the whole
// service is skipped, including its analytic rows and its price. Composition rows are paired by
// position: the key comes from the stored row and the costs from the computed row.
void GravacaoLote::GravarServico(
    const ServicoCalculado &calculado, const ServicoArmazenado &armazenado)
{
    const ResultadoComposicao &r = calculado.composicao;
    if (r.foraDaColuna)
        throw *r.foraDaColuna;
    if (!r.erro.isEmpty() || size_t(r.linhas.size()) != armazenado.composicao.size())
        return;
    const int codigo = calculado.servico.codigo;
    for (qsizetype i = 0; i < r.linhas.size(); ++i) {
        const LinhaArmazenada &antes = armazenado.composicao[size_t(i)];
        m_valores.clear();
        AcrescentarCustosLinha(m_valores, r.linhas.at(i));
        if (m_valores == antes.custos)
            continue;
        Row &linha = Linha(codigo);
        linha.push_back(QString(antes.tipo));
        linha.push_back(antes.item.fonte);
        linha.push_back(qint64(antes.item.codigo));
        Acrescentar(linha, m_valores);
        m_composicao.Alterar(linha);
    }

    // Computed analytic rows missing from the store are inserted and those that differ are
    // modified. Stored rows not among the computed ones are deleted. For example, computed {A, B}
    // against stored {B, C} inserts A, modifies B only if its values differ, and deletes C.
    m_presentes.clear();
    const auto comItem = [this, codigo](const ChaveItem &insumo) -> Row & {
        Row &linha = Linha(codigo);
        linha.push_back(insumo.fonte);
        linha.push_back(qint64(insumo.codigo));
        return linha;
    };
    for (const LinhaResumo &l : r.resumo) {
        m_presentes.insert(l.insumo);
        m_valores.clear();
        AcrescentarValoresResumo(m_valores, l);
        const auto antes = armazenado.resumo.constFind(l.insumo);
        if (antes != armazenado.resumo.cend() && *antes == m_valores)
            continue;
        Acrescentar(comItem(l.insumo), m_valores);
        if (antes == armazenado.resumo.cend())
            m_resumo.Inserir(m_linha);
        else
            m_resumo.Alterar(m_linha);
    }
    for (auto antes = armazenado.resumo.cbegin(); antes != armazenado.resumo.cend(); ++antes) {
        if (!m_presentes.contains(antes.key()))
            m_resumo.Excluir(comItem(antes.key()));
    }

    // Price totals are written only when the calculation marks the price as changed, and then only
    // if they differ from the stored totals.
    if (!calculado.precoAlterado)
        return;
    m_valores.clear();
    AcrescentarTotais(m_valores, r.totais);
    if (m_valores != armazenado.totais) {
        Acrescentar(Linha(codigo), m_valores);
        m_precos.Alterar(m_linha);
    }
}

// Runs only when answers are still due, which means Gravar did not read them all. Nothing may
// escape a destructor, so every exception is swallowed.
GravacaoLote::~GravacaoLote()
{
    if (m_respostas == 0)
        return;
    try {
        m_broker->DescartarAdiantadas();
    } catch (...) {
        // the connection is gone, and the answers with it
    }
}

// With `minimo` 0, every delta holding rows is sent; Adiantar returns false for an empty one. Each
// delta sent means one more answer to read.
void GravacaoLote::Enviar(data::ConnectionBroker &broker, qsizetype minimo)
{
    for (DeltaTabela *d : {&m_equipamentos, &m_niveis, &m_precos, &m_composicao, &m_resumo}) {
        if (d->aEnviar() >= minimo && d->Adiantar(broker)) {
            m_broker = &broker;
            ++m_respostas;
        }
    }
}

// The count drops before each read, so an answer whose read threw is not counted again. Only the
// first refusal is kept and thrown after the loop.
void GravacaoLote::Gravar(data::ConnectionBroker &broker)
{
    Enviar(broker, 0);
    // Every answer is read before any refusal goes on, so the connection stays in step.
    std::exception_ptr recusa;
    while (m_respostas > 0) {
        try {
            --m_respostas;
            DeltaTabela::Conferir(broker.ReceberAplicacao());
        } catch (const remote::ErroConexao &) {
            m_respostas = 0; // the answers went with the connection
            throw;
        } catch (...) {
            if (!recusa)
                recusa = std::current_exception();
        }
    }
    if (recusa)
        std::rethrow_exception(recusa);
}

// Sums each delta's total, which includes the rows already sent ahead.
qsizetype GravacaoLote::linhas() const
{
    return m_equipamentos.tamanho() + m_niveis.tamanho() + m_precos.tamanho()
        + m_composicao.tamanho() + m_resumo.tamanho();
}

} // namespace vosk::pricebase
