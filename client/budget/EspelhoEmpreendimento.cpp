/*
 * Reads the undertaking's datasets into an Empreendimento (the record, its inputs, its services
 * with their compositions and summaries, the works with their services and inputs, the BDI,
 * social-charge and local-admin sheets, the freights) and writes a calculated one back. Leitor
 * reads the current row by column name and Escritor writes into it only the values that differ,
 * both through a per-walk field cache keyed by the name's address. sincronizar matches a dataset's
 * rows to a list by key, deleting, updating and appending. Quieto keeps each touched dataset's
 * views silent and puts its cursor back afterwards. Writing goes in this order: the record, the
 * inputs, the services (each posted before its nested rows), the works with their budget rows,
 * then the sheets.
 */
#include "client/budget/EspelhoEmpreendimento.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/data/Valores.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbBdi.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbEncargoSocial.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoFrete.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"

#include <QHash>
#include <QSet>

#include <array>
#include <cmath>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;

namespace {

// A dataset's fields by column name, each found once per walk. A name is a column constant (a
// table header's, or one kept for the program's life): it is found again by its address, without
// a text made or compared.
class CamposPorNome
{
public:
    explicit CamposPorNome(const ClientDataSet &ds)
        : m_ds(ds)
    { }
    // Each call costs one hash lookup on the name's pointer. Two equal names at different
    // addresses get separate entries, each found once. A name the dataset lacks stays null in the
    // map and is searched for again at every call.
    Field *operator()(QLatin1String nome) const
    {
        // operator[] inserts a null slot the first time a name is seen; the reference fills that
        // slot with the field found below.
        Field *&f = m_campos[nome.data()];
        if (!f)
            f = m_ds.fieldByName(nome);
        return f;
    }

private:
    const ClientDataSet &m_ds;
    // This is mutable so that the const readers can still fill the cache.
    mutable QHash<const char *, Field *> m_campos;
};

// A number read once: empty, or its value.
std::optional<double> numero(const Field *f)
{
    // The value is read once and tested for null on that same value, so the test and the
    // conversion see the same data.
    const packet::Value v = f->value();
    return packet::isNull(v) ? std::nullopt : std::optional<double>(data::paraDouble(v));
}

// The current row of a dataset read by column name.
class Leitor
{
public:
    // This reads whatever row is current when a method is called. The caller positions the cursor
    // with setRecNo or withRecord.
    explicit Leitor(const ClientDataSet &ds)
        : m_campos(ds)
    { }
    const Field *campo(QLatin1String nome) const { return m_campos(nome); }
    double num(QLatin1String nome) const { return campo(nome)->asFloat(); }
    std::optional<double> opt(QLatin1String nome) const { return numero(campo(nome)); }
    int inteiro(QLatin1String nome) const { return int(campo(nome)->asInteger()); }
    QString txt(QLatin1String nome) const { return campo(nome)->asString(); }
    QChar letra(QLatin1String nome) const
    {
        // Only the first character is kept. An empty text gives a null QChar, which callers turn
        // into their defaults ('U', 'V', 'A').
        const QString s = txt(nome);
        return s.isEmpty() ? QChar() : s.at(0);
    }
    QDateTime data(QLatin1String nome) const
    {
        const Field *f = campo(nome);
        // A null date becomes an invalid QDateTime. Escritor::data treats an invalid QDateTime as
        // a clear, so a null date read and written back stays null.
        return f->isNull() ? QDateTime() : f->asDateTime();
    }
    ChaveItem chave(QLatin1String fonte, QLatin1String codigo) const
    {
        return {txt(fonte), inteiro(codigo)};
    }

private:
    CamposPorNome m_campos;
};

// Writes into the current row only the values that differ from what it holds; a browsed row is
// put into edit at the first difference (`editou` tells the caller to post it; cleared for the
// next row by the caller that reuses the writer).
class Escritor
{
public:
    explicit Escritor(ClientDataSet &ds)
        : m_ds(ds)
        , m_campos(ds)
    { }
    // This is set only when editar moved a browsed row into edit. A row already in insert (just
    // appended) or in edit leaves it false, so sincronizar posts by the dataset's state rather
    // than by this flag.
    bool editou = false;

