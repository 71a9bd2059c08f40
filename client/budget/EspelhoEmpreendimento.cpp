#include "client/budget/EspelhoEmpreendimento.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/campos/CamposAdminLocal.h"
#include "client/budget/campos/CamposBDI.h"
#include "client/budget/campos/CamposComposicao.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposEncargo.h"
#include "client/budget/campos/CamposFrete.h"
#include "client/budget/campos/CamposInsumo.h"
#include "client/budget/campos/CamposObra.h"
#include "client/budget/campos/CamposResumo.h"
#include "client/budget/campos/CamposServico.h"
#include "client/budget/campos/CamposServicoObra.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"

#include <QHash>
#include <QSet>

#include <array>
#include <cmath>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;
namespace cadm = campos::adminlocal;
namespace cbdi = campos::bdi;
namespace ccomp = campos::composicao;
namespace cemp = campos::empreendimento;
namespace cenc = campos::encargo;
namespace cfrete = campos::frete;
namespace cins = campos::insumo;
namespace cobra = campos::obra;
namespace cres = campos::resumo;
namespace cserv = campos::servico;
namespace csobra = campos::servicoobra;

namespace {

// A dataset's fields by column name, each found once per walk.
class CamposPorNome
{
public:
    explicit CamposPorNome(const ClientDataSet &ds)
        : m_ds(ds)
    { }
    Field *operator()(const QString &nome) const
    {
        Field *&f = m_campos[nome];
        if (!f)
            f = m_ds.fieldByName(nome);
        return f;
    }

private:
    const ClientDataSet &m_ds;
    mutable QHash<QString, Field *> m_campos;
};

// The current row of a dataset read by column name.
class Leitor
{
public:
    explicit Leitor(const ClientDataSet &ds)
        : m_campos(ds)
    { }
    const Field *campo(const QString &nome) const { return m_campos(nome); }
    double num(const QString &nome) const { return campo(nome)->asFloat(); }
    std::optional<double> opt(const QString &nome) const
    {
        const Field *f = campo(nome);
        return f->isNull() ? std::nullopt : std::optional<double>(f->asFloat());
    }
    int inteiro(const QString &nome) const { return int(campo(nome)->asInteger()); }
    QString txt(const QString &nome) const { return campo(nome)->asString(); }
    QChar letra(const QString &nome) const
    {
        const QString s = txt(nome);
        return s.isEmpty() ? QChar() : s.at(0);
    }
    QDateTime data(const QString &nome) const
    {
        const Field *f = campo(nome);
        return f->isNull() ? QDateTime() : f->asDateTime();
    }
    ChaveItem chave(const QString &fonte, const QString &codigo) const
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
    bool editou = false;

