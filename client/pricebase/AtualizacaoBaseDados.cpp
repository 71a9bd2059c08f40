/*
 * Applies a price package to the installation's database. AtualizarDoArquivo takes the package key
 * from the file name and the package from its contents. AtualizarBaseDados then checks, in order,
 * the name's period against the package, the layout, the SINAPI rule and the own sources, and asks
 * before applying a package older than the last one applied. An Execucao holds one run. Inside
 * EmTransacao it merges each package table in layout order, writes the periods, optionally
 * synchronises, and records the package. Progress flows through m_progresso to the owner's
 * AoProgredir callback.
 */
#include "client/pricebase/AtualizacaoBaseDados.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/MesclagemTabela.h"
#include "client/pricebase/Transacao.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbPublicacaoInternet.h"
#include "client/tabelas/TbServico.h"
#include "core/Erro.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace vosk::pricebase {

namespace {

using packet::Dataset;
using packet::Row;
using packet::Value;

const QString VOSK = QStringLiteral("VOSK");
const QString SINAPI = QStringLiteral("SINAPI");
// The presence of this field in a package table decides, in Rodadas, whether the table is handled
// one source at a time.
const QString CampoFonte = tb_fonte::font_sg_fonte;
const QString CampoFonteAnt = tb_insumo::font_sg_fonte_ant;

// Changes are sent to the server in slices of this many rows, as the merge goes.
constexpr qsizetype TamanhoLote = 3000;
// A row's progress is told every this many rows (and at the last one).
constexpr qint64 PassoProgresso = 500;

// Gives nullptr both when the field was not found (indexOf gave -1) and when the value holds
// something other than text, such as a null.
const QString *Texto(const Row &r, int campo)
{
    return campo < 0 ? nullptr : std::get_if<QString>(&r[size_t(campo)]);
}

// A missing field or a non-integer value reads as 0, and the qint64 is narrowed to int.
int Numero(const Row &r, int campo)
{
    const qint64 *n = campo < 0 ? nullptr : std::get_if<qint64>(&r[size_t(campo)]);
    return n ? int(*n) : 0;
}

// Missing year, month or order fields read as 0 through Numero.
Periodo PeriodoDaLinha(const Dataset &d, const Row &r)
{
    return {Numero(r, d.indexOf(tb_periodo::peri_nr_ano)),
        Numero(r, d.indexOf(tb_periodo::peri_nr_mes)),
        Numero(r, d.indexOf(tb_periodo::peri_nr_ordem))};
}

// From July 2014 on, "SINAPI" is the agency's own source.
bool DesdeJulho2014(int ano, int mes)
{
    // For example (2014, 6) gives false, while (2014, 7) and (2015, 1) give true.
    return ano > 2014 || (ano == 2014 && mes >= 7);
}

Periodo PeriodoSeguinte(const Periodo &p)
{
    // Month 12 of year Y becomes month 1 of Y+1, and month 5 becomes month 6 of the same year; the
    // order is kept unchanged in both cases.
    return p.mes == 12 ? Periodo {p.ano + 1, 1, p.ordem} : Periodo {p.ano, p.mes + 1, p.ordem};
}

// Whether a source is this installation's own or a reference source is the installation's
// mark, never the sender's: a source the package brings arrives as a reference source.
CamposProprios CamposDaInstalacao(const TabelaPacote &t)
{
    // Only the source table's provider gets a forced field; every other table is merged with no
    // installation fields.
    if (t.provedor == QLatin1String("dspFonte"))
        return {{tb_fonte::font_in_referencia, QStringLiteral("S")}};
    return {};
}

// The clock reading of now, as the database's timestamps carry it.
QDateTime Agora()
{
    const QDateTime agora = QDateTime::currentDateTime();
    // Relabels the local wall-clock date and time as UTC without converting them, so the stored
    // value shows the local reading.
    return QDateTime(agora.date(), agora.time(), Qt::UTC);
}

} // namespace

// The package passes unless it brings SINAPI and the installation already has a source of that
// name. In that case both some local period and the package's own period must be July 2014 or
// later. For example, if every local period is before July 2014, the package is refused whatever
// its period.
bool RegraSinapiPermite(
    const PacotePrecos &pacote, bool fonteSinapiLocal, const QList<Periodo> &periodosLocais)
{
    if (!pacote.fontes.contains(SINAPI) || !fonteSinapiLocal)
        return true;
    const bool periodoRecente = std::any_of(periodosLocais.begin(), periodosLocais.end(),
        [](const Periodo &p) { return DesdeJulho2014(p.ano, p.mes); });
    return periodoRecente && DesdeJulho2014(pacote.periodo.ano, pacote.periodo.mes);
}

