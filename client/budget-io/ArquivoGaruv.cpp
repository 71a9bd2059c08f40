#include "client/budget-io/ArquivoGaruv.h"

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget-io/ConferenciaPacote.h"
#include "client/data/ConnectionBroker.h"
#include "core/EncryptIt.h"
#include "core/Erro.h"
#include "core/IniFile.h"
#include "core/Win1252.h"
#include "packet/PacketFile.h"
#include "packet/PacketVariant.h"
#include "packet/Table.h"

#include <zip.h>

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

QString MotivoZip(int codigo)
{
    switch (codigo) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("ele não é um arquivo compactado (ZIP) ou está incompleto.");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("ele está incompleto ou danificado.");
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("a senha dos arquivos de orçamento de contratadas configurada "
                              "neste computador não abre este arquivo.");
    case ZIP_ER_CRC:
        return QStringLiteral("seu conteúdo não confere ao ser descompactado: o arquivo está "
                              "danificado ou a senha configurada neste computador não é a dele.");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("ele foi compactado ou cifrado de um modo que o VOSK não lê.");
    case ZIP_ER_MEMORY:
        return QStringLiteral("falta memória para lê-lo.");
    default:
        return QStringLiteral("ele está danificado (erro %1 da biblioteca ZIP).")
            .arg(QString::number(codigo));
    }
}

// One member deciphered into memory, within the bound (its declared size is not trusted).
QByteArray LerMembro(zip_t *zip, const char *nome, const QByteArray &senha, qint64 limite)
{
    const zip_int64_t indice = zip_name_locate(zip, nome, ZIP_FL_NOCASE);
    if (indice < 0)
        Recusar(QStringLiteral("falta nele o membro %1.").arg(QLatin1String(nome)));
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(zip, zip_uint64_t(indice), 0, &info) != 0)
        Recusar(MotivoZip(zip_error_code_zip(zip_get_error(zip))));
    if ((info.valid & ZIP_STAT_SIZE) && info.size > zip_uint64_t(limite))
        Recusar(QStringLiteral("seu membro %1 tem %2 bytes, acima do limite de %3 bytes.")
                    .arg(QLatin1String(nome), QString::number(info.size), QString::number(limite)));
    std::unique_ptr<zip_file_t, FecharMembro> membro(
        zip_fopen_index_encrypted(zip, zip_uint64_t(indice), 0, senha.constData()));
    if (!membro)
        Recusar(MotivoZip(zip_error_code_zip(zip_get_error(zip))));
    QByteArray bytes;
    char bloco[65536];
    for (;;) {
        const zip_int64_t lidos = zip_fread(membro.get(), bloco, sizeof bloco);
        if (lidos < 0)
            Recusar(MotivoZip(zip_error_code_zip(zip_file_get_error(membro.get()))));
        if (lidos == 0)
            break;
        if (bytes.size() + lidos > limite)
            Recusar(QStringLiteral("seu membro %1 passa do limite de %2 bytes.")
                        .arg(QLatin1String(nome), QString::number(limite)));
        bytes.append(bloco, qsizetype(lidos));
    }
    return bytes;
}

// A member's dataset, its rows counted before they become values, then checked.
packet::Dataset LerDataset(const QByteArray &bytes, const char *nome, const QList<FieldDef> &campos,
    const LimitesGaruv &limites)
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
    if (Celulas(tabela, limites.celulas) > limites.celulas)
        Recusar(QStringLiteral("seu membro %1 tem %2 linhas de %3 colunas, acima do que um "
                               "orçamento pode trazer.")
                    .arg(membro, QString::number(tabela.rowCount()),
                        QString::number(tabela.columnCount())));
    packet::Dataset d = tabela.toDataset();
    ConferirPacote(d, campos, membro, {true, false}, {false, false});
    return d;
}

// --- the source --------------------------------------------------------------------------

