/*
 * Carries out a publication in a fixed order. LerPacote runs the 21 publication commands for the
 * period and sources and pairs each result with its table's provider. Publicar saves that package
 * and asks the question; only then does it record the publication inside one transaction through
 * Registrar, writing update.xml last from the publication list read again after the commit. The
 * publication list read before saving serves both the annex choice and Registrar's choice between
 * updating and inserting the monthly row, so both see the same rows.
 */
#include "client/pricebase/PublicacaoInternet.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ComandosPeriodo.h"
#include "client/pricebase/ExportacaoBaseDados.h"
#include "client/pricebase/ListaPublicacoes.h"
#include "client/pricebase/Transacao.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbPublicacaoInternet.h"
#include "client/tabelas/TbServicoPreco.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"
#include "core/GravacaoArquivo.h"

namespace vosk::pricebase {

namespace {

// The number of publication commands and the bar's total; the save step also reports at this
// position.
constexpr int TotalRegistros = 21;
const QString Sql = QStringLiteral("dspSQL");
// The period key of the UPDATE statements; ParametrosPeriodo fills its placeholders.
const QString ChavePeriodo = QStringLiteral(
    "peri_nr_ano = :peri_nr_ano AND peri_nr_mes = :peri_nr_mes AND peri_nr_ordem = :peri_nr_ordem");

packet::Params ParametrosPeriodo(const Periodo &p)
{
    return {{tb_periodo::peri_nr_ano, qint64(p.ano)}, {tb_periodo::peri_nr_mes, qint64(p.mes)},
        {tb_periodo::peri_nr_ordem, qint64(p.ordem)}};
}

// The rows of tb_publicacao_internet of a period, by annex.
std::vector<const packet::Row *> DoPeriodo(const packet::Dataset &publicacoes, const Periodo &p)
{
    // Pointers into publicacoes, valid only while that dataset lives; the rows keep the dataset's
    // order.
    std::vector<const packet::Row *> linhas;
    for (const packet::Row &r : publicacoes.rows) {
        const ChavePacote chave = ChaveDaLinha(publicacoes, r);
        if (chave.periodo() == p)
            linhas.push_back(&r);
    }
    return linhas;
}

void GravarArquivo(const QString &caminho, const QByteArray &bytes)
{
    // The destination is checked before the file is opened. A failed open, a short write or a
    // failed commit throws with the file's error text.
    ExigirDestinoComum(caminho);
    GravacaoArquivo arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size()
        || !arquivo.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(caminho, arquivo.errorString()));
}

} // namespace

const QString PublicacaoInternet::PerguntaArquivoGerado
    = QStringLiteral("O arquivo foi gerado com sucesso?");
const QString PublicacaoInternet::MensagemSucesso
    = QStringLiteral("Publicação de Preços p/ Internet efetuada com sucesso!");

QString PublicacaoInternet::MensagemNaoRegistrada(const QString &arquivo, const QString &motivo)
{
    return QStringLiteral("O arquivo %1 foi gravado, mas a publicação não foi registrada: %2\n"
                          "O banco de dados não foi alterado e a lista update.xml não foi "
                          "gravada.")
        .arg(arquivo, motivo);
}

PublicacaoInternet::PublicacaoInternet(data::ConnectionBroker &broker, const QString &tipoBanco)
    : m_broker(broker)
    , m_tipoBanco(tipoBanco)
{ }

void PublicacaoInternet::Progredir(const QString &texto, int posicao)
{
    if (AoProgredir)
        AoProgredir(texto, posicao, TotalRegistros);
}

int PublicacaoInternet::Anexo(const packet::Dataset &publicacoes, const Periodo &periodo)
{
    // Traced: annexes 0, 1 and 2 recorded give 2; only annex 3 recorded gives 0, since there is no
    // monthly row; no rows give 0.
    int maior = 0;
    bool mensal = false;
    for (const packet::Row *r : DoPeriodo(publicacoes, periodo)) {
        const int anexo = ChaveDaLinha(publicacoes, *r).anexo;
        mensal = mensal || anexo == 0;
        maior = std::max(maior, anexo);
    }
    return mensal ? maior : 0;
}

QDateTime PublicacaoInternet::DataPublicacao() const
{
    const QDateTime agora = QDateTime::currentDateTime();
    // The comparison ignores case, so "firebird" also zeroes the time. The local date and time
    // fields are labelled UTC without conversion.
    const bool firebird = m_tipoBanco.compare(QLatin1String("FIREBIRD"), Qt::CaseInsensitive) == 0;
    return QDateTime(agora.date(), firebird ? QTime(0, 0) : agora.time(), Qt::UTC);
}

PacotePrecos PublicacaoInternet::LerPacote(const Periodo &periodo, const QStringList &fontes)
{
    PacotePrecos pacote;
    pacote.fontes = fontes;
    pacote.periodo = periodo;
    Progredir(QString(), 0);
    // Command n pairs with entry n-1 of TabelasPacote, so both must list the tables in the same
    // order.
    for (int n = 1; n <= TotalRegistros; ++n) {
        const QString comando = ComandoPublicacao(n, m_tipoBanco);
        Progredir(QStringLiteral("Publicando: %1...").arg(NomeTabelaComando(comando)), n);
        const ComandoPreparado c = PrepararComando(comando, fontes, periodo);
        pacote.registros.push_back(
            {TabelasPacote().at(n - 1).provedor, m_broker.GetRecords(Sql, c.parametros, c.sql)});
    }
    return pacote;
}