const QString AtualizacaoBaseDados::MensagemSucesso
    = QStringLiteral("Base de Dados Atualizada com Sucesso!");
const QString AtualizacaoBaseDados::MensagemSinapi = QStringLiteral(
    "A fonte SINAPI a partir de Jul/2014 é exclusiva do sistema VOSK, e você possui uma fonte "
    "com esse mesmo nome, favor procurar nosso suporte técnico para renomear sua fonte e "
    "continuar com a atualização!");
const QString AtualizacaoBaseDados::MensagemNaoAlterado
    = QStringLiteral("O banco de dados não foi alterado.");

// Chooses singular or plural wording by the list's size and joins the sources with ", ".
QString AtualizacaoBaseDados::MensagemFontePropria(const QStringList &fontes)
{
    const QString lista = fontes.join(QStringLiteral(", "));
    return (fontes.size() == 1
                   ? QStringLiteral("O pacote traz a fonte %1, que é a fonte própria desta "
                                    "instalação.")
                   : QStringLiteral("O pacote traz as fontes %1, que são fontes próprias desta "
                                    "instalação."))
               .arg(lista)
        + QStringLiteral(" Um pacote de preços nunca grava as fontes próprias da instalação: o "
                         "pacote não foi aplicado.");
}

QString AtualizacaoBaseDados::MensagemPeriodoDoNome(const ChavePacote &nome, const Periodo &pacote)
{
    return QStringLiteral("O arquivo %1 traz o pacote de %2, e não o de %3 que o seu nome indica: "
                          "ele foi trocado ou renomeado. Escolha o arquivo do pacote que deseja "
                          "aplicar.")
        .arg(nome.NomeArquivo(), TextoPeriodo(pacote), TextoPeriodo(nome.periodo()));
}

QString AtualizacaoBaseDados::PerguntaPacoteAntigo(
    const ChavePacote &pacote, const ChavePacote &ultimo)
{
    return QStringLiteral(
        "Este pacote (%1) é anterior ao último pacote aplicado nesta instalação (%2).\n\n"
        "Com a sincronização, ele excluiria da base os insumos, serviços, preços e composições "
        "incluídos depois dele.\n\n"
        "Deseja aplicá-lo sem sincronizar? Os dados do pacote serão gravados e nada será "
        "excluído. Respondendo não, o pacote não é aplicado.")
        .arg(pacote.Texto(), ultimo.Texto());
}

// One run of the import: what it read of the installation and where its progress is.
class AtualizacaoBaseDados::Execucao
{
public:
    // Keeps references to the owner's broker and callback and to the package, so the run must not
    // outlive the call that builds it; the key and hash are held by value.
    Execucao(AtualizacaoBaseDados &dono, const PacotePrecos &pacote, const ChavePacote &chave,
        const QByteArray &sha256)
        : m_broker(dono.m_broker)
        , m_aoProgredir(dono.AoProgredir)
        , m_pacote(pacote)
        , m_chave(chave)
        , m_sha256(sha256)
    { }

    // LerConfiguracao must run before Aplicar, because m_central steers Rodadas and
    // GravarPeriodos. UltimoAplicado must also run before Aplicar, because it fills m_publicacoes,
    // which Registrar merges against.
    void LerConfiguracao();
    bool SinapiPermitido();
    QStringList FontesProprias() const;
    std::optional<ChavePacote> UltimoAplicado();
    void Aplicar(bool sincronizar);

private:
    using Rodada = std::function<void(
        const QString &fonte, const VistaImportacao &importacao, const Dataset &banco)>;

    void Rodadas(
        const TabelaPacote &t, const Dataset &dados, bool sincronizando, const Rodada &rodada);
    std::optional<Dataset> LerEscopo(
        const QString &provedor, const Dataset &dados, const Row &primeira, bool sincronizando);
    void Mesclar(const TabelaPacote &t, const Dataset &dados);
    void Sincronizar(const TabelaPacote &t, const Dataset &dados);
    void Gravar(const QString &provedor, const QString &legenda, packet::Delta delta);
    void Vincular(const QString &origem, const QString &destino, const QString &codigo);
    void GravarPeriodos();
    void Registrar();