    void num(QLatin1String nome, double v)
    {
        Field *f = campo(nome);
        const std::optional<double> atual = numero(f);
        // A null column is always written. Otherwise a change under 1e-9 leaves the row untouched:
        // a stored 10.0 against 10.0000000001 causes no edit.
        if (!atual || std::abs(*atual - v) > 1e-9) {
            editar();
            data::GravarArredondado(*f, v);
        }
    }
    // An empty optional clears the column, and does so only if the column holds a value.
    void opt(QLatin1String nome, const std::optional<double> &v)
    {
        if (v) {
            num(nome, *v);
            return;
        }
        Field *f = campo(nome);
        if (!f->isNull()) {
            editar();
            f->clear();
        }
    }
    void inteiro(QLatin1String nome, int v)
    {
        Field *f = campo(nome);
        // A null column is written even when v is 0, so a null never counts as equal to zero.
        if (f->isNull() || f->asInteger() != v) {
            editar();
            f->setAsInteger(v);
        }
    }
    void txt(QLatin1String nome, const QString &v)
    {
        Field *f = campo(nome);
        // A null column counts as equal to an empty text, so there is no edit. A stored "a"
        // against an empty v writes an empty string, not a null; txtNulo is the one that clears.
        if (f->isNull() ? !v.isEmpty() : f->asString() != v) {
            editar();
            f->setAsString(v);
        }
    }
    // An optional text column: empty is null.
    void txtNulo(QLatin1String nome, const QString &v)
    {
        Field *f = campo(nome);
        // An empty value clears the column only if it holds something; any other value goes
        // through txt's comparison.
        if (v.isEmpty()) {
            if (!f->isNull()) {
                editar();
                f->clear();
            }
            return;
        }
        txt(nome, v);
    }
    // A null QChar leaves the column null; any other letter is stored as a one-character text.
    void letra(QLatin1String nome, QChar v) { txtNulo(nome, v.isNull() ? QString() : QString(v)); }
    void data(QLatin1String nome, const QDateTime &v)
    {
        Field *f = campo(nome);
        if (!v.isValid()) {
            if (!f->isNull()) {
                editar();
                f->clear();
            }
            return;
        }
        // Dates compare as QDateTime, so the same instant given with a different time spec is not
        // treated as a difference.
        if (f->isNull() || f->asDateTime() != v) {
            editar();
            f->setAsDateTime(v);
        }
    }
    void chave(QLatin1String fonte, QLatin1String codigo, const ChaveItem &c)
    {
        // The source is written before the code. On a matched row both are already equal, so the
        // key itself never starts an edit.
        txt(fonte, c.fonte);
        inteiro(codigo, c.codigo);
    }

private:
    Field *campo(QLatin1String nome) const { return m_campos(nome); }
    // This acts only from Browse. In Insert or Edit the row is already writable, and editou is
    // left as it was.
    void editar()
    {
        if (m_ds.state() == data::DataSetState::Browse) {
            m_ds.edit();
            editou = true;
        }
    }
    ClientDataSet &m_ds;
    CamposPorNome m_campos;
};

// The dataset's views told nothing until the guard ends, and its cursor back where it was.
class Quieto
{
public:
    // The row number is taken before the views are silenced. An inactive dataset records 0, so
    // nothing is restored later.
    explicit Quieto(ClientDataSet &ds)
        : m_ds(ds)
        , m_recNo(ds.active() ? ds.recNo() : 0)
        , m_quieto(ds)
    { }
    ~Quieto()
    {
        // The row is restored only if it still exists. After deletes shrink a dataset of 5 rows to
        // 3, a saved row 4 is left wherever the walk ended.
        if (m_ds.active() && m_recNo > 0 && m_recNo <= m_ds.recordCount())
            m_ds.setRecNo(m_recNo);
    }
    Quieto(const Quieto &) = delete;
    Quieto &operator=(const Quieto &) = delete;

private:
    ClientDataSet &m_ds;
    int m_recNo;
    data::ControlesDesligados m_quieto; // the views wake after the cursor is back
};

// The rows of `ds` brought in line with `itens`, matched by key: rows whose key is not among
// them are deleted, the others written (only what differs), the missing ones appended with
// `novo` filling their link columns first.
// `e` writes into `ds` (kept by callers that bring many lists into one nested dataset).
template<class T, class FChave, class FLer, class FEscrever, class FNovo>
void sincronizar(ClientDataSet &ds, Escritor &e, const QList<T> &itens, FChave chaveDe,
    FLer chaveDaLinha, FEscrever escrever, FNovo novo)
{
    // An inactive dataset is left alone and the list is ignored.
    if (!ds.active())
        return;
    using Chave = decltype(chaveDe(itens.front()));
    QHash<Chave, qsizetype> posicao;
    posicao.reserve(itens.size());
    // With equal keys in the list, the later index overwrites the earlier one in the map, so the
    // last item is the one matched to a stored row.
    for (qsizetype i = 0; i < itens.size(); ++i)
        posicao.insert(chaveDe(itens.at(i)), i);
    QSet<qsizetype> vistos;
    // The walk runs from the last row down, so deleting row r leaves rows 1 to r-1 at their
    // numbers. With 5 rows, deleting row 3 does not move rows 1 and 2.
    for (int r = ds.recordCount(); r >= 1; --r) {
        ds.setRecNo(r);
        const auto i = posicao.constFind(chaveDaLinha());
        // A second stored row whose key was already matched is deleted, so duplicate stored keys
        // collapse to one row.
        if (i == posicao.constEnd() || vistos.contains(*i)) {
            ds.deleteRecord();
            continue;
        }
        vistos.insert(*i);
        // The flag is cleared per row because the same writer is reused for every row and every
        // nested dataset.
        e.editou = false;
        escrever(e, itens.at(*i));
        // Only rows escrever put into edit are posted; a row whose values all matched stays in
        // Browse and sends nothing.
        if (ds.state() != data::DataSetState::Browse)
            ds.post();
    }
    // Items no stored row matched are appended after the existing rows, in list order.
    for (qsizetype i = 0; i < itens.size(); ++i) {
        if (vistos.contains(i))
            continue;
        ds.append();
        e.editou = false;
        // novo runs first so the link columns are set before the values. After append the row is
        // in Insert, so no write calls edit.
        novo(e);
        escrever(e, itens.at(i));
        if (ds.state() != data::DataSetState::Browse)
            ds.post();
    }
}

// This overload is for a single-level dataset. Its writer and field cache last only for this call.
template<class T, class FChave, class FLer, class FEscrever, class FNovo>
void sincronizar(ClientDataSet &ds, const QList<T> &itens, FChave chaveDe, FLer chaveDaLinha,
    FEscrever escrever, FNovo novo)
{
    Escritor e(ds);
    sincronizar(ds, e, itens, chaveDe, chaveDaLinha, escrever, novo);
}

// --- inputs (the undertaking's and the works')

InsumoOrcamento lerInsumo(const Leitor &l, bool doEmpreendimento)
{
    // doEmpreendimento says whether the row is from the undertaking's inputs. The responsible
    // person and the last revision are read only for those; the works' inputs leave them default.
    InsumoOrcamento i;
    i.fonte = l.txt(tb_fonte::font_sg_fonte);
    i.codigo = l.inteiro(tb_insumo::insu_nr_codigo);
    i.tipo = l.letra(tb_empreendimento_insumo::insu_in_tipo);
    i.quantidade = l.num(tb_empreendimento_insumo::insu_qn_total);
    i.custoUnitario = l.num(tb_empreendimento_insumo::insu_vl_custo_unitario);
    i.quantidadeProdutiva = l.num(tb_composicao_resumo::insu_qn_produtiva);
    i.custoProdutivo = l.num(tb_empreendimento_insumo::insu_vl_custo_produtivo);
    i.quantidadeImprodutiva = l.num(tb_composicao_resumo::insu_qn_improdutiva);
    i.custoImprodutivo = l.num(tb_empreendimento_insumo::insu_vl_custo_improdutivo);
    i.total = l.num(tb_empreendimento_insumo::insu_vl_total);
    i.percentual = l.num(tb_empreendimento_insumo::insu_pr_total);
    i.descricao = l.txt(tb_insumo::insu_tx_descricao);
    i.unidade = l.txt(tb_insumo::insu_sg_unidade);
    // These two columns are read only for the undertaking's inputs.
    if (doEmpreendimento) {
        i.responsavel = l.txt(tb_insumo::insu_tx_responsavel);
        i.ultimaRevisao = l.data(tb_insumo::insu_dt_ult_revisao);
    }
    return i;
}

void escreverInsumo(Escritor &e, const InsumoOrcamento &i, bool doEmpreendimento)
{
    // The key comes first. Its columns match on a stored row and are filled on an appended one.
    e.chave(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo, {i.fonte, i.codigo});
    e.txt(tb_insumo::insu_tx_descricao, i.descricao);
    e.txt(tb_insumo::insu_sg_unidade, i.unidade);
    e.letra(tb_empreendimento_insumo::insu_in_tipo, i.tipo);
    e.num(tb_empreendimento_insumo::insu_qn_total, i.quantidade);
    e.num(tb_empreendimento_insumo::insu_vl_custo_unitario, i.custoUnitario);
    e.num(tb_composicao_resumo::insu_qn_produtiva, i.quantidadeProdutiva);
    e.num(tb_empreendimento_insumo::insu_vl_custo_produtivo, i.custoProdutivo);
    e.num(tb_composicao_resumo::insu_qn_improdutiva, i.quantidadeImprodutiva);
    e.num(tb_empreendimento_insumo::insu_vl_custo_improdutivo, i.custoImprodutivo);
    e.num(tb_empreendimento_insumo::insu_vl_total, i.total);
    e.num(tb_empreendimento_insumo::insu_pr_total, i.percentual);
    // These two are written only for the undertaking's inputs; the works' input rows keep these
    // columns untouched.
    if (doEmpreendimento) {
        e.txtNulo(tb_insumo::insu_tx_responsavel, i.responsavel);
        e.data(tb_insumo::insu_dt_ult_revisao, i.ultimaRevisao);
    }
}

// The Leitor is passed in, so a caller walking works reuses one field cache for every work's
// inputs.
QList<InsumoOrcamento> lerInsumos(ClientDataSet &ds, const Leitor &l, bool doEmpreendimento)
{
    QList<InsumoOrcamento> insumos;
    // An inactive dataset gives an empty list.
    if (!ds.active())
        return insumos;
    insumos.reserve(ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { insumos.append(lerInsumo(l, doEmpreendimento)); });
    return insumos;
}

ChaveItem chaveInsumo(const InsumoOrcamento &i)
{
    // This is the key sincronizar matches input rows by: source and code, with no type.
    return {i.fonte, i.codigo};
}

// --- services

// Six money columns by category: equipment, material, labour, social charges, third parties,
// and the unit value (a service's costs or prices) or the others (category totals). Their names
// are kept for the program's life, as column constants.
struct SeisColunas
{
    // The names are owned here and the instances are function statics. operator[] therefore always
    // hands out the same addresses, which is what CamposPorNome keys its cache on.
    std::array<QByteArray, 6> nomes;
    QLatin1String operator[](size_t i) const { return QLatin1String(nomes[i]); }
    static constexpr size_t size() { return 6; }
};
SeisColunas seisColunas(const QString &inicio, const char *ultima)
{
    // Each name is the prefix followed by a fixed ending, so the prefix "p_" gives "p_equipamento"
    // up to "p_" plus ultima.
    const auto nome
        = [&inicio](const char *fim) { return (inicio + QLatin1String(fim)).toLatin1(); };
    return {{nome("equipamento"), nome("material"), nome("maodeobra"), nome("encargosocial"),
        nome("terceiro"), nome(ultima)}};
}
const SeisColunas &ColunasCusto()
{
    // A static local is built once, on the first call, and kept for the program's life.
    static const SeisColunas c = seisColunas(tb_empreendimento_servico::PrefixoCusto, "unitario");
    return c;
}
const SeisColunas &ColunasPreco()
{
    static const SeisColunas c = seisColunas(tb_empreendimento_servico::PrefixoPreco, "unitario");
    return c;
}
const SeisColunas &CategoriasEmpreendimento()
{
    // The category columns add "_vl_total_" after the table's prefix and end in "outros" rather
    // than "unitario".
    static const SeisColunas c
        = seisColunas(tb_empreendimento::PrefixoCategorias + QLatin1String("_vl_total_"), "outros");
    return c;
}
const SeisColunas &CategoriasObra()
{
    static const SeisColunas c = seisColunas(
        tb_empreendimento_obra::PrefixoCategorias + QLatin1String("_vl_total_"), "outros");
    return c;
}

void escreverSeis(Escritor &e, const SeisColunas &c, const std::array<double, 6> &v)
{
    // The value at index i goes to column i, so the array's order must follow SeisColunas':
    // equipment, material, labour, charges, third parties, last.
    for (size_t i = 0; i < c.size(); ++i)
        e.num(c[i], v[i]);
}

ValoresServico lerValores(const Leitor &l, const SeisColunas &c)
{
    ValoresServico v;
    v.equipamento = l.num(c[0]);
    v.material = l.num(c[1]);
    v.maodeobra = l.num(c[2]);
    v.encargoSocial = l.num(c[3]);
    v.terceiro = l.num(c[4]);
    // Index 5 is the unit column for both the cost and the price sets.
    v.unitario = l.num(c[5]);
    return v;
}

void escreverValores(Escritor &e, const SeisColunas &c, const ValoresServico &v)
{
    escreverSeis(
        e, c, {v.equipamento, v.material, v.maodeobra, v.encargoSocial, v.terceiro, v.unitario});
}

CustosArmazenados lerCustos(const Leitor &l)
{
    // Compositions and summaries share these six composition cost columns.
    CustosArmazenados c;
    c.unitario = l.num(tb_composicao::comp_vl_custo_unitario);
    c.encargo = l.num(tb_composicao::comp_vl_custo_encargo);
    c.produtivo = l.num(tb_composicao::comp_vl_custo_produtivo);
    c.improdutivo = l.num(tb_composicao::comp_vl_custo_improdutivo);
    c.total = l.num(tb_composicao::comp_vl_custo_total);
    c.totalEncargo = l.num(tb_composicao::comp_vl_total_encargo);
    return c;
}

void escreverCustos(Escritor &e, const CustosArmazenados &c)
{
    e.num(tb_composicao::comp_vl_custo_unitario, c.unitario);
    e.num(tb_composicao::comp_vl_custo_encargo, c.encargo);
    e.num(tb_composicao::comp_vl_custo_produtivo, c.produtivo);
    e.num(tb_composicao::comp_vl_custo_improdutivo, c.improdutivo);
    e.num(tb_composicao::comp_vl_custo_total, c.total);
    e.num(tb_composicao::comp_vl_total_encargo, c.totalEncargo);
}

ComposicaoEmpreendimento lerComposicao(const Leitor &l)
{
    ComposicaoEmpreendimento c;
    c.tipo = l.letra(tb_composicao::comp_in_tipo);
    c.item = l.chave(tb_composicao::comp_sg_fonte, tb_composicao::comp_nr_codigo);
    c.quantidade = l.num(tb_composicao::comp_qn_quantidade);
    c.produtividade = l.num(tb_composicao::comp_vl_produtividade);
    c.improdutividade = l.num(tb_composicao::comp_vl_improdutividade);
    c.insumo = l.letra(tb_composicao::comp_in_insumo);
    c.custos = lerCustos(l);
    return c;
}

void escreverComposicao(Escritor &e, const ComposicaoEmpreendimento &c)
{
    e.letra(tb_composicao::comp_in_tipo, c.tipo);
    e.chave(tb_composicao::comp_sg_fonte, tb_composicao::comp_nr_codigo, c.item);
    e.num(tb_composicao::comp_qn_quantidade, c.quantidade);
    e.num(tb_composicao::comp_vl_produtividade, c.produtividade);
    e.num(tb_composicao::comp_vl_improdutividade, c.improdutividade);
    e.letra(tb_composicao::comp_in_insumo, c.insumo);
    escreverCustos(e, c.custos);
}

ResumoEmpreendimento lerResumo(const Leitor &l)
{
    ResumoEmpreendimento r;
    r.insumo = l.chave(tb_composicao_resumo::font_sg_fonte_insu, tb_insumo::insu_nr_codigo);
    // A summary's type comes from the composition's input-flag column, not from comp_in_tipo.
    r.tipo = l.letra(tb_composicao::comp_in_insumo);
    r.quantidade = l.num(tb_composicao_resumo::insu_qn_quantidade);
    r.produtiva = l.num(tb_composicao_resumo::insu_qn_produtiva);
    r.improdutiva = l.num(tb_composicao_resumo::insu_qn_improdutiva);
    r.custos = lerCustos(l);
    return r;
}

void escreverResumo(Escritor &e, const ResumoEmpreendimento &r)
{
    e.chave(tb_composicao_resumo::font_sg_fonte_insu, tb_insumo::insu_nr_codigo, r.insumo);
    e.letra(tb_composicao::comp_in_insumo, r.tipo);
    e.num(tb_composicao_resumo::insu_qn_quantidade, r.quantidade);
    e.num(tb_composicao_resumo::insu_qn_produtiva, r.produtiva);
    e.num(tb_composicao_resumo::insu_qn_improdutiva, r.improdutiva);
    escreverCustos(e, r.custos);
}

// Every row of `ds` read with `l` (kept by callers that read a nested dataset under each of its
// master's rows: its fields stay the same).
template<class T, class F> QList<T> lerTodas(ClientDataSet &ds, const Leitor &l, F ler)
{
    // An inactive dataset gives an empty list.
    QList<T> lista;
    if (!ds.active())
        return lista;
    lista.reserve(ds.recordCount());
    // Rows are visited through withRecord. For a nested dataset these are the rows under the
    // master row that is current at the time of the call.
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { lista.append(ler(l)); });
    return lista;
}

