#include "client/budget-io/ArquivoGaruv.h"

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget-io/ConferenciaPacote.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/data/ConnectionBroker.h"
#include "core/EncryptIt.h"
#include "core/Erro.h"
#include "core/IniFile.h"
#include "core/Numeros.h"
#include "core/Win1252.h"
#include "packet/PacketFile.h"
#include "packet/PacketVariant.h"
#include "packet/Table.h"

#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>

namespace vosk::budgetio {

namespace {

using packet::FieldDef;
using packet::FieldType;

FieldDef Campo(const char *nome, FieldType tipo, int tamanho = 0)
{
    FieldDef f;
    f.name = QLatin1String(nome);
    f.type = tipo;
    f.size = tamanho;
    return f;
}

[[noreturn]] void Recusar(const QString &motivo)
{
    throw Erro(motivo);
}

// --- the archive, in memory -------------------------------------------------------------

struct FecharZip
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct FecharMembro
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// The reason of a refusal by libzip, in the user's terms: a file that is not a contractor's, a
// damaged one, or a password that does not open it.
QString MotivoZip(int codigo)
{
    switch (codigo) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("ele não é um arquivo compactado (ZIP) ou está incompleto.");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("ele está incompleto ou danificado.");
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("a senha dos arquivos de orçamento de contratadas configurada "
                              "neste computador não abre este arquivo.");
    case ZIP_ER_EXISTS:
        return QStringLiteral("ele não é um arquivo de orçamento de contratada: traz mais de um "
                              "membro com o mesmo nome.");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("ele não é um arquivo de orçamento de contratada: é parte de um "
                              "arquivo compactado dividido em vários.");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("ele foi compactado ou cifrado de um modo que o VOSK não lê.");
    case ZIP_ER_MEMORY:
        return QStringLiteral("falta memória para lê-lo.");
    default:
        return QStringLiteral("ele está danificado e não pode ser lido.");
    }
}

// A member whose content does not check out once deciphered (a wrong check of the password, a
// compressed stream that does not decompress, a CRC that does not match): either the password is
// not the file's or the member is damaged. One password enciphers every member, so when another
// member of the file opened with it the password is right and this member is damaged.
bool ErroDeConteudo(int codigo)
{
    return codigo == ZIP_ER_WRONGPASSWD || codigo == ZIP_ER_NOPASSWD || codigo == ZIP_ER_CRC
        || codigo == ZIP_ER_ZLIB || codigo == ZIP_ER_COMPRESSED_DATA;
}

QString MotivoMembro(const char *nome, int codigo, bool senhaAbriuOutro)
{
    if (!ErroDeConteudo(codigo))
        return MotivoZip(codigo);
    if (!senhaAbriuOutro)
        return MotivoZip(ZIP_ER_WRONGPASSWD);
    return QStringLiteral("ele está danificado: o conteúdo de seu membro %1 não confere ao ser "
                          "decifrado com a senha que abre os demais.")
        .arg(QLatin1String(nome));
}

// A member read: its bytes, or the error of libzip that stopped it.
struct LeituraMembro
{
    QByteArray bytes;
    int erro = ZIP_ER_OK;
};

// Each member named once, in any letter case, and enciphered: a member stored without a cipher
// would be read whatever the password, and of two members whose names differ only by case
// either could be taken for the one the reader asks for.
void ConferirNomes(zip_t *zip)
{
    const char *const membros[] = {MembroObra, MembroOrcamento, MembroCronograma};
    const zip_int64_t total = zip_get_num_entries(zip, 0);
    for (const char *membro : membros) {
        QStringList achados;
        for (zip_int64_t i = 0; i < total; ++i) {
            const char *nome = zip_get_name(zip, zip_uint64_t(i), 0);
            if (nome
                && QString::fromUtf8(nome).compare(QLatin1String(membro), Qt::CaseInsensitive) == 0)
                achados.append(QString::fromUtf8(nome));
        }
        if (achados.size() > 1)
            Recusar(QStringLiteral("ele não é um arquivo de orçamento de contratada: traz %1 "
                                   "membros de nome %2 (%3), e deveria trazer um só.")
                        .arg(QString::number(achados.size()), QLatin1String(membro),
                            achados.join(QStringLiteral(", "))));
    }
}

// One member deciphered into memory, within the bound (its declared size is not trusted).
LeituraMembro LerMembro(zip_t *zip, const char *nome, const QByteArray &senha, qint64 limite)
{
    const zip_int64_t indice = zip_name_locate(zip, nome, ZIP_FL_NOCASE);
    if (indice < 0)
        Recusar(QStringLiteral("falta nele o membro %1.").arg(QLatin1String(nome)));
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(zip, zip_uint64_t(indice), 0, &info) != 0)
        Recusar(MotivoZip(zip_error_code_zip(zip_get_error(zip))));
    if (!(info.valid & ZIP_STAT_ENCRYPTION_METHOD) || info.encryption_method == ZIP_EM_NONE)
        Recusar(QStringLiteral("ele não é um arquivo de orçamento de contratada: seu membro %1 "
                               "não está cifrado com a senha desses arquivos.")
                    .arg(QLatin1String(nome)));
    if ((info.valid & ZIP_STAT_SIZE) && info.size > zip_uint64_t(limite))
        Recusar(QStringLiteral("seu membro %1 tem %2 bytes, acima do limite de %3 bytes.")
                    .arg(QLatin1String(nome), QString::number(info.size), QString::number(limite)));
    std::unique_ptr<zip_file_t, FecharMembro> membro(
        zip_fopen_index_encrypted(zip, zip_uint64_t(indice), 0, senha.constData()));
    if (!membro)
        return {{}, zip_error_code_zip(zip_get_error(zip))};
    LeituraMembro lido;
    char bloco[65536];
    for (;;) {
        const zip_int64_t lidos = zip_fread(membro.get(), bloco, sizeof bloco);
        if (lidos < 0)
            return {{}, zip_error_code_zip(zip_file_get_error(membro.get()))};
        if (lidos == 0)
            break;
        if (lido.bytes.size() + lidos > limite)
            Recusar(QStringLiteral("seu membro %1 passa do limite de %2 bytes.")
                        .arg(QLatin1String(nome), QString::number(limite)));
        lido.bytes.append(bloco, qsizetype(lidos));
    }
    return lido;
}