    void Geral(const QString &texto);
    void DaTabela(const QString &texto, qint64 posicao = 0, qint64 total = 0);
    AoAvancar Contador(const char *texto);

    data::ConnectionBroker &m_broker;
    const std::function<void(const ProgressoAtualizacao &)> &m_aoProgredir;
    const PacotePrecos &m_pacote;
    ChavePacote m_chave;
    QByteArray m_sha256;
    // The one state sent to every progress report; posicaoGeral advances once per merged table.
    ProgressoAtualizacao m_progresso;
    bool m_central = false;
    Dataset m_publicacoes;
    // Each provider's parameter list, fetched from the broker once per run and then reused.
    QHash<QString, packet::Params> m_parametros;
    // The scopes the database held no rows of before the merge: they hold the package's rows
    // only, and have nothing to synchronise.
    QSet<QString> m_escoposNovos;
};

// Resets the table line to its opening text at position 0 of 0, which also sends a report.
void AtualizacaoBaseDados::Execucao::Geral(const QString &texto)
{
    m_progresso.geral = texto;
    DaTabela(QStringLiteral("Abrindo base de dados atual..."));
}

// Every change sends the whole progress state, and only when a callback is set.
void AtualizacaoBaseDados::Execucao::DaTabela(const QString &texto, qint64 posicao, qint64 total)
{
    m_progresso.tabela = texto;
    m_progresso.posicaoTabela = posicao;
    m_progresso.totalTabela = total;
    if (m_aoProgredir)
        m_aoProgredir(m_progresso);
}

// The returned callback captures this, so it is valid only during the run. For 1234 rows it
// reports at 500, 1000 and 1234, and at 0 if called with it.
AoAvancar AtualizacaoBaseDados::Execucao::Contador(const char *texto)
{
    return [this, texto](qint64 posicao, qint64 total) {
        if (posicao % PassoProgresso == 0 || posicao == total)
            DaTabela(
                QStringLiteral("%1 %2 de %3...")
                    .arg(QLatin1String(texto), QString::number(posicao), QString::number(total)),
                posicao, total);
    };
}

// The central installation names "DUVAK" as its first index.
void AtualizacaoBaseDados::Execucao::LerConfiguracao()
{
    // Only the first config row is read; an empty table or a missing field leaves the installation
    // non-central.
    const Dataset config = m_broker.GetRecords(QStringLiteral("dspConfig"), {});
    const QString *indice = config.rows.empty()
        ? nullptr
        : Texto(config.rows.front(), config.indexOf(tb_config::conf_sg_indice_1));
    m_central = indice && indice->trimmed() == QLatin1String("DUVAK");
}

bool AtualizacaoBaseDados::Execucao::SinapiPermitido()
{
    // Without SINAPI in the package, nothing is read from the database.
    if (!m_pacote.fontes.contains(SINAPI))
        return true;
    const Dataset fontes = m_broker.GetRecords(QStringLiteral("dspFonte"), {});
    const int fonte = fontes.indexOf(CampoFonte);
    const bool temSinapi = std::any_of(fontes.rows.begin(), fontes.rows.end(),
        [fonte](const Row &r) { return Texto(r, fonte) && *Texto(r, fonte) == SINAPI; });
    const Dataset periodos = m_broker.GetRecords(QStringLiteral("dspPeriodo"), {});
    QList<Periodo> locais;
    for (const Row &r : periodos.rows)
        locais.append(PeriodoDaLinha(periodos, r));
    return RegraSinapiPermite(m_pacote, temSinapi, locais);
}

// The sources of the package's list that this installation marks as its own.
QStringList AtualizacaoBaseDados::Execucao::FontesProprias() const
{
    // A source is own only when its reference mark, trimmed, is "N". A missing mark or any other
    // value leaves it out, and the result follows the order of the package's list.
    const Dataset fontes = m_broker.GetRecords(QStringLiteral("dspFonte"), {});
    const int sigla = fontes.indexOf(CampoFonte);
    const int referencia = fontes.indexOf(tb_fonte::font_in_referencia);
    QSet<QString> proprias;
    for (const Row &r : fontes.rows) {
        const QString *marca = Texto(r, referencia);
        const QString *fonte = Texto(r, sigla);
        if (fonte && marca && marca->trimmed() == QLatin1String("N"))
            proprias.insert(fonte->trimmed());
    }
    QStringList noPacote;
    for (const QString &fonte : m_pacote.fontes) {
        if (proprias.contains(fonte))
            noPacote.append(fonte);
    }
    return noPacote;
}