template<class T, class F> QList<T> lerTodas(ClientDataSet &ds, F ler)
{
    // This builds a fresh Leitor for a dataset that is read only once.
    return lerTodas<T>(ds, Leitor(ds), ler);
}

ServicoEmpreendimento lerServico(const Leitor &l)
{
    ServicoEmpreendimento s;
    s.chave = l.chave(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo);
    s.descricao = l.txt(tb_servico::serv_tx_descricao);
    s.unidade = l.txt(tb_servico::serv_sg_unidade);
    s.grupo = l.inteiro(tb_grupo_servico::gpsv_nr_codigo);
    s.nivel = l.inteiro(tb_servico::serv_nr_nivel);
    const QChar padrao = l.letra(tb_empreendimento_servico::serv_in_padrao);
    // A null standard flag is read as 'U'. Writing the service back then stores 'U' where the
    // column was null.
    s.padrao = padrao.isNull() ? u'U' : padrao;
    s.producaoEquipe = l.num(tb_empreendimento_servico::serv_vl_prod_equipe);
    s.incorporacao = l.data(tb_empreendimento_servico::serv_dt_incorporacao);
    s.revisao = l.inteiro(tb_empreendimento_servico::serv_nr_revisao);
    s.responsavel = l.txt(tb_empreendimento_servico::serv_nm_responsavel);
    s.ultimaRevisao = l.data(tb_servico::serv_dt_ult_revisao);
    s.custo = lerValores(l, ColunasCusto());
    s.preco = lerValores(l, ColunasPreco());
    s.quantidadeTotal = l.num(tb_empreendimento_servico::serv_qn_total);
    s.valorTotal = l.num(tb_empreendimento_servico::serv_vl_total);
    s.percentualTotal = l.num(tb_empreendimento_servico::serv_pr_total);
    // The item number is read from the budget-row column of the same name.
    s.numeroItem = l.txt(tb_empreendimento_obra_orca::orca_nr_item);
    return s;
}