// The expected column of a read one, by name; null for one the reader does not know.
const FieldDef *Esperado(const QList<FieldDef> &campos, const QString &nome)
{
    const int i = packet::indexOfField(campos, nome);
    return i < 0 ? nullptr : &campos[i];
}

bool Inteiro(FieldType tipo)
{
    return tipo == FieldType::SmallInt || tipo == FieldType::Integer || tipo == FieldType::BigInt;
}

// A column of whole numbers that the file declares as reals or decimals holds whole numbers:
// 3.00 is 3, 2.50 is refused. (A value not of its declared type is left to ConferirPacote.)
void ConferirInteiros(
    const packet::Dataset &d, const QList<FieldDef> &campos, const QString &membro)
{
    for (qsizetype c = 0; c < d.fields.size(); ++c) {
        const FieldDef &f = d.fields[c];
        const FieldDef *e = Esperado(campos, f.name);
        if (!e || !Inteiro(e->type) || Inteiro(f.type)
            || (f.type != FieldType::Float && f.type != FieldType::Numeric))
            continue;
        for (size_t r = 0; r < d.rows.size(); ++r) {
            const packet::Value &v = d.rows[r][size_t(c)];
            if (packet::isNull(v) || !packet::fitsType(v, f.type))
                continue;
            const QVariant valor = packet::toVariant(v);
            if (!NumeroInteiro(valor))
                Recusar(QStringLiteral("%1 em %2 o valor %3, que não é um número inteiro.")
                            .arg(OndeNoMembro(membro,
                                     membro == QLatin1String(MembroObra) ? 0 : qsizetype(r + 1)),
                                f.name.toLower(), TextoDoValor(valor)));
        }
    }
}

// The numbers of a member held as it declares them: a count or a code the file wrote as a real
// or a decimal becomes the whole number (checked by ConferirInteiros), a figure written as a
// decimal the real the column declares. ConferirPacote has held every value to its column.
void ComoDeclarado(packet::Dataset &d, const QList<FieldDef> &campos)
{
    for (qsizetype c = 0; c < d.fields.size(); ++c) {
        FieldDef &f = d.fields[c];
        const FieldDef *e = Esperado(campos, f.name);
        if (!e || f.type == e->type || FamiliaDe(e->type) != FamiliaTipo::Numero)
            continue;
        for (packet::Row &r : d.rows) {
            packet::Value &v = r[size_t(c)];
            if (packet::isNull(v))
                continue;
            const QVariant valor = packet::toVariant(v);
            if (Inteiro(e->type))
                v = *NumeroInteiro(valor);
            else if (e->type == FieldType::Float)
                v = ValorNumerico(valor);
        }
        f.type = e->type;
        f.size = e->size;
        f.scale = e->scale;
    }
}

