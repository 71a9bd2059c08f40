// bench_piso_gravacao BASE [RODADAS=3]: the fastest ways the engine itself can write what the
// first batch calculation of the base's last closed period writes, beside the direct read of
// what the batch reads. BASE is a base kept by bench_reorganizacao (bench/gerar_base).
//
// The base is copied and prepared (the batch's two preparation procedures, committed); a copy
// of it is calculated through the server; the rows whose values the calculation changed (the
// equipment costs, the service levels, the price rows, the composition and analytic rows) are
// then written into fresh copies of the prepared base in one transaction each, forced writes
// on, with each mechanism in turn, and the result checked against the calculated copy:
//   - one prepared statement per row (UPDATE by key, INSERT, DELETE);
//   - EXECUTE BLOCK carrying many rows per call;
//   - the rows into a global temporary table, then one MERGE per table;
// and, as a recalculation rewrites rows written before, the same rows written again over a
// copy of the calculated base, one prepared statement per row. Each round also runs the batch's
// first calculation itself, through the server, on a fresh copy of the unprepared base, and
// sets it against that round's floor: the writing by one prepared statement per row plus the
// direct read (the aim: at most 1.3 times). Rounds alternate the batch, the read and the
// mechanisms; the medians of the times, of the pages the database wrote and of the rounds'
// ratios are printed.
#include "bench/reorganizacao/ComumLote.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "core/Erro.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

using namespace vosk;
using namespace bancada;