std::optional<ChavePacote> AtualizacaoBaseDados::Execucao::UltimoAplicado()
{
    // Keeps every publication row in m_publicacoes for Registrar. The greatest key by
    // ChavePacote's ordering wins, and an empty table gives nullopt.
    m_publicacoes = m_broker.GetRecords(QStringLiteral("dspPublicacaoInternet"), {});
    std::optional<ChavePacote> ultimo;
    const int anexo = m_publicacoes.indexOf(tb_publicacao_internet::pubi_nr_anexo);
    for (const Row &r : m_publicacoes.rows) {
        const Periodo p = PeriodoDaLinha(m_publicacoes, r);
        const ChavePacote chave {p.ano, p.mes, p.ordem, Numero(r, anexo)};
        if (!ultimo || *ultimo < chave)
            ultimo = chave;
    }
    return ultimo;
}

void AtualizacaoBaseDados::Execucao::Aplicar(bool sincronizar)
{
    // leiaute[n] is the 1-based table number of the package's n-th record, so a value of 3 selects
    // TabelasPacote().at(2). Every merge runs before GravarPeriodos, which then sees the periods
    // the package wrote.
    const int registros = int(m_pacote.registros.size());
    const QList<int> leiaute = LeiautePacote(registros);
    for (int n = 0; n < registros; ++n) {
        const TabelaPacote &t = TabelasPacote().at(leiaute[n] - 1);
        Geral(QStringLiteral("Atualizando: %1...").arg(t.legenda));
        Mesclar(t, m_pacote.registros[size_t(n)].dados);
        ++m_progresso.posicaoGeral;
    }
    GravarPeriodos();
    // Synchronisation follows ListaSincronizacao's order and finds each table's data by that
    // table's position in the layout. It runs after all merges, so m_escoposNovos is complete by
    // then.
    if (sincronizar) {
        for (int numero : ListaSincronizacao(registros)) {
            const TabelaPacote &t = TabelasPacote().at(numero - 1);
            Geral(QStringLiteral("Sincronizando: %1...").arg(t.legenda));
            Sincronizar(t, m_pacote.registros[size_t(leiaute.indexOf(numero))].dados);
            // Keeps the overall position from passing the total during synchronisation steps.
            if (m_progresso.posicaoGeral < m_progresso.totalGeral)
                ++m_progresso.posicaoGeral;
        }
    }
    // Registrar runs last, so the package is recorded only after every merge and synchronisation
    // has been written.
    Registrar();
}

// The rounds of a table: one per source of the package's list, on that source's rows, for a
// table whose rows carry their source; a single round on every row for the others and for the
// cost models. The central installation keeps its own periods, models, indices and groups: it
// takes only the tables whose rows carry their source.
void AtualizacaoBaseDados::Execucao::Rodadas(
    const TabelaPacote &t, const Dataset &dados, bool sincronizando, const Rodada &rodada)
{
    // A table replaced whole gets a single round even when its rows carry a source.
    const bool porFonte = dados.indexOf(CampoFonte) >= 0 && !t.substituidaInteira;
    if (m_central && !porFonte)
        return;
    // For a table without per-source rounds, every pass builds the same all-rows view. An empty
    // table therefore skips every pass, and a non-empty one runs once and returns.
    for (const QString &fonte : m_pacote.fontes) {
        const VistaImportacao importacao = porFonte
            ? VistaImportacao::Filtrada(dados, CampoFonte, fonte)
            : VistaImportacao::Todas(dados);
        if (importacao.vazia())
            continue;
        const std::optional<Dataset> banco
            = LerEscopo(t.provedor, dados, dados.rows[importacao.linhas[0]], sincronizando);
        if (banco)
            rodada(fonte, importacao, *banco);
        if (!porFonte)
            return;
    }
}