// A member's dataset, its rows counted before they become values (at most `maximoLinhas`, when
// it is not negative), then checked and held as it declares its columns.
packet::Dataset LerDataset(const QByteArray &bytes, const char *nome, const QList<FieldDef> &campos,
    const LimitesGaruv &limites, qint64 maximoLinhas = -1)
{
    const QString membro = QLatin1String(nome);
    packet::Table tabela;
    QString erro;
    try {
        ConferirArquivoPacote(bytes);
    } catch (const Erro &e) {
        erro = e.mensagem();
    }
    if (!erro.isEmpty() || !packet::decodeFile(bytes, &tabela, &erro))
        Recusar(QStringLiteral("seu membro %1 não pode ser lido: %2").arg(membro, erro));
    if (maximoLinhas >= 0 && tabela.rowCount() > maximoLinhas)
        Recusar(
            QStringLiteral("seu membro %1 traz %2 linhas, e um arquivo de orçamento de "
                           "contratada traz até %3: o empreendimento que ele forma é calculado "
                           "ao ser aberto e gravado de uma só vez, numa só mensagem ao servidor, "
                           "com cada linha calculada.")
                .arg(membro, QString::number(tabela.rowCount()), QString::number(maximoLinhas)));
    if (Celulas(tabela, limites.celulas) > limites.celulas)
        Recusar(QStringLiteral("seu membro %1 tem %2 linhas de %3 colunas, acima do que um "
                               "orçamento pode trazer.")
                    .arg(membro, QString::number(tabela.rowCount()),
                        QString::number(tabela.columnCount())));
    packet::Dataset d = tabela.toDataset();
    tabela = packet::Table();
    ConferirInteiros(d, campos, membro);
    ConferirPacote(d, campos, membro, {true, false}, {false, false});
    ComoDeclarado(d, campos);
    return d;
}

// --- the source --------------------------------------------------------------------------

// A row of the columns, null but for its nested tables, which are empty.
packet::Row LinhaVazia(const QList<FieldDef> &campos)
{
    packet::Row r(size_t(campos.size()));
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (campos[i].type == FieldType::Dataset) {
            auto d = std::make_shared<packet::Dataset>();
            d->fields = campos[i].fields;
            r[size_t(i)] = d;
        }
    }
    return r;
}

// Where a row of the source comes from in the file, for a refusal: its member and row (0 for
// the member's only row).
struct Origem
{
    const char *membro;
    qsizetype linha;
};

// The values set by column name, each converted to its column; a column the table lacks is
// left alone. A value the column does not hold is refused naming the member, row and field of
// the file it came from.
void Preencher(packet::Row &linha, const QList<FieldDef> &campos, const Colunas &valores,
    const QString &tabela, const Origem &origem)
{
    for (const auto &[nome, valor] : valores) {
        const int i = packet::indexOfField(campos, nome);
        if (i < 0)
            continue;
        const FieldDef &f = campos[i];
        const std::optional<packet::Value> v = ValorNaColuna(valor, f);
        if (v) {
            linha[size_t(i)] = *v;
            continue;
        }
        const QString campo = CampoGaruv(f.name);
        const QString onde = campo.isEmpty()
            ? QString()
            : QStringLiteral("%1 em %2 ")
                  .arg(OndeNoMembro(QLatin1String(origem.membro), origem.linha), campo);
        if (f.type == FieldType::String && f.size > 0 && valor.toString().size() > f.size)
            Recusar(QStringLiteral("%1um texto de %2 caracteres, acima dos %3 da coluna %4 de %5: "
                                   "\"%6\".")
                        .arg(onde, QString::number(valor.toString().size()),
                            QString::number(f.size), f.name.toLower(), tabela, valor.toString()));
        Recusar(QStringLiteral("%1o valor %2, que não cabe na coluna %3 de %4.")
                    .arg(onde, TextoDoValor(valor), f.name.toLower(), tabela));
    }
}

packet::Dataset &Aninhado(packet::Row &linha, const QList<FieldDef> &campos, const char *nome)
{
    const int i = packet::indexOfField(campos, QLatin1String(nome));
    if (i < 0 || campos[i].type != FieldType::Dataset)
        throw Erro(QStringLiteral("O empreendimento do servidor não traz a tabela %1.")
                       .arg(QLatin1String(nome)));
    return *std::get<packet::DatasetPtr>(linha[size_t(i)]);
}