namespace {

// Describes one table the calculation writes: the key columns that identify a row, the value
// columns that are compared and written, and whether rows are limited to the period as well as to
// the source.
struct Tabela
{
    QString nome;
    QStringList chaves;
    QStringList valores;
    bool porPeriodo = true;
};

// The order of this list matters. Diferencas yields one Mudancas per entry in this order, and
// PorTabela, CriarTemporarias and NomeTemporaria index them by the same position.
const QList<Tabela> Tabelas = {
    {"tb_insumo_preco_equipamento",
        {"font_sg_fonte", "insu_nr_codigo", "peri_nr_ano", "peri_nr_mes", "peri_nr_ordem"},
        {"ipeq_vl_depreciacao", "ipeq_vl_juros", "ipeq_vl_manutencao", "ipeq_vl_material",
            "ipeq_vl_pessoal", "ipeq_vl_produtivo", "ipeq_vl_improdutivo"}},
    {"tb_servico", {"font_sg_fonte", "serv_nr_codigo"}, {"serv_nr_nivel"}, false},
    {"tb_servico_preco",
        {"font_sg_fonte", "serv_nr_codigo", "peri_nr_ano", "peri_nr_mes", "peri_nr_ordem"},
        {"svpr_vl_equipamento", "svpr_vl_material", "svpr_vl_maodeobra", "svpr_vl_encargosocial",
            "svpr_vl_terceiro", "svpr_vl_unitario"}},
    {"tb_composicao",
        {"font_sg_fonte", "serv_nr_codigo", "peri_nr_ano", "peri_nr_mes", "peri_nr_ordem",
            "comp_in_tipo", "comp_sg_fonte", "comp_nr_codigo"},
        {"comp_vl_custo_unitario", "comp_vl_custo_encargo", "comp_vl_custo_produtivo",
            "comp_vl_custo_improdutivo", "comp_vl_custo_total", "comp_vl_total_encargo"}},
    {"tb_composicao_resumo",
        {"font_sg_fonte", "serv_nr_codigo", "peri_nr_ano", "peri_nr_mes", "peri_nr_ordem",
            "font_sg_fonte_insu", "insu_nr_codigo"},
        {"insu_qn_quantidade", "insu_qn_produtiva", "insu_qn_improdutiva", "comp_in_insumo",
            "comp_vl_custo_unitario", "comp_vl_custo_encargo", "comp_vl_custo_produtivo",
            "comp_vl_custo_improdutivo", "comp_vl_custo_total", "comp_vl_total_encargo"}},
};

// What one table receives: whole rows (keys then values) to update or insert, keys to delete.
struct Mudancas
{
    // alterar and inserir hold whole rows in the SELECT's column order, keys first; excluir holds
    // only the key prefix of each row.
    std::vector<packet::Row> alterar, inserir, excluir;
    QList<packet::FieldDef> campos; // keys then values, as the table declares them
};

// Gives the text of a key value for the map's key. Doubles use 17 significant digits so distinct
// values give distinct texts; nulls read "<nulo>" and any other type reads "?".
QString TextoDe(const packet::Value &v)
{
    if (const auto *t = std::get_if<QString>(&v))
        return *t;
    if (const auto *i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (const auto *d = std::get_if<Decimal>(&v))
        return d->toString();
    if (const auto *r = std::get_if<double>(&v))
        return QString::number(*r, 'g', 17);
    return packet::isNull(v) ? QStringLiteral("<nulo>") : QStringLiteral("?");
}

fb::ParametrosConexao Parametros(const QString &banco)
{
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = Usuario;
    return p;
}

// Every table is limited to the VOSK source. Tables with porPeriodo are also limited to the
// period's first order; tb_servico is the only table without it.
QString Filtro(const Tabela &t, const gerador::Resumo &periodo)
{
    QString f = QStringLiteral(" WHERE font_sg_fonte = 'VOSK'");
    if (t.porPeriodo)
        f += QStringLiteral(" AND peri_nr_ano = %1 AND peri_nr_mes = %2 AND peri_nr_ordem = 1")
                 .arg(periodo.ano)
                 .arg(periodo.mes);
    return f;
}

using Linhas = std::map<QString, packet::Row>; // by the key's text

// Returns rows by key text, the key's values joined by "|", for example "VOSK|42" for a tb_servico
// row. campos, when given, receives the dataset's field definitions.
Linhas LerTabela(fb::Transaction &tr, const Tabela &t, const gerador::Resumo &periodo,
    QList<packet::FieldDef> *campos = nullptr)
{
    const packet::Dataset d = fb::consultar(tr,
        QStringLiteral("SELECT %1, %2 FROM %3")
                .arg(t.chaves.join(QStringLiteral(", ")), t.valores.join(QStringLiteral(", ")),
                    t.nome)
            + Filtro(t, periodo));
    if (campos)
        *campos = d.fields;
    Linhas linhas;
    for (const packet::Row &r : d.rows) {
        QStringList chave;
        for (qsizetype i = 0; i < t.chaves.size(); ++i)
            chave.append(TextoDe(r[size_t(i)]));
        linhas.emplace(chave.join(u'|'), r);
    }
    return linhas;
}

// Compares the same tables in two bases by key. Keys found only in depois become inserts, and keys
// in both with any differing column become updates carrying the whole new row. Keys found only in
// antes become deletes of the key.
std::vector<Mudancas> Diferencas(
    const QString &antes, const QString &depois, const gerador::Resumo &periodo)
{
    fb::Attachment a = fb::Attachment::conectar(Parametros(antes));
    fb::Attachment b = fb::Attachment::conectar(Parametros(depois));
    std::vector<Mudancas> todas;
    {
        fb::Transaction ta(a), tb(b);
        for (const Tabela &t : Tabelas) {
            Mudancas m;
            // The field definitions come from antes. Both SELECTs list the same columns, so the
            // definitions describe depois's rows too.
            const Linhas velhas = LerTabela(ta, t, periodo, &m.campos);
            const Linhas novas = LerTabela(tb, t, periodo);
            for (const auto &[chave, linha] : novas) {
                const auto v = velhas.find(chave);
                if (v == velhas.end())
                    m.inserir.push_back(linha);
                else if (!(v->second == linha))
                    m.alterar.push_back(linha);
            }
            for (const auto &[chave, linha] : velhas) {
                if (!novas.count(chave))
                    m.excluir.push_back(
                        packet::Row(linha.begin(), linha.begin() + t.chaves.size()));
            }
            todas.push_back(std::move(m));
        }
    }
    a.desconectar();
    b.desconectar();
    return todas;
}

// Counts the rows still to change across all tables; the check after the first round requires 0.
qsizetype Contar(const std::vector<Mudancas> &m)
{
    qsizetype n = 0;
    for (const Mudancas &x : m)
        n += qsizetype(x.alterar.size() + x.inserir.size() + x.excluir.size());
    return n;
}

// Gives the types for block parameters and temporary columns. A string of size 0 still gets
// VARCHAR(1), and any type not listed throws, which stops the run.
QString TipoSql(const packet::FieldDef &f)
{
    switch (f.type) {
    case packet::FieldType::String:
        return QStringLiteral("VARCHAR(%1)").arg(std::max(1, f.size));
    case packet::FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case packet::FieldType::Integer:
        return QStringLiteral("INTEGER");
    case packet::FieldType::Numeric:
        return QStringLiteral("NUMERIC(18,%1)").arg(f.scale);
    default:
        throw Erro(QStringLiteral("tipo não previsto: ") + f.name);
    }
}

// valor receives the value's position in the full row, after the keys. For tb_servico, which has
// two keys, serv_nr_nivel gets position 2.
QString Atribuicoes(const Tabela &t, const std::function<QString(int)> &valor)
{
    QStringList a;
    for (qsizetype i = 0; i < t.valores.size(); ++i)
        a.append(t.valores[i] + QStringLiteral(" = ") + valor(int(t.chaves.size() + i)));
    return a.join(QStringLiteral(", "));
}

// Keys take positions 0 up to their count minus one, matching their place at the front of each
// row.
QString Condicao(const Tabela &t, const std::function<QString(int)> &valor)
{
    QStringList c;
    for (qsizetype i = 0; i < t.chaves.size(); ++i)
        c.append(t.chaves[i] + QStringLiteral(" = ") + valor(int(i)));
    return c.join(QStringLiteral(" AND "));
}

QString Colunas(const Tabela &t)
{
    return (t.chaves + t.valores).join(QStringLiteral(", "));
}

// Returns n question marks separated by commas; 3 gives "?, ?, ?".
QString Marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m.append(QStringLiteral("?"));
    return m.join(QStringLiteral(", "));
}

// Binds the row's columns to consecutive parameters starting at inicio; EmBlocos passes each row's
// offset within the block.
void Definir(fb::Statement &s, const packet::Row &linha, int inicio = 0)
{
    for (size_t i = 0; i < linha.size(); ++i)
        s.definir(inicio + int(i), linha[i]);
}

// The deletes and inserts, one prepared statement per row (every mechanism shares them: a
// first calculation has few of them).
void ExcluirEInserir(fb::Transaction &tr, const Tabela &t, const Mudancas &m)
{
    // Each statement is prepared once per table and executed once per row, and only when there are
    // rows, so an empty list costs no prepare.
    if (!m.excluir.empty()) {
        fb::Statement s(tr,
            QStringLiteral("DELETE FROM %1 WHERE ").arg(t.nome)
                + Condicao(t, [](int) { return QStringLiteral("?"); }));
        for (const packet::Row &k : m.excluir) {
            Definir(s, k);
            s.executar();
        }
    }
    if (!m.inserir.empty()) {
        fb::Statement s(tr,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(t.nome, Colunas(t), Marcas(t.chaves.size() + t.valores.size())));
        for (const packet::Row &r : m.inserir) {
            Definir(s, r);
            s.executar();
        }
    }
}

// The values first, then the key: the order of the UPDATE's markers.
packet::Row ValoresEChave(const Tabela &t, const packet::Row &r)
{
    // A tb_servico row (font_sg_fonte, serv_nr_codigo, serv_nr_nivel) becomes (serv_nr_nivel,
    // font_sg_fonte, serv_nr_codigo).
    packet::Row v(r.begin() + t.chaves.size(), r.end());
    v.insert(v.end(), r.begin(), r.begin() + t.chaves.size());
    return v;
}

// Each table in turn: its deletes and inserts, then `alterar` with its changed rows.
void PorTabela(fb::Transaction &tr, const std::vector<Mudancas> &todas,
    const std::function<void(qsizetype, const Tabela &, const Mudancas &)> &alterar)
{
    // Tabelas and todas are walked by the same index, so todas must hold one Mudancas per table in
    // Tabelas' order, as Diferencas builds it.
    for (qsizetype i = 0; i < Tabelas.size(); ++i) {
        const Tabela &t = Tabelas[i];
        const Mudancas &m = todas[size_t(i)];
        ExcluirEInserir(tr, t, m);
        if (!m.alterar.empty())
            alterar(i, t, m);
    }
}

void PorLinha(fb::Transaction &tr, const std::vector<Mudancas> &todas)
{
    // Each table gets one UPDATE by key, prepared once, with all markers positional. Each row is
    // reordered by ValoresEChave because the SET markers come before the WHERE markers.
    PorTabela(tr, todas, [&](qsizetype, const Tabela &t, const Mudancas &m) {
        const auto marca = [](int) { return QStringLiteral("?"); };
        fb::Statement s(tr,
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(t.nome, Atribuicoes(t, marca), Condicao(t, marca)));
        for (const packet::Row &r : m.alterar) {
            Definir(s, ValoresEChave(t, r));
            s.executar();
        }
    });
}

// EXECUTE BLOCK with `porBloco` rows of input parameters and one UPDATE per row.
QString TextoBloco(const Tabela &t, const QList<packet::FieldDef> &campos, int linhas)
{
    // Parameter p<l>_<c> is column c of row l, declared in row order, so binding row l at offset l
    // times the column count fills exactly its parameters. Each row's UPDATE refers to its own
    // parameters by name.
    QStringList parametros, corpo;
    const int n = int(campos.size());
    for (int l = 0; l < linhas; ++l) {
        for (int c = 0; c < n; ++c)
            parametros.append(QStringLiteral("p%1_%2 %3 = ?")
                                  .arg(QString::number(l), QString::number(c), TipoSql(campos[c])));
        const auto nome = [l](int c) { return QStringLiteral(":p%1_%2").arg(l).arg(c); };
        corpo.append(QStringLiteral("UPDATE %1 SET %2 WHERE %3;")
                         .arg(t.nome, Atribuicoes(t, nome), Condicao(t, nome)));
    }
    return QStringLiteral("EXECUTE BLOCK (%1) AS BEGIN %2 END")
        .arg(parametros.join(QStringLiteral(", ")), corpo.join(u' '));
}

void EmBlocos(fb::Transaction &tr, const std::vector<Mudancas> &todas, int porBloco)
{
    PorTabela(tr, todas, [&](qsizetype, const Tabela &t, const Mudancas &m) {
        // Full blocks share one statement of porBloco rows, and the rest gets one smaller
        // statement. For example, 95 rows at 40 per block give 2 executions of 40 rows and one of
        // 15.
        const size_t cheios = m.alterar.size() / size_t(porBloco);
        const int resto = int(m.alterar.size() % size_t(porBloco));
        // n is the number of columns per row, which is the stride between rows' parameters.
        const int n = int(m.campos.size());
        if (cheios > 0) {
            fb::Statement s(tr, TextoBloco(t, m.campos, porBloco), false);
            for (size_t b = 0; b < cheios; ++b) {
                for (int l = 0; l < porBloco; ++l)
                    Definir(s, m.alterar[b * size_t(porBloco) + size_t(l)], l * n);
                s.executar();
            }
        }
        if (resto > 0) {
            fb::Statement s(tr, TextoBloco(t, m.campos, resto), false);
            for (int l = 0; l < resto; ++l)
                Definir(s, m.alterar[cheios * size_t(porBloco) + size_t(l)], l * n);
            s.executar();
        }
    });
}

QString NomeTemporaria(qsizetype tabela)
{
    return QStringLiteral("tmp_piso_") + QString::number(tabela);
}

// The temporary tables, one per table, committed before any measure.
void CriarTemporarias(const QString &banco, const std::vector<Mudancas> &todas)
{
    // Each temporary table takes the column names and types from the table's read. ON COMMIT
    // DELETE ROWS empties it at each commit, so rows loaded in one measured transaction never
    // carry over to the next.
    for (qsizetype i = 0; i < Tabelas.size(); ++i) {
        QStringList colunas;
        const Mudancas &m = todas[size_t(i)];
        for (const packet::FieldDef &f : m.campos)
            colunas.append(f.name + u' ' + TipoSql(f));
        // Each CREATE is committed by Executar on its own connection, outside any measured write.
        Executar(banco,
            QStringLiteral("CREATE GLOBAL TEMPORARY TABLE %1 (%2) ON COMMIT DELETE ROWS")
                .arg(NomeTemporaria(i), colunas.join(QStringLiteral(", "))));
    }
}

void PorTemporaria(fb::Transaction &tr, const std::vector<Mudancas> &todas)
{
    PorTabela(tr, todas, [&](qsizetype i, const Tabela &t, const Mudancas &m) {
        const QString tmp = NomeTemporaria(i);
        {
            // Loads the changed rows into the temporary table. The INSERT statement is released at
            // the end of this scope, before the MERGE runs.
            fb::Statement s(tr,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tmp, Colunas(t), Marcas(m.campos.size())));
            for (const packet::Row &r : m.alterar) {
                Definir(s, r);
                s.executar();
            }
        }
        // The MERGE matches temporary rows to the table on every key column and only updates the
        // matches. Deletes and inserts have already gone through ExcluirEInserir.
        QStringList on, set;
        for (const QString &c : t.chaves)
            on.append(QStringLiteral("d.%1 = o.%1").arg(c));
        for (const QString &c : t.valores)
            set.append(QStringLiteral("%1 = o.%1").arg(c));
        fb::executar(tr,
            QStringLiteral("MERGE INTO %1 d USING %2 o ON %3 WHEN MATCHED THEN UPDATE SET %4")
                .arg(
                    t.nome, tmp, on.join(QStringLiteral(" AND ")), set.join(QStringLiteral(", "))));
    });
}

