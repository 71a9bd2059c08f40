// The works of the undertaking's document: a new work, a work duplicated or deleted with
// everything under it, the works' codes given again (after a deletion) or exchanged (their
// order), each change of codes in one server transaction.

#include "client/budget/DocumentoEmpreendimento.h"

#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/calc/TotaisPlanilha.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/Transacao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "core/Erro.h"

#include <algorithm>

namespace vosk::budget {

namespace {

// The parking code of the exchange of two works' codes: no real work has it.
constexpr qint64 CodigoEstacionamento = 19999;

// The stored values of a row that are not empty, by field position.
using Valores = QList<std::pair<int, packet::Value>>;

bool copiavel(const data::Field &f)
{
    return !f.isCalculated() && f.dataType() != packet::FieldType::Dataset;
}

Valores valoresDaLinha(const data::ClientDataSet &ds)
{
    Valores valores;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const data::Field &f = *ds.field(i);
        if (copiavel(f) && !f.isNull())
            valores.append({i, f.value()});
    }
    return valores;
}

// Every row of a detail dataset of the current work (a filtered one with its hidden rows).
QList<Valores> linhasDaObra(data::ClientDataSet &ds)
{
    QList<Valores> linhas;
    if (!ds.active())
        return linhas;
    const bool filtrado = ds.filtered();
    ds.setFiltered(false);
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { linhas.append(valoresDaLinha(ds)); });
    ds.setFiltered(filtrado);
    return linhas;
}

// The rows appended to the current work's detail dataset, under the work's code.
void colarLinhas(data::ClientDataSet &ds, const QList<Valores> &linhas, int obra)
{
    if (!ds.active())
        return;
    const bool filtrado = ds.filtered();
    ds.setFiltered(false);
    for (const Valores &linha : linhas) {
        ds.append();
        for (const auto &[i, valor] : linha)
            ds.field(i)->setValue(valor);
        ds.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->setValue(qint64(obra));
        ds.post();
    }
    ds.setFiltered(filtrado);
    ds.first();
}

// Every row of a detail dataset of the current work, hidden ones included.
void excluirLinhas(data::ClientDataSet &ds)
{
    if (!ds.active())
        return;
    const bool filtrado = ds.filtered();
    ds.setFiltered(false);
    ds.checkBrowseMode();
    while (!ds.isEmpty()) {
        ds.first();
        ds.deleteRecord();
    }
    ds.setFiltered(filtrado);
}

double numero(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asFloat();
}

int codigoDaObra(const data::ClientDataSet &obras)
{
    return int(obras.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger());
}

// A work's code changed and the undertaking's changes applied (inside the caller's transaction).
void mudarCodigo(data::ClientDataSet &cadastro, data::ClientDataSet &obras, qint64 de, qint64 para)
{
    if (!obras.locate(tb_empreendimento_obra::obra_nr_codigo, {de}))
        throw Erro(QStringLiteral("A obra %1 não foi encontrada.").arg(de));
    obras.edit();
    obras.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->setValue(para);
    obras.post();
    cadastro.checkBrowseMode();
    cadastro.applyUpdates(-1);
}