RegistroGaruv Registro(const packet::Dataset &d, const packet::Row &r)
{
    RegistroGaruv registro;
    for (qsizetype i = 0; i < d.fields.size(); ++i)
        registro.insert(d.fields[i].name.toLower(), packet::toVariant(r[size_t(i)]));
    return registro;
}

void Acrescentar(
    packet::Dataset &d, const Colunas &valores, const QString &tabela, const Origem &origem)
{
    packet::Row r = LinhaVazia(d.fields);
    Preencher(r, d.fields, valores, tabela, origem);
    d.rows.push_back(std::move(r));
}

// The code of the contractor's work, as the undertaking code it proposes.
qint64 CodigoProposto(const packet::Dataset &obra)
{
    const packet::Value &v
        = obra.rows.front()[size_t(obra.indexOf(QStringLiteral("obra_cd_obra")))];
    const qint64 *c = std::get_if<qint64>(&v);
    if (!c || !CodigoEmpreendimentoValido(*c))
        Recusar(MotivoCodigoInvalido(QStringLiteral("da obra do arquivo"), packet::toVariant(v)));
    return *c;
}

// The work's reference period, schedule and notes, every budget row's code (none of the total
// rows', which the schedule keeps for itself), figures and item number, and every schedule row's
// budget row, period, start and duration, within what a budget holds (LimitesOrcamento.h).
void ConferirLimites(const MembrosGaruv &m)
{
    const RegistroGaruv obra = Registro(m.obra, m.obra.rows.front());
    const auto conferir = [](const QString &motivo) {
        if (!motivo.isEmpty())
            Recusar(motivo);
    };
    conferir(ForaDosLimites(obra, LimitesObraGaruv(), QLatin1String(MembroObra), 0));
    const qsizetype notas = obra.value(QStringLiteral("obra_tx_observacao")).toString().size();
    if (notas > MaximoCaracteresObservacao)
        Recusar(QStringLiteral("%1 em obra_tx_observacao um texto de %2 caracteres, e as "
                               "observações de uma obra trazem até %3.")
                    .arg(OndeNoMembro(QLatin1String(MembroObra), 0), QString::number(notas),
                        QString::number(MaximoCaracteresObservacao)));
    const QList<LimiteCampo> item = LimitesOrcamentoGaruv(true);
    const QList<LimiteCampo> grupo = LimitesOrcamentoGaruv(false);
    QList<QVariant> numeros;
    numeros.reserve(qsizetype(m.orcamento.rows.size()));
    for (size_t r = 0; r < m.orcamento.rows.size(); ++r) {
        const RegistroGaruv linha = Registro(m.orcamento, m.orcamento.rows[r]);
        const bool comUnidade
            = !linha.value(QStringLiteral("orca_sg_unidade")).toString().trimmed().isEmpty();
        conferir(ForaDosLimites(
            linha, comUnidade ? item : grupo, QLatin1String(MembroOrcamento), qsizetype(r + 1)));
        const qint64 codigo = linha.value(QStringLiteral("orca_cd_item")).toLongLong();
        if (CodigoDeTotalCronograma(codigo))
            Recusar(
                MotivoCodigoDeTotal(OndeNoMembro(QLatin1String(MembroOrcamento), qsizetype(r + 1))
                        + QStringLiteral(" em orca_cd_item"),
                    codigo));
        numeros.append(linha.value(QStringLiteral("orca_nr_item")));
    }
    conferir(MotivoNumerosItemGaruv(numeros));
    QList<LimiteCampo> cronograma
        = LimitesCronogramaGaruv(obra.value(QStringLiteral("obra_nr_periodo_exec")).toLongLong());
    cronograma.prepend(LimiteItemCronogramaGaruv());
    for (size_t r = 0; r < m.cronograma.rows.size(); ++r)
        conferir(ForaDosLimites(Registro(m.cronograma, m.cronograma.rows[r]), cronograma,
            QLatin1String(MembroCronograma), qsizetype(r + 1)));
}