    void num(const QString &nome, double v)
    {
        Field *f = campo(nome);
        if (f->isNull() || std::abs(f->asFloat() - v) > 1e-9) {
            editar();
            data::GravarArredondado(*f, v);
        }
    }
    void opt(const QString &nome, const std::optional<double> &v)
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
    void inteiro(const QString &nome, int v)
    {
        Field *f = campo(nome);
        if (f->isNull() || f->asInteger() != v) {
            editar();
            f->setAsInteger(v);
        }
    }
    void txt(const QString &nome, const QString &v)
    {
        Field *f = campo(nome);
        if (f->isNull() ? !v.isEmpty() : f->asString() != v) {
            editar();
            f->setAsString(v);
        }
    }
    // An optional text column: empty is null.
    void txtNulo(const QString &nome, const QString &v)
    {
        Field *f = campo(nome);
        if (v.isEmpty()) {
            if (!f->isNull()) {
                editar();
                f->clear();
            }
            return;
        }
        txt(nome, v);
    }
    void letra(const QString &nome, QChar v) { txtNulo(nome, v.isNull() ? QString() : QString(v)); }
    void data(const QString &nome, const QDateTime &v)
    {
        Field *f = campo(nome);
        if (!v.isValid()) {
            if (!f->isNull()) {
                editar();
                f->clear();
            }
            return;
        }
        if (f->isNull() || f->asDateTime() != v) {
            editar();
            f->setAsDateTime(v);
        }
    }
    void chave(const QString &fonte, const QString &codigo, const ChaveItem &c)
    {
        txt(fonte, c.fonte);
        inteiro(codigo, c.codigo);
    }

private:
    Field *campo(const QString &nome) const { return m_campos(nome); }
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
    explicit Quieto(ClientDataSet &ds)
        : m_ds(ds)
        , m_recNo(ds.active() ? ds.recNo() : 0)
        , m_quieto(ds)
    { }
    ~Quieto()
    {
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
    if (!ds.active())
        return;
    using Chave = decltype(chaveDe(itens.front()));
    QHash<Chave, qsizetype> posicao;
    posicao.reserve(itens.size());
    for (qsizetype i = 0; i < itens.size(); ++i)
        posicao.insert(chaveDe(itens.at(i)), i);
    QSet<qsizetype> vistos;
    for (int r = ds.recordCount(); r >= 1; --r) {
        ds.setRecNo(r);
        const auto i = posicao.constFind(chaveDaLinha());
        if (i == posicao.constEnd() || vistos.contains(*i)) {
            ds.deleteRecord();
            continue;
        }
        vistos.insert(*i);
        e.editou = false;
        escrever(e, itens.at(*i));
        if (ds.state() != data::DataSetState::Browse)
            ds.post();
    }
    for (qsizetype i = 0; i < itens.size(); ++i) {
        if (vistos.contains(i))
            continue;
        ds.append();
        e.editou = false;
        novo(e);
        escrever(e, itens.at(i));
        if (ds.state() != data::DataSetState::Browse)
            ds.post();
    }
}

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
    InsumoOrcamento i;
    i.fonte = l.txt(cins::Fonte);
    i.codigo = l.inteiro(cins::Codigo);
    i.tipo = l.letra(cins::Tipo);
    i.quantidade = l.num(cins::QuantidadeTotal);
    i.custoUnitario = l.num(cins::CustoUnitario);
    i.quantidadeProdutiva = l.num(cins::QuantidadeProdutiva);
    i.custoProdutivo = l.num(cins::CustoProdutivo);
    i.quantidadeImprodutiva = l.num(cins::QuantidadeImprodutiva);
    i.custoImprodutivo = l.num(cins::CustoImprodutivo);
    i.total = l.num(cins::ValorTotal);
    i.percentual = l.num(cins::PercentualTotal);
    i.descricao = l.txt(cins::Descricao);
    i.unidade = l.txt(cins::Unidade);
    if (doEmpreendimento) {
        i.responsavel = l.txt(cins::Responsavel);
        i.ultimaRevisao = l.data(cins::UltimaRevisao);
    }
    return i;
}

void escreverInsumo(Escritor &e, const InsumoOrcamento &i, bool doEmpreendimento)
{
    e.chave(cins::Fonte, cins::Codigo, {i.fonte, i.codigo});
    e.txt(cins::Descricao, i.descricao);
    e.txt(cins::Unidade, i.unidade);
    e.letra(cins::Tipo, i.tipo);
    e.num(cins::QuantidadeTotal, i.quantidade);
    e.num(cins::CustoUnitario, i.custoUnitario);
    e.num(cins::QuantidadeProdutiva, i.quantidadeProdutiva);
    e.num(cins::CustoProdutivo, i.custoProdutivo);
    e.num(cins::QuantidadeImprodutiva, i.quantidadeImprodutiva);
    e.num(cins::CustoImprodutivo, i.custoImprodutivo);
    e.num(cins::ValorTotal, i.total);
    e.num(cins::PercentualTotal, i.percentual);
    if (doEmpreendimento) {
        e.txtNulo(cins::Responsavel, i.responsavel);
        e.data(cins::UltimaRevisao, i.ultimaRevisao);
    }
}

QList<InsumoOrcamento> lerInsumos(ClientDataSet &ds, bool doEmpreendimento)
{
    QList<InsumoOrcamento> insumos;
    if (!ds.active())
        return insumos;
    const Leitor l(ds);
    insumos.reserve(ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { insumos.append(lerInsumo(l, doEmpreendimento)); });
    return insumos;
}

ChaveItem chaveInsumo(const InsumoOrcamento &i)
{
    return {i.fonte, i.codigo};
}

// --- services

// Six money columns by category: equipment, material, labour, social charges, third parties,
// and the unit value (a service's costs or prices) or the others (category totals).
using SeisColunas = std::array<QString, 6>;
SeisColunas seisColunas(const QString &inicio, const char *ultima)
{
    return {inicio + QLatin1String("equipamento"), inicio + QLatin1String("material"),
        inicio + QLatin1String("maodeobra"), inicio + QLatin1String("encargosocial"),
        inicio + QLatin1String("terceiro"), inicio + QLatin1String(ultima)};
}
const SeisColunas &ColunasCusto()
{
    static const SeisColunas c = seisColunas(cserv::PrefixoCusto, "unitario");
    return c;
}
const SeisColunas &ColunasPreco()
{
    static const SeisColunas c = seisColunas(cserv::PrefixoPreco, "unitario");
    return c;
}
const SeisColunas &CategoriasEmpreendimento()
{
    static const SeisColunas c
        = seisColunas(cemp::PrefixoCategorias + QLatin1String("_vl_total_"), "outros");
    return c;
}
const SeisColunas &CategoriasObra()
{
    static const SeisColunas c
        = seisColunas(cobra::PrefixoCategorias + QLatin1String("_vl_total_"), "outros");
    return c;
}

void escreverSeis(Escritor &e, const SeisColunas &c, const std::array<double, 6> &v)
{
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
    CustosArmazenados c;
    c.unitario = l.num(ccomp::CustoUnitario);
    c.encargo = l.num(ccomp::CustoEncargo);
    c.produtivo = l.num(ccomp::CustoProdutivo);
    c.improdutivo = l.num(ccomp::CustoImprodutivo);
    c.total = l.num(ccomp::CustoTotal);
    c.totalEncargo = l.num(ccomp::TotalEncargo);
    return c;
}

void escreverCustos(Escritor &e, const CustosArmazenados &c)
{
    e.num(ccomp::CustoUnitario, c.unitario);
    e.num(ccomp::CustoEncargo, c.encargo);
    e.num(ccomp::CustoProdutivo, c.produtivo);
    e.num(ccomp::CustoImprodutivo, c.improdutivo);
    e.num(ccomp::CustoTotal, c.total);
    e.num(ccomp::TotalEncargo, c.totalEncargo);
}

ComposicaoEmpreendimento lerComposicao(const Leitor &l)
{
    ComposicaoEmpreendimento c;
    c.tipo = l.letra(ccomp::Tipo);
    c.item = l.chave(ccomp::FonteItem, ccomp::CodigoItem);
    c.quantidade = l.num(ccomp::Quantidade);
    c.produtividade = l.num(ccomp::Produtividade);
    c.improdutividade = l.num(ccomp::Improdutividade);
    c.insumo = l.letra(ccomp::TipoInsumo);
    c.custos = lerCustos(l);
    return c;
}

void escreverComposicao(Escritor &e, const ComposicaoEmpreendimento &c)
{
    e.letra(ccomp::Tipo, c.tipo);
    e.chave(ccomp::FonteItem, ccomp::CodigoItem, c.item);
    e.num(ccomp::Quantidade, c.quantidade);
    e.num(ccomp::Produtividade, c.produtividade);
    e.num(ccomp::Improdutividade, c.improdutividade);
    e.letra(ccomp::TipoInsumo, c.insumo);
    escreverCustos(e, c.custos);
}

ResumoEmpreendimento lerResumo(const Leitor &l)
{
    ResumoEmpreendimento r;
    r.insumo = l.chave(cres::FonteInsumo, cres::Insumo);
    r.tipo = l.letra(cres::TipoInsumo);
    r.quantidade = l.num(cres::Quantidade);
    r.produtiva = l.num(cres::QuantidadeProdutiva);
    r.improdutiva = l.num(cres::QuantidadeImprodutiva);
    r.custos = lerCustos(l);
    return r;
}

void escreverResumo(Escritor &e, const ResumoEmpreendimento &r)
{
    e.chave(cres::FonteInsumo, cres::Insumo, r.insumo);
    e.letra(cres::TipoInsumo, r.tipo);
    e.num(cres::Quantidade, r.quantidade);
    e.num(cres::QuantidadeProdutiva, r.produtiva);
    e.num(cres::QuantidadeImprodutiva, r.improdutiva);
    escreverCustos(e, r.custos);
}

template<class T, class F> QList<T> lerTodas(ClientDataSet &ds, F ler)
{
    QList<T> lista;
    if (!ds.active())
        return lista;
    const Leitor l(ds);
    lista.reserve(ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { lista.append(ler(l)); });
    return lista;
}

ServicoEmpreendimento lerServico(const Leitor &l)
{
    ServicoEmpreendimento s;
    s.chave = l.chave(cserv::Fonte, cserv::Codigo);
    s.descricao = l.txt(cserv::Descricao);
    s.unidade = l.txt(cserv::Unidade);
    s.grupo = l.inteiro(cserv::Grupo);
    s.nivel = l.inteiro(cserv::Nivel);
    const QChar padrao = l.letra(cserv::Padrao);
    s.padrao = padrao.isNull() ? u'U' : padrao;
    s.producaoEquipe = l.num(cserv::ProducaoEquipe);
    s.incorporacao = l.data(cserv::Incorporacao);
    s.revisao = l.inteiro(cserv::Revisao);
    s.responsavel = l.txt(cserv::Responsavel);
    s.ultimaRevisao = l.data(cserv::UltimaRevisao);
    s.custo = lerValores(l, ColunasCusto());
    s.preco = lerValores(l, ColunasPreco());
    s.quantidadeTotal = l.num(cserv::QuantidadeTotal);
    s.valorTotal = l.num(cserv::ValorTotal);
    s.percentualTotal = l.num(cserv::PercentualTotal);
    s.numeroItem = l.txt(cserv::Item);
    return s;
}

void escreverServico(Escritor &e, const ServicoEmpreendimento &s)
{
    e.chave(cserv::Fonte, cserv::Codigo, s.chave);
    e.txt(cserv::Descricao, s.descricao);
    e.txt(cserv::Unidade, s.unidade);
    e.inteiro(cserv::Grupo, s.grupo);
    e.inteiro(cserv::Nivel, s.nivel);
    e.letra(cserv::Padrao, s.padrao);
    e.num(cserv::ProducaoEquipe, s.producaoEquipe);
    e.data(cserv::Incorporacao, s.incorporacao);
    e.inteiro(cserv::Revisao, s.revisao);
    e.txtNulo(cserv::Responsavel, s.responsavel);
    e.data(cserv::UltimaRevisao, s.ultimaRevisao);
    escreverValores(e, ColunasCusto(), s.custo);
    escreverValores(e, ColunasPreco(), s.preco);
    e.num(cserv::QuantidadeTotal, s.quantidadeTotal);
    e.num(cserv::ValorTotal, s.valorTotal);
    e.num(cserv::PercentualTotal, s.percentualTotal);
    e.txtNulo(cserv::Item, s.numeroItem);
}

ServicoObra lerServicoObra(const Leitor &l)
{
    ServicoObra s;
    s.chave = l.chave(csobra::Fonte, csobra::Codigo);
    s.descricao = l.txt(csobra::Descricao);
    s.unidade = l.txt(csobra::Unidade);
    s.custoUnitario = l.num(csobra::CustoUnitario);
    s.numeroItem = l.txt(csobra::Item);
    s.quantidadeTotal = l.num(csobra::QuantidadeTotal);
    s.valorTotal = l.num(csobra::ValorTotal);
    s.percentualTotal = l.num(csobra::PercentualTotal);
    return s;
}

void escreverServicoObra(Escritor &e, const ServicoObra &s)
{
    e.chave(csobra::Fonte, csobra::Codigo, s.chave);
    e.txt(csobra::Descricao, s.descricao);
    e.txt(csobra::Unidade, s.unidade);
    e.num(csobra::CustoUnitario, s.custoUnitario);
    e.txtNulo(csobra::Item, s.numeroItem);
    e.num(csobra::QuantidadeTotal, s.quantidadeTotal);
    e.num(csobra::ValorTotal, s.valorTotal);
    e.num(csobra::PercentualTotal, s.percentualTotal);
}

// --- cost sheets

LinhaBDIEmpreendimento lerBDI(const Leitor &l)
{
    LinhaBDIEmpreendimento b;
    b.numero = l.txt(cbdi::Numero);
    b.unidade = l.txt(cbdi::Unidade);
    b.tipo = l.letra(cbdi::Tipo);
    b.grupoIncidencia = l.num(cbdi::GrupoIncidencia);
    b.percentual = l.opt(cbdi::Percentual);
    b.insumo = l.chave(cbdi::Fonte, cbdi::Insumo);
    b.quantidade = l.opt(cbdi::Quantidade);
    b.prazo = l.opt(cbdi::Prazo);
    b.total = l.opt(cbdi::Total);
    return b;
}

void escreverBDI(Escritor &e, const LinhaBDIEmpreendimento &b)
{
    e.num(cbdi::GrupoIncidencia, b.grupoIncidencia);
    e.opt(cbdi::Percentual, b.percentual);
    e.opt(cbdi::Total, b.total);
}

LinhaEncargo lerEncargo(const Leitor &l)
{
    LinhaEncargo x;
    x.item = l.txt(cenc::Item);
    x.descricao = l.txt(cenc::Descricao);
    x.unidade = l.txt(cenc::Unidade);
    x.formula = l.txt(cenc::Formula);
    x.valor = l.opt(cenc::Valor);
    x.sinal = l.txt(cenc::Sinal);
    x.fonte = l.txt(cenc::Fonte);
    x.insumo = l.inteiro(cenc::Insumo);
    return x;
}

void escreverEncargo(Escritor &e, const LinhaEncargo &x)
{
    e.txtNulo(cenc::Formula, x.formula);
    e.opt(cenc::Valor, x.valor);
}

LinhaAdminLocal lerAdminLocal(const Leitor &l)
{
    LinhaAdminLocal a;
    a.codigo = l.inteiro(cadm::Codigo);
    a.numero = l.txt(cadm::Numero);
    a.fonte = l.txt(cadm::Fonte);
    a.insumoServico = l.letra(cadm::Marca);
    a.codigoInsumoServico = l.inteiro(cadm::CodigoInsumo);
    a.descricao = l.txt(cadm::Descricao);
    a.unidade = l.txt(cadm::Unidade);
    a.quantidade = l.opt(cadm::Quantidade);
    a.prazo = l.opt(cadm::Prazo);
    a.valorUnitario = l.opt(cadm::Unitario);
    a.total = l.num(cadm::Total);
    const QChar tipo = l.letra(cadm::TipoValor);
    a.tipoValor = tipo.isNull() ? u'V' : tipo;
    return a;
}

void escreverAdminLocal(Escritor &e, const LinhaAdminLocal &a)
{
    e.txt(cadm::Descricao, a.descricao);
    e.txtNulo(cadm::Unidade, a.unidade);
    e.opt(cadm::Unitario, a.valorUnitario);
    e.num(cadm::Total, a.total);
}

// A sheet's rows written where they differ and deleted when gone (the calculation adds none).
template<class T, class FChave, class FLer, class FEscrever>
void escreverPlanilha(
    ClientDataSet &ds, const QList<T> &linhas, FChave chaveDe, FLer ler, FEscrever escrever)
{
    if (!ds.active())
        return;
    Quieto quieto(ds);
    const Leitor l(ds);
    sincronizar(
        ds, linhas, chaveDe, [&] { return chaveDe(ler(l)); }, escrever, [](Escritor &) {});
}

void escreverCategorias(Escritor &e, const SeisColunas &c, const TotaisCategoria &t)
{
    escreverSeis(
        e, c, {t.equipamento, t.material, t.maoDeObra, t.encargoSocial, t.terceiro, t.outros});
}

void escreverObra(Escritor &e, const ObraOrcamento &o)
{
    if (o.fator)
        e.inteiro(cobra::FatorMultiplicador, *o.fator);
    e.num(cobra::CustoBruto, o.custoBruto);
    e.num(cobra::CustoDiretoUnico, o.custoDiretoUnico);
    e.num(cobra::FaturamentoUnico, o.faturamentoUnico);
    e.num(cobra::CustoDireto, o.custoDireto);
    e.num(cobra::Faturamento, o.faturamento);
    e.num(cobra::Percentual, o.percentual);
    e.num(cobra::CustoMetro2, o.custoMetro2);
    e.num(cobra::PrecoMetro2, o.precoMetro2);
    escreverCategorias(e, CategoriasObra(), o.categorias);
}

void novaLinhaObra(Escritor &e, int empreendimento, int obra)
{
    e.inteiro(cobra::Empreendimento, empreendimento);
    e.inteiro(cobra::Codigo, obra);
}

} // namespace

