#pragma once

#include "client/pricebase/PacotePrecos.h"

#include <QString>

#include <functional>

namespace vosk::data {
class ConnectionBroker;
}

// The update import: a price-base package merged into the installation's database through the
// server, in one server transaction. Every table is merged (MesclarTabela), the legacy inputs and
// services are linked to their "VOSK" successors, tb_config takes the last closed and the open
// period, the database rows the package lacks are deleted (SincronizarTabela) unless told not
// to, and the package is recorded in tb_publicacao_internet. All of it is stored, or nothing.
// No widgets: the window shows the progress and asks the questions through the callbacks.
namespace vosk::pricebase {

// Where the import is, as the window's two labels and two bars show it.
struct ProgressoAtualizacao
{
    QString geral; // "Atualizando: Insumos..."
    int posicaoGeral = 0;
    int totalGeral = 26;
    QString tabela; // "Atualizando registro: 10 de 200..."
    qint64 posicaoTabela = 0;
    qint64 totalTabela = 0;
};

enum class ResultadoAtualizacao : quint8 {
    Aplicado, // committed: MensagemSucesso
    RecusadoSinapi, // the SINAPI rule: MensagemSinapi, nothing written
    Cancelado, // the user declined the question about an older package: nothing written
};

// The SINAPI rule: a package whose list holds "SINAPI", on an installation with a source of that
// name, is applied only when it is of July 2014 or later and the installation holds a period of
// July 2014 or later.
bool RegraSinapiPermite(
    const PacotePrecos &pacote, bool fonteSinapiLocal, const QList<Periodo> &periodosLocais);

class AtualizacaoBaseDados
{
public:
    explicit AtualizacaoBaseDados(data::ConnectionBroker &broker);

    // "Não Sincronizar": keep the database rows the package lacks.
    bool naoSincronizar = false;
    std::function<void(const ProgressoAtualizacao &)> AoProgredir;
    // A yes/no question; true for yes. Without it every question is answered no.
    std::function<bool(const QString &pergunta)> Perguntar;

    // Applies a package read whole (LerPacote), whose key is `chave` (from its file name or the
    // list of published packages); `sha256` is recorded with it. Throws vosk::Erro when anything
    // fails; the text then ends with MensagemNaoAlterado and the transaction has been rolled
    // back.
    ResultadoAtualizacao AtualizarBaseDados(
        const PacotePrecos &pacote, const ChavePacote &chave, const QByteArray &sha256 = {});
    // "Via Arquivo": the file read whole and checked, its key taken from its name.
    ResultadoAtualizacao AtualizarDoArquivo(const QString &caminho);

    static const QString MensagemSucesso; // "Base de Dados Atualizada com Sucesso!"
    static const QString MensagemSinapi;
    static const QString MensagemNaoAlterado; // "O banco de dados não foi alterado."
    // The refusal of a package that carries sources this installation marks as its own
    // (font_in_referencia "N"): a package never writes them.
    static QString MensagemFontePropria(const QStringList &fontes);
    // The refusal of a file whose package is of another period than its name gives (a package
    // renamed, or a file replaced by another of the same name).
    static QString MensagemPeriodoDoNome(const ChavePacote &nome, const Periodo &pacote);
    // The question about a package older than the newest one applied.
    static QString PerguntaPacoteAntigo(const ChavePacote &pacote, const ChavePacote &ultimo);

private:
    class Execucao;
    data::ConnectionBroker &m_broker;
};

} // namespace vosk::pricebase