// The provider's rows of the scope of a package row: each of its parameters from the row's
// field of the same name. Nothing when synchronising a scope that was empty before the merge.
std::optional<Dataset> AtualizacaoBaseDados::Execucao::LerEscopo(
    const QString &provedor, const Dataset &dados, const Row &primeira, bool sincronizando)
{
    // Each parameter is filled from the same-named field of the package row, or set to null when
    // the package lacks that field.
    auto parametros = m_parametros.find(provedor);
    if (parametros == m_parametros.end())
        parametros = m_parametros.insert(provedor, m_broker.GetParams(provedor));
    packet::Params valores = *parametros;
    for (auto &[nome, valor] : valores) {
        const int campo = dados.indexOf(nome);
        valor = campo < 0 ? Value {} : primeira[size_t(campo)];
    }
    // The scope key is the provider followed, for each parameter, by a 0x1F character and
    // name=value. Equal parameter values therefore give the same key in the merge and in the
    // synchronisation.
    QString escopo = provedor;
    for (const auto &[nome, valor] : valores)
        escopo += u'\x1f' + nome + u'=' + packet::toText(valor);
    // Relies on Mesclar having run first: a scope recorded as empty then gets no synchronisation
    // round.
    if (sincronizando && m_escoposNovos.contains(escopo))
        return std::nullopt;
    Dataset banco = m_broker.GetRecords(provedor, valores);
    // Recorded before this round's changes are saved, so it reflects the database as it was before
    // the merge.
    if (!sincronizando && banco.rows.empty())
        m_escoposNovos.insert(escopo);
    return banco;
}

void AtualizacaoBaseDados::Execucao::Mesclar(const TabelaPacote &t, const Dataset &dados)
{
    Rodadas(
        t, dados, false, [&](const QString &fonte, const VistaImportacao &v, const Dataset &banco) {
            // Each round's merge is saved before the next round reads its own scope.
            Gravar(t.provedor, t.legenda,
                MesclarTabela(v, banco, t.chaves, t.substituidaInteira,
                    Contador("Atualizando registro:"), CamposDaInstalacao(t)));
            // Linking runs only after the VOSK round's rows are saved, so Vincular reads them back
            // from the database.
            if (fonte != VOSK)
                return;
            if (t.provedor == QLatin1String("dspReorgInsumo"))
                Vincular(QStringLiteral("dspFonteInsumo"), QStringLiteral("dspFonteInsumoDst"),
                    tb_insumo::insu_nr_codigo);
            else if (t.provedor == QLatin1String("dspFonteServico"))
                Vincular(QStringLiteral("dspFonteServico"), QStringLiteral("dspFonteServicoDst"),
                    tb_servico::serv_nr_codigo);
        });
}

// Each synchronisation delta is saved round by round, through the same Gravar as the merge.
void AtualizacaoBaseDados::Execucao::Sincronizar(const TabelaPacote &t, const Dataset &dados)
{
    Rodadas(t, dados, true, [&](const QString &, const VistaImportacao &v, const Dataset &banco) {
        Gravar(t.provedor, t.legenda,
            SincronizarTabela(v, banco, t.chaves, Contador("Sincronizando registro:")));
    });
}

void AtualizacaoBaseDados::Execucao::Gravar(
    const QString &provedor, const QString &legenda, packet::Delta delta)
{
    // An empty delta sends nothing and leaves the progress line unchanged.
    if (delta.rows.empty())
        return;
    // Changes only the text and keeps the row position and total of the last count.
    DaTabela(QStringLiteral("Salvando para o Banco de Dados..."), m_progresso.posicaoTabela,
        m_progresso.totalTabela);
    // Each slice is sent separately. The first slice the server rejects raises an Erro carrying
    // the first returned line's message, or "(sem mensagem)" when no line came back.
    for (const packet::Delta &parte : EmPartes(std::move(delta), TamanhoLote)) {
        const data::ResultadoAplicacao r = m_broker.ApplyUpdates(provedor, parte, 0);
        if (r.erros > 0)
            throw Erro(QStringLiteral("O servidor recusou um registro de \"%1\": %2")
                           .arg(legenda,
                               r.linhas.empty() ? QStringLiteral("(sem mensagem)")
                                                : r.linhas.front().mensagem));
    }
}