int Posicao(const QList<FieldDef> &campos, const QString &nome)
{
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (campos[i].name.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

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

// The values set by column name, each converted to its column; a column the table lacks is
// left alone.
void Preencher(packet::Row &linha, const QList<FieldDef> &campos, const Colunas &valores,
    const QString &tabela)
{
    for (const auto &[nome, valor] : valores) {
        const int i = Posicao(campos, nome);
        if (i < 0)
            continue;
        const FieldDef &f = campos[i];
        const std::optional<packet::Value> v = packet::fromVariant(valor, f.type, f.scale);
        if (!v)
            Recusar(QStringLiteral("o valor \"%1\" não cabe na coluna %2 de %3.")
                        .arg(valor.toString(), f.name, tabela));
        if (const QString *s = std::get_if<QString>(&*v);
            s && f.type == FieldType::String && f.size > 0 && s->size() > f.size)
            Recusar(QStringLiteral("o texto \"%1\" passa dos %2 caracteres da coluna %3 de %4.")
                        .arg(*s, QString::number(f.size), f.name, tabela));
        linha[size_t(i)] = *v;
    }
}

packet::Dataset &Aninhado(packet::Row &linha, const QList<FieldDef> &campos, const char *nome)
{
    const int i = Posicao(campos, QLatin1String(nome));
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

void Acrescentar(packet::Dataset &d, const Colunas &valores, const QString &tabela)
{
    packet::Row r = LinhaVazia(d.fields);
    Preencher(r, d.fields, valores, tabela);
    d.rows.push_back(std::move(r));
}

// The code of the contractor's work, as the undertaking code it proposes.
qint64 CodigoProposto(const packet::Dataset &obra)
{
    const qint64 *c = std::get_if<qint64>(
        &obra.rows.front()[size_t(obra.indexOf(QStringLiteral("obra_cd_obra")))]);
    if (!c || *c < 1 || *c > 2147483647)
        Recusar(QStringLiteral("o código da obra do arquivo (%1) não é um código de "
                               "empreendimento válido.")
                    .arg(c ? QString::number(*c) : QStringLiteral("em branco")));
    return *c;
}

packet::Params Parametro(const char *nome, const packet::Value &valor)
{
    return {{QLatin1String(nome), valor}};
}

QVariant PrimeiroValor(const packet::Dataset &d)
{
    return d.rows.empty() || d.fields.isEmpty() ? QVariant()
                                                : packet::toVariant(d.rows.front().front());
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
    const QByteArray chave = ParaWin1252(senha);
    auto ler = [&](const char *membro, const QList<FieldDef> &campos) {
        return LerDataset(
            LerMembro(arquivo.get(), membro, chave, limites.membro), membro, campos, limites);
    };
    MembrosGaruv m;
    m.obra = ler(MembroObra, CamposObraGaruv());
    m.orcamento = ler(MembroOrcamento, CamposOrcamentoGaruv());
    m.cronograma = ler(MembroCronograma, CamposCronogramaGaruv());
    if (m.obra.rows.empty())
        Recusar(
            QStringLiteral("seu membro %1 não traz nenhuma obra.").arg(QLatin1String(MembroObra)));
    if (m.obra.rows.size() > 1)
        Recusar(QStringLiteral("seu membro %1 traz %2 obras; o arquivo de uma contratada traz uma "
                               "obra só.")
                    .arg(QLatin1String(MembroObra), QString::number(m.obra.rows.size())));
    CodigoProposto(m.obra);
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
        QStringLiteral("tb_empreendimento"));
    packet::Dataset &obras = Aninhado(cabecalho, campos, "qryEmpreendimentoObra");
    Acrescentar(obras, ObraGaruv(obra, codigo), QStringLiteral("tb_empreendimento_obra"));
    if (!previa) {
        packet::Row &trabalho = obras.rows.back();
        packet::Dataset &orcamento
            = Aninhado(trabalho, obras.fields, "qryEmpreendimentoObraOrcamento");
        const packet::Dataset &o = membros.orcamento;
        for (const packet::Row &r : o.rows) {
            const RegistroGaruv linha = Registro(o, r);
            const QString composicao = linha.value(QStringLiteral("comp_cd_composicao")).toString();
            const std::optional<ConversaoServico> conversao = composicao.isEmpty()
                ? std::nullopt
                : converter(linha.value(QStringLiteral("font_sg_fonte")).toString(), composicao);
            Acrescentar(orcamento, OrcamentoGaruv(linha, codigo, conversao),
                QStringLiteral("tb_empreendimento_obra_orca"));
        }
        packet::Dataset &cronograma
            = Aninhado(trabalho, obras.fields, "qryEmpreendimentoObraCronograma");
        const packet::Dataset &c = membros.cronograma;
        for (const packet::Row &r : c.rows)
            Acrescentar(cronograma, CronogramaGaruv(Registro(c, r), codigo),
                QStringLiteral("tb_empreendimento_obra_cron"));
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
    const QString sql = QStringLiteral("dspSQL");
    const bool existe = !broker
                             .GetRecords(sql, Parametro("codigo", proposto),
                                 QStringLiteral("SELECT empr_nr_codigo FROM tb_empreendimento "
                                                "WHERE empr_nr_codigo = :codigo"))
                             .rows.empty();
    QVariant lacuna;
    if (existe && !previa)
        lacuna = PrimeiroValor(broker.GetRecords(sql, {},
            QStringLiteral("SELECT MIN(empr_nr_codigo) + 1 FROM tb_empreendimento WHERE "
                           "(empr_nr_codigo + 1) NOT IN (SELECT empr_nr_codigo FROM "
                           "tb_empreendimento)")));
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
        return Montar(membros, CamposEmpreendimento(broker), codigo, previa,
            ConversaoPeloServidor(broker), QDateTime::currentDateTime());
    } catch (const Erro &e) {
        throw ErroImportacao(NomeArquivoImportado(caminho), e.mensagem());
    }
}

} // namespace vosk::budgetio
