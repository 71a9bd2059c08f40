/*
 * Reads an undertaking packet for an import. The constructor takes the packet's first row as the
 * header, picks the chosen work from its nested works, and indexes that work's budget rows by item
 * number and the header's services and inputs by source and code. LinhaFonte is only a table
 * pointer and a row index, so every row handed out points into the packet, which must outlive the
 * FonteImportacao and its rows. A lookup that misses gives an invalid LinhaFonte, whose reads
 * yield null values, empty text and 0.
 */
#include "client/budget/FonteImportacao.h"

#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"

#include "packet/PacketVariant.h"

#include <algorithm>

namespace vosk::budget {

LinhaFonte::LinhaFonte(const packet::Dataset *tabela, size_t linha)
    : m_tabela(tabela)
    , m_linha(linha)
{ }

bool LinhaFonte::temColuna(const QString &coluna) const
{
    return m_tabela && m_tabela->indexOf(coluna) >= 0;
}

packet::Value LinhaFonte::valor(const QString &coluna) const
{
    // A missing column or a null table gives a null Value, so texto then reads an empty string and
    // numero reads 0.
    const int i = m_tabela ? m_tabela->indexOf(coluna) : -1;
    return i < 0 ? packet::Value() : m_tabela->rows[m_linha][size_t(i)];
}

QString LinhaFonte::texto(const QString &coluna) const
{
    return packet::toVariant(valor(coluna)).toString();
}

double LinhaFonte::numero(const QString &coluna) const
{
    const packet::Value v = valor(coluna);
    // Decimals convert directly; any other value goes through QVariant, where text that is not a
    // number reads as 0.
    if (const auto *d = std::get_if<Decimal>(&v))
        return d->toDouble();
    return packet::toVariant(v).toDouble();
}

qint64 LinhaFonte::inteiro(const QString &coluna) const
{
    // The number is rounded to the nearest whole, so a stored 2.5 reads as 3.
    return qRound64(numero(coluna));
}

const packet::Dataset *LinhaFonte::tabela(const QString &coluna) const
{
    const packet::Value v = valor(coluna);
    const auto *t = std::get_if<packet::DatasetPtr>(&v);
    return t ? t->get() : nullptr;
}

QList<LinhaFonte> LinhasDe(const packet::Dataset *tabela)
{
    QList<LinhaFonte> linhas;
    if (!tabela)
        return linhas;
    linhas.reserve(qsizetype(tabela->rows.size()));
    for (size_t r = 0; r < tabela->rows.size(); ++r)
        linhas.append(LinhaFonte(tabela, r));
    return linhas;
}

namespace {

ChaveItem chave(const LinhaFonte &l, const QString &fonte, const QString &codigo)
{
    return {l.texto(fonte), int(l.inteiro(codigo))};
}

} // namespace

FonteImportacao::FonteImportacao(const packet::Dataset &fonte, qint64 obra)
{
    // An empty packet leaves every member empty, so Obra() is invalid and every lookup misses.
    if (fonte.rows.empty())
        return;
    m_cabecalho = LinhaFonte(&fonte, 0);
    for (const LinhaFonte &o :
        LinhasDe(m_cabecalho.tabela(QStringLiteral("qryEmpreendimentoObra")))) {
        // The loop does not stop at the first match, so when two works share the code the last one
        // is kept.
        if (o.inteiro(tb_empreendimento_obra::obra_nr_codigo) == obra)
            m_obra = o;
    }
    m_linhas = LinhasDe(m_obra.tabela(QStringLiteral("qryEmpreendimentoObraOrcamento")));
    const QString item = tb_empreendimento_obra_orca::orca_nr_item;
    // Item numbers are compared as text, not as numbers: "1.10" sorts before "1.9". The sort is
    // stable, so equal numbers keep the packet's order.
    std::stable_sort(
        m_linhas.begin(), m_linhas.end(), [&item](const LinhaFonte &a, const LinhaFonte &b) {
            return a.texto(item) < b.texto(item);
        });
    for (const LinhaFonte &l : std::as_const(m_linhas))
        m_porNumero.insert(l.texto(item), l);
    for (const LinhaFonte &s :
        LinhasDe(m_cabecalho.tabela(QStringLiteral("qryEmpreendimentoServico"))))
        m_servicos.insert(chave(s, tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo), s);
    for (const LinhaFonte &i :
        LinhasDe(m_cabecalho.tabela(QStringLiteral("qryEmpreendimentoInsumo"))))
        m_insumos.insert(chave(i, tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo), i);
}

bool FonteImportacao::ImportadoPendente() const
{
    return m_cabecalho.texto(tb_empreendimento::empr_in_imported) == QLatin1String("S");
}

LinhaFonte FonteImportacao::Linha(const QString &numero) const
{
    return m_porNumero.value(numero);
}

LinhaFonte FonteImportacao::Servico(const ChaveItem &chave) const
{
    return m_servicos.value(chave);
}

QList<LinhaFonte> FonteImportacao::Composicao(const ChaveItem &servico) const
{
    // An absent service is an invalid row with no nested table, so its composition and summary
    // come back empty.
    return LinhasDe(Servico(servico).tabela(QStringLiteral("qryEmpreendimentoComposicao")));
}

QList<LinhaFonte> FonteImportacao::Resumo(const ChaveItem &servico) const
{
    return LinhasDe(Servico(servico).tabela(QStringLiteral("qryEmpreendimentoCompRes")));
}

LinhaFonte FonteImportacao::Insumo(const ChaveItem &chave) const
{
    return m_insumos.value(chave);
}

} // namespace vosk::budget