void escreverServico(Escritor &e, const ServicoEmpreendimento &s)
{
    e.chave(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo, s.chave);
    e.txt(tb_servico::serv_tx_descricao, s.descricao);
    e.txt(tb_servico::serv_sg_unidade, s.unidade);
    e.inteiro(tb_grupo_servico::gpsv_nr_codigo, s.grupo);
    e.inteiro(tb_servico::serv_nr_nivel, s.nivel);
    // The padrao read as 'U' for a null column is written here as 'U', so the null does not
    // survive a round trip.
    e.letra(tb_empreendimento_servico::serv_in_padrao, s.padrao);
    e.num(tb_empreendimento_servico::serv_vl_prod_equipe, s.producaoEquipe);
    e.data(tb_empreendimento_servico::serv_dt_incorporacao, s.incorporacao);
    e.inteiro(tb_empreendimento_servico::serv_nr_revisao, s.revisao);
    // The responsible person and the item number use txtNulo, so an empty value clears the column
    // instead of storing an empty text.
    e.txtNulo(tb_empreendimento_servico::serv_nm_responsavel, s.responsavel);
    e.data(tb_servico::serv_dt_ult_revisao, s.ultimaRevisao);
    escreverValores(e, ColunasCusto(), s.custo);
    escreverValores(e, ColunasPreco(), s.preco);
    e.num(tb_empreendimento_servico::serv_qn_total, s.quantidadeTotal);
    e.num(tb_empreendimento_servico::serv_vl_total, s.valorTotal);
    e.num(tb_empreendimento_servico::serv_pr_total, s.percentualTotal);
    e.txtNulo(tb_empreendimento_obra_orca::orca_nr_item, s.numeroItem);
}