// The rows of a member whose figures are below 0 (LimitesOrcamento.h): the first is refused,
// naming its row, field and value. Only the fields the limits name are read.
void ConferirFigurasMembro(
    const packet::Dataset &d, const QList<LimiteCampo> &figuras, const char *membro, bool umaLinha)
{
    std::vector<int> colunas;
    for (const LimiteCampo &l : figuras)
        colunas.push_back(d.indexOf(l.campo));
    for (size_t r = 0; r < d.rows.size(); ++r) {
        RegistroGaruv registro;
        for (size_t i = 0; i < colunas.size(); ++i) {
            if (colunas[i] >= 0)
                registro.insert(
                    figuras[qsizetype(i)].campo, packet::toVariant(d.rows[r][size_t(colunas[i])]));
        }
        const QString motivo = ForaDosLimites(
            registro, figuras, QLatin1String(membro), umaLinha ? 0 : qsizetype(r + 1));
        if (!motivo.isEmpty())
            Recusar(motivo);
    }
}

// The codes of a member's rows in a column of whole numbers (orca_cd_item), by row.
QList<std::optional<qint64>> Codigos(const packet::Dataset &d)
{
    const int c = d.indexOf(QStringLiteral("orca_cd_item"));
    QList<std::optional<qint64>> codigos;
    codigos.reserve(qsizetype(d.rows.size()));
    for (const packet::Row &r : d.rows) {
        const qint64 *v = c < 0 ? nullptr : std::get_if<qint64>(&r[size_t(c)]);
        codigos.append(v ? std::optional<qint64>(*v) : std::nullopt);
    }
    return codigos;
}

// The figures no budget holds below 0 (a BDI, a total, a share ...), and each schedule row's
// budget row among the rows of Orcamento.dat: a schedule row of no budget row would be stored
// beside the budget and counted in the work's schedule.
void ConferirFiguras(const MembrosGaruv &m)
{
    ConferirFigurasMembro(m.obra, FigurasObraGaruv(), MembroObra, true);
    ConferirFigurasMembro(m.orcamento, FigurasOrcamentoGaruv(), MembroOrcamento, false);
    ConferirFigurasMembro(m.cronograma, FigurasCronogramaGaruv(), MembroCronograma, false);
    QSet<qint64> itens;
    for (const std::optional<qint64> &c : Codigos(m.orcamento)) {
        if (c)
            itens.insert(*c);
    }
    const QList<std::optional<qint64>> cronograma = Codigos(m.cronograma);
    const qsizetype linha = CronogramaSemItem(itens, cronograma, false);
    if (linha >= 0)
        Recusar(QStringLiteral("%1 em orca_cd_item o item %2, e o membro %3 não traz nenhuma "
                               "linha de código %2.")
                    .arg(OndeNoMembro(QLatin1String(MembroCronograma), linha + 1),
                        QString::number(cronograma[linha].value_or(0)),
                        QLatin1String(MembroOrcamento)));
}

// The schedule of the undertaking the file makes, of its one work over the work's periods,
// within what a schedule holds (LimitesOrcamento.h): its user builds it on opening it. Its
// periods are within their bounds already (ConferirLimites).
void ConferirTamanhoCronograma(const MembrosGaruv &m)
{
    const qint64 periodos = Registro(m.obra, m.obra.rows.front())
                                .value(QStringLiteral("obra_nr_periodo_exec"))
                                .toLongLong();
    const QString motivo
        = ForaDoCronograma({{qint64(m.orcamento.rows.size()), periodos}}, periodos);
    if (!motivo.isEmpty())
        Recusar(motivo);
}

} // namespace

const QList<FieldDef> &CamposObraGaruv()
{
    static const QList<FieldDef> campos = {
        Campo("obra_cd_obra", FieldType::Integer),
        Campo("obra_tx_objeto", FieldType::String, 100),
        Campo("obra_tx_localizacao", FieldType::String, 60),
        Campo("obra_nm_responsavel", FieldType::String, 40),
        Campo("obra_pr_encargo_social", FieldType::Float),
        Campo("obra_in_encargo_social", FieldType::String, 1),
        Campo("obra_pr_bdi", FieldType::Float),
        Campo("obra_in_bdi", FieldType::String, 1),
        Campo("obra_nr_periodo_exec", FieldType::SmallInt),
        Campo("obra_in_periodo", FieldType::String, 1),
        Campo("obra_vl_custo_direto", FieldType::Float),
        Campo("obra_vl_custo_indireto", FieldType::Float),
        Campo("obra_vl_imposto", FieldType::Float),
        Campo("obra_vl_faturamento_total", FieldType::Float),
        Campo("obra_nr_ano_ref", FieldType::SmallInt),
        Campo("obra_nr_mes_ref", FieldType::SmallInt),
        Campo("obra_tx_observacao", FieldType::Memo),
        Campo("obra_tx_municipio", FieldType::String),
        Campo("obra_in_orcamento", FieldType::SmallInt),
        Campo("obra_in_composicao", FieldType::SmallInt),
        Campo("obra_in_insumo", FieldType::SmallInt),
        Campo("obra_in_cronograma", FieldType::SmallInt),
        Campo("obra_in_cron_item", FieldType::String, 1),
        Campo("obra_pr_imposto", FieldType::Float),
        Campo("obra_nr_indice", FieldType::SmallInt),
        Campo("obra_pr_encargo_social_di", FieldType::Float),
    };
    return campos;
}