// The legacy items ("DUVAK", then "NUVA") that name no successor yet take the "VOSK" item that
// says it replaced them.
void AtualizacaoBaseDados::Execucao::Vincular(
    const QString &origem, const QString &destino, const QString &codigo)
{
    // The previous-code field is named by the code field's name with "_ant" appended.
    const QString codigoAnt = codigo + QStringLiteral("_ant");
    const Dataset vosk = m_broker.GetRecords(origem, {{QStringLiteral("FONT_SG_FONTE"), VOSK}});
    const int fonteAntVosk = vosk.indexOf(CampoFonteAnt);
    const int codigoAntVosk = vosk.indexOf(codigoAnt);
    const int codigoVosk = vosk.indexOf(codigo);
    // Maps (previous source, previous code) of each VOSK row to that row's index. When several
    // VOSK rows name the same item, the first one is kept.
    QHash<QString, qsizetype> sucessores;
    for (size_t i = 0; i < vosk.rows.size(); ++i) {
        const Row &r = vosk.rows[i];
        const QString chave = packet::toText(r[size_t(fonteAntVosk)]) + u'\x1f'
            + packet::toText(r[size_t(codigoAntVosk)]);
        if (!sucessores.contains(chave))
            sucessores.insert(chave, qsizetype(i));
    }
    // Each legacy source is read, changed and saved on its own, DUVAK before NUVA.
    for (const QString &legado : {QStringLiteral("DUVAK"), QStringLiteral("NUVA")}) {
        const Dataset itens
            = m_broker.GetRecords(destino, {{QStringLiteral("FONT_SG_FONTE"), legado}});
        // The four fields in fixed order: source, code, previous source, previous code. If any of
        // them is missing, nothing of this provider is written.
        const std::vector<int> campos = {itens.indexOf(CampoFonte), itens.indexOf(codigo),
            itens.indexOf(CampoFonteAnt), itens.indexOf(codigoAnt)};
        if (std::find(campos.begin(), campos.end(), -1) != campos.end())
            throw Erro(QStringLiteral("O provedor %1 não traz os campos do item substituído.")
                           .arg(destino));
        packet::Delta delta;
        for (int c : campos)
            delta.fields.append(itens.fields[c]);
        for (const Row &r : itens.rows) {
            // A row whose previous source is already filled, ignoring blanks, keeps its link.
            const QString *ant = Texto(r, campos[2]);
            if (ant && !ant->trimmed().isEmpty())
                continue;
            // Looks up the VOSK row that names this legacy row's own source and code as the item
            // it replaced.
            const auto sucessor = sucessores.constFind(packet::toText(r[size_t(campos[0])])
                + u'\x1f' + packet::toText(r[size_t(campos[1])]));
            if (sucessor == sucessores.cend())
                continue;
            const Row &s = vosk.rows[size_t(*sucessor)];
            packet::DeltaRow alteracao;
            alteracao.change = packet::Change::Modify;
            for (int c : campos)
                alteracao.original.push_back(r[size_t(c)]);
            alteracao.current = alteracao.original;
            // Only the previous-source and previous-code fields change. For example, a DUVAK item
            // 10 with blank links, and a VOSK item 500 that names DUVAK/10, gets VOSK/500.
            alteracao.current[2] = VOSK;
            alteracao.current[3] = s[size_t(codigoVosk)];
            alteracao.changed = {false, false, true, true};
            delta.rows.push_back(std::move(alteracao));
        }
        // A legacy source with no row to link sends no request.
        if (!delta.rows.empty()) {
            const data::ResultadoAplicacao r = m_broker.ApplyUpdates(destino, delta, 0);
            if (r.erros > 0)
                throw Erro(QStringLiteral("O servidor recusou a ligação de um item de %1 ao "
                                          "seu sucessor: %2")
                               .arg(legado, r.linhas.front().mensagem));
        }
    }
}