ResultadoPublicacao PublicacaoInternet::Publicar(
    const Periodo &periodo, const QStringList &fontes, const QString &pasta)
{
    // A blank folder is refused before anything is read.
    if (pasta.trimmed().isEmpty())
        throw Erro(QStringLiteral("Favor informar a pasta de destino da publicação!"));
    const PacotePrecos pacote = LerPacote(periodo, fontes);
    const packet::Dataset publicacoes
        = m_broker.GetRecords(QStringLiteral("dspPublicacaoInternet"), {});
    ResultadoPublicacao r;
    r.chave = {periodo.ano, periodo.mes, periodo.ordem, Anexo(publicacoes, periodo)};
    Progredir(QStringLiteral("Salvando arquivo: %1%2-%3-%4.VOSK...")
                  .arg(periodo.ano)
                  .arg(periodo.mes)
                  .arg(periodo.ordem)
                  .arg(r.chave.anexo),
        TotalRegistros);
    r.arquivo = PastaComBarra(pasta) + r.chave.NomeArquivo();
    r.sha256 = SalvarPacote(r.arquivo, pacote);
    // Answering no leaves the saved file in place, with registrada false, no database change and
    // no update.xml. Without a Perguntar callback, the step always proceeds.
    if (Perguntar && !Perguntar(PerguntaArquivoGerado))
        return r;

    try {
        // Any exception in the registration, including the broker's, becomes the not-registered
        // message carrying its text.
        EmTransacao(m_broker, [&] { Registrar(r, fontes, publicacoes); });
    } catch (const std::exception &e) {
        throw Erro(MensagemNaoRegistrada(r.arquivo, QString::fromUtf8(e.what())));
    }
    r.registrada = true;
    r.lista = PastaComBarra(pasta) + QLatin1String(NomeListaPublicacoes);
    // The list is read again so it includes the row just committed. A failure writing it throws
    // after the registration is already committed.
    GravarArquivo(r.lista,
        XmlListaPublicacoes(m_broker.GetRecords(QStringLiteral("dspPublicacaoInternet"), {})));
    return r;
}

void PublicacaoInternet::Registrar(const ResultadoPublicacao &publicacao, const QStringList &fontes,
    const packet::Dataset &publicacoes)
{
    const Periodo periodo = publicacao.chave.periodo();
    packet::Params p = ParametrosPeriodo(periodo);
    p.emplace_back(QStringLiteral("data"), DataPublicacao());
    bool mensal = false;
    // The same test as Anexo, over the same pre-registration rows.
    for (const packet::Row *r : DoPeriodo(publicacoes, periodo))
        mensal = mensal || ChaveDaLinha(publicacoes, *r).anexo == 0;
    // With a monthly row, only its publication date changes; otherwise annex 0 is inserted with
    // equal publication and update dates.
    m_broker.Execute(Sql, p,
        mensal ? QStringLiteral("UPDATE tb_publicacao_internet SET pubi_dt_publicacao = :data "
                                "WHERE ")
                + ChavePeriodo + QStringLiteral(" AND pubi_nr_anexo = 0")
               : QStringLiteral("INSERT INTO tb_publicacao_internet (peri_nr_ano, peri_nr_mes, "
                                "peri_nr_ordem, pubi_nr_anexo, pubi_dt_publicacao, "
                                "pubi_dt_atualizacao) VALUES (:peri_nr_ano, :peri_nr_mes, "
                                ":peri_nr_ordem, 0, :data, :data)"));
    packet::Params resumo = ParametrosPeriodo(periodo);
    resumo.emplace_back(QStringLiteral("anexo"), qint64(publicacao.chave.anexo));
    resumo.emplace_back(QStringLiteral("resumo"), QString::fromLatin1(publicacao.sha256));
    // The digest goes on the row of the chosen annex. With annexes 0 and 2 recorded, it lands on
    // annex 2 while annex 0 gets the new date; with none recorded, both go to the inserted annex 0
    // row.
    m_broker.Execute(Sql, resumo,
        QStringLiteral("UPDATE tb_publicacao_internet SET pubi_tx_sha256 = :resumo WHERE ")
            + ChavePeriodo + QStringLiteral(" AND pubi_nr_anexo = :anexo"));

    // The prices of the period take the date the monthly row now holds.
    const packet::Dataset atual = m_broker.GetRecords(QStringLiteral("dspPublicacaoInternet"), {});
    // The date is read back from the database instead of taken from DataPublicacao, so the prices
    // get the value as stored. data stays a null Value when no annex 0 row is found.
    const int campoData = atual.indexOf(tb_publicacao_internet::pubi_dt_publicacao);
    packet::Value data;
    for (const packet::Row *r : DoPeriodo(atual, periodo)) {
        if (ChaveDaLinha(atual, *r).anexo == 0)
            data = (*r)[size_t(campoData)];
    }
    // Both price tables are stamped, limited to the chosen sources and the period; PrepararComando
    // is given the sources for :fontes and the period for its placeholders.
    for (const auto &[tabela, coluna] :
        {std::pair {QLatin1String("tb_insumo_preco"), tb_insumo_preco::inpr_dt_publicacao},
            std::pair {QLatin1String("tb_servico_preco"), tb_servico_preco::svpr_dt_publicacao}}) {
        ComandoPreparado c = PrepararComando(QStringLiteral("UPDATE %1 SET %2 = :publicacao WHERE "
                                                            "font_sg_fonte IN (:fontes) AND ")
                                                 .arg(tabela, coluna)
                + ChavePeriodo,
            fontes, periodo);
        c.parametros.emplace_back(QStringLiteral("publicacao"), data);
        m_broker.Execute(Sql, c.parametros, c.sql);
    }
}

} // namespace vosk::pricebase