// A work's service row holds a single unit cost instead of the six-column cost and price sets.
ServicoObra lerServicoObra(const Leitor &l)
{
    ServicoObra s;
    s.chave = l.chave(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo);
    s.descricao = l.txt(tb_servico::serv_tx_descricao);
    s.unidade = l.txt(tb_servico::serv_sg_unidade);
    s.custoUnitario = l.num(tb_empreendimento_servico::serv_vl_custo_unitario);
    s.numeroItem = l.txt(tb_empreendimento_obra_orca::orca_nr_item);
    s.quantidadeTotal = l.num(tb_empreendimento_servico::serv_qn_total);
    s.valorTotal = l.num(tb_empreendimento_servico::serv_vl_total);
    s.percentualTotal = l.num(tb_empreendimento_servico::serv_pr_total);
    return s;
}

void escreverServicoObra(Escritor &e, const ServicoObra &s)
{
    e.chave(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo, s.chave);
    e.txt(tb_servico::serv_tx_descricao, s.descricao);
    e.txt(tb_servico::serv_sg_unidade, s.unidade);
    e.num(tb_empreendimento_servico::serv_vl_custo_unitario, s.custoUnitario);
    e.txtNulo(tb_empreendimento_obra_orca::orca_nr_item, s.numeroItem);
    e.num(tb_empreendimento_servico::serv_qn_total, s.quantidadeTotal);
    e.num(tb_empreendimento_servico::serv_vl_total, s.valorTotal);
    e.num(tb_empreendimento_servico::serv_pr_total, s.percentualTotal);
}

// --- cost sheets

LinhaBDIEmpreendimento lerBDI(const Leitor &l)
{
    LinhaBDIEmpreendimento b;
    // The item number is the key escreverPlanilha matches BDI rows by.
    b.numero = l.txt(tb_bdi::bdii_nr_item);
    b.unidade = l.txt(tb_bdi::bdii_sg_unidade);
    b.tipo = l.letra(tb_bdi::bdii_in_tipo);
    b.grupoIncidencia = l.num(tb_bdi::bdii_vl_incidencia);
    b.percentual = l.opt(tb_bdi::bdii_pr_incidencia);
    b.insumo = l.chave(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo);
    b.quantidade = l.opt(tb_bdi::bdii_qn_quantidade);
    b.prazo = l.opt(tb_bdi::bdii_nr_prazo);
    b.total = l.opt(tb_bdi::bdii_vl_total);
    return b;
}

// Only the incidence, the percentage and the total are written. Every other column of a BDI row
// stays as stored.
void escreverBDI(Escritor &e, const LinhaBDIEmpreendimento &b)
{
    e.num(tb_bdi::bdii_vl_incidencia, b.grupoIncidencia);
    e.opt(tb_bdi::bdii_pr_incidencia, b.percentual);
    e.opt(tb_bdi::bdii_vl_total, b.total);
}

// The item is the key used when writing the sheet back.
LinhaEncargo lerEncargo(const Leitor &l)
{
    LinhaEncargo x;
    x.item = l.txt(tb_encargo_social::enci_nr_item);
    x.descricao = l.txt(tb_encargo_social::enci_tx_descricao);
    x.unidade = l.txt(tb_encargo_social::enci_sg_unidade);
    x.formula = l.txt(tb_encargo_social::enci_tx_formula);
    x.valor = l.opt(tb_encargo_social::enci_vl_item);
    x.sinal = l.txt(tb_encargo_social::enci_in_sinal);
    x.fonte = l.txt(tb_fonte::font_sg_fonte);
    x.insumo = l.inteiro(tb_insumo::insu_nr_codigo);
    return x;
}

// Of a social-charge row, only the formula and the value are written; the formula clears when
// empty.
void escreverEncargo(Escritor &e, const LinhaEncargo &x)
{
    e.txtNulo(tb_encargo_social::enci_tx_formula, x.formula);
    e.opt(tb_encargo_social::enci_vl_item, x.valor);
}

LinhaAdminLocal lerAdminLocal(const Leitor &l)
{
    LinhaAdminLocal a;
    a.codigo = l.inteiro(tb_admin_local::adlc_nr_codigo);
    a.numero = l.txt(tb_admin_local::adlc_nr_item);
    a.fonte = l.txt(tb_fonte::font_sg_fonte);
    a.insumoServico = l.letra(tb_admin_local::adlc_in_item);
    a.codigoInsumoServico = l.inteiro(tb_admin_local::adlc_nr_cod_insu_serv);
    a.descricao = l.txt(tb_admin_local::adlc_tx_descricao);
    a.unidade = l.txt(tb_admin_local::adlc_sg_unidade);
    a.quantidade = l.opt(tb_admin_local::adlc_qn_quantidade);
    a.prazo = l.opt(tb_admin_local::adlc_nr_prazo);
    a.valorUnitario = l.opt(tb_admin_local::adlc_vl_unitario);
    a.total = l.num(tb_admin_local::adlc_vl_total);
    const QChar tipo = l.letra(tb_admin_local::adlc_in_tipo_valor);
    // A null value type is read as 'V'.
    a.tipoValor = tipo.isNull() ? u'V' : tipo;
    return a;
}