// tb_config: the last closed period of the database, and the month after it as the open one
// (written only when they differ from what it holds). An outside installation opens that
// period when the database lacks it, so that tb_config never names a period tb_periodo has not:
// open from now, with the last closed period's interest and social charges until a package
// brings the period's own (the central installation opens its periods with its collections).
void AtualizacaoBaseDados::Execucao::GravarPeriodos()
{
    // The last closed period is the greatest one with a closing date. With no closed period,
    // neither tb_periodo nor tb_config is touched.
    const Dataset periodos = m_broker.GetRecords(QStringLiteral("dspPeriodo"), {});
    const int fechamento = periodos.indexOf(tb_periodo::peri_dt_fechamento);
    std::optional<Periodo> ultimo;
    for (const Row &r : periodos.rows) {
        if (fechamento < 0 || packet::isNull(r[size_t(fechamento)]))
            continue;
        const Periodo p = PeriodoDaLinha(periodos, r);
        if (!ultimo || *ultimo < p)
            ultimo = p;
    }
    if (!ultimo)
        return;
    // With closed periods at months 3 and 5 of a year, the last closed is month 5 and the open one
    // is month 6.
    const Periodo aberto = PeriodoSeguinte(*ultimo);
    const bool existe = std::any_of(periodos.rows.begin(), periodos.rows.end(),
        [&](const Row &r) { return PeriodoDaLinha(periodos, r) == aberto; });
    // INSERT … SELECT copies the interest and social-charge rates from the closed period's row in
    // one statement, so those rates never pass through the client.
    if (!existe && !m_central)
        m_broker.Execute(QStringLiteral("dspSQL"),
            {{QStringLiteral("ano"), qint64(aberto.ano)},
                {QStringLiteral("mes"), qint64(aberto.mes)},
                {QStringLiteral("ordem"), qint64(aberto.ordem)},
                {QStringLiteral("abertura"), Agora()},
                {QStringLiteral("ano_fechado"), qint64(ultimo->ano)},
                {QStringLiteral("mes_fechado"), qint64(ultimo->mes)},
                {QStringLiteral("ordem_fechado"), qint64(ultimo->ordem)}},
            QStringLiteral("INSERT INTO tb_periodo (peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
                           "peri_dt_abertura, peri_pr_juros, peri_pr_encargo_social, "
                           "peri_pr_encargo_social_2) SELECT :ano, :mes, :ordem, :abertura, "
                           "peri_pr_juros, peri_pr_encargo_social, peri_pr_encargo_social_2 FROM "
                           "tb_periodo WHERE peri_nr_ano = :ano_fechado AND peri_nr_mes = "
                           ":mes_fechado AND peri_nr_ordem = :ordem_fechado"));
    // This statement always runs. IS DISTINCT FROM, which treats nulls as values, makes it change
    // tb_config only when one of the six numbers differs.
    m_broker.Execute(QStringLiteral("dspSQL"),
        {{QStringLiteral("ano_fechado"), qint64(ultimo->ano)},
            {QStringLiteral("mes_fechado"), qint64(ultimo->mes)},
            {QStringLiteral("ordem_fechado"), qint64(ultimo->ordem)},
            {QStringLiteral("ano_aberto"), qint64(aberto.ano)},
            {QStringLiteral("mes_aberto"), qint64(aberto.mes)},
            {QStringLiteral("ordem_aberto"), qint64(aberto.ordem)}},
        QStringLiteral("UPDATE tb_config SET conf_nr_ano_fechado = :ano_fechado, "
                       "conf_nr_mes_fechado = :mes_fechado, conf_nr_ordem_fechado = "
                       ":ordem_fechado, conf_nr_ano_aberto = :ano_aberto, conf_nr_mes_aberto = "
                       ":mes_aberto, conf_nr_ordem_aberto = :ordem_aberto WHERE "
                       "conf_nr_ano_fechado IS DISTINCT FROM :ano_fechado OR "
                       "conf_nr_mes_fechado IS DISTINCT FROM :mes_fechado OR "
                       "conf_nr_ordem_fechado IS DISTINCT FROM :ordem_fechado OR "
                       "conf_nr_ano_aberto IS DISTINCT FROM :ano_aberto OR "
                       "conf_nr_mes_aberto IS DISTINCT FROM :mes_aberto OR "
                       "conf_nr_ordem_aberto IS DISTINCT FROM :ordem_aberto"));
}

