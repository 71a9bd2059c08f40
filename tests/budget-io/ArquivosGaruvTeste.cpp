/*
 * Builds contractor files for the tests: each member is a Dataset, made either from maps of values
 * by column name (Membro) or from a generator giving each row's values in column order
 * (MembroDireto), then encoded with vosk::packet::encodeFile. Obra, Orcamento and Cronograma
 * supply a small fixed work, MembrosGrandes a large generated one, and MembrosDe pairs the three
 * encoded members with their names. Zip packs such members into an in-memory ZIP through libzip
 * and returns its bytes.
 */
#include "tests/budget-io/ArquivosGaruvTeste.h"

#include "client/budget-io/ArquivoGaruv.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "core/Win1252.h"
#include "packet/PacketFile.h"
#include "packet/PacketVariant.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

using vosk::packet::Dataset;
using vosk::packet::FieldDef;

namespace garuv_teste {

QString Senha()
{
    return QStringLiteral("Çx7!");
}

Dataset Membro(const QList<FieldDef> &campos, const QList<QVariantHash> &linhas)
{
    Dataset d;
    d.fields = campos;
    // Columns a map leaves out keep the Row's default value.
    for (const QVariantHash &linha : linhas) {
        vosk::packet::Row r(size_t(campos.size()));
        for (auto it = linha.begin(); it != linha.end(); ++it) {
            const int i = d.indexOf(it.key());
            // A key naming no column throws, so a misspelt name cannot pass unnoticed.
            if (i < 0)
                throw std::logic_error("coluna desconhecida: " + it.key().toStdString());
            const auto v = vosk::packet::fromVariant(it.value(), campos[i].type, campos[i].scale);
            // A value fromVariant cannot convert to the column's type is stored as its text, which
            // lets a test put a different kind of value in a column.
            r[size_t(i)] = v ? *v : vosk::packet::Value(it.value().toString());
        }
        d.rows.push_back(std::move(r));
    }
    return d;
}

QList<FieldDef> ComTipo(
    QList<FieldDef> campos, const char *coluna, vosk::packet::FieldType tipo, int escala)
{
    // Every column of that name is changed; the list is a copy, so the caller's stays as it was.
    for (FieldDef &f : campos) {
        if (f.name == QLatin1String(coluna)) {
            f.type = tipo;
            f.scale = escala;
        }
    }
    return campos;
}

QVariantHash Obra(qint64 codigo)
{
    return {{QStringLiteral("obra_cd_obra"), codigo},
        {QStringLiteral("obra_tx_objeto"), QStringLiteral("Escola Nova")},
        {QStringLiteral("obra_tx_localizacao"), QStringLiteral("Rua das Flores, 10")},
        {QStringLiteral("obra_nm_responsavel"), QStringLiteral("Bia Souza")},
        {QStringLiteral("obra_pr_encargo_social"), 118.4},
        {QStringLiteral("obra_in_encargo_social"), QStringLiteral("C")},
        {QStringLiteral("obra_pr_bdi"), 25.0}, {QStringLiteral("obra_in_bdi"), QStringLiteral("D")},
        {QStringLiteral("obra_nr_periodo_exec"), 6},
        {QStringLiteral("obra_in_periodo"), QStringLiteral("B")},
        {QStringLiteral("obra_vl_custo_direto"), 1000.0},
        {QStringLiteral("obra_vl_custo_indireto"), 200.0},
        {QStringLiteral("obra_vl_imposto"), 50.0},
        {QStringLiteral("obra_vl_faturamento_total"), 1250.0},
        {QStringLiteral("obra_nr_ano_ref"), 2024}, {QStringLiteral("obra_nr_mes_ref"), 3},
        {QStringLiteral("obra_tx_observacao"), QStringLiteral("Proposta da contratada")},
        {QStringLiteral("obra_tx_municipio"), QStringLiteral("Outra")},
        {QStringLiteral("obra_in_cron_item"), QStringLiteral("S")}};
}

QVariantHash LinhaOrcamento(int codigo, const char *numero, const char *composicao,
    const QString &descricao, const char *unidade, double quantidade, double custo, double total,
    double percentual)
{
    // orca_vl_preco_venda is the cost plus 25 %: a cost of 10.005 sells at 12.50625, and 3 of them
    // total 37.52.
    return {{QStringLiteral("orca_cd_item"), codigo},
        {QStringLiteral("orca_nr_item"), QLatin1String(numero)},
        {QStringLiteral("font_sg_fonte"), QStringLiteral("SINAPI")},
        {QStringLiteral("comp_cd_composicao"), QLatin1String(composicao)},
        {QStringLiteral("orca_tx_descricao"), descricao},
        {QStringLiteral("orca_sg_unidade"), QLatin1String(unidade)},
        {QStringLiteral("orca_qn_quantidade"), quantidade},
        {QStringLiteral("orca_vl_preco_custo"), custo},
        {QStringLiteral("orca_vl_preco_venda"), custo * 1.25},
        {QStringLiteral("orca_vl_total"), total}, {QStringLiteral("orca_pr_item"), percentual},
        {QStringLiteral("orca_nr_item_aux"), QStringLiteral("01001")},
        {QStringLiteral("obra_cd_obra"), 31}};
}

namespace {

QVariantHash LinhaCronograma(int periodo, double inicio, double duracao)
{
    // Every schedule row belongs to work 31 and budget item 2, with fixed shares and values; only
    // period, start and duration vary.
    return {{QStringLiteral("obra_cd_obra"), 31}, {QStringLiteral("orca_cd_item"), 2},
        {QStringLiteral("cron_nr_periodo"), periodo}, {QStringLiteral("cron_pr_periodo"), 50.0},
        {QStringLiteral("cron_vl_periodo"), 18.76}, {QStringLiteral("cron_pr_obra"), 1.5},
        {QStringLiteral("cron_nr_inicio_fisico"), inicio},
        {QStringLiteral("cron_nr_duracao_fisico"), duracao}};
}

} // namespace

QList<QVariantHash> Orcamento()
{
    return {
        LinhaOrcamento(1, "01000000000", "", QStringLiteral("Alvenarias"), "", 0, 0, 130.03),
        LinhaOrcamento(
            2, "01001000000", "A'1", QStringLiteral("Alvenaria de tijolo"), "m2", 3, 10.005, 37.52),
        LinhaOrcamento(
            3, "01002000000", "ZZ", QStringLiteral("Concreto usinado"), "m3", 2, 50, 125.0),
        LinhaOrcamento(4, "02000000000", "", QStringLiteral("Serviços finais"), "", 0, 0, 0),
        LinhaOrcamento(5, "02001000000", "", QStringLiteral("Limpeza"), "un", 4, 0, 0),
    };
}

QList<QVariantHash> Cronograma()
{
    return {LinhaCronograma(1, 2.5, 1.5), LinhaCronograma(2, 3.5, 0.5)};
}

Membros MembrosDe(const QVariantHash &obra, const QList<QVariantHash> &orcamento,
    const QList<QVariantHash> &cronograma)
{
    using namespace vosk::budgetio;
    // Each member is named by its constant and encoded separately; the work member holds exactly
    // one row.
    return {
        {QLatin1String(MembroObra), vosk::packet::encodeFile(Membro(CamposObraGaruv(), {obra}))},
        {QLatin1String(MembroOrcamento),
            vosk::packet::encodeFile(Membro(CamposOrcamentoGaruv(), orcamento))},
        {QLatin1String(MembroCronograma),
            vosk::packet::encodeFile(Membro(CamposCronogramaGaruv(), cronograma))},
    };
}

Membros MembrosCompletos(qint64 codigo)
{
    return MembrosDe(Obra(codigo), Orcamento(), Cronograma());
}

namespace {

// A member's dataset built row by row, its values given in the order of its columns.
Dataset MembroDireto(const QList<FieldDef> &campos, qint64 linhas,
    const std::function<QVariantList(qint64)> &valores)
{
    Dataset d;
    d.fields = campos;
    // Values are placed by position: a shorter list leaves the last columns at their default, and
    // each value must convert to its column's type, as the conversion's result is used directly.
    d.rows.reserve(size_t(linhas));
    for (qint64 i = 0; i < linhas; ++i) {
        const QVariantList v = valores(i);
        vosk::packet::Row r(size_t(campos.size()));
        for (qsizetype c = 0; c < v.size(); ++c)
            r[size_t(c)] = *vosk::packet::fromVariant(v[c], campos[c].type, campos[c].scale);
        d.rows.push_back(std::move(r));
    }
    return d;
}

QString Longo(qsizetype n)
{
    // n copies of the euro sign, the character the wide texts are made of.
    return QString(n, QChar(0x20AC)); // '€', a WIN1252 character of 3 bytes in UTF-8
}

// The distinct codes a budget row may take: 0 to 32,767 (a SMALLINT) but the total rows' 8888
// and 9999.
constexpr qint64 CodigosDistintos = 32766;

// The code of the budget row `i` (from 0): the codes in order, past the total rows' and from 0
// again after the last.
qint64 CodigoDaLinha(qint64 i)
{
    // Skips 8888 and 9999 by shifting every later code up one: i = 8888 gives 8889, i = 9998 gives
    // 10000, i = 32765 gives 32767, and i = 32766 wraps to 0.
    qint64 c = i % CodigosDistintos;
    if (c >= 8888)
        ++c;
    if (c >= 9999)
        ++c;
    return c;
}

} // namespace

Membros MembrosGrandes(qint64 linhasOrcamento, qint64 linhasCronograma, bool largo, int periodos,
    std::optional<bool> figurasLargas)
{
    // Without its own value, the figures follow the texts' width.
    const bool largas = figurasLargas.value_or(largo);
    using namespace vosk::budgetio;
    QVariantHash obra = Obra(31);
    const auto texto = [largo](qsizetype n, const char *curto) {
        return largo ? Longo(n) : QString::fromUtf8(curto);
    };
    obra.insert(QStringLiteral("obra_tx_objeto"), texto(100, "Escola Nova"));
    obra.insert(QStringLiteral("obra_nm_responsavel"), texto(40, "Bia Souza"));
    // The work's address holds 50 characters.
    obra.insert(QStringLiteral("obra_tx_localizacao"), texto(50, "Rua das Flores, 10"));
    obra.insert(QStringLiteral("obra_tx_observacao"),
        texto(MaximoCaracteresObservacao, "Proposta da contratada"));
    obra.insert(QStringLiteral("obra_nr_periodo_exec"), periodos);
    // Figures of 9 bytes, a product of two of them within 18 digits.
    const double grande = largas ? 98765432.12 : 10.5;
    const double quantidade = largas ? 12345678.1234 : 3;
    // Shares of a whole: at most 100, every decimal place filled.
    const double percentual = largas ? 99.87654321 : 10.5;
    const QString descricao = texto(250, "Alvenaria de tijolo");
    const QString unidade = texto(6, "m2");
    const Dataset orcamento
        = MembroDireto(CamposOrcamentoGaruv(), linhasOrcamento, [&](qint64 i) -> QVariantList {
              // Groups of 1000 rows share a number prefix: i = 1234 falls in group 02 as item 234,
              // giving "02234000000"; i = 99000 wraps to group 01, which is why numbers repeat
              // past 99,000 rows.
              const qint64 grupo = i / 1000 % 99 + 1;
              const QString numero = QStringLiteral("%1%2")
                                         .arg(grupo, 2, 10, QLatin1Char('0'))
                                         .arg(i % 1000, 3, 10, QLatin1Char('0'))
                  + QStringLiteral("000000");
              // The list follows the order of CamposOrcamentoGaruv's columns; the composition code
              // cycles through 500 values, "C000000000" to "C000000499".
              return {CodigoDaLinha(i), numero, QStringLiteral("SINAPI99"),
                  QStringLiteral("C%1").arg(i % 500, 9, 10, QLatin1Char('0')), descricao, unidade,
                  quantidade, grande, grande, grande, percentual, QStringLiteral("01001"), 31,
                  QStringLiteral("S"), QStringLiteral("N"), 1.0};
          });
    const Dataset cronograma
        = MembroDireto(CamposCronogramaGaruv(), linhasCronograma, [&](qint64 i) -> QVariantList {
              // Each budget row in turn, then again in the period before.
              const qint64 linhas = std::clamp<qint64>(linhasOrcamento, 1, CodigosDistintos);
              // With 3 budget rows and 6 periods, rows 0 to 2 fall in period 6, rows 3 to 5 in
              // period 5, and row 18 back in period 6.
              return {31, CodigoDaLinha(i % linhas), periodos - i / linhas % periodos, percentual,
                  grande, percentual, double(MaximoSubunidadesCronograma),
                  double(MaximoSubunidadesCronograma)};
          });
    return {
        {QLatin1String(MembroObra), vosk::packet::encodeFile(Membro(CamposObraGaruv(), {obra}))},
        {QLatin1String(MembroOrcamento), vosk::packet::encodeFile(orcamento)},
        {QLatin1String(MembroCronograma), vosk::packet::encodeFile(cronograma)},
    };
}

QByteArray Zip(const Membros &membros, const QString &senha, int metodo)
{
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &erro);
    // ZIP_TRUNCATE starts an empty archive in the growable buffer source.
    zip_t *zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &erro);
    if (!zip)
        throw std::runtime_error("zip_open_from_source");
    // The extra reference keeps the buffer alive through zip_close, which would otherwise free it,
    // so the written bytes can be read back.
    zip_source_keep(buffer);
    // The password goes to libzip as WIN1252 bytes.
    const QByteArray chave = vosk::ParaWin1252(senha);
    for (const auto &[nome, bytes] : membros) {
        // libzip reads the member's bytes when the archive is closed: each keeps its copy.
        void *copia = std::malloc(size_t(bytes.size()) + 1);
        std::memcpy(copia, bytes.constData(), size_t(bytes.size()));
        // The last argument hands copia to libzip, which frees it.
        zip_source_t *fonte = zip_source_buffer(zip, copia, zip_uint64_t(bytes.size()), 1);
        const zip_int64_t i = zip_file_add(zip, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
        if (i < 0)
            throw std::runtime_error("zip_file_add");
        // A negative metodo chooses traditional PKWARE.
        if (!senha.isEmpty()
            && zip_file_set_encryption(zip, zip_uint64_t(i),
                   zip_uint16_t(metodo < 0 ? ZIP_EM_TRAD_PKWARE : metodo), chave.constData())
                != 0)
            throw std::runtime_error("zip_file_set_encryption");
    }
    // The archive is only written into the buffer when it is closed.
    if (zip_close(zip) != 0)
        throw std::runtime_error("zip_close");
    QByteArray resultado;
    // The buffer is reopened for reading, its size taken by seeking to the end, and the bytes
    // copied out before the last reference is freed.
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t tamanho = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    resultado.resize(qsizetype(tamanho));
    zip_source_read(buffer, resultado.data(), zip_uint64_t(tamanho));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return resultado;
}

} // namespace garuv_teste