// Only the description, unit, unit value and total are written. The code, item, source and value
// type stay as stored.
void escreverAdminLocal(Escritor &e, const LinhaAdminLocal &a)
{
    e.txt(tb_admin_local::adlc_tx_descricao, a.descricao);
    e.txtNulo(tb_admin_local::adlc_sg_unidade, a.unidade);
    e.opt(tb_admin_local::adlc_vl_unitario, a.valorUnitario);
    e.num(tb_admin_local::adlc_vl_total, a.total);
}

// A sheet's rows written where they differ and deleted when gone (the calculation adds none).
template<class T, class FChave, class FLer, class FEscrever>
void escreverPlanilha(
    ClientDataSet &ds, const QList<T> &linhas, FChave chaveDe, FLer ler, FEscrever escrever)
{
    // An inactive sheet is left alone.
    if (!ds.active())
        return;
    Quieto quieto(ds);
    const Leitor l(ds);
    // A row's key is found by reading the whole row and keying it the same way as the list. The
    // empty novo fills no link column on any row appended.
    sincronizar(
        ds, linhas, chaveDe, [&] { return chaveDe(ler(l)); }, escrever, [](Escritor &) {});
}

void escreverCategorias(Escritor &e, const SeisColunas &c, const TotaisCategoria &t)
{
    // The order equipment, material, labour, charges, third parties, others must match the
    // SeisColunas order.
    escreverSeis(
        e, c, {t.equipamento, t.material, t.maoDeObra, t.encargoSocial, t.terceiro, t.outros});
}

void escreverObra(Escritor &e, const ObraOrcamento &o)
{
    // Without a factor, the stored multiplier is left as it is.
    if (o.fator)
        e.inteiro(tb_empreendimento_obra::obra_nr_fator_multiplicador, *o.fator);
    e.num(tb_empreendimento_obra::obra_vl_custo_bruto, o.custoBruto);
    e.num(tb_empreendimento_obra::obra_vl_custo_direto_unico, o.custoDiretoUnico);
    e.num(tb_empreendimento_obra::obra_vl_faturamento_unicio, o.faturamentoUnico);
    e.num(tb_empreendimento_obra::obra_vl_custo_direto, o.custoDireto);
    e.num(tb_empreendimento_obra::obra_vl_faturamento, o.faturamento);
    e.num(tb_empreendimento_obra::obra_pr_total, o.percentual);
    e.num(tb_empreendimento_obra::obra_vl_custo_metro2, o.custoMetro2);
    e.num(tb_empreendimento_obra::obra_vl_preco_metro2, o.precoMetro2);
    escreverCategorias(e, CategoriasObra(), o.categorias);
}

// This links a work's appended service or input row to the undertaking and the work.
void novaLinhaObra(Escritor &e, int empreendimento, int obra)
{
    e.inteiro(tb_empreendimento::empr_nr_codigo, empreendimento);
    e.inteiro(tb_empreendimento_obra::obra_nr_codigo, obra);
}

} // namespace