const QList<FieldDef> &CamposOrcamentoGaruv()
{
    static const QList<FieldDef> campos = {
        Campo("orca_cd_item", FieldType::SmallInt),
        Campo("orca_nr_item", FieldType::String, 11),
        Campo("font_sg_fonte", FieldType::String, 8),
        Campo("comp_cd_composicao", FieldType::String, 10),
        Campo("orca_tx_descricao", FieldType::String, 250),
        Campo("orca_sg_unidade", FieldType::String, 6),
        Campo("orca_qn_quantidade", FieldType::Float),
        Campo("orca_vl_preco_custo", FieldType::Float),
        Campo("orca_vl_preco_venda", FieldType::Float),
        Campo("orca_vl_total", FieldType::Float),
        Campo("orca_pr_item", FieldType::Float),
        Campo("orca_nr_item_aux", FieldType::String, 5),
        Campo("obra_cd_obra", FieldType::Integer),
        Campo("orca_in_duvak", FieldType::String, 1),
        Campo("orca_in_verba", FieldType::String, 1),
        Campo("orca_qn_indice", FieldType::Float),
    };
    return campos;
}

const QList<FieldDef> &CamposCronogramaGaruv()
{
    static const QList<FieldDef> campos = {
        Campo("obra_cd_obra", FieldType::Integer),
        Campo("orca_cd_item", FieldType::SmallInt),
        Campo("cron_nr_periodo", FieldType::SmallInt),
        Campo("cron_pr_periodo", FieldType::Float),
        Campo("cron_vl_periodo", FieldType::Float),
        Campo("cron_pr_obra", FieldType::Float),
        Campo("cron_nr_inicio_fisico", FieldType::Float),
        Campo("cron_nr_duracao_fisico", FieldType::Float),
    };
    return campos;
}

QString SenhaArquivoGaruv(const IniFile &ini)
{
    const QByteArray cifrada
        = ini.lerCifrado(QStringLiteral("VOSK"), QLatin1String(ChaveSenhaGaruv));
    const QString senha = cifrada.isEmpty() ? QString() : DecifrarSenha(cifrada);
    if (senha.isEmpty())
        throw Erro(QStringLiteral("A senha dos arquivos de orçamento de contratadas (.GRV) não "
                                  "está configurada neste computador (chave %1 da seção VOSK do "
                                  "vosk_clt.ini). Peça ao administrador do sistema que a "
                                  "configure.")
                       .arg(QLatin1String(ChaveSenhaGaruv)));
    return senha;
}

namespace {

MembrosGaruv Membros(const QByteArray &zip, const QString &senha, const LimitesGaruv &limites)
{
    ConferirTamanho(zip.size(), limites.arquivo);
    if (zip.isEmpty()) // libzip takes no bytes for an archive of no members
        Recusar(MotivoZip(ZIP_ER_NOZIP));
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t *fonte
        = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &erro);
    if (!fonte)
        Recusar(MotivoZip(zip_error_code_zip(&erro)));
    std::unique_ptr<zip_t, FecharZip> arquivo(
        zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro));
    const int codigo = zip_error_code_zip(&erro);
    zip_error_fini(&erro);
    if (!arquivo) {
        zip_source_free(fonte);
        Recusar(MotivoZip(codigo));
    }
    ConferirNomes(arquivo.get());
    const QByteArray chave = ParaWin1252(senha);
    const char *const nomes[] = {MembroObra, MembroOrcamento, MembroCronograma};
    LeituraMembro lidos[3];
    for (size_t i = 0; i < 3; ++i)
        lidos[i] = LerMembro(arquivo.get(), nomes[i], chave, limites.membro);
    const bool algumAberto = std::any_of(std::begin(lidos), std::end(lidos),
        [](const LeituraMembro &l) { return l.erro == ZIP_ER_OK; });
    for (size_t i = 0; i < 3; ++i) {
        if (lidos[i].erro != ZIP_ER_OK)
            Recusar(MotivoMembro(nomes[i], lidos[i].erro, algumAberto));
    }
    MembrosGaruv m;
    m.obra = LerDataset(lidos[0].bytes, MembroObra, CamposObraGaruv(), limites);
    m.orcamento = LerDataset(
        lidos[1].bytes, MembroOrcamento, CamposOrcamentoGaruv(), limites, limites.linhasOrcamento);
    m.cronograma = LerDataset(lidos[2].bytes, MembroCronograma, CamposCronogramaGaruv(), limites,
        limites.linhasCronograma);
    if (m.obra.rows.empty())
        Recusar(
            QStringLiteral("seu membro %1 não traz nenhuma obra.").arg(QLatin1String(MembroObra)));
    if (m.obra.rows.size() > 1)
        Recusar(QStringLiteral("seu membro %1 traz %2 obras; o arquivo de uma contratada traz uma "
                               "obra só.")
                    .arg(QLatin1String(MembroObra), QString::number(m.obra.rows.size())));
    CodigoProposto(m.obra);
    ConferirLimites(m);
    ConferirFiguras(m);
    ConferirTamanhoCronograma(m);
    return m;
}