struct Tempo
{
    // The times are in seconds.
    double escrita = 0;
    double commit = 0;
    qint64 paginas = 0; // pages the database wrote since it was opened
};

Tempo Gravar(const QString &banco, const std::function<void(fb::Transaction &)> &mecanismo)
{
    fb::Attachment a = fb::Attachment::conectar(Parametros(banco));
    Tempo tempo;
    {
        // escrita covers the transaction's start and the mechanism; commit is the time from then
        // until the commit returns.
        QElapsedTimer relogio;
        relogio.start();
        fb::Transaction tr(a);
        mecanismo(tr);
        tempo.escrita = relogio.nsecsElapsed() / 1e9;
        tr.commit();
        tempo.commit = relogio.nsecsElapsed() / 1e9 - tempo.escrita;
    }
    {
        // Page writes are read in a new transaction after the commit, so the monitoring snapshot
        // includes the commit's writes. Stat group 0 is the whole database.
        fb::Transaction tr(a);
        const packet::Dataset d = fb::consultar(tr,
            QStringLiteral("SELECT MON$PAGE_WRITES FROM MON$IO_STATS WHERE MON$STAT_GROUP = 0"));
        if (!d.rows.empty())
            tempo.paginas = std::get<qint64>(d.rows[0][0]);
    }
    a.desconectar();
    return tempo;
}

