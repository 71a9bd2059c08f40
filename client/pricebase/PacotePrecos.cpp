/*
 * Defines the price-base package's 21 tables and the record layouts a package may follow, and
 * turns a package to and from a packet file of compacted tables. Writing goes DatasetPacote, then
 * BytesPacote, then SalvarPacote: one record per table, each carrying the same period and source
 * list. Reading goes LerArquivoPacote, then LerPacote, checking in this order: the file size, the
 * record fields and numbering, one header shared by every record, the source list, and the layout.
 * Only then is each table decompressed and decoded, within byte and cell budgets shared across all
 * tables. Tables become datasets only after every table has passed.
 */
#include "client/pricebase/PacotePrecos.h"

#include "client/pricebase/SiglaFonte.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbIndice.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPrecoEquipMao.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"

#include "core/ArquivoComum.h"
#include "core/Compressao.h"
#include "core/Erro.h"
#include "core/GravacaoArquivo.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"
#include "packet/PacketFile.h"
#include "packet/Table.h"

#include <QCborStreamReader>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace vosk::pricebase {

namespace {

using packet::FieldDef;
using packet::FieldType;
using packet::Value;

// Key fields of a period row, reused by every table whose rows belong to one period.
const QStringList Periodo3
    = {tb_periodo::peri_nr_ano, tb_periodo::peri_nr_mes, tb_periodo::peri_nr_ordem};
const QStringList Insumo = {tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo};
const QStringList Servico = {tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo};

// Builds the aggregate in TabelaPacote's field order; the three trailing flags are
// substituidaInteira, porPeriodo and porFonte.
TabelaPacote Tabela(int numero, const char *provedor, const QStringList &chaves,
    const QString &legenda, bool substituida = false, bool periodo = false, bool fonte = false)
{
    return {numero, QLatin1String(provedor), chaves, legenda, substituida, periodo, fonte};
}

// List position is numero - 1, which LerPacote relies on when it maps a table number back to its
// entry with at(numero - 1). Table 8 sets none of the three flags, so ConferirLinhas checks
// neither its period nor its source.
QList<TabelaPacote> MontarTabelas()
{
    const QStringList encargo = Periodo3 + QStringList {"enci_nr_item"};
    const QStringList adminLocal = {"adlc_nr_codigo"};
    return {
        Tabela(1, "dspPeriodo", Periodo3, QStringLiteral("Período"), false, true),
        Tabela(2, "dspBdi", {"bdii_nr_codigo"}, QStringLiteral("Modelo de BDI"), true),
        Tabela(3, "dspEncargoSocial", encargo, QStringLiteral("Modelo de Encargo Social Horista"),
            true, true),
        Tabela(4, "dspEncargoSocial2", encargo,
            QStringLiteral("Modelo de Encargo Social Mensalista"), true, true),
        Tabela(5, "dspAdminLocal01", adminLocal,
            QStringLiteral("Modelo de Planilha da Equipe Dirigente"), true),
        Tabela(6, "dspAdminLocal02", adminLocal,
            QStringLiteral("Modelo de Planilha da Manutenção do Canteiro"), true),
        Tabela(7, "dspAdminLocal03", adminLocal,
            QStringLiteral("Modelo de Planilha dos Equipamentos de Apoio a Produção"), true),
        Tabela(8, "dspInsumoFrete",
            {"font_sg_fonte_1", "insu_nr_codigo_1", "font_sg_fonte_2", "insu_nr_codigo_2"},
            QStringLiteral("Planilha de Cálculo do Frete")),
        Tabela(9, "dspFonte", {tb_fonte::font_sg_fonte}, QStringLiteral("Fontes de Referência"),
            false, false, true),
        Tabela(10, "dspIndice", {tb_indice::indi_nr_codigo}, QStringLiteral("Índices")),
        Tabela(11, "dspReorgIndicePeriodo", QStringList {tb_indice::indi_nr_codigo} + Periodo3,
            QStringLiteral("Índices"), false, true),
        Tabela(12, "dspGrupoInsumo", {tb_grupo_insumo::gpin_nr_codigo},
            QStringLiteral("Grupos de Insumos")),
        Tabela(13, "dspGrupoServico", {tb_grupo_servico::gpsv_nr_codigo},
            QStringLiteral("Grupos de Serviços")),
        Tabela(14, "dspReorgInsumo", Insumo, QStringLiteral("Insumos"), false, false, true),
        Tabela(15, "dspReorgInsumoPreco", Insumo + Periodo3, QStringLiteral("Preços de Insumos"),
            false, true, true),
        Tabela(16, "dspReorgInsumoPrecoEquipamento", Insumo + Periodo3,
            QStringLiteral("Informações de Equipamentos"), false, true, true),
        Tabela(17, "dspReorgInsumoPrecoEquipamentoMaodeobra",
            Insumo + Periodo3
                + QStringList {tb_insumo_preco_equip_mao::font_sg_fonte_maodeobra,
                    tb_insumo_preco_equip_mao::insu_nr_codigo_maodeobra},
            QStringLiteral("Informações de Mão-de-Obra"), false, true, true),
        Tabela(18, "dspFonteServico", Servico, QStringLiteral("Serviços"), false, false, true),
        Tabela(19, "dspReorgServicoPreco", Servico + Periodo3, QStringLiteral("Preços de Serviços"),
            false, true, true),
        Tabela(20, "dspReorgComposicao",
            Servico + Periodo3
                + QStringList {tb_composicao::comp_in_tipo, tb_composicao::comp_sg_fonte,
                    tb_composicao::comp_nr_codigo},
            QStringLiteral("Composições"), false, true, true),
        Tabela(21, "dspReorgComposicaoResumo",
            Servico + Periodo3
                + QStringList {tb_composicao_resumo::font_sg_fonte_insu, tb_insumo::insu_nr_codigo},
            QStringLiteral("Resumo de Composições"), false, true, true),
    };
}

// Counts down when `de` is greater, so Intervalo(21, 14) gives 21, 20, ..., 14, the descending
// half of ListaSincronizacao; Intervalo(9, 21) gives the 13 tables 9 to 21.
QList<int> Intervalo(int de, int ate)
{
    QList<int> l;
    if (de <= ate) {
        for (int i = de; i <= ate; ++i)
            l.append(i);
    } else {
        for (int i = de; i >= ate; --i)
            l.append(i);
    }
    return l;
}

// Every refusal of a package leaves through here, so every message the user sees carries the same
// prefix.
[[noreturn]] void Recusar(const QString &motivo)
{
    throw Erro(QStringLiteral("O pacote de preços não pode ser aplicado: ") + motivo);
}

FieldDef Campo(const char *nome, FieldType tipo, int tamanho = 0)
{
    FieldDef f;
    f.name = QLatin1String(nome);
    f.type = tipo;
    f.size = tamanho;
    return f;
}

// The list as stored: "'A', 'B'". A list cut short (its last apostrophe or a whole item
// missing) or holding anything else gives nothing.
std::optional<QStringList> LerFontes(const QString &texto)
{
    // Each item is 1 to 8 characters with no apostrophe, comma or whitespace, and items are split
    // on exactly ", ". "'VOSK', 'SINAPI'" gives VOSK and SINAPI; a repeated item gives nothing.
    static const QRegularExpression item(QStringLiteral("^'([^',\\s]{1,8})'$"));
    QStringList fontes;
    for (const QString &parte : texto.split(QStringLiteral(", "))) {
        const QRegularExpressionMatch m = item.match(parte);
        if (!m.hasMatch() || fontes.contains(m.captured(1)))
            return std::nullopt;
        fontes.append(m.captured(1));
    }
    return fontes;
}

// Null unless the cell holds an integer, so a blank or text cell fails the callers' checks instead
// of reading as zero.
const qint64 *Inteiro(const Value &v)
{
    return std::get_if<qint64>(&v);
}

// The record fields, found by name and type.
struct PosicoesRegistro
{
    int id, tabela, fontes, ano, mes, ordem, arquivo;
};

PosicoesRegistro Posicoes(const packet::Dataset &d)
{
    // Refuses when the field is missing or has a type outside `tipos`. The braced list below
    // evaluates left to right, so the first missing field in that order is the one named.
    auto achar = [&d](const char *nome, std::initializer_list<FieldType> tipos) {
        const int i = d.indexOf(QLatin1String(nome));
        if (i < 0 || std::find(tipos.begin(), tipos.end(), d.fields[i].type) == tipos.end())
            Recusar(QStringLiteral("o arquivo não é um pacote de preços (falta o campo %1).")
                        .arg(QLatin1String(nome)));
        return i;
    };
    // ID and period fields accept any integer width; File must be a Blob.
    const auto inteiros = {FieldType::SmallInt, FieldType::Integer, FieldType::BigInt};
    const auto textos = {FieldType::String, FieldType::Memo};
    return {achar(campos_pacote::ID, inteiros), achar(campos_pacote::Tabela, textos),
        achar(campos_pacote::Fontes, textos), achar(campos_pacote::Ano, inteiros),
        achar(campos_pacote::Mes, inteiros), achar(campos_pacote::Ordem, inteiros),
        achar(campos_pacote::File, {FieldType::Blob})};
}

// A record's period and source list: the same in every record.
struct Cabecalho
{
    QString fontes;
    Periodo periodo;
    friend bool operator==(const Cabecalho &, const Cabecalho &) = default;
};

Cabecalho CabecalhoDe(const packet::Row &r, const PosicoesRegistro &p)
{
    const qint64 *ano = Inteiro(r[p.ano]);
    const qint64 *mes = Inteiro(r[p.mes]);
    const qint64 *ordem = Inteiro(r[p.ordem]);
    const QString *fontes = std::get_if<QString>(&r[p.fontes]);
    // Also refuses a cell of the wrong type. The bounds are year 1900 to 9999, month 1 to 12 and
    // order 1 to 99.
    if (!ano || !mes || !ordem || !fontes || *ano < 1900 || *ano > 9999 || *mes < 1 || *mes > 12
        || *ordem < 1 || *ordem > 99)
        Recusar(QStringLiteral("o período ou a lista de fontes de um registro está em branco ou "
                               "fora dos limites."));
    return {*fontes, {int(*ano), int(*mes), int(*ordem)}};
}

// Every row of a table lies within the package: its period, a source of its list.
void ConferirLinhas(const TabelaPacote &t, const packet::Table &d, const PacotePrecos &pacote)
{
    const int ano = d.indexOf(tb_periodo::peri_nr_ano);
    const int mes = d.indexOf(tb_periodo::peri_nr_mes);
    const int ordem = d.indexOf(tb_periodo::peri_nr_ordem);
    const int fonte = d.indexOf(tb_fonte::font_sg_fonte);
    // A table flagged by period or by source must carry the columns these checks read, looked up
    // by their fixed names.
    if ((t.porPeriodo && (ano < 0 || mes < 0 || ordem < 0)) || (t.porFonte && fonte < 0))
        Recusar(QStringLiteral("a tabela \"%1\" não traz o período ou a fonte de suas linhas.")
                    .arg(t.legenda));
    const Periodo &p = pacote.periodo;
    // Equality with a Value made from qint64, so a cell matches only when it holds that integer.
    const auto inteiro
        = [&d](qsizetype r, int c, qint64 esperado) { return d.value(r, c) == Value(esperado); };
    for (qsizetype r = 0; r < d.rowCount(); ++r) {
        if (t.porPeriodo
            && (!inteiro(r, ano, p.ano) || !inteiro(r, mes, p.mes) || !inteiro(r, ordem, p.ordem)))
            Recusar(QStringLiteral("a tabela \"%1\" traz linhas de outro período que não o do "
                                   "pacote (%2).")
                        .arg(t.legenda, TextoPeriodo(p)));
        if (t.porFonte) {
            const Value v = d.value(r, fonte);
            const QString *s = std::get_if<QString>(&v);
            if (!s || !pacote.fontes.contains(*s))
                Recusar(QStringLiteral("a tabela \"%1\" traz linhas da fonte %2, que não está na "
                                       "lista de fontes do pacote (%3); a lista foi gravada "
                                       "incompleta.")
                            .arg(t.legenda, s ? *s : QStringLiteral("(em branco)"),
                                pacote.fontes.join(QStringLiteral(", "))));
        }
    }
}

[[noreturn]] void RecusarCelulas(const QString &nome, qint64 linhas, qint64 campos, qint64 celulas)
{
    Recusar(nome
        + QStringLiteral(" tem %1 linhas de %2 campos, acima do que um pacote de preços pode "
                         "trazer (%3 células).")
              .arg(QString::number(linhas), QString::number(campos), QString::number(celulas)));
}

// The rows of a dataset packet and its fields, counted without reading the rows into memory;
// false when the bytes do not begin as a dataset (the decoder then says why).
bool ContarLinhas(const QByteArray &cbor, qint64 *linhas, qint64 *campos)
{
    // Expects the dataset tag wrapping an array whose first element is the field array and whose
    // next is the row array. Elements are only stepped over, never decoded, so a huge row count
    // costs no memory here.
    QCborStreamReader r(cbor);
    if (!r.isTag() || quint64(r.toTag()) != packet::cbor::tagDataset || !r.next() || !r.isArray()
        || !r.enterContainer() || !r.isArray() || !r.enterContainer())
        return false;
    *campos = 0;
    // Each field definition counts as one element, whatever it holds.
    for (; r.hasNext() && r.lastError() == QCborError::NoError; r.next())
        ++*campos;
    if (r.lastError() != QCborError::NoError || !r.leaveContainer() || !r.isArray()
        || !r.enterContainer())
        return false;
    *linhas = 0;
    for (; r.hasNext() && r.lastError() == QCborError::NoError; r.next())
        ++*linhas;
    return r.lastError() == QCborError::NoError;
}

// One table, decompressed within `limite` bytes (and `*descompactados` told how many it took),
// read into the row store: a cell takes 8 bytes there whatever its form, so a table of many tiny
// rows costs a small multiple of its bytes before it is accepted. Its rows are capped by its
// fields: each row counts as its fields and two more cells (what a row costs once decoded),
// within `celulas`.
packet::Table LerTabela(const TabelaPacote &t, int registro, const QByteArray &compactado,
    qint64 limite, qint64 celulas, qint64 *descompactados, qint64 *celulasUsadas)
{
    const QString nome
        = QStringLiteral("a tabela \"%1\" (registro %2)").arg(t.legenda, QString::number(registro));
    QByteArray bytes;
    try {
        bytes = Descompactar(compactado, limite);
    } catch (const Erro &e) {
        Recusar(nome + QStringLiteral(" não pode ser descompactada: ") + e.mensagem());
    }
    *descompactados = bytes.size();
    // Its rows are counted first: too many are refused before any is read.
    qint64 linhas = 0;
    qint64 campos = 0;
    // When the bytes do not match that shape, this early bound is skipped and decodeTable below
    // reports the error. Example: 1,000 rows of 10 fields cost 1,000 × 12 = 12,000 cells.
    if (ContarLinhas(bytes, &linhas, &campos)) {
        *celulasUsadas = linhas * (campos + 2);
        if (*celulasUsadas > celulas)
            RecusarCelulas(nome, linhas, campos, celulas);
    }
    packet::Table d;
    QString erro;
    const bool lida = packet::decodeTable(bytes, &d, &erro);
    // The decompressed bytes are released before the key checks, so the raw bytes and the decoded
    // table are not both held for the rest of the call.
    bytes = QByteArray();
    if (!lida)
        Recusar(nome + QStringLiteral(" não pode ser lida: ") + erro);
    for (const QString &chave : t.chaves) {
        if (d.indexOf(chave) < 0)
            Recusar(nome + QStringLiteral(" não traz o campo %1 de sua chave.").arg(chave));
    }
    *celulasUsadas = qint64(d.rowCount()) * (d.columnCount() + 2);
    if (*celulasUsadas > celulas)
        RecusarCelulas(nome, d.rowCount(), d.columnCount(), celulas);
    return d;
}

} // namespace