MembrosGaruv MembrosDoArquivo(
    const QString &caminho, const QString &senha, const LimitesGaruv &limites)
{
    return ImportarArquivo(caminho, limites.arquivo,
        [&](const QByteArray &bytes) { return Membros(bytes, senha, limites); });
}

packet::Dataset Montar(const MembrosGaruv &membros, const QList<FieldDef> &campos, qint64 codigo,
    bool previa, const ConverterComposicao &converter, const QDateTime &agora)
{
    const RegistroGaruv obra = Registro(membros.obra, membros.obra.rows.front());
    packet::Row cabecalho = LinhaVazia(campos);
    Preencher(cabecalho, campos, CabecalhoGaruv(obra, codigo, agora),
        QStringLiteral("tb_empreendimento"), {MembroObra, 0});
    packet::Dataset &obras = Aninhado(cabecalho, campos, "qryEmpreendimentoObra");
    Acrescentar(
        obras, ObraGaruv(obra, codigo), QStringLiteral("tb_empreendimento_obra"), {MembroObra, 0});
    if (!previa) {
        packet::Row &trabalho = obras.rows.back();
        packet::Dataset &orcamento
            = Aninhado(trabalho, obras.fields, "qryEmpreendimentoObraOrcamento");
        const packet::Dataset &o = membros.orcamento;
        for (size_t r = 0; r < o.rows.size(); ++r) {
            const RegistroGaruv linha = Registro(o, o.rows[r]);
            const QString composicao = linha.value(QStringLiteral("comp_cd_composicao")).toString();
            const std::optional<ConversaoServico> conversao = composicao.isEmpty()
                ? std::nullopt
                : converter(linha.value(QStringLiteral("font_sg_fonte")).toString(), composicao);
            Acrescentar(orcamento, OrcamentoGaruv(linha, codigo, conversao),
                QStringLiteral("tb_empreendimento_obra_orca"), {MembroOrcamento, qsizetype(r + 1)});
        }
        packet::Dataset &cronograma
            = Aninhado(trabalho, obras.fields, "qryEmpreendimentoObraCronograma");
        const packet::Dataset &c = membros.cronograma;
        for (size_t r = 0; r < c.rows.size(); ++r)
            Acrescentar(cronograma, CronogramaGaruv(Registro(c, c.rows[r]), codigo),
                QStringLiteral("tb_empreendimento_obra_cron"),
                {MembroCronograma, qsizetype(r + 1)});
    }
    packet::Dataset fonte;
    fonte.fields = campos;
    fonte.rows.push_back(std::move(cabecalho));
    return fonte;
}

