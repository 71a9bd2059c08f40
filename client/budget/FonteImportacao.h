#pragma once

#include "client/budget/calc/ChaveItem.h"
#include "packet/Packet.h"

#include <QHash>
#include <QList>
#include <QString>

// The source of a work or item import read as the imports read it: the undertaking packet the
// import window loaded (an exchange file, a contractor file or a stored undertaking), its chosen
// work's budget rows by item number, its services with their compositions and summaries, and
// its inputs.
namespace vosk::budget {

// One row of a table of the source: its values by column name (any case).
class LinhaFonte
{
public:
    LinhaFonte() = default;
    LinhaFonte(const packet::Dataset *tabela, size_t linha);

    bool valida() const { return m_tabela != nullptr; }
    // Whether the source has the column at all, and its value (null when it has not).
    bool temColuna(const QString &coluna) const;
    packet::Value valor(const QString &coluna) const;
    QString texto(const QString &coluna) const;
    double numero(const QString &coluna) const;
    qint64 inteiro(const QString &coluna) const;
    // The nested table of a column (null without one).
    const packet::Dataset *tabela(const QString &coluna) const;

private:
    const packet::Dataset *m_tabela = nullptr;
    size_t m_linha = 0;
};

// Every row of a table, in its order (none for a null table).
QList<LinhaFonte> LinhasDe(const packet::Dataset *tabela);

class FonteImportacao
{
public:
    // `fonte`: one undertaking row with its nested tables; `obra`: the chosen work's code.
    FonteImportacao(const packet::Dataset &fonte, qint64 obra);

    const LinhaFonte &Cabecalho() const { return m_cabecalho; }
    // A contractor's undertaking not restructured yet (its rows bring no services).
    bool ImportadoPendente() const;
    // The chosen work (invalid when the source lacks it) and its budget rows by item number.
    const LinhaFonte &Obra() const { return m_obra; }
    const QList<LinhaFonte> &Linhas() const { return m_linhas; }
    LinhaFonte Linha(const QString &numero) const;
    // A service of the source with its composition and summary rows (invalid when absent).
    LinhaFonte Servico(const ChaveItem &chave) const;
    QList<LinhaFonte> Composicao(const ChaveItem &servico) const;
    QList<LinhaFonte> Resumo(const ChaveItem &servico) const;
    LinhaFonte Insumo(const ChaveItem &chave) const;

private:
    LinhaFonte m_cabecalho;
    LinhaFonte m_obra;
    QList<LinhaFonte> m_linhas;
    QHash<QString, LinhaFonte> m_porNumero;
    QHash<ChaveItem, LinhaFonte> m_servicos;
    QHash<ChaveItem, LinhaFonte> m_insumos;
};

} // namespace vosk::budget