Empreendimento LerEmpreendimento(
    const ConjuntosEmpreendimento &c, double bdi, const ConfiguracaoCalculo &configuracao)
{
    // The configuration and the budget are filled even when the record is empty or inactive; in
    // that case nothing else is read.
    Empreendimento emp;
    emp.fontePadrao = configuracao.fontePadrao;
    emp.fontesEstaticas = configuracao.fontesEstaticas;
    emp.precosComplementares = configuracao.precosComplementares;
    emp.orcamento = LerOrcamento(c, bdi);
    ClientDataSet &e = *c.cdsCadastro;
    if (!e.active() || e.isEmpty())
        return emp;
    const Leitor r(e);
    emp.periodo = {r.inteiro(tb_periodo::peri_nr_ano), r.inteiro(tb_periodo::peri_nr_mes),
        r.inteiro(tb_periodo::peri_nr_ordem)};
    // A null BDI or social-charge type is read as 'A'.
    const auto tipo = [&r](QLatin1String campo) {
        const QChar t = r.letra(campo);
        return t.isNull() ? QChar(u'A') : t;
    };
    emp.tipoBDI = tipo(tb_empreendimento::empr_in_bdi);
    emp.tipoEncargo = tipo(tb_empreendimento::empr_in_encargo_social);
    emp.tipoEncargo2 = tipo(tb_empreendimento::empr_in_encargo_social2);
    // A stored count below 1 becomes 1, so a schedule always has at least one period.
    emp.periodosCronograma = std::max(1, r.inteiro(tb_empreendimento::empr_nr_periodo_cronograma));
    emp.totalHH = r.num(tb_empreendimento::empr_vl_total_hh);
    emp.totalHH2 = r.num(tb_empreendimento::empr_vl_total_hh2);

    // true marks these as the undertaking's inputs, so the responsible person and the last
    // revision are read too.
    emp.orcamento.insumos
        = lerInsumos(*c.cdsEmpreendimentoInsumo, Leitor(*c.cdsEmpreendimentoInsumo), true);
    emp.planilhaBDI = lerTodas<LinhaBDIEmpreendimento>(*c.cdsEmpreendimentoBDI, lerBDI);
    LerEncargosSociais(c, emp);
    ClientDataSet *admin[] = {c.cdsEmpreendimentoAdminLocal01, c.cdsEmpreendimentoAdminLocal02,
        c.cdsEmpreendimentoAdminLocal03};
    // The three local-admin sheets go to indexes 0 to 2 in the order listed above.
    for (int i = 0; i < 3; ++i)
        emp.adminLocal[size_t(i)] = lerTodas<LinhaAdminLocal>(*admin[i], lerAdminLocal);
    // A freight pairs two input keys and records the work and budget row codes it belongs to.
    emp.fretes = lerTodas<ParFrete>(*c.cdsEmpreendimentoFrete, [](const Leitor &l) {
        ParFrete p;
        p.insumo1 = l.chave(tb_insumo_frete::font_sg_fonte_1, tb_insumo_frete::insu_nr_codigo_1);
        p.insumo2 = l.chave(tb_insumo_frete::font_sg_fonte_2, tb_insumo_frete::insu_nr_codigo_2);
        p.obra = l.inteiro(tb_empreendimento_obra::obra_nr_codigo);
        p.linhaOrcamento = l.inteiro(tb_empreendimento_obra_orca::orca_nr_codigo);
        return p;
    });

    ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
    if (servicos.active()) {
        // The compositions' and summaries' views still while each service's rows are read, told
        // once after the services' cursor is back.
        const data::ControlesDesligados composicao(*c.cdsEmpreendimentoComposicao);
        const data::ControlesDesligados resumo(*c.cdsEmpreendimentoComposicaoResumo);
        Quieto quieto(servicos);
        const Leitor l(servicos);
        const Leitor lc(*c.cdsEmpreendimentoComposicao);
        const Leitor lr(*c.cdsEmpreendimentoComposicaoResumo);
        emp.servicos.reserve(servicos.recordCount());
        // Rows are numbered from 1. The compositions and summaries are read right after each
        // service becomes current, so they give that service's rows.
        for (int i = 1; i <= servicos.recordCount(); ++i) {
            servicos.setRecNo(i);
            ServicoEmpreendimento s = lerServico(l);
            s.composicao = lerTodas<ComposicaoEmpreendimento>(
                *c.cdsEmpreendimentoComposicao, lc, lerComposicao);
            s.resumo = lerTodas<ResumoEmpreendimento>(
                *c.cdsEmpreendimentoComposicaoResumo, lr, lerResumo);
            emp.servicos.append(std::move(s));
        }
    }

    // The works' services and their inputs with descriptions, in the works' order.
    ClientDataSet &obras = *c.cdsObra;
    if (obras.active() && !obras.isEmpty()) {
        const data::ControlesDesligados servicosObra(*c.cdsEmpreendimentoObraServico);
        const data::ControlesDesligados insumosObra(*c.cdsEmpreendimentoObraInsumo);
        const data::ControlesDesligados cronograma(*c.cdsEmpreendimentoObraCronograma);
        Quieto quieto(obras);
        // The budget rows move with the works, so their cursor is restored too.
        Quieto quietoOrcamento(*c.cdsOrcamento);
        const Leitor ls(*c.cdsEmpreendimentoObraServico);
        const Leitor li(*c.cdsEmpreendimentoObraInsumo);
        // The i-th work row fills the i-th work of the budget, so this relies on LerOrcamento
        // listing works in the dataset's order. With 4 rows and 3 works, only the first 3 rows are
        // read.
        for (int i = 1; i <= obras.recordCount() && i <= emp.orcamento.obras.size(); ++i) {
            obras.setRecNo(i);
            ObraOrcamento &obra = emp.orcamento.obras[i - 1];
            obra.servicos
                = lerTodas<ServicoObra>(*c.cdsEmpreendimentoObraServico, ls, lerServicoObra);
            obra.insumos = lerInsumos(*c.cdsEmpreendimentoObraInsumo, li, false);
        }
    }
    return emp;
}

void LerEncargosSociais(const ConjuntosEmpreendimento &c, Empreendimento &emp)
{
    // Both charge sheets are read even when the record is empty; only the percentages need the
    // record.
    emp.encargos = lerTodas<LinhaEncargo>(*c.cdsEmpreendimentoEncargoSocial, lerEncargo);
    emp.encargos2 = lerTodas<LinhaEncargo>(*c.cdsEmpreendimentoEncargoSocial2, lerEncargo);
    const ClientDataSet &e = *c.cdsCadastro;
    if (!e.active() || e.isEmpty())
        return;
    const Leitor r(e);
    emp.orcamento.encargoSocial = r.num(tb_empreendimento::empr_pr_encargo_social);
    emp.encargoSocial2 = r.num(tb_empreendimento::empr_pr_encargo_social2);
}