// Each composition looked up once in tb_servico_conversao, its source and code bound as values
// (a code with a quote is data). The parameters are cast to the contractor's widths: a code
// longer than the table's column simply matches nothing.
ConverterComposicao ConversaoPeloServidor(data::ConnectionBroker &broker)
{
    auto conhecidas = std::make_shared<
        std::map<std::pair<QString, QString>, std::optional<ConversaoServico>>>();
    return [&broker, conhecidas](
               const QString &fonte, const QString &composicao) -> std::optional<ConversaoServico> {
        const auto chave = std::make_pair(fonte, composicao);
        if (const auto it = conhecidas->find(chave); it != conhecidas->end())
            return it->second;
        const packet::Dataset d = broker.GetRecords(QStringLiteral("dspSQL"),
            {{QStringLiteral("fonte"), fonte}, {QStringLiteral("composicao"), composicao}},
            QStringLiteral("SELECT font_sg_fonte, serv_nr_codigo FROM tb_servico_conversao "
                           "WHERE font_sg_fonte_ant = CAST(:fonte AS VARCHAR(10)) AND "
                           "comp_cd_composicao_ant = CAST(:composicao AS VARCHAR(10))"));
        std::optional<ConversaoServico> c;
        if (!d.rows.empty())
            c = ConversaoServico {
                packet::toVariant(d.rows[0][0]).toString(), packet::toVariant(d.rows[0][1])};
        conhecidas->emplace(chave, c);
        return c;
    };
}

// The undertaking code of the file: the contractor's when free (or in a preview), else the
// gap query's.
qint64 CodigoPeloServidor(data::ConnectionBroker &broker, qint64 proposto, bool previa)
{
    const bool existe = EmpreendimentoGuardado(broker, proposto);
    const QVariant lacuna
        = existe && !previa ? QVariant(CodigoLivreEmpreendimento(broker)) : QVariant();
    return CodigoEmpreendimentoGaruv(proposto, existe, previa, lacuna);
}

} // namespace

MembrosGaruv LerMembrosGaruv(
    const QByteArray &zip, const QString &senha, const LimitesGaruv &limites)
{
    try {
        return Membros(zip, senha, limites);
    } catch (const Erro &e) {
        throw ErroImportacao(QString(), e.mensagem());
    }
}

MembrosGaruv LerMembrosGaruv(
    const QString &caminho, const QString &senha, const LimitesGaruv &limites)
{
    return MembrosDoArquivo(caminho, senha, limites);
}

packet::Dataset MontarEmpreendimentoGaruv(const MembrosGaruv &membros,
    const QList<FieldDef> &campos, qint64 codigo, bool previa, const ConverterComposicao &converter,
    const QDateTime &agora)
{
    try {
        return Montar(membros, campos, codigo, previa, converter, agora);
    } catch (const Erro &e) {
        throw ErroImportacao(QString(), e.mensagem());
    }
}

packet::Dataset CarregarArquivoGaruv(data::ConnectionBroker &broker, const QString &caminho,
    const QString &senha, bool previa, const LimitesGaruv &limites)
{
    const MembrosGaruv membros = MembrosDoArquivo(caminho, senha, limites);
    const qint64 codigo = CodigoPeloServidor(broker, CodigoProposto(membros.obra), previa);
    try {
        const QList<FieldDef> campos = CamposEmpreendimento(broker);
        packet::Dataset fonte = Montar(membros, campos, codigo, previa,
            ConversaoPeloServidor(broker), QDateTime::currentDateTime());
        // The full load is what the import stores, by one request the server must take whole:
        // its row bounds keep it within the default, not within a server set below it.
        if (!previa) {
            const QString motivo = ForaDaRequisicao(
                packet::Table::fromDataset(fonte), campos, broker.limiteRequisicao());
            if (!motivo.isEmpty())
                throw Erro(motivo);
        }
        return fonte;
    } catch (const Erro &e) {
        throw ErroImportacao(NomeArquivoImportado(caminho), e.mensagem());
    }
}

QString PerguntaNumerosGaruv(const packet::Dataset &fonte, const QString &caminho)
{
    // The file's one work, nested in the header.
    const packet::Dataset *obras = fonte.nested(0, QStringLiteral("qryEmpreendimentoObra"));
    const packet::Dataset *orcamento
        = obras ? obras->nested(0, QStringLiteral("qryEmpreendimentoObraOrcamento")) : nullptr;
    QList<LinhaNumeradaGaruv> linhas;
    if (orcamento) {
        const auto texto = [orcamento](const packet::Row &r, const char *coluna) {
            const int i = orcamento->indexOf(QLatin1String(coluna));
            return i < 0 ? QString() : packet::toVariant(r[size_t(i)]).toString();
        };
        for (const packet::Row &r : orcamento->rows)
            linhas.append({texto(r, "orca_nr_item"),
                !texto(r, "orca_tx_descricao").trimmed().isEmpty()
                    || !texto(r, "orca_sg_unidade").trimmed().isEmpty()});
    }
    return PerguntaRenumeracaoGaruv(NomeArquivoImportado(caminho), RenumeracaoGaruv(linhas));
}

} // namespace vosk::budgetio
