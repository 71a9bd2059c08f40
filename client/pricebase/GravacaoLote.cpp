#include "client/pricebase/GravacaoLote.h"

#include "client/data/ConnectionBroker.h"
#include "core/Erro.h"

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

// A computed value at its column's scale, refused (naming the field) past what the column
// holds.
Value NaEscala(double v, int escala, const char *campo)
{
    Decimal d;
    if (!Decimal::fromDouble(v, escala, &d))
        throw Erro(MensagemNaoCabe(v, QString::fromUtf8(campo)));
    return d;
}

Value Centavos(double v, const char *campo)
{
    return NaEscala(v, 2, campo);
}

Value QuatroCasas(double v, const char *campo)
{
    return NaEscala(v, 4, campo);
}

Value Caractere(QChar c)
{
    return c.isNull() ? Value {} : Value {QString(c)};
}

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

QList<FieldDef> CamposEquipamento()
{
    return ChaveDe("INSU_NR_CODIGO")
        + QList<FieldDef> {Dinheiro("IPEQ_VL_DEPRECIACAO"), Dinheiro("IPEQ_VL_JUROS"),
            Dinheiro("IPEQ_VL_MANUTENCAO"), Dinheiro("IPEQ_VL_MATERIAL"),
            Dinheiro("IPEQ_VL_PESSOAL"), Dinheiro("IPEQ_VL_PRODUTIVO"),
            Dinheiro("IPEQ_VL_IMPRODUTIVO")};
}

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

QList<FieldDef> CamposComposicao()
{
    return ChaveDe("SERV_NR_CODIGO")
        + QList<FieldDef> {Campo("COMP_IN_TIPO", FieldType::String, 1),
            Campo("COMP_SG_FONTE", FieldType::String, 8),
            Campo("COMP_NR_CODIGO", FieldType::Integer)}
    + SeisCustos;
}

QList<FieldDef> CamposResumo()
{
    return ChaveDe("SERV_NR_CODIGO")
        + QList<FieldDef> {Campo("FONT_SG_FONTE_INSU", FieldType::String, 8),
            Campo("INSU_NR_CODIGO", FieldType::Integer), Quantidade("INSU_QN_QUANTIDADE"),
            Quantidade("INSU_QN_PRODUTIVA"), Quantidade("INSU_QN_IMPRODUTIVA"),
            Campo("COMP_IN_INSUMO", FieldType::String, 1)}
    + SeisCustos;
}

// The parts of a row one after the other, in one allocation.
template<typename... Partes> Row Junto(const Partes &...partes)
{
    Row linha;
    linha.reserve((partes.size() + ...));
    (linha.insert(linha.end(), partes.begin(), partes.end()), ...);
    return linha;
}

// The six stored costs of a row: the adopted (or the auxiliary service's) unit price, the
// unit cost with charges, the equipment's hourly costs (empty for other rows), the total
// without and with charges.
Row Custos(double unitario, const CustoLinha &c, bool equipamento)
{
    return {Centavos(unitario, "Custo Unitário"), Centavos(c.unitario, "Custo c/ Encargos"),
        equipamento ? Centavos(c.produtivo, "Custo Produtivo") : Value {},
        equipamento ? Centavos(c.improdutivo, "Custo Improdutivo") : Value {},
        Centavos(c.totalSemEncargo, "Custo Total"), Centavos(c.total, "Total c/ Encargos")};
}

Row CustosDaLinha(const LinhaPrecificada &l)
{
    if (l.linha.tipo == u'S')
        return Custos(l.custo.unitario, l.custo, false);
    return Custos(l.custoAdotado, l.custo, l.preco.tipo() == u'E');
}