Empreendimento LerEmpreendimento(
    const ConjuntosEmpreendimento &c, double bdi, const ConfiguracaoCalculo &configuracao)
{
    Empreendimento emp;
    emp.fontePadrao = configuracao.fontePadrao;
    emp.fontesEstaticas = configuracao.fontesEstaticas;
    emp.precosComplementares = configuracao.precosComplementares;
    emp.orcamento = LerOrcamento(c, bdi);
    ClientDataSet &e = *c.cdsCadastro;
    if (!e.active() || e.isEmpty())
        return emp;
    const Leitor r(e);
    emp.periodo = {r.inteiro(cemp::Ano), r.inteiro(cemp::Mes), r.inteiro(cemp::Ordem)};
    const auto tipo = [&r](const QString &campo) {
        const QChar t = r.letra(campo);
        return t.isNull() ? QChar(u'A') : t;
    };
    emp.tipoBDI = tipo(cemp::TipoBDI);
    emp.tipoEncargo = tipo(cemp::TipoEncargoSocial);
    emp.tipoEncargo2 = tipo(cemp::TipoEncargoSocial2);
    emp.periodosCronograma = std::max(1, r.inteiro(cemp::PeriodosCronograma));
    emp.totalHH = r.num(cemp::TotalHH);
    emp.totalHH2 = r.num(cemp::TotalHH2);

    emp.orcamento.insumos = lerInsumos(*c.cdsEmpreendimentoInsumo, true);
    emp.planilhaBDI = lerTodas<LinhaBDIEmpreendimento>(*c.cdsEmpreendimentoBDI, lerBDI);
    LerEncargosSociais(c, emp);
    ClientDataSet *admin[] = {c.cdsEmpreendimentoAdminLocal01, c.cdsEmpreendimentoAdminLocal02,
        c.cdsEmpreendimentoAdminLocal03};
    for (int i = 0; i < 3; ++i)
        emp.adminLocal[size_t(i)] = lerTodas<LinhaAdminLocal>(*admin[i], lerAdminLocal);
    emp.fretes = lerTodas<ParFrete>(*c.cdsEmpreendimentoFrete, [](const Leitor &l) {
        ParFrete p;
        p.insumo1 = l.chave(cfrete::Fonte1, cfrete::Insumo1);
        p.insumo2 = l.chave(cfrete::Fonte2, cfrete::Insumo2);
        p.obra = l.inteiro(cfrete::Obra);
        p.linhaOrcamento = l.inteiro(cfrete::LinhaOrcamento);
        return p;
    });

    ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
    if (servicos.active()) {
        Quieto quieto(servicos);
        const Leitor l(servicos);
        emp.servicos.reserve(servicos.recordCount());
        for (int i = 1; i <= servicos.recordCount(); ++i) {
            servicos.setRecNo(i);
            ServicoEmpreendimento s = lerServico(l);
            s.composicao
                = lerTodas<ComposicaoEmpreendimento>(*c.cdsEmpreendimentoComposicao, lerComposicao);
            s.resumo
                = lerTodas<ResumoEmpreendimento>(*c.cdsEmpreendimentoComposicaoResumo, lerResumo);
            emp.servicos.append(std::move(s));
        }
    }

    // The works' services and their inputs with descriptions, in the works' order.
    ClientDataSet &obras = *c.cdsObra;
    if (obras.active() && !obras.isEmpty()) {
        Quieto quieto(obras);
        Quieto quietoOrcamento(*c.cdsOrcamento);
        for (int i = 1; i <= obras.recordCount() && i <= emp.orcamento.obras.size(); ++i) {
            obras.setRecNo(i);
            ObraOrcamento &obra = emp.orcamento.obras[i - 1];
            obra.servicos = lerTodas<ServicoObra>(*c.cdsEmpreendimentoObraServico, lerServicoObra);
            obra.insumos = lerInsumos(*c.cdsEmpreendimentoObraInsumo, false);
        }
    }
    return emp;
}