const QList<TabelaPacote> &TabelasPacote()
{
    // Built once on first call; pointers returned by TabelaPorProvedor stay valid for the
    // program's lifetime.
    static const QList<TabelaPacote> tabelas = MontarTabelas();
    return tabelas;
}

const TabelaPacote *TabelaPorProvedor(const QString &provedor)
{
    for (const TabelaPacote &t : TabelasPacote()) {
        // Case-insensitive, so a record's Tabela text matches in any letter case.
        if (t.provedor.compare(provedor, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QList<int> LeiautePacote(int registros)
{
    // The four counts give 1, 2, 3, 9-21 (3 + 13 = 16), 1-4, 9-21 (17), 1-7, 9-21 (20) and 1-21.
    // Table 8 appears only in the 21-record layout.
    switch (registros) {
    case 16:
        return QList<int> {1, 2, 3} + Intervalo(9, 21);
    case 17:
        return QList<int> {1, 2, 3, 4} + Intervalo(9, 21);
    case 20:
        return Intervalo(1, 7) + Intervalo(9, 21);
    case 21:
        return Intervalo(1, 21);
    default:
        return {};
    }
}

QList<int> ListaSincronizacao(int registros)
{
    // Table 1 (the period) and tables 9 to 13 are never listed. The rest go cost models first,
    // then 21 down to 14, so dependent tables such as the compositions come before the prices,
    // supplies and services they refer to.
    switch (registros) {
    case 16:
        return QList<int> {2, 3} + Intervalo(21, 14);
    case 17:
        return QList<int> {2, 3, 4} + Intervalo(21, 14);
    case 20:
        return Intervalo(2, 7) + Intervalo(21, 14);
    case 21:
        return Intervalo(2, 8) + Intervalo(21, 14);
    default:
        return {};
    }
}

bool SegueLeiaute(const PacotePrecos &pacote)
{
    // The layout is chosen by the record count, so its size equals registros.size() and the index
    // below stays in range.
    const QList<int> leiaute = LeiautePacote(int(pacote.registros.size()));
    if (leiaute.isEmpty())
        return false;
    for (qsizetype i = 0; i < leiaute.size(); ++i) {
        const TabelaPacote *t = TabelaPorProvedor(pacote.registros[size_t(i)].provedor);
        if (!t || t->numero != leiaute[i])
            return false;
    }
    return true;
}

QString ChavePacote::NomeArquivo() const
{
    // Year 2024, month 2, order 1 and annex 0 give "20240201-00.VOSK", the form ChaveDoNomeArquivo
    // reads back.
    return QStringLiteral("%1%2%3-%4.VOSK")
        .arg(ano, 4, 10, QLatin1Char('0'))
        .arg(mes, 2, 10, QLatin1Char('0'))
        .arg(ordem, 2, 10, QLatin1Char('0'))
        .arg(anexo, 2, 10, QLatin1Char('0'));
}

QString ChavePacote::Texto() const
{
    // Pads the annex to two digits, so annex 3 shows as "03".
    return QStringLiteral("%1, anexo %2")
        .arg(TextoPeriodo(periodo()), QStringLiteral("%1").arg(anexo, 2, 10, QLatin1Char('0')));
}

ChavePacote ChaveDoNomeArquivo(const QString &nomeArquivo)
{
    // Only the file name is read, so folders in the path never affect the key.
    const QString nome = QFileInfo(nomeArquivo).fileName();
    auto numero = [&nome](int inicio, int tamanho) {
        const QString parte = nome.mid(inicio, tamanho);
        // Each slice must be exactly `tamanho` ASCII digits; a shorter name yields a short slice
        // and is refused.
        const bool digitos = parte.size() == tamanho
            && std::all_of(
                parte.begin(), parte.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digitos)
            throw Erro(QStringLiteral("O nome do arquivo %1 não segue o padrão AAAAMMOO-NN.VOSK "
                                      "(ano, mês, ordem e anexo do pacote).")
                           .arg(nome));
        return parte.toInt();
    };
    // Offsets 0, 4, 6 and 9; offset 8, the dash, is stepped over.
    return {numero(0, 4), numero(4, 2), numero(6, 2), numero(9, 2)};
}

QString TextoFontes(const QStringList &fontes)
{
    QStringList entre;
    for (const QString &f : fontes)
        entre.append(u'\'' + f + u'\'');
    return entre.join(QStringLiteral(", "));
}

packet::Dataset DatasetPacote(const PacotePrecos &pacote)
{
    packet::Dataset d;
    // ID is the record key, numbered 1 upward below, which is the numbering LerPacote requires.
    FieldDef id = Campo(campos_pacote::ID, FieldType::Integer);
    id.key = true;
    d.fields = {id, Campo(campos_pacote::Tabela, FieldType::String, 40),
        Campo(campos_pacote::Fontes, FieldType::Memo),
        Campo(campos_pacote::Ano, FieldType::SmallInt),
        Campo(campos_pacote::Mes, FieldType::SmallInt),
        Campo(campos_pacote::Ordem, FieldType::SmallInt),
        Campo(campos_pacote::File, FieldType::Blob)};
    // Every record stores the same source text and period, matching LerPacote's check that all
    // records share one header.
    const QString fontes = TextoFontes(pacote.fontes);
    qint64 numero = 0;
    for (const RegistroPacote &r : pacote.registros) {
        // Each table's dataset is encoded and compacted into the File blob; the record's order is
        // the order of pacote.registros.
        d.rows.push_back(
            {++numero, r.provedor, fontes, qint64(pacote.periodo.ano), qint64(pacote.periodo.mes),
                qint64(pacote.periodo.ordem), Compactar(packet::encodeDataset(r.dados))});
    }
    return d;
}

QByteArray BytesPacote(const PacotePrecos &pacote)
{
    return packet::encodeFile(DatasetPacote(pacote));
}

QByteArray Sha256Hex(const QByteArray &bytes)
{
    // Lowercase hexadecimal, 64 characters.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray SalvarPacote(const QString &caminho, const PacotePrecos &pacote)
{
    // Checked before any encoding or opening, so a refused destination leaves nothing written.
    ExigirDestinoComum(caminho);
    const QByteArray bytes = BytesPacote(pacote);
    GravacaoArquivo arquivo(caminho);
    // A short write or a failed commit throws without returning a digest. The returned digest is
    // of the exact bytes written.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size()
        || !arquivo.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
    return Sha256Hex(bytes);
}

PacotePrecos LerPacote(const QByteArray &bytes, const LimitesPacote &limites)
{
    // Checked before decoding, so an oversized buffer is refused without parsing.
    if (bytes.size() > limites.arquivo)
        Recusar(QStringLiteral("o arquivo tem %1 bytes, acima do limite de %2 bytes.")
                    .arg(bytes.size())
                    .arg(limites.arquivo));
    packet::Dataset registros;
    QString erro;
    if (!packet::decodeFile(bytes, &registros, &erro))
        Recusar(erro);
    // Refuses early if any record field is missing or has the wrong type.
    const PosicoesRegistro p = Posicoes(registros);

    // The records in the order of their numbers, which must run from 1 to N.
    std::vector<const packet::Row *> ordem;
    for (const packet::Row &r : registros.rows)
        ordem.push_back(&r);
    // A missing or non-integer ID sorts as 0 at the front, where the numbering check below refuses
    // it. Duplicates also fail, because positions 1 to N then cannot all match.
    std::sort(ordem.begin(), ordem.end(), [&p](const packet::Row *a, const packet::Row *b) {
        const qint64 *x = Inteiro((*a)[p.id]);
        const qint64 *y = Inteiro((*b)[p.id]);
        return (x ? *x : 0) < (y ? *y : 0);
    });
    for (size_t i = 0; i < ordem.size(); ++i) {
        const qint64 *id = Inteiro((*ordem[i])[p.id]);
        if (!id || *id != qint64(i + 1))
            Recusar(
                QStringLiteral("os registros não estão numerados de 1 a %1.").arg(ordem.size()));
    }
    // An empty file skips the loop above and is refused here.
    if (ordem.empty())
        Recusar(QStringLiteral("o pacote não tem registros."));

    // The first record's header becomes the reference; the loop below compares every record, this
    // one included, against it.
    const Cabecalho cabecalho = CabecalhoDe(*ordem.front(), p);
    PacotePrecos pacote;
    pacote.periodo = cabecalho.periodo;
    const std::optional<QStringList> fontes = LerFontes(cabecalho.fontes);
    if (!fontes)
        Recusar(QStringLiteral("a lista de fontes do pacote (\"%1\") está incompleta ou "
                               "malformada; o pacote foi gravado com a lista cortada.")
                    .arg(cabecalho.fontes));
    for (const QString &fonte : *fontes) {
        // Beyond the list's shape, each abbreviation must also pass ProblemaSiglaFonte; a
        // non-empty result is the reason to refuse.
        const QString problema = ProblemaSiglaFonte(fonte);
        if (!problema.isEmpty())
            Recusar(QStringLiteral("a lista de fontes traz a sigla \"%1\", que o VOSK não aceita: ")
                        .arg(fonte)
                + problema);
    }
    pacote.fontes = *fontes;

    QList<int> tabelas;
    QStringList nomes;
    for (const packet::Row *r : ordem) {
        if (!(CabecalhoDe(*r, p) == cabecalho))
            Recusar(QStringLiteral("os registros não trazem todos o mesmo período e a mesma "
                                   "lista de fontes."));
        const QString *nome = std::get_if<QString>(&(*r)[p.tabela]);
        const TabelaPacote *t = nome ? TabelaPorProvedor(*nome) : nullptr;
        // An unknown or blank table name records 0, which no layout contains, so the comparison
        // below refuses it.
        tabelas.append(t ? t->numero : 0);
        nomes.append(nome ? *nome : QStringLiteral("(em branco)"));
    }
    if (tabelas != LeiautePacote(int(ordem.size())))
        Recusar(QStringLiteral("seus %1 registros (%2) não seguem nenhum leiaute conhecido de "
                               "pacote de preços (16, 17, 20 ou 21 tabelas, na ordem de "
                               "numeração).")
                    .arg(QString::number(ordem.size()), nomes.join(QStringLiteral(", "))));

    // Every table is read into the row store and checked before any becomes a dataset: a
    // package refused holds no more than a small multiple of its decompressed bytes.
    qint64 restante = limites.total;
    qint64 celulasRestantes = limites.celulas;
    std::vector<packet::Table> lidas;
    for (size_t i = 0; i < ordem.size(); ++i) {
        // Safe because the layout matched, so every entry of `tabelas` lies in 1..21.
        const TabelaPacote &t = TabelasPacote().at(tabelas[qsizetype(i)] - 1);
        const QByteArray *arquivo = std::get_if<QByteArray>(&(*ordem[i])[p.arquivo]);
        qint64 descompactados = 0;
        qint64 celulas = 0;
        // Each table's bound is the smaller of its own limit and what remains of the package's
        // total. Example: with a total of 1 GiB and 900 MiB already used, the next table may take
        // at most 124 MiB.
        lidas.push_back(LerTabela(t, int(i + 1), arquivo ? *arquivo : QByteArray(),
            std::min(limites.tabela, restante), std::min(limites.celulasTabela, celulasRestantes),
            &descompactados, &celulas));
        restante -= descompactados;
        celulasRestantes -= celulas;
        // Rows are checked against the package header right after each table is decoded, so a bad
        // table stops reading before later tables are decompressed.
        ConferirLinhas(t, lidas.back(), pacote);
    }
    for (size_t i = 0; i < lidas.size(); ++i) {
        const TabelaPacote &t = TabelasPacote().at(tabelas[qsizetype(i)] - 1);
        pacote.registros.push_back({t.provedor, lidas[i].toDataset()});
        // Each row store is freed as its dataset is built, so the two forms of all tables are
        // never held at once.
        lidas[i] = packet::Table();
    }
    return pacote;
}

PacotePrecos LerArquivoPacote(
    const QString &caminho, const LimitesPacote &limites, QByteArray *sha256)
{
    qint64 tamanho = 0;
    // `tamanho` reports the file's size as found at open, separately from the bytes returned, so
    // an oversized file is refused with its true size.
    const QByteArray bytes = LerArquivoComum(caminho, limites.arquivo, tamanho);
    if (tamanho > limites.arquivo)
        Recusar(QStringLiteral("o arquivo tem %1 bytes, acima do limite de %2 bytes.")
                    .arg(QString::number(tamanho), QString::number(limites.arquivo)));
    if (sha256)
        *sha256 = Sha256Hex(bytes);
    return LerPacote(bytes, limites);
}

} // namespace vosk::pricebase