Row ValoresDoResumo(const LinhaResumo &r)
{
    return Junto(Row {QuatroCasas(r.quantidades.quantidade, "Quant."),
                     QuatroCasas(r.quantidades.produtiva, "Qtd Prod"),
                     QuatroCasas(r.quantidades.improdutiva, "Qtd Impr"), Caractere(r.tipo)},
        Custos(r.preco.adotado, r.custo, r.preco.tipo() == u'E'));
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
    , m_chaves(chaves)
{
    m_delta.fields = std::move(campos);
}

void DeltaTabela::Inserir(packet::Row linha)
{
    packet::DeltaRow r;
    r.change = packet::Change::Insert;
    r.changed.reserve(linha.size());
    for (const Value &v : linha)
        r.changed.push_back(!packet::isNull(v));
    r.current = std::move(linha);
    m_delta.rows.push_back(std::move(r));
}

void DeltaTabela::Alterar(packet::Row linha)
{
    packet::DeltaRow r;
    r.change = packet::Change::Modify;
    r.original.assign(linha.begin(), linha.begin() + m_chaves);
    r.original.resize(linha.size());
    r.changed.assign(linha.size(), true);
    std::fill(r.changed.begin(), r.changed.begin() + m_chaves, false);
    r.current = std::move(linha);
    m_delta.rows.push_back(std::move(r));
}

void DeltaTabela::Excluir(packet::Row chave)
{
    packet::DeltaRow r;
    r.change = packet::Change::Delete;
    chave.resize(size_t(m_delta.fields.size()));
    r.original = std::move(chave);
    r.changed.assign(r.original.size(), false);
    m_delta.rows.push_back(std::move(r));
}

void DeltaTabela::Aplicar(data::ConnectionBroker &broker) const
{
    if (m_delta.rows.empty())
        return;
    const data::ResultadoAplicacao r = broker.ApplyUpdates(m_provedor, m_delta, 0);
    if (r.erros > 0)
        throw Erro(r.linhas.empty() ? QStringLiteral("O servidor recusou a gravação do cálculo.")
                                    : r.linhas.front().mensagem);
}

GravacaoLote::GravacaoLote(const QString &fonte, const Periodo &periodo)
    : m_fonte(fonte)
    , m_periodo(periodo)
    , m_equipamentos(QStringLiteral("dspReorgInsumoPrecoEquipamento"), CamposEquipamento(), 5)
    , m_niveis(QStringLiteral("dspFonteServico"), CamposNivel(), 2)
    , m_precos(QStringLiteral("dspReorgServicoPreco"), CamposPreco(), 5)
    , m_composicao(QStringLiteral("dspReorgComposicao"), CamposComposicao(), 8)
    , m_resumo(QStringLiteral("dspReorgComposicaoResumo"), CamposResumo(), 7)
{ }

packet::Row GravacaoLote::Chave(int codigo) const
{
    return {m_fonte, qint64(codigo), qint64(m_periodo.ano), qint64(m_periodo.mes),
        qint64(m_periodo.ordem)};
}

namespace {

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

void GravacaoLote::Equipamento(int codigo, const CustoEquipamento &c, const packet::Row &armazenado)
{
    DoItem("Insumo", codigo, m_fonte, [&] { GravarEquipamento(codigo, c, armazenado); });
}

void GravacaoLote::GravarEquipamento(
    int codigo, const CustoEquipamento &c, const packet::Row &armazenado)
{
    const Row custos {Centavos(c.depreciacao, "Depreciação"), Centavos(c.juros, "Juros"),
        Centavos(c.manutencao, "Manutenção"), Centavos(c.material, "Material"),
        Centavos(c.pessoal, "Pessoal"), Centavos(c.produtivo, "Custo Produtivo"),
        Centavos(c.improdutivo, "Custo Improdutivo")};
    if (custos != armazenado)
        m_equipamentos.Alterar(Junto(Chave(codigo), custos));
}

void GravacaoLote::Nivel(int codigo, int nivel, const packet::Value &armazenado)
{
    const Value novo = qint64(nivel);
    if (novo != armazenado)
        m_niveis.Alterar({m_fonte, qint64(codigo), novo});
}

void GravacaoLote::Servico(const ServicoCalculado &calculado, const ServicoArmazenado &armazenado)
{
    DoItem("Serviço", calculado.servico.codigo, m_fonte,
        [&] { GravarServico(calculado, armazenado); });
}

void GravacaoLote::GravarServico(
    const ServicoCalculado &calculado, const ServicoArmazenado &armazenado)
{
    const ResultadoComposicao &r = calculado.composicao;
    if (!r.erro.isEmpty() || size_t(r.linhas.size()) != armazenado.composicao.size())
        return;
    const int codigo = calculado.servico.codigo;
    const Row chave = Chave(codigo);
    for (qsizetype i = 0; i < r.linhas.size(); ++i) {
        const LinhaArmazenada &antes = armazenado.composicao[size_t(i)];
        const Row custos = CustosDaLinha(r.linhas.at(i));
        if (custos != antes.custos)
            m_composicao.Alterar(Junto(chave,
                Row {QString(antes.tipo), antes.item.fonte, qint64(antes.item.codigo)}, custos));
    }

    QSet<ChaveItem> presentes;
    for (const LinhaResumo &linha : r.resumo) {
        presentes.insert(linha.insumo);
        const Row valores = ValoresDoResumo(linha);
        const auto antes = armazenado.resumo.constFind(linha.insumo);
        const auto item = [&linha] {
            return Row {linha.insumo.fonte, qint64(linha.insumo.codigo)};
        };
        if (antes == armazenado.resumo.cend())
            m_resumo.Inserir(Junto(chave, item(), valores));
        else if (*antes != valores)
            m_resumo.Alterar(Junto(chave, item(), valores));
    }
    for (auto antes = armazenado.resumo.cbegin(); antes != armazenado.resumo.cend(); ++antes) {
        if (!presentes.contains(antes.key()))
            m_resumo.Excluir(Junto(chave, Row {antes.key().fonte, qint64(antes.key().codigo)}));
    }

    if (!calculado.precoAlterado)
        return;
    const TotaisServico &t = r.totais;
    const Row totais {Centavos(t.equipamento, "Equipamento"), Centavos(t.material, "Material"),
        Centavos(t.maodeobra, "Mão-de-Obra"), Centavos(t.encargoSocial, "Encargo Social"),
        Centavos(t.terceiro, "Terceiros"), Centavos(t.unitario, "Custo Unitário")};
    if (totais != armazenado.totais)
        m_precos.Alterar(Junto(chave, totais));
}

void GravacaoLote::Gravar(data::ConnectionBroker &broker) const
{
    m_equipamentos.Aplicar(broker);
    m_niveis.Aplicar(broker);
    m_precos.Aplicar(broker);
    m_composicao.Aplicar(broker);
    m_resumo.Aplicar(broker);
}

qsizetype GravacaoLote::linhas() const
{
    return m_equipamentos.tamanho() + m_niveis.tamanho() + m_precos.tamanho()
        + m_composicao.tamanho() + m_resumo.tamanho();
}

} // namespace vosk::pricebase