void EscreverEmpreendimento(
    const ConjuntosEmpreendimento &c, const Empreendimento &d, const Orcamento *lido)
{
    ClientDataSet &e = *c.cdsCadastro;
    // An empty or inactive record means no dataset is written at all.
    if (!e.active() || e.isEmpty())
        return;
    // This code fills the link column of every appended row below.
    const int empreendimento = int(e.fieldByName(tb_empreendimento::empr_nr_codigo)->asInteger());
    const Orcamento &o = d.orcamento;
    {
        // This writes the undertaking's percentages, admin totals and cost totals into its record,
        // only where they differ.
        Escritor r(e);
        r.num(tb_empreendimento::empr_pr_bdi, o.bdi);
        r.num(tb_empreendimento::empr_pr_encargo_social, o.encargoSocial);
        r.num(tb_empreendimento::empr_pr_encargo_social2, d.encargoSocial2);
        r.num(tb_empreendimento::empr_vl_admin_local_01, o.adminLocal[0]);
        r.num(tb_empreendimento::empr_vl_admin_local_02, o.adminLocal[1]);
        r.num(tb_empreendimento::empr_vl_admin_local_03, o.adminLocal[2]);
        r.num(tb_empreendimento::empr_vl_total_hh, d.totalHH);
        r.num(tb_empreendimento::empr_vl_custo_bruto, o.custoBruto);
        r.num(tb_empreendimento::empr_vl_custo_direto, o.custoDireto);
        r.num(tb_empreendimento::empr_vl_faturamento, o.faturamento);
        escreverCategorias(r, CategoriasEmpreendimento(), o.categorias);
    }

    // Appended input and service rows get the undertaking's code.
    const auto nova = [empreendimento](Escritor &x) {
        x.inteiro(tb_empreendimento::empr_nr_codigo, empreendimento);
    };
    {
        ClientDataSet &ds = *c.cdsEmpreendimentoInsumo;
        Quieto quieto(ds);
        const Leitor l(ds);
        // Inputs are matched by source and code, and written with their responsible person and
        // last revision.
        sincronizar(
            ds, o.insumos, chaveInsumo,
            [&] { return l.chave(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo); },
            [](Escritor &x, const InsumoOrcamento &i) { escreverInsumo(x, i, true); }, nova);
    }

    ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
    if (servicos.active()) {
        Quieto quieto(servicos);
        // The nested datasets' cursors are restored as well, after the services' cursor.
        Quieto q1(*c.cdsEmpreendimentoComposicao);
        Quieto q2(*c.cdsEmpreendimentoComposicaoResumo);
        const Leitor l(servicos);
        const Leitor lc(*c.cdsEmpreendimentoComposicao);
        const Leitor lr(*c.cdsEmpreendimentoComposicaoResumo);
        // These writers serve every service's nested rows, so their columns are found once for the
        // whole walk.
        Escritor ec(*c.cdsEmpreendimentoComposicao);
        Escritor er(*c.cdsEmpreendimentoComposicaoResumo);
        sincronizar(
            servicos, d.servicos, [](const ServicoEmpreendimento &s) { return s.chave; },
            [&] { return l.chave(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo); },
            [&](Escritor &x, const ServicoEmpreendimento &s) {
                // This runs on both a matched and an appended service. An appended one already has
                // its undertaking code from nova.
                escreverServico(x, s);
                // The nested rows go under the service posted.
                if (servicos.state() != data::DataSetState::Browse)
                    servicos.post();
                // Nested rows appended under a service are linked to the undertaking and to that
                // service's key.
                const auto novaDoServico = [&](Escritor &y) {
                    y.inteiro(tb_empreendimento::empr_nr_codigo, empreendimento);
                    y.chave(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo, s.chave);
                };
                // Compositions are keyed by type and item, so the same item under two types is two
                // rows.
                sincronizar(
                    *c.cdsEmpreendimentoComposicao, ec, s.composicao,
                    [](const ComposicaoEmpreendimento &k) { return qMakePair(k.tipo, k.item); },
                    [&] {
                        return qMakePair(lc.letra(tb_composicao::comp_in_tipo),
                            lc.chave(tb_composicao::comp_sg_fonte, tb_composicao::comp_nr_codigo));
                    },
                    escreverComposicao, novaDoServico);
                // Summaries are keyed by input alone.
                sincronizar(
                    *c.cdsEmpreendimentoComposicaoResumo, er, s.resumo,
                    [](const ResumoEmpreendimento &k) { return k.insumo; },
                    [&] {
                        return lr.chave(
                            tb_composicao_resumo::font_sg_fonte_insu, tb_insumo::insu_nr_codigo);
                    },
                    escreverResumo, novaDoServico);
            },
            nova);
    }

    ClientDataSet &obras = *c.cdsObra;
    if (obras.active() && !obras.isEmpty()) {
        Quieto quieto(obras);
        Quieto quietoOrcamento(*c.cdsOrcamento);
        const Leitor lo(obras);
        for (const ObraOrcamento &obra : o.obras) {
            // The current row is checked first, so locate runs only when the work is elsewhere. A
            // work with no row is skipped; none is appended.
            if (lo.inteiro(tb_empreendimento_obra::obra_nr_codigo) != obra.codigo
                && !obras.locate(tb_empreendimento_obra::obra_nr_codigo, {qint64(obra.codigo)})) {
                continue;
            }
            // The index is -1 without lido or when lido lacks the work, and EscreverLinhasObra
            // then gets no earlier rows.
            const int i = lido ? IndiceObra(*lido, obra.codigo) : -1;
            // The work's budget rows are written first, while its row is current.
            EscreverLinhasObra(
                *c.cdsOrcamento, obra.linhas, i >= 0 ? &lido->obras.at(i).linhas : nullptr);
            const auto novaDaObra
                = [&](Escritor &x) { novaLinhaObra(x, empreendimento, obra.codigo); };
            // The work's services and inputs written with their grids still (a calculation
            // appends thousands).
            ClientDataSet &ss = *c.cdsEmpreendimentoObraServico;
            ClientDataSet &is = *c.cdsEmpreendimentoObraInsumo;
            // The services' and inputs' cursors are restored after each work, not once for the
            // whole walk.
            Quieto quietoServicos(ss);
            Quieto quietoInsumos(is);
            const Leitor ls(ss);
            sincronizar(
                ss, obra.servicos, [](const ServicoObra &s) { return s.chave; },
                [&] { return ls.chave(tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo); },
                escreverServicoObra, novaDaObra);
            const Leitor li(is);
            sincronizar(
                is, obra.insumos, chaveInsumo,
                [&] { return li.chave(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo); },
                [](Escritor &x, const InsumoOrcamento &i) { escreverInsumo(x, i, false); },
                novaDaObra);
            // The work row is browsed, so it is posted only if some value put it into edit.
            Escritor x(obras);
            escreverObra(x, obra);
            if (x.editou)
                obras.post();
        }
    }

    // The BDI sheet is matched by its item number.
    const auto porNumero = [](const LinhaBDIEmpreendimento &b) { return b.numero; };
    escreverPlanilha(*c.cdsEmpreendimentoBDI, d.planilhaBDI, porNumero, lerBDI, escreverBDI);
    // Both social-charge sheets are matched by item.
    const auto porItem = [](const LinhaEncargo &x) { return x.item; };
    escreverPlanilha(
        *c.cdsEmpreendimentoEncargoSocial, d.encargos, porItem, lerEncargo, escreverEncargo);
    escreverPlanilha(
        *c.cdsEmpreendimentoEncargoSocial2, d.encargos2, porItem, lerEncargo, escreverEncargo);
    ClientDataSet *admin[] = {c.cdsEmpreendimentoAdminLocal01, c.cdsEmpreendimentoAdminLocal02,
        c.cdsEmpreendimentoAdminLocal03};
    // The three local-admin sheets are matched by code, each against its own list.
    const auto porCodigo = [](const LinhaAdminLocal &a) { return a.codigo; };
    for (int i = 0; i < 3; ++i)
        escreverPlanilha(
            *admin[i], d.adminLocal[size_t(i)], porCodigo, lerAdminLocal, escreverAdminLocal);
}

} // namespace vosk::budget