// Returns the upper median for even counts, so {1, 2, 3, 4} gives 3; an empty list gives 0.
double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Copiar(const QString &de, const QString &para)
{
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    QFile::remove(para);
    if (!QFile::copy(de, para))
        throw Erro(QStringLiteral("não foi possível copiar ") + de);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program exits with 2 when BASE is missing and with 1 on any failure. Rounds default to 3
    // and are never fewer than 1.
    if (argc < 2) {
        std::fprintf(stderr, "uso: bench_piso_gravacao BASE [RODADAS]\n");
        return 2;
    }
    const QString base = QString::fromLocal8Bit(argv[1]);
    const int rodadas = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QTemporaryDir pasta;
    const QString preparada = pasta.filePath(QStringLiteral("preparada.gdb"));
    const QString calculada = pasta.filePath(QStringLiteral("calculada.gdb"));
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.gdb"));
    try {
        Copiar(base, preparada);
        const gerador::Resumo periodo = PeriodoDaBase(preparada);
        const packet::Params p = {
            {QStringLiteral("a"), qint64(periodo.ano)}, {QStringLiteral("m"), qint64(periodo.mes)}};
        // The base is prepared by the two procedures, each committed on its own, before any copy
        // is made from it.
        Executar(
            preparada, QStringLiteral("EXECUTE PROCEDURE spu_reorg_insumos('VOSK', :a, :m, 1)"), p);
        Executar(preparada,
            QStringLiteral("EXECUTE PROCEDURE spu_reorg_servicos('VOSK', :a, :m, 1, 'bench', 'S')"),
            p);
        Copiar(preparada, calculada);
        qsizetype gravadasPeloLote = 0;
        {
            // The calculated copy is produced by running the batch once through the server. The
            // server and its broker are gone at the end of this scope, before the bases are
            // compared.
            ServidorDoLote servidor(calculada, pasta.path());
            pricebase::ReorganizacaoServicos lote(servidor.broker());
            lote.DefinirUsuario(QStringLiteral("bench"), QStringLiteral("BENCH"));
            gravadasPeloLote
                = lote.CalcularComposicoes(QStringLiteral("VOSK"), {periodo.ano, periodo.mes, 1})
                      .linhasGravadas;
        }
        // The differences between the prepared and calculated bases are what every mechanism must
        // write.
        const std::vector<Mudancas> mudancas = Diferencas(preparada, calculada, periodo);
        // The temporary tables are added to the prepared base only after the calculated copy was
        // taken from it. Every later copy of the prepared base has them; the calculated copy does
        // not.
        CriarTemporarias(preparada, mudancas);
        std::printf("período %d/%d: o lote gravou %lld linhas; diferenças:", periodo.mes,
            periodo.ano, static_cast<long long>(gravadasPeloLote));
        for (qsizetype i = 0; i < Tabelas.size(); ++i) {
            const Mudancas &m = mudancas[size_t(i)];
            std::printf(" %s %zu/%zu/%zu", qPrintable(Tabelas[i].nome), m.alterar.size(),
                m.inserir.size(), m.excluir.size());
        }
        std::printf(" (alteradas/inseridas/excluídas), %lld no todo\n",
            static_cast<long long>(Contar(mudancas)));

        // The same rows written again over the calculated copy, as a recalculation rewrites
        // rows written before (the inserted analytic rows changed, the deleted ones left).
        std::vector<Mudancas> reescrita = mudancas;
        // Over the calculated copy the inserted rows already exist and the deleted ones are
        // already gone, so inserts become updates and deletes are dropped.
        for (Mudancas &m : reescrita) {
            m.alterar.insert(m.alterar.end(), m.inserir.begin(), m.inserir.end());
            m.inserir.clear();
            m.excluir.clear();
        }
        struct Mecanismo
        {
            const char *nome;
            std::function<void(fb::Transaction &)> gravar;
            bool reescreve = false; // over the calculated copy
            std::vector<double> escrita {}, commit {}, paginas {};
        };
        std::vector<Mecanismo> mecanismos = {
            {"UPDATE preparado, um por linha", [&](fb::Transaction &t) { PorLinha(t, mudancas); }},
            {"EXECUTE BLOCK, 10 linhas por chamada",
                [&](fb::Transaction &t) { EmBlocos(t, mudancas, 10); }},
            {"EXECUTE BLOCK, 40 linhas por chamada",
                [&](fb::Transaction &t) { EmBlocos(t, mudancas, 40); }},
            {"tabela temporária e MERGE", [&](fb::Transaction &t) { PorTemporaria(t, mudancas); }},
            {"de novo sobre o cálculo, um por linha",
                [&](fb::Transaction &t) { PorLinha(t, reescrita); }, true},
        };
        std::vector<double> leituras, lotes, razoes;
        // Only the calculation is timed, not the copy or the server's start. It runs on a fresh
        // copy of the unprepared base each time.
        const auto lote = [&] {
            Copiar(base, trabalho);
            ServidorDoLote servidor(trabalho, pasta.path());
            pricebase::ReorganizacaoServicos lote(servidor.broker());
            lote.DefinirUsuario(QStringLiteral("bench"), QStringLiteral("BENCH"));
            QElapsedTimer relogio;
            relogio.start();
            lote.CalcularComposicoes(QStringLiteral("VOSK"), {periodo.ano, periodo.mes, 1});
            lotes.push_back(relogio.nsecsElapsed() / 1e9);
        };
        // Even rounds run the batch before the read and the writes, and odd rounds run it after.
        // Each round runs it once, so lotes.back() is always that round's time.
        for (int r = 0; r < rodadas; ++r) {
            if (r % 2 == 0)
                lote();
            Copiar(preparada, trabalho);
            const Leitura l = LerDireto(trabalho, periodo.ano, periodo.mes);
            if (l.linhas < 0)
                return 1;
            leituras.push_back(l.segundos);
            for (Mecanismo &m : mecanismos) {
                // Every mechanism writes into a fresh copy, so none of them sees another's
                // changes.
                Copiar(m.reescreve ? calculada : preparada, trabalho);
                const Tempo t = Gravar(trabalho, m.gravar);
                m.escrita.push_back(t.escrita);
                m.commit.push_back(t.commit);
                m.paginas.push_back(double(t.paginas));
                // Only the first round checks that the written copy matches the calculated one.
                // Any remaining difference stops the run with exit code 1.
                if (r == 0) {
                    const qsizetype resto = Contar(Diferencas(trabalho, calculada, periodo));
                    if (resto != 0) {
                        std::fprintf(stderr, "%s: %lld linhas diferem do cálculo\n", m.nome,
                            static_cast<long long>(resto));
                        return 1;
                    }
                }
            }
            if (r % 2 == 1)
                lote();
            const Mecanismo &piso = mecanismos.front();
            // A round's ratio is the batch's time over the floor: writing one statement per row
            // plus the direct read. For example, 12 s over 8 + 1 + 1 s gives 1.2.
            razoes.push_back(
                lotes.back() / (piso.escrita.back() + piso.commit.back() + l.segundos));
        }
        const double leitura = Mediana(leituras);
        std::printf("%-40s %6.3f s\n", "leitura direta (libfbclient)", leitura);
        for (const Mecanismo &m : mecanismos) {
            const double e = Mediana(m.escrita), c = Mediana(m.commit);
            std::printf("%-40s %6.3f s (escrita %.3f, commit %.3f, %.0f páginas gravadas)  "
                        "%.1fx a leitura\n",
                m.nome, e + c, e, c, Mediana(m.paginas), (e + c) / leitura);
        }
        const Mecanismo &piso = mecanismos.front();
        // The printed floor is a sum of medians, so its ratio can differ from the median of the
        // rounds' ratios printed beside it.
        const double chao = Mediana(piso.escrita) + Mediana(piso.commit) + leitura;
        std::printf("%-40s %6.3f s  %.2fx o piso da escrita mais a leitura (%.3f s; mediana das "
                    "razões das rodadas %.2fx; alvo <= 1,3)\n",
            "primeiro cálculo pelo lote", Mediana(lotes), Mediana(lotes) / chao, chao,
            Mediana(razoes));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