void LerEncargosSociais(const ConjuntosEmpreendimento &c, Empreendimento &emp)
{
    emp.encargos = lerTodas<LinhaEncargo>(*c.cdsEmpreendimentoEncargoSocial, lerEncargo);
    emp.encargos2 = lerTodas<LinhaEncargo>(*c.cdsEmpreendimentoEncargoSocial2, lerEncargo);
    const ClientDataSet &e = *c.cdsCadastro;
    if (!e.active() || e.isEmpty())
        return;
    const Leitor r(e);
    emp.orcamento.encargoSocial = r.num(cemp::EncargoSocial);
    emp.encargoSocial2 = r.num(cemp::EncargoSocial2);
}

void EscreverEmpreendimento(
    const ConjuntosEmpreendimento &c, const Empreendimento &d, const Orcamento *lido)
{
    ClientDataSet &e = *c.cdsCadastro;
    if (!e.active() || e.isEmpty())
        return;
    const int empreendimento = int(e.fieldByName(cemp::Codigo)->asInteger());
    const Orcamento &o = d.orcamento;
    {
        Escritor r(e);
        r.num(cemp::BDI, o.bdi);
        r.num(cemp::EncargoSocial, o.encargoSocial);
        r.num(cemp::EncargoSocial2, d.encargoSocial2);
        r.num(cemp::AdminLocal01, o.adminLocal[0]);
        r.num(cemp::AdminLocal02, o.adminLocal[1]);
        r.num(cemp::AdminLocal03, o.adminLocal[2]);
        r.num(cemp::TotalHH, d.totalHH);
        r.num(cemp::CustoBruto, o.custoBruto);
        r.num(cemp::CustoDireto, o.custoDireto);
        r.num(cemp::Faturamento, o.faturamento);
        escreverCategorias(r, CategoriasEmpreendimento(), o.categorias);
    }

    const auto nova
        = [empreendimento](Escritor &x) { x.inteiro(cins::Empreendimento, empreendimento); };
    {
        ClientDataSet &ds = *c.cdsEmpreendimentoInsumo;
        Quieto quieto(ds);
        const Leitor l(ds);
        sincronizar(
            ds, o.insumos, chaveInsumo, [&] { return l.chave(cins::Fonte, cins::Codigo); },
            [](Escritor &x, const InsumoOrcamento &i) { escreverInsumo(x, i, true); }, nova);
    }

    ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
    if (servicos.active()) {
        Quieto quieto(servicos);
        Quieto q1(*c.cdsEmpreendimentoComposicao);
        Quieto q2(*c.cdsEmpreendimentoComposicaoResumo);
        const Leitor l(servicos);
        const Leitor lc(*c.cdsEmpreendimentoComposicao);
        const Leitor lr(*c.cdsEmpreendimentoComposicaoResumo);
        Escritor ec(*c.cdsEmpreendimentoComposicao);
        Escritor er(*c.cdsEmpreendimentoComposicaoResumo);
        sincronizar(
            servicos, d.servicos, [](const ServicoEmpreendimento &s) { return s.chave; },
            [&] { return l.chave(cserv::Fonte, cserv::Codigo); },
            [&](Escritor &x, const ServicoEmpreendimento &s) {
                escreverServico(x, s);
                // The nested rows go under the service posted.
                if (servicos.state() != data::DataSetState::Browse)
                    servicos.post();
                const auto novaDoServico = [&](Escritor &y) {
                    y.inteiro(ccomp::Empreendimento, empreendimento);
                    y.chave(ccomp::Fonte, ccomp::Servico, s.chave);
                };
                sincronizar(
                    *c.cdsEmpreendimentoComposicao, ec, s.composicao,
                    [](const ComposicaoEmpreendimento &k) { return qMakePair(k.tipo, k.item); },
                    [&] {
                        return qMakePair(
                            lc.letra(ccomp::Tipo), lc.chave(ccomp::FonteItem, ccomp::CodigoItem));
                    },
                    escreverComposicao, novaDoServico);
                sincronizar(
                    *c.cdsEmpreendimentoComposicaoResumo, er, s.resumo,
                    [](const ResumoEmpreendimento &k) { return k.insumo; },
                    [&] { return lr.chave(cres::FonteInsumo, cres::Insumo); }, escreverResumo,
                    novaDoServico);
            },
            nova);
    }

    ClientDataSet &obras = *c.cdsObra;
    if (obras.active() && !obras.isEmpty()) {
        Quieto quieto(obras);
        Quieto quietoOrcamento(*c.cdsOrcamento);
        const Leitor lo(obras);
        for (const ObraOrcamento &obra : o.obras) {
            if (lo.inteiro(cobra::Codigo) != obra.codigo
                && !obras.locate(cobra::Codigo, {qint64(obra.codigo)})) {
                continue;
            }
            const int i = lido ? IndiceObra(*lido, obra.codigo) : -1;
            EscreverLinhasObra(
                *c.cdsOrcamento, obra.linhas, i >= 0 ? &lido->obras.at(i).linhas : nullptr);
            const auto novaDaObra
                = [&](Escritor &x) { novaLinhaObra(x, empreendimento, obra.codigo); };
            // The work's services and inputs written with their grids still (a calculation
            // appends thousands).
            ClientDataSet &ss = *c.cdsEmpreendimentoObraServico;
            ClientDataSet &is = *c.cdsEmpreendimentoObraInsumo;
            Quieto quietoServicos(ss);
            Quieto quietoInsumos(is);
            const Leitor ls(ss);
            sincronizar(
                ss, obra.servicos, [](const ServicoObra &s) { return s.chave; },
                [&] { return ls.chave(csobra::Fonte, csobra::Codigo); }, escreverServicoObra,
                novaDaObra);
            const Leitor li(is);
            sincronizar(
                is, obra.insumos, chaveInsumo, [&] { return li.chave(cins::Fonte, cins::Codigo); },
                [](Escritor &x, const InsumoOrcamento &i) { escreverInsumo(x, i, false); },
                novaDaObra);
            Escritor x(obras);
            escreverObra(x, obra);
            if (x.editou)
                obras.post();
        }
    }

    const auto porNumero = [](const LinhaBDIEmpreendimento &b) { return b.numero; };
    escreverPlanilha(*c.cdsEmpreendimentoBDI, d.planilhaBDI, porNumero, lerBDI, escreverBDI);
    const auto porItem = [](const LinhaEncargo &x) { return x.item; };
    escreverPlanilha(
        *c.cdsEmpreendimentoEncargoSocial, d.encargos, porItem, lerEncargo, escreverEncargo);
    escreverPlanilha(
        *c.cdsEmpreendimentoEncargoSocial2, d.encargos2, porItem, lerEncargo, escreverEncargo);
    ClientDataSet *admin[] = {c.cdsEmpreendimentoAdminLocal01, c.cdsEmpreendimentoAdminLocal02,
        c.cdsEmpreendimentoAdminLocal03};
    const auto porCodigo = [](const LinhaAdminLocal &a) { return a.codigo; };
    for (int i = 0; i < 3; ++i)
        escreverPlanilha(
            *admin[i], d.adminLocal[size_t(i)], porCodigo, lerAdminLocal, escreverAdminLocal);
}

} // namespace vosk::budget