// The package in tb_publicacao_internet: its row, new or found by its key, dated now.
void AtualizacaoBaseDados::Execucao::Registrar()
{
    // m_publicacoes was read before Aplicar, so this compares against the table as it stood before
    // the run.
    const Dataset &local = m_publicacoes;
    const int anexo = local.indexOf(tb_publicacao_internet::pubi_nr_anexo);
    const int publicacao = local.indexOf(tb_publicacao_internet::pubi_dt_publicacao);
    const int atualizacao = local.indexOf(tb_publicacao_internet::pubi_dt_atualizacao);
    const int resumo = local.indexOf(tb_publicacao_internet::pubi_tx_sha256);
    Row nova(size_t(local.fields.size()));
    nova[size_t(local.indexOf(tb_periodo::peri_nr_ano))] = qint64(m_chave.ano);
    nova[size_t(local.indexOf(tb_periodo::peri_nr_mes))] = qint64(m_chave.mes);
    nova[size_t(local.indexOf(tb_periodo::peri_nr_ordem))] = qint64(m_chave.ordem);
    nova[size_t(anexo)] = qint64(m_chave.anexo);
    // A stored row with the same key replaces the new one, so its other fields are kept and only
    // the dates and hash below change.
    for (const Row &r : local.rows) {
        const Periodo p = PeriodoDaLinha(local, r);
        if (ChavePacote {p.ano, p.mes, p.ordem, Numero(r, anexo)} == m_chave)
            nova = r;
    }
    Dataset registro;
    registro.fields = local.fields;
    nova[size_t(publicacao)] = Agora();
    nova[size_t(atualizacao)] = Agora();
    // The hash is written only when the table has the field and a hash was given; otherwise any
    // stored value stays.
    if (resumo >= 0 && !m_sha256.isEmpty())
        nova[size_t(resumo)] = QString::fromLatin1(m_sha256);
    registro.rows.push_back(std::move(nova));
    const QStringList chaves = {tb_periodo::peri_nr_ano, tb_periodo::peri_nr_mes,
        tb_periodo::peri_nr_ordem, tb_publicacao_internet::pubi_nr_anexo};
    // Merged on the four key fields, so the row is sent as a new row or as a change to the
    // existing one.
    Gravar(QStringLiteral("dspPublicacaoInternet"), QStringLiteral("Publicações"),
        MesclarTabela(VistaImportacao::Todas(registro), local, chaves, false));
}

AtualizacaoBaseDados::AtualizacaoBaseDados(data::ConnectionBroker &broker)
    : m_broker(broker)
{ }

ResultadoAtualizacao AtualizacaoBaseDados::AtualizarBaseDados(
    const PacotePrecos &pacote, const ChavePacote &chave, const QByteArray &sha256)
{
    try {
        // The name's period must match the contents before anything is read from the database.
        if (chave.periodo() != pacote.periodo)
            throw Erro(MensagemPeriodoDoNome(chave, pacote.periodo));
        if (!SegueLeiaute(pacote))
            throw Erro(QStringLiteral("Os registros do pacote não seguem nenhum leiaute "
                                      "conhecido de pacote de preços."));
        Execucao execucao(*this, pacote, chave, sha256);
        execucao.LerConfiguracao();
        // A SINAPI refusal returns a result instead of throwing, so the caller can show
        // MensagemSinapi.
        if (!execucao.SinapiPermitido())
            return ResultadoAtualizacao::RecusadoSinapi;
        // Merging an own source would overwrite what this installation keeps itself, and its
        // synchronisation would delete the items the package lacks.
        const QStringList proprias = execucao.FontesProprias();
        if (!proprias.isEmpty())
            throw Erro(MensagemFontePropria(proprias));
        // The owner's naoSincronizar flag turns synchronisation off for every run. The
        // older-package question is then never asked.
        bool sincronizar = !naoSincronizar;
        const std::optional<ChavePacote> ultimo = execucao.UltimoAplicado();
        // An equal key is not older, so reapplying the last package still synchronises. Without a
        // Perguntar callback, an older package is cancelled.
        if (sincronizar && ultimo && chave < *ultimo) {
            if (!Perguntar || !Perguntar(PerguntaPacoteAntigo(chave, *ultimo)))
                return ResultadoAtualizacao::Cancelado;
            sincronizar = false;
        }
        EmTransacao(m_broker, [&] { execucao.Aplicar(sincronizar); });
        return ResultadoAtualizacao::Aplicado;
    } catch (const std::exception &e) {
        // An exception derived from std::exception comes back as Erro, with its text followed by
        // MensagemNaoAlterado on a new line.
        throw Erro(QString::fromUtf8(e.what()) + u'\n' + MensagemNaoAlterado);
    }
}

// The key comes from the file name and the package from the file's contents, so AtualizarBaseDados
// can compare their periods. The hash filled through the pointer is passed on for Registrar to
// store.
ResultadoAtualizacao AtualizacaoBaseDados::AtualizarDoArquivo(const QString &caminho)
{
    PacotePrecos pacote;
    ChavePacote chave;
    QByteArray sha256;
    try {
        chave = ChaveDoNomeArquivo(caminho);
        pacote = LerArquivoPacote(caminho, {}, &sha256);
    } catch (const Erro &e) {
        // Read failures get the same unchanged-database line as failures of the update itself.
        throw Erro(e.mensagem() + u'\n' + MensagemNaoAlterado);
    }
    return AtualizarBaseDados(pacote, chave, sha256);
}

} // namespace vosk::pricebase
