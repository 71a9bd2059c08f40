/*
 * Builds a benchmark database holding a price base and one or more varied undertakings, and
 * prepares the environment that uses it. criarBancoVariado generates the base, picks service and
 * input items priced in the period that GerarBase returns, adds a monetary index, and inserts each
 * undertaking. inserirEmpreendimento lays out each work's budget rows as groups and items using
 * contadores and grupo, mixing share-of-cost rows, hand-priced rows, input rows and service rows.
 * descricaoVariada gives each row a description that depends only on its row number.
 * AmbienteVariado creates the database in its folder, starts a separate server, logs in and
 * installs a message sink, and sets m_pronto only once all of that has succeeded.
 */
#include "bench/comum/EmpreendimentoVariado.h"

#include "bench/comum/ItensBase.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/SessaoBench.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QList>

#include <algorithm>
#include <cstdio>

namespace bench {

using namespace vosk;

namespace {

using Item = ItemBase;

// The counters of the k-th row of a work: blocks of 100 rows under a level-1 group, each of 9
// level-2 groups with 4 items, a level-3 group of 3 items and 2 more items.
budget::ContadoresItem contadores(int k)
{
    // Each block of 100 rows holds 1 level-1 group row and 9 × 11 = 99 rows below it. For example,
    // k = 0 gives {1,0,0,0} and k = 100 opens group 2.
    const int g1 = k / 100 + 1;
    const int r = k % 100;
    if (r == 0)
        return {g1, 0, 0, 0};
    // For r = 17, g2 = 2 and s = 5, which is the level-3 group {1,2,5,0}. For r = 20, s = 8, which
    // is its item {1,2,5,3}.
    const int g2 = (r - 1) / 11 + 1;
    const int s = (r - 1) % 11;
    if (s <= 4)
        return {g1, g2, s, 0}; // the group (s = 0), items 1 to 4
    if (s <= 8)
        return {g1, g2, 5, s - 5}; // the level-3 group 5 (s = 5), its items 1 to 3
    return {g1, g2, s - 3, 0}; // items 6 and 7
}

// A row is a group when its level-2 counter is 0, when its level-3 counter is 0, or when it is
// level-3 group 5 with no item. That makes 1 + 9 + 9 = 19 group rows and 81 item rows in each
// block of 100.
bool grupo(const budget::ContadoresItem &c)
{
    return c[1] == 0 || (c[2] == 0) || (c[2] == 5 && c[3] == 0);
}

void inserirEmpreendimento(fb::Transaction &t, int codigo, const gerador::Resumo &periodo,
    const Variado &v, const QList<Item> &servicos, const QList<Item> &insumos)
{
    // The undertaking takes its year and month from the given period; every other column is fixed.
    fb::executar(t,
        "INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, "
        "empr_nr_codigo_empresa, empr_nm_responsavel, empr_tx_operador, empr_pr_encargo_social, "
        "empr_pr_bdi, empr_in_bdi, empr_in_encargo_social, peri_nr_ano, peri_nr_mes, "
        "peri_nr_ordem, empr_nr_periodo_cronograma, empr_in_periodo_cronograma, "
        "empr_in_imported, empr_in_calculo_automatico) "
        "VALUES (:c, 'Hospital Regional', 1, 'Ana Souza', 'ana', 118.6, 25.5, 'A', 'A', :a, :m, "
        "1, 12, 'M', 'N', 'N')",
        {{"c", qint64(codigo)}, {"a", qint64(periodo.ano)}, {"m", qint64(periodo.mes)}});
    repetir(t,
        "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
        "obra_tx_endereco, obra_sg_estado, obra_nr_fator_multiplicador) "
        "VALUES (:c, :o, :d, 'Avenida Central, 100', 'SP', :f)",
        v.obras, [codigo](int o) {
            // Works are lettered A, B and so on. The second work (o = 1) gets a multiplier of 2.
            return packet::Params {{"c", qint64(codigo)}, {"o", qint64(o + 1)},
                {"d", QStringLiteral("Bloco %1").arg(QChar(u'A' + o % 26))},
                {"f", qint64(o == 1 ? 2 : 1)}};
        });
    static const char *const unidades[] = {"m2", "m3", "m", "un", "kg", "vb", "h", "t"};
    // itens is captured by reference and advances once per item row, so j numbers the item rows
    // across all works of this undertaking, in the order the lambda is called.
    int itens = 0;
    repetir(t,
        "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
        "orca_nr_item, orca_in_item, orca_in_identacao, orca_in_serv_insu, font_sg_fonte, "
        "serv_nr_codigo, orca_tx_descricao, orca_sg_unidade, orca_qn_quantidade_unico, "
        "orca_qn_quantidade, orca_vl_preco_custo, orca_in_tipo_valor, orca_pr_bdi_lici) "
        "VALUES (:c, :o, :l, :n, :g, :m, :si, :f, :s, :d, :u, :qu, :q, :p, :tv, :pb)",
        v.obras * v.linhasPorObra, [&](int i) {
            const int obra = i / v.linhasPorObra + 1;
            const int k = i % v.linhasPorObra;
            const budget::ContadoresItem n = contadores(k);
            // Columns that only some rows fill start as null ({}), and tv starts as "V". Groups
            // and items then append the rest.
            packet::Params p {{"c", qint64(codigo)}, {"o", qint64(obra)}, {"l", qint64(k + 1)},
                {"n", budget::NumeroItemDe(n)}, {"d", descricaoVariada(quint32(i))}, {"si", {}},
                {"f", {}}, {"s", {}}, {"p", {}}, {"pb", {}}, {"tv", QStringLiteral("V")}};
            // Group rows get "G", indentation "-", and no unit or quantities.
            if (grupo(n)) {
                p.insert(p.end(),
                    {{"g", QStringLiteral("G")}, {"m", QStringLiteral("-")}, {"u", {}}, {"qu", {}},
                        {"q", {}}});
                return p;
            }
            const int j = itens++;
            // For example, i = 1 gives (100 + 7919) / 10000 = 0.8019.
            const double q = double(100 + (qint64(i) * 7919) % 200000) / 10000; // 0,01 to 20
            // The work quantity doubles on work 2, which has multiplier 2.
            p.insert(p.end(),
                {{"g", QStringLiteral("I")}, {"m", {}},
                    {"u", QString::fromLatin1(unidades[j % std::size(unidades)])}, {"qu", q},
                    {"q", q * (obra == 2 ? 2 : 1)}});
            // definir overwrites an entry that is already in p, matched by name. A name that is
            // not in p is ignored, which is why every column is given a value above.
            const auto definir = [&p](const char *nome, const packet::Value &valor) {
                for (auto &[chave, atual] : p) {
                    if (chave == QLatin1String(nome))
                        atual = valor;
                }
            };
            // With 1000 rows per work, this picks items j = 1, 501, 1001 and so on. linhasPorObra
            // must be at least 2, or the modulus is zero.
            if (j % (v.linhasPorObra / 2) == 1) {
                // A share of the work's direct cost.
                definir("tv", QStringLiteral("%"));
                definir("pb", 2.5);
            } else if (j % 20 == 7) {
                // Priced by hand: no code, the cost typed.
                definir("p", double(150 + (qint64(i) * 104729) % 90000) / 100);
            } else {
                // Of the remaining rows, j % 10 == 3 becomes an input and the others become
                // services, each taken cyclically from its list. For example, j = 13 uses
                // insumos[13 % size]. Both lists must be non-empty.
                const bool insumo = j % 10 == 3;
                const Item &x
                    = insumo ? insumos.at(j % insumos.size()) : servicos.at(j % servicos.size());
                definir("si", insumo ? QStringLiteral("I") : QStringLiteral("S"));
                definir("f", x.fonte);
                definir("s", qint64(x.codigo));
            }
            return p;
        });
}

} // namespace

// The same row number always yields the same text, since the text depends only on the fixed tables
// and arithmetic on the row number.
QString descricaoVariada(quint32 linha)
{
    static const char *const servicos[] = {"Concreto estrutural", "Alvenaria de vedação",
        "Chapisco em parede", "Emboço paulista", "Reboco com argamassa", "Pintura látex acrílica",
        "Impermeabilização com manta asfáltica", "Forro de gesso", "Piso cerâmico",
        "Escavação manual de vala", "Reaterro compactado de vala",
        "Fornecimento e assentamento de tubo de PVC", "Armação de aço CA-50",
        "Fôrma de madeira compensada", "Instalação de luminária", "Demolição de alvenaria",
        "Porta de madeira", "Janela de alumínio", "Telhado com telha cerâmica",
        "Contrapiso em argamassa", "Caixa de inspeção em alvenaria", "Meio-fio de concreto",
        "Pavimentação em bloco intertravado", "Quadro de distribuição", "Cabo de cobre"};
    static const char *const especificacoes[] = {"fck = %1 MPa", "espessura %1 cm",
        "diâmetro %1 mm", "com blocos cerâmicos furados de 9x19x%1 cm",
        "traço 1:2:%1 (cimento, cal e areia)", "seção %1 mm²", "dimensões %1x60 cm", "classe %1",
        "altura até %1 m", "carga de ruptura %1 kN"};
    static const char *const complementos[] = {"preparo mecânico com betoneira de 400 l",
        "inclusive transporte, lançamento e adensamento", "em paredes internas e externas",
        "aplicado com rolo em duas demãos", "incluindo materiais e mão de obra",
        "conforme projeto executivo", "com retirada e carga do material", "sobre laje",
        "exclusive escoramento", "com acabamento desempenado", "assentado com argamassa",
        "em área urbana", "com reaproveitamento de duas vezes", "até 1,5 m de profundidade"};
    // The row number seeds x. Each sorteio then advances x by a linear congruential step and drops
    // its lowest 8 bits before the modulus, because those bits repeat on short cycles.
    quint32 x = linha * 2654435761u + 12345u;
    const auto sorteio = [&x](quint32 n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    };
    QString texto = QString::fromUtf8(servicos[sorteio(std::size(servicos))]);
    // In 35 of 100 draws the text gets 0 or 1 parts; otherwise it gets 2 to 6. Even parts are
    // specifications and odd parts are complements; the first follows a comma and the rest follow
    // semicolons.
    const quint32 partes = sorteio(100) < 35 ? sorteio(2) : 2 + sorteio(5);
    for (quint32 p = 0; p < partes; ++p) {
        texto += p == 0 ? QStringLiteral(", ") : QStringLiteral("; ");
        texto += p % 2 == 0 ? QString::fromUtf8(especificacoes[sorteio(std::size(especificacoes))])
                                  .arg(5 + sorteio(95))
                            : QString::fromUtf8(complementos[sorteio(std::size(complementos))]);
    }
    // Six long parts can exceed 250 characters, so the text is cut there.
    return texto.left(250);
}

gerador::Resumo criarBancoVariado(
    const QString &banco, gerador::Escala escala, const Variado &v, int empreendimentos)
{
    // At least 3 periods are generated, whatever the caller asks for.
    escala.periodos = std::max(3, escala.periodos);
    gerador::Resumo periodo = gerador::GerarBase(banco, escala);
    fb::Attachment anexo = conectar(banco, QStringLiteral("SYSDBA"));
    {
        fb::Transaction t(anexo);
        const QString filtro = QStringLiteral(" WHERE peri_nr_ano = %1 AND peri_nr_mes = %2 ")
                                   .arg(periodo.ano)
                                   .arg(periodo.mes);
        // Takes up to v.servicos services priced in the returned period, highest codes first, and
        // up to v.insumos inputs, lowest codes first.
        const QList<Item> servicos = escolherItens(t,
            QStringLiteral("SELECT FIRST %1 font_sg_fonte, serv_nr_codigo FROM tb_servico_preco")
                    .arg(v.servicos)
                + filtro + QStringLiteral("ORDER BY serv_nr_codigo DESC, font_sg_fonte"));
        const QList<Item> insumos = escolherItens(t,
            QStringLiteral("SELECT FIRST %1 font_sg_fonte, insu_nr_codigo FROM tb_insumo_preco")
                    .arg(v.insumos)
                + filtro + QStringLiteral("ORDER BY insu_nr_codigo, font_sg_fonte"));
        // The index of the monetary update, 100 in the first closed period and 0.5 % more in
        // each one after.
        fb::executar(
            t, "INSERT INTO tb_indice (indi_nr_codigo, indi_tx_descricao) VALUES (1, 'INCC')");
        // Each closed period gets 100 plus 0.5 for every month after the formula's base month. A
        // period 14 months later gets 100 + 0.5 × 14 = 107.
        fb::executar(t,
            "INSERT INTO tb_indice_periodo (indi_nr_codigo, peri_nr_ano, peri_nr_mes, "
            "peri_nr_ordem, idpr_vl_indice) SELECT 1, peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
            "100 + 0.5 * (peri_nr_ano * 12 + peri_nr_mes - 2023 * 12 - 1) FROM tb_periodo "
            "WHERE peri_dt_fechamento IS NOT NULL");
        // All undertakings are inserted in one transaction that is committed once. Each gets code
        // e, with the same period and the same item lists.
        for (int e = 1; e <= empreendimentos; ++e)
            inserirEmpreendimento(t, e, periodo, v, servicos, insumos);
        t.commit();
    }
    anexo.desconectar();
    criarUsuario(banco, QStringLiteral("SYSDBA"), QStringLiteral("bench"), QStringLiteral("bench"));
    // linhas counts the budget rows written: for example, 2 undertakings × 5 works × 1000 rows =
    // 10000.
    periodo.linhas = qint64(empreendimentos) * v.obras * v.linhasPorObra;
    return periodo;
}

AmbienteVariado::AmbienteVariado(const Variado &v)
{
    const QString caminho = m_pasta.filePath(QStringLiteral("bench.fdb"));
    gerador::Escala escala;
    escala.insumos = 1500;
    escala.servicos = 2000;
    escala.linhasPorPeriodo = 10000;
    escala.periodos = 3;
    std::printf(
        "gerando a base e o empreendimento (%d obras de %d linhas)...\n", v.obras, v.linhasPorObra);
    std::fflush(stdout);
    criarBancoVariado(caminho, escala, v);
    m_servidor = std::make_unique<ServidorSeparado>(m_pasta.path(), caminho, "SYSDBA");
    // If the server has no port or the login fails, the constructor returns before m_pronto is set
    // to true.
    if (m_servidor->porta() == 0 || !entrar(m_broker, *m_servidor))
        return;
    sessaoBench();
    shell::DefinirPastaPrograma(m_pasta.path());
    // Messages about saving the undertaking are answered No. Every other message is printed to
    // stderr and answered Yes.
    shell::DefinirSinkMensagem([](const QString &texto, shell::TipoMensagem, shell::Botoes) {
        if (texto.startsWith(QStringLiteral("Antes de salvar o empreendimento")))
            return int(shell::BotaoNao);
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return int(shell::BotaoSim);
    });
    m_pronto = true;
}

// Defaulted here, where ServidorSeparado is a complete type (make_unique above needs that),
// because destroying m_servidor requires it.
AmbienteVariado::~AmbienteVariado() = default;

} // namespace bench