// Each input of the new work adds its quantities to the undertaking's input of the same source
// and code, whose line value is computed again (its share waits for the totals).
void somarInsumosCopiados(const ConjuntosEmpreendimento &c)
{
    data::ClientDataSet &obra = *c.cdsEmpreendimentoObraInsumo;
    data::ClientDataSet &empreendimento = *c.cdsEmpreendimentoInsumo;
    if (!obra.active() || !empreendimento.active())
        return;
    const double encargo = numero(*c.cdsCadastro, tb_empreendimento::empr_pr_encargo_social);
    const QString quantidades[] = {tb_empreendimento_insumo::insu_qn_total,
        tb_composicao_resumo::insu_qn_produtiva, tb_composicao_resumo::insu_qn_improdutiva};
    for (int r = 0; r < obra.recordCount(); ++r) {
        QString fonte;
        qint64 codigo = 0;
        double copiadas[3] = {};
        obra.withRecord(r, [&] {
            fonte = obra.fieldByName(tb_fonte::font_sg_fonte)->asString();
            codigo = obra.fieldByName(tb_insumo::insu_nr_codigo)->asInteger();
            for (int q = 0; q < 3; ++q)
                copiadas[q] = numero(obra, quantidades[q]);
        });
        if (!empreendimento.locate(
                tb_fonte::font_sg_fonte + u';' + tb_insumo::insu_nr_codigo, {fonte, codigo}))
            continue;
        empreendimento.edit();
        for (int q = 0; q < 3; ++q) {
            data::Field *f = empreendimento.fieldByName(quantidades[q]);
            data::GravarArredondado(*f, f->asFloat() + copiadas[q]);
        }
        InsumoOrcamento insumo;
        const QString tipo
            = empreendimento.fieldByName(tb_empreendimento_insumo::insu_in_tipo)->asString();
        insumo.tipo = tipo.isEmpty() ? QChar() : tipo.at(0);
        insumo.quantidade = numero(empreendimento, tb_empreendimento_insumo::insu_qn_total);
        insumo.custoUnitario
            = numero(empreendimento, tb_empreendimento_insumo::insu_vl_custo_unitario);
        insumo.quantidadeProdutiva
            = numero(empreendimento, tb_composicao_resumo::insu_qn_produtiva);
        insumo.custoProdutivo
            = numero(empreendimento, tb_empreendimento_insumo::insu_vl_custo_produtivo);
        insumo.quantidadeImprodutiva
            = numero(empreendimento, tb_composicao_resumo::insu_qn_improdutiva);
        insumo.custoImprodutivo
            = numero(empreendimento, tb_empreendimento_insumo::insu_vl_custo_improdutivo);
        data::GravarArredondado(
            *empreendimento.fieldByName(tb_empreendimento_insumo::insu_vl_total),
            ValorTotalInsumo(insumo, encargo));
        empreendimento.fieldByName(tb_empreendimento_insumo::insu_pr_total)->setAsFloat(0);
        empreendimento.post();
    }
}

} // namespace

// A new work: the next code, the last work's address copied.
int DocumentoEmpreendimento::InserirObra()
{
    data::ClientDataSet &o = *c.cdsObra;
    o.checkBrowseMode();
    int codigo = 1;
    QList<std::pair<QString, packet::Value>> endereco;
    if (!o.isEmpty()) {
        o.last();
        codigo = codigoDaObra(o) + 1;
        for (QLatin1String campo : {tb_empreendimento_obra::obra_tx_endereco,
                 tb_empreendimento_obra::obra_tx_bairro, tb_empreendimento_obra::obra_tx_municipio,
                 tb_empreendimento_obra::obra_tx_povoado, tb_empreendimento_obra::obra_sg_estado})
            endereco.append({campo, o.fieldByName(campo)->value()});
    }
    o.append();
    o.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->setValue(qint64(codigo));
    for (const auto &[campo, valor] : endereco)
        o.fieldByName(campo)->setValue(valor);
    ObraOrcamento nova;
    nova.codigo = codigo;
    nova.fator = 1;
    m_orcamento.obras.append(nova);
    return codigo;
}

