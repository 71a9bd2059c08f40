// The imports into the works' budget sheets from another undertaking (an exchange file, a
// contractor file or a stored undertaking, read by the import window): one whole work, or chosen
// budget rows appended to the current work. Before a row, what it prices is brought in: its
// service with the composition and summary (sale prices by the undertaking's BDI), or its input,
// the undertaking's and the work's inputs kept in step. Nothing reaches the database: the user
// saves the undertaking as usual.

#include "client/budget/PlanilhasOrcamento.h"

#include "client/budget/DocumentoEmpreendimento.h"

#include "client/budget/FonteImportacao.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/calc/ImportacaoItens.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/ServicosEmpreendimento.h"
#include "client/budget/campos/CamposComposicao.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposInsumo.h"
#include "client/budget/campos/CamposObra.h"
#include "client/budget/campos/CamposOrcamento.h"
#include "client/budget/campos/CamposResumo.h"
#include "client/budget/campos/CamposServico.h"
#include "client/budget/campos/CamposServicoObra.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "core/Bandeira.h"
#include "core/Erro.h"

#include <QDateTime>

namespace vosk::budget {

namespace cemp = campos::empreendimento;
namespace cins = campos::insumo;
namespace cobra = campos::obra;
namespace corc = campos::orcamento;
namespace cres = campos::resumo;
namespace cserv = campos::servico;
namespace csob = campos::servicoobra;

namespace {

bool copiavel(const data::Field &f)
{
    return !f.isCalculated() && f.dataType() != packet::FieldType::Dataset;
}

// The named columns of the target's row taken from their namesakes of the source row; an empty
// source value leaves the target's (a work's periods keep the new work's defaults).
void copiarColunas(data::ClientDataSet &ds, const LinhaFonte &origem, const QStringList &colunas)
{
    for (const QString &coluna : colunas) {
        const packet::Value v = origem.valor(coluna);
        if (!packet::isNull(v))
            ds.fieldByName(coluna)->setValue(v);
    }
}

// Every data column of the target's row that the source row has with a value.
void copiarValores(data::ClientDataSet &ds, const LinhaFonte &origem)
{
    for (int i = 0; i < ds.fieldCount(); ++i) {
        data::Field &f = *ds.field(i);
        if (!copiavel(f))
            continue;
        const packet::Value v = origem.valor(f.fieldName());
        if (!packet::isNull(v))
            f.setValue(v);
    }
}

// The service's columns a brought service takes from the source (its sale prices are the
// undertaking's own).
const QStringList ColunasServico = {cserv::Fonte, cserv::Codigo, cserv::Descricao, cserv::Unidade,
    cserv::Grupo, cserv::Nivel, cserv::Padrao, cserv::ProducaoEquipe, cserv::Revisao,
    cserv::Responsavel, cserv::UltimaRevisao, cserv::CustoEquipamento, cserv::CustoMaterial,
    cserv::CustoMaoDeObra, cserv::CustoEncargoSocial, cserv::CustoTerceiro, cserv::CustoUnitario};

const QStringList ColunasComposicao = {campos::composicao::Fonte, campos::composicao::Servico,
    campos::composicao::Tipo, campos::composicao::FonteItem, campos::composicao::CodigoItem,
    campos::composicao::Quantidade, campos::composicao::Produtividade,
    campos::composicao::Improdutividade, campos::composicao::TipoInsumo};

const QStringList ColunasResumo = {cres::Fonte, cres::Servico, cres::FonteInsumo, cres::Insumo,
    cres::Quantidade, cres::QuantidadeProdutiva, cres::QuantidadeImprodutiva, cres::TipoInsumo};

ValoresServico custosDoServico(const data::ClientDataSet &s)
{
    const auto f = [&s](const QString &c) { return s.fieldByName(c)->asFloat(); };
    return {f(cserv::CustoEquipamento), f(cserv::CustoMaterial), f(cserv::CustoMaoDeObra),
        f(cserv::CustoEncargoSocial), f(cserv::CustoTerceiro), f(cserv::CustoUnitario)};
}

void gravarPrecos(data::ClientDataSet &s, const ValoresServico &p)
{
    const auto f = [&s](const char *c, double v) {
        data::GravarArredondado(*s.fieldByName(cserv::PrefixoPreco + QLatin1String(c)), v);
    };
    f("equipamento", p.equipamento);
    f("material", p.material);
    f("maodeobra", p.maodeobra);
    f("encargosocial", p.encargoSocial);
    f("terceiro", p.terceiro);
    data::GravarArredondado(*s.fieldByName(cserv::PrecoUnitario), p.unitario);
}

QString chaveServico()
{
    return cserv::Fonte + u';' + cserv::Codigo;
}

QString chaveInsumo()
{
    return cins::Fonte + u';' + cins::Codigo;
}

std::vector<packet::Value> valoresChave(const ChaveItem &chave)
{
    return {chave.fonte, qint64(chave.codigo)};
}

QuantidadesInsumo quantidadesDe(const data::ClientDataSet &ds)
{
    return {ds.fieldByName(cins::QuantidadeTotal)->asFloat(),
        ds.fieldByName(cins::QuantidadeProdutiva)->asFloat(),
        ds.fieldByName(cins::QuantidadeImprodutiva)->asFloat()};
}

// insu_vl_total by the total rule of the input's kind, its share left to the totals.
void totalizarInsumo(data::ClientDataSet &ds, double encargoSocial)
{
    InsumoOrcamento insumo;
    const QString tipo = ds.fieldByName(cins::Tipo)->asString();
    insumo.tipo = tipo.isEmpty() ? QChar() : tipo.at(0);
    insumo.quantidade = ds.fieldByName(cins::QuantidadeTotal)->asFloat();
    insumo.quantidadeProdutiva = ds.fieldByName(cins::QuantidadeProdutiva)->asFloat();
    insumo.quantidadeImprodutiva = ds.fieldByName(cins::QuantidadeImprodutiva)->asFloat();
    insumo.custoUnitario = ds.fieldByName(cins::CustoUnitario)->asFloat();
    insumo.custoProdutivo = ds.fieldByName(cins::CustoProdutivo)->asFloat();
    insumo.custoImprodutivo = ds.fieldByName(cins::CustoImprodutivo)->asFloat();
    data::GravarArredondado(
        *ds.fieldByName(cins::ValorTotal), ValorTotalInsumo(insumo, encargoSocial));
    ds.fieldByName(cins::PercentualTotal)->setAsFloat(0);
}

} // namespace

// --- what a row brings

void PlanilhasOrcamento::atualizarInsumosImportados(const LinhaFonte &origem, QChar tipo,
    double quantidade, const std::optional<QuantidadesInsumo> &porUnidade)
{
    const ChaveItem chave {origem.texto(cins::Fonte), int(origem.inteiro(cins::Codigo))};
    const double encargo = c.cdsCadastro->fieldByName(cemp::EncargoSocial)->asFloat();
    data::ClientDataSet &e = *c.cdsEmpreendimentoInsumo;
    if (e.locate(chaveInsumo(), valoresChave(chave))) {
        e.edit();
    } else {
        e.append();
        e.fieldByName(cins::Empreendimento)->setAsInteger(doc.Codigo());
        copiarColunas(e, origem,
            {cins::Fonte, cins::Codigo, cins::Descricao, cins::Unidade, cins::Responsavel,
                cins::CustoUnitario, cins::CustoProdutivo, cins::CustoImprodutivo});
        e.fieldByName(cins::UltimaRevisao)->setAsDateTime(QDateTime::currentDateTime());
        e.fieldByName(cins::Tipo)->setAsString(tipo.isNull() ? QString() : QString(tipo));
        for (const QString &q :
            {cins::QuantidadeTotal, cins::QuantidadeProdutiva, cins::QuantidadeImprodutiva})
            e.fieldByName(q)->setAsFloat(0);
    }
    totalizarInsumo(e, encargo);
    e.post();

    data::ClientDataSet &o = *c.cdsEmpreendimentoObraInsumo;
    if (o.locate(chaveInsumo(), valoresChave(chave))) {
        o.edit();
    } else {
        o.append();
        o.fieldByName(cins::Empreendimento)->setAsInteger(doc.Codigo());
        o.fieldByName(cins::Obra)->setAsInteger(doc.ObraAtual());
        o.fieldByName(cins::Fonte)->setAsString(chave.fonte);
        o.fieldByName(cins::Codigo)->setAsInteger(chave.codigo);
        for (const QString &q :
            {cins::QuantidadeTotal, cins::QuantidadeProdutiva, cins::QuantidadeImprodutiva})
            o.fieldByName(q)->setAsFloat(0);
    }
    for (const QString &coluna : {cins::Descricao, cins::Unidade, cins::Tipo, cins::CustoUnitario,
             cins::CustoProdutivo, cins::CustoImprodutivo})
        o.fieldByName(coluna)->setValue(e.fieldByName(coluna)->value());
    if (porUnidade) {
        const QuantidadesInsumo q
            = SomarQuantidadesDoResumo(quantidadesDe(o), quantidade, *porUnidade);
        data::GravarArredondado(*o.fieldByName(cins::QuantidadeTotal), q.total);
        data::GravarArredondado(*o.fieldByName(cins::QuantidadeProdutiva), q.produtiva);
        data::GravarArredondado(*o.fieldByName(cins::QuantidadeImprodutiva), q.improdutiva);
    }
    totalizarInsumo(o, encargo);
    o.post();
}

bool PlanilhasOrcamento::ImportarServicoEmpreendimento(
    const FonteImportacao &fonte, const ChaveItem &servico)
{
    doc.Custos().CalcularPlanilhaBDI();
    data::ClientDataSet &s = *c.cdsEmpreendimentoServico;
    data::ClientDataSet &so = *c.cdsEmpreendimentoObraServico;
    const bool noEmpreendimento = s.locate(chaveServico(), valoresChave(servico));
    const QString chaveObra = csob::Fonte + u';' + csob::Codigo;
    if (noEmpreendimento && so.locate(chaveObra, valoresChave(servico)))
        return false;
    const QList<LinhaFonte> composicao = fonte.Composicao(servico);
    if (composicao.isEmpty())
        return false;
    Bandeira silencio(doc.m_silencio);
    bool novo = false;
    if (!noEmpreendimento) {
        s.append();
        s.fieldByName(cserv::Empreendimento)->setAsInteger(doc.Codigo());
        copiarColunas(s, fonte.Servico(servico), ColunasServico);
        s.fieldByName(cserv::Incorporacao)->setAsDateTime(QDateTime::currentDateTime());
        gravarPrecos(s,
            PrecosDeVenda(custosDoServico(s), doc.PercentualBDI(),
                !doc.BasesEstaticas().contains(servico.fonte, Qt::CaseInsensitive)));
        s.post();
        for (const auto &[linhas, ds, colunas] :
            {std::tuple(composicao, c.cdsEmpreendimentoComposicao, &ColunasComposicao),
                std::tuple(
                    fonte.Resumo(servico), c.cdsEmpreendimentoComposicaoResumo, &ColunasResumo)}) {
            for (const LinhaFonte &linha : linhas) {
                ds->append();
                ds->fieldByName(cres::Empreendimento)->setAsInteger(doc.Codigo());
                copiarColunas(*ds, linha, *colunas);
                ds->post();
            }
        }
        novo = true;
    }
    if (!so.locate(chaveObra, valoresChave(servico))) {
        so.append();
        so.fieldByName(csob::Empreendimento)->setAsInteger(doc.Codigo());
        so.fieldByName(csob::Obra)->setAsInteger(doc.ObraAtual());
        for (const QString &coluna :
            {cserv::Fonte, cserv::Codigo, cserv::Descricao, cserv::Unidade, cserv::CustoUnitario})
            so.fieldByName(coluna)->setValue(s.fieldByName(coluna)->value());
        so.post();
    }
    return novo;
}

// Steps before the row itself: the service (and, when brought anew, its inputs with the row's
// quantity) or the input the row prices.
void PlanilhasOrcamento::trazerItemDaLinha(const FonteImportacao &fonte, const LinhaFonte &linha)
{
    const ChaveItem chave {linha.texto(corc::Fonte), int(linha.inteiro(corc::CodigoItem))};
    switch (ItemTrazidoPelaLinha(linha.texto(corc::TipoItem), chave.fonte,
        linha.texto(corc::ServicoInsumo), fonte.ImportadoPendente())) {
    case ItemTrazido::Nenhum:
        return;
    case ItemTrazido::Insumo:
        // The row's quantity is the work's use of the input until the next calculation.
        if (const LinhaFonte insumo = fonte.Insumo(chave); insumo.valida()) {
            const QString tipo = insumo.texto(cins::Tipo);
            atualizarInsumosImportados(insumo, tipo.isEmpty() ? QChar() : tipo.at(0),
                linha.numero(corc::Quantidade), QuantidadesInsumo {1, 0, 0});
        }
        return;
    case ItemTrazido::Servico:
        break;
    }
    if (!ImportarServicoEmpreendimento(fonte, chave))
        return;
    const double q = linha.numero(corc::Quantidade);
    for (const LinhaFonte &resumo : fonte.Resumo(chave)) {
        const LinhaFonte insumo
            = fonte.Insumo({resumo.texto(cres::FonteInsumo), int(resumo.inteiro(cres::Insumo))});
        if (!insumo.valida())
            continue;
        const QString tipo = resumo.texto(cres::TipoInsumo);
        atualizarInsumosImportados(insumo, tipo.isEmpty() ? QChar() : tipo.at(0), q,
            QuantidadesInsumo {resumo.numero(cres::Quantidade),
                resumo.numero(cres::QuantidadeProdutiva),
                resumo.numero(cres::QuantidadeImprodutiva)});
    }
}

// --- mode 'O'

void PlanilhasOrcamento::ImportarObra(const FonteImportacao &fonte)
{
    if (!fonte.Obra().valida())
        throw Erro(QStringLiteral("A obra escolhida não foi encontrada na origem da importação."));
    doc.Custos().CalcularPlanilhaBDI();
    data::ClientDataSet &obras = *c.cdsObra;
    const int nova = doc.InserirObra();
    // The work's validations judge the periods as if typed.
    copiarColunas(obras, fonte.Obra(),
        {cobra::Descricao, cobra::PeriodosCronograma, cobra::PeriodoInicio, cobra::Observacao});
    if (nova == 1) {
        copiarColunas(obras, fonte.Obra(),
            {cobra::Endereco, cobra::Bairro, cobra::Estado, cobra::Municipio, cobra::Povoado});
    }
    obras.post();
    doc.EmLote([&] {
        data::ClientDataSet &orc = *c.cdsOrcamento;
        for (const LinhaFonte &linha : fonte.Linhas()) {
            trazerItemDaLinha(fonte, linha);
            orc.append();
            copiarValores(orc, linha);
            orc.fieldByName(corc::Empreendimento)->setAsInteger(doc.Codigo());
            orc.fieldByName(corc::Obra)->setAsInteger(nova);
            orc.post();
        }
        orc.first();
    });
    doc.LerEspelho();
    if (!doc.ValoresOmitidos())
        doc.Recalcular(Mudanca::Planilha);
}

// --- mode 'I'

void PlanilhasOrcamento::ImportarItens(const FonteImportacao &fonte, const QStringList &itens)
{
    if (doc.ObraAtual() == 0)
        throw Erro(QStringLiteral("Escolha a obra que receberá os itens importados."));
    doc.Custos().CalcularPlanilhaBDI();
    for (const QString &numero : itens) {
        const LinhaFonte linha = fonte.Linha(numero);
        if (!linha.valida())
            continue;
        {
            Bandeira silencio(doc.m_silencio);
            trazerItemDaLinha(fonte, linha);
        }
        copiarItemImportado(linha);
    }
}

// The row appended after the work's last row, placed at its source level as deep as the sheet
// allows, then filled as the user would type it: the sheet's code validation and post price it.
// A row the sheet leaves at level 1 heads the rows imported after it: a group there, it takes
// only the description.
void PlanilhasOrcamento::copiarItemImportado(const LinhaFonte &linha)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    orc.checkBrowseMode();
    const int id = MaiorCodigoLinha(orc) + 1;
    const ResultadoPlanilha r = AnexarLinhaImportada(LerPlanilha(orc), {QString(), true, false, id},
        NivelDaLinhaImportada(linha.texto(corc::Item)));
    if (!r.aviso.isEmpty())
        throw Erro(r.aviso);
    QString numero;
    for (const LinhaPlanilha &l : r.linhas) {
        if (l.id == id)
            numero = l.numero;
    }
    {
        Bandeira silencio(doc.m_silencio);
        ResultadoPlanilha existentes = r;
        existentes.idAtual = -1;
        budget::AplicarPlanilha(orc, existentes);
        orc.append();
        orc.fieldByName(corc::Empreendimento)->setAsInteger(doc.Codigo());
        orc.fieldByName(corc::Obra)->setAsInteger(doc.ObraAtual());
        orc.fieldByName(corc::Codigo)->setAsInteger(id);
        orc.fieldByName(corc::Item)->setAsString(numero);
        orc.fieldByName(corc::TipoItem)->setAsString(QStringLiteral("G"));
        orc.fieldByName(corc::Identacao)->setAsString(QStringLiteral("-"));
        orc.fieldByName(corc::TipoValor)->setAsString(QStringLiteral("V"));
        orc.post();
    }
    IrParaLinha(orc, id);
    orc.edit();
    orc.fieldByName(corc::Descricao)->setAsString(linha.texto(corc::Descricao));
    if (linha.texto(corc::TipoItem) != QLatin1String("G") && NivelItem(numero) > 1) {
        preencherLinhaImportada(linha);
        orc.fieldByName(corc::QuantidadeUnico)->setValue(linha.valor(corc::QuantidadeUnico));
        orc.fieldByName(corc::Quantidade)->setValue(linha.valor(corc::Quantidade));
    }
    orc.post();
}

