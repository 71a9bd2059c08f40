/*
 * Exports one period of the price base. Each chosen table's statement is prepared for the sources
 * and the period and run on the server through the "dspSQL" provider. The result is written either
 * as one file per table (XML, fixed-width or semicolon text) or gathered into one package named by
 * the period. Every destination path is checked before any query runs. Progredir keeps the last
 * percentage, so the per-row reports of text files reuse the current table's value.
 */
#include "client/pricebase/ExportacaoBaseDados.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ComandosPeriodo.h"
#include "client/pricebase/PacotePrecos.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"
#include "packet/PacketXml.h"

#include <QDir>

#include <algorithm>

namespace vosk::pricebase {

namespace {

// The export list has sixteen entries; entry n sets the gauge to n*100/16, so entry 4 gives 25.
constexpr int TotalTabelas = 16;
// A text file's row is told every this many rows.
constexpr qint64 PassoLinhas = 500;

// The files an export writes: one per table in the text and XML forms, else the package.
QStringList ArquivosExportacao(
    const OpcoesExportacao &opcoes, const QList<int> &tabelas, const QString &tipoBanco)
{
    const QString pasta = PastaComBarra(opcoes.pasta);
    // No checked table means no file to check.
    if (tabelas.isEmpty())
        return {};
    // The package form writes one file named by the period alone, whatever tables are checked.
    if (opcoes.formato == FormatoExportacao::Nativo)
        return {pasta
            + ChavePacote {opcoes.periodo.ano, opcoes.periodo.mes, opcoes.periodo.ordem, 0}
                  .NomeArquivo()};
    QStringList arquivos;
    for (int n : tabelas)
        arquivos << pasta + NomeTabelaComando(ComandoExportacao(n, tipoBanco)) + u'.'
                + DescricaoDe(opcoes.formato).extensao;
    return arquivos;
}

} // namespace

const QString ExportacaoBaseDados::MensagemSemPasta
    = QStringLiteral("Favor informar o caminho de destino para exportação!");
const QString ExportacaoBaseDados::MensagemSucesso
    = QStringLiteral("Exportação efetuada com sucesso!");

QString PastaComBarra(const QString &pasta)
{
    // A "/" is added only when missing: "C:/saida" becomes "C:/saida/", "C:/saida/" stays as it
    // is, and an empty string becomes "/".
    return pasta.endsWith(u'/') ? pasta : pasta + u'/';
}

ExportacaoBaseDados::ExportacaoBaseDados(data::ConnectionBroker &broker, const QString &tipoBanco)
    : m_broker(broker)
    , m_tipoBanco(tipoBanco)
{ }

void ExportacaoBaseDados::Progredir(const QString &texto, int percentual)
{
    m_percentual = percentual;
    if (AoProgredir)
        AoProgredir({texto, percentual});
}

QStringList ExportacaoBaseDados::Exportar(const OpcoesExportacao &opcoes)
{
    // A blank or spaces-only folder is refused before anything else.
    if (opcoes.pasta.trimmed().isEmpty())
        throw Erro(MensagemSemPasta);
    const QString pasta = PastaComBarra(opcoes.pasta);
    const DescricaoFormato &formato = DescricaoDe(opcoes.formato);
    QList<int> tabelas = opcoes.tabelas;
    // Sorting makes tables run in list order, so the gauge only rises whatever order the caller
    // gave.
    std::sort(tabelas.begin(), tabelas.end());
    // Every file is judged before anything is read or written: a folder of /dev, or a FIFO
    // under one table's name, leaves no part of the export behind.
    for (const QString &arquivo : ArquivosExportacao(opcoes, tabelas, m_tipoBanco))
        ExigirDestinoComum(arquivo);

    QStringList arquivos;
    PacotePrecos pacote;
    pacote.fontes = opcoes.fontes;
    pacote.periodo = opcoes.periodo;
    for (int n : tabelas) {
        const QString comando = ComandoExportacao(n, m_tipoBanco);
        const QString nome = NomeTabelaComando(comando);
        const QString rotulo = QStringLiteral("Exportando: <<%1>>").arg(nome);
        Progredir(rotulo + QStringLiteral("..."), qRound(n * 100.0 / TotalTabelas));
        const ComandoPreparado c = PrepararComando(comando, opcoes.fontes, opcoes.periodo);
        // Each table is read whole into memory before it is written.
        packet::Dataset dados = m_broker.GetRecords(QStringLiteral("dspSQL"), c.parametros, c.sql);
        const QString arquivo = pasta + nome + u'.' + formato.extensao;
        switch (opcoes.formato) {
        case FormatoExportacao::Nativo: {
            // Entry n, from 1 to 16, maps to its package table, whose provider names the records;
            // the data is moved into the package.
            const int tabela = TabelasExportacao().at(n - 1).tabelaPacote;
            pacote.registros.push_back({TabelasPacote().at(tabela - 1).provedor, std::move(dados)});
            break;
        }
        case FormatoExportacao::Xml: {
            QString erro;
            // saveXml reports failure through erro, and the Erro thrown stops the loop: files
            // already written stay and the remaining tables are skipped.
            if (!packet::saveXml(arquivo, dados, &erro))
                throw Erro(erro);
            arquivos.append(arquivo);
            break;
        }
        case FormatoExportacao::LarguraFixa:
        case FormatoExportacao::PontoEVirgula:
            GravarTabelaTexto(arquivo, dados, opcoes.formato, [&](qint64 linha) {
                // Every 500th row and the last are reported, keeping the table's percentage: a
                // 1200-row table reports rows 500, 1000 and 1200.
                if (linha % PassoLinhas == 0 || linha == qint64(dados.rows.size()))
                    Progredir(rotulo + QStringLiteral("(%1)...").arg(linha), m_percentual);
            });
            arquivos.append(arquivo);
            break;
        }
    }
    // Only the package form fills registros, so the package is written once, after every table has
    // been read.
    if (!pacote.registros.empty()) {
        // The package is named by its period, as the update reads it; the status line names the
        // file written.
        const QString nome
            = ChavePacote {pacote.periodo.ano, pacote.periodo.mes, pacote.periodo.ordem, 0}
                  .NomeArquivo();
        Progredir(QStringLiteral("Salvando dados para o arquivo <<%1").arg(nome), m_percentual);
        const QString arquivo = pasta + nome;
        SalvarPacote(arquivo, pacote);
        arquivos.append(arquivo);
    }
    return arquivos;
}

} // namespace vosk::pricebase