// The copy itself, with the rows' events quiet: the new work is current afterwards.
void DocumentoEmpreendimento::DuplicarObraAtual()
{
    data::ClientDataSet &obras = *c.cdsObra;
    const int origem = ObraAtual();
    const Valores obra = valoresDaLinha(obras);
    const QString descricao
        = obras.fieldByName(tb_empreendimento_obra::obra_tx_descricao)->asString();
    data::ClientDataSet *const detalhes[] = {c.cdsOrcamento, c.cdsEmpreendimentoObraInsumo,
        c.cdsEmpreendimentoObraServico, c.cdsEmpreendimentoObraCronograma};
    {
        const auto silencio = silenciar();
        QList<QList<Valores>> linhas;
        for (data::ClientDataSet *ds : detalhes)
            linhas.append(linhasDaObra(*ds));
        const int nova = InserirObra();
        // What the new work already holds besides its code takes the source's value.
        for (int i = 0; i < obras.fieldCount(); ++i) {
            data::Field &f = *obras.field(i);
            if (!copiavel(f) || f.isNull()
                || f.fieldName().compare(
                       tb_empreendimento_obra::obra_nr_codigo, Qt::CaseInsensitive)
                    == 0)
                continue;
            const auto valor = std::find_if(obra.cbegin(), obra.cend(),
                [i](const std::pair<int, packet::Value> &v) { return v.first == i; });
            if (valor == obra.cend())
                f.clear();
            else
                f.setValue(valor->second);
        }
        obras.fieldByName(tb_empreendimento_obra::obra_tx_descricao)
            ->setAsString(QStringLiteral("Cópia de (") + descricao + QStringLiteral(")"));
        obras.post();
        for (int d = 0; d < linhas.size(); ++d)
            colarLinhas(*detalhes[d], linhas.at(d), nova);
        somarInsumosCopiados(c);
        if (ObraAtual() != nova)
            throw Erro(QStringLiteral("A obra %1 não foi duplicada.").arg(origem));
    }
    LerEspelho();
}

// The current work with its rows, quietly; the code of the work current afterwards (0 when none
// is left).
int DocumentoEmpreendimento::ExcluirObraAtual()
{
    data::ClientDataSet &obras = *c.cdsObra;
    const auto silencio = silenciar();
    obras.checkBrowseMode();
    for (data::ClientDataSet *ds : {c.cdsEmpreendimentoObraServico, c.cdsEmpreendimentoObraInsumo,
             c.cdsEmpreendimentoObraCronograma, c.cdsOrcamento}) {
        excluirLinhas(*ds);
    }
    obras.deleteRecord();
    LerEspelho();
    return obras.isEmpty() ? 0 : ObraAtual();
}

// From the work coded `de` on, each work takes the next consecutive code from `para`, in one
// transaction; the server carries each new code into the work's rows, so the caller reads the
// undertaking again.
void DocumentoEmpreendimento::RenumerarObras(int de, int para)
{
    data::ClientDataSet &obras = *c.cdsObra;
    QList<int> codigos;
    for (int r = 0; r < obras.recordCount(); ++r) {
        obras.withRecord(r, [&] {
            const int codigo = codigoDaObra(obras);
            if (codigo >= de)
                codigos.append(codigo);
        });
    }
    std::sort(codigos.begin(), codigos.end());
    const auto silencio = silenciar();
    data::EmTransacao(m_broker, [&] {
        int novo = para;
        for (const int codigo : std::as_const(codigos))
            mudarCodigo(*c.cdsCadastro, obras, codigo, novo++);
    });
}

// The work's code is the key every row of the work carries, and the server carries a new code
// into those rows; so the two works exchange their codes through the parking code, in one
// transaction, and the caller reads the undertaking again.
void DocumentoEmpreendimento::TrocarObras(int a, int b)
{
    const auto silencio = silenciar();
    data::EmTransacao(m_broker, [&] {
        mudarCodigo(*c.cdsCadastro, *c.cdsObra, b, CodigoEstacionamento);
        mudarCodigo(*c.cdsCadastro, *c.cdsObra, a, b);
        mudarCodigo(*c.cdsCadastro, *c.cdsObra, CodigoEstacionamento, a);
    });
}

int DocumentoEmpreendimento::ObraVizinha(bool subir) const
{
    data::ClientDataSet &obras = *c.cdsObra;
    const int atual = ObraAtual();
    int escolhida = 0;
    for (int r = 0; r < obras.recordCount(); ++r) {
        obras.withRecord(r, [&] {
            const int codigo = codigoDaObra(obras);
            if (subir && codigo < atual && codigo > escolhida)
                escolhida = codigo;
            if (!subir && codigo > atual && (escolhida == 0 || codigo < escolhida))
                escolhida = codigo;
        });
    }
    return escolhida;
}

} // namespace vosk::budget