// An item's source and code set as typed (the validation fills description, unit and cost); a
// code the validation cannot resolve, or a row without one, is free text with the source's
// description, unit and cost price.
void PlanilhasOrcamento::preencherLinhaImportada(const LinhaFonte &linha)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const auto textoLivre = [&orc, &linha] {
        for (const QString &coluna : {corc::Fonte, corc::ServicoInsumo, corc::CodigoItem})
            orc.fieldByName(coluna)->clear();
        orc.fieldByName(corc::Descricao)->setAsString(linha.texto(corc::Descricao));
        orc.fieldByName(corc::Unidade)->setAsString(linha.texto(corc::Unidade));
        orc.fieldByName(corc::PrecoCusto)->setAsFloat(linha.numero(corc::PrecoCusto));
    };
    if (linha.texto(corc::Fonte).trimmed().isEmpty() || linha.inteiro(corc::CodigoItem) <= 0) {
        textoLivre();
        return;
    }
    orc.fieldByName(corc::Descricao)->clear();
    orc.fieldByName(corc::Fonte)->setAsString(linha.texto(corc::Fonte));
    orc.fieldByName(corc::ServicoInsumo)
        ->setAsString(linha.temColuna(corc::ServicoInsumo) ? linha.texto(corc::ServicoInsumo)
                                                           : QStringLiteral("S"));
    orc.fieldByName(corc::CodigoItem)->setAsInteger(linha.inteiro(corc::CodigoItem));
    if (orc.fieldByName(corc::Descricao)->asString().isEmpty())
        textoLivre();
    else
        orc.fieldByName(corc::Descricao)->setAsString(linha.texto(corc::Descricao));
}

} // namespace vosk::budget
