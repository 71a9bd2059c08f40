/*
 * Runs a provider's query tree and a fixed budget UPDATE straight through the Firebird OO API,
 * with no value conversion. preparar prepares a query and its nested queries recursively into a No
 * tree, and links each nested parameter to the master output field of the same name. rodar opens
 * each level's cursor, keeps its rows as raw message bytes, and copies the linked fields into each
 * child's parameter message before running the child. liberar releases the tree. lerDireto and
 * alterarDireto each own one Status, whose ThrowStatusWrapper turns any failing call into an
 * exception.
 */
#include "bench/providers/Direto.h"

#include "server/firebird/SqlNomeado.h"
#include "server/firebird/Transaction.h"
#include "server/providers/Catalogo.h"

#include <firebird/Interface.h>

#include <cstring>
#include <memory>

using namespace Firebird;

namespace {

IMaster *mestre()
{
    return fb_get_master_interface();
}

// Each Status takes a status object of its own from the master interface and disposes of it when
// it goes out of scope.
struct Status
{
    IStatus *status = mestre()->getStatus();
    ThrowStatusWrapper envoltorio {status};
    ~Status() { status->dispose(); }
};

struct No
{
    IStatement *comando = nullptr;
    IMessageMetadata *entrada = nullptr;
    IMessageMetadata *saida = nullptr;
    // The input message, sized from the input metadata; resize fills it with zeros.
    std::vector<unsigned char> parametros;
    std::vector<std::pair<unsigned, unsigned>> ligacao; // parameter -> master field
    std::vector<No> filhos;
};

No preparar(ThrowStatusWrapper *st, vosk::fb::Transaction &t, const vosk::providers::Consulta &c)
{
    const vosk::fb::SqlTraduzido sql = vosk::fb::traduzirParametros(c.sql);
    const QByteArray texto = sql.sql.toLatin1();
    No no;
    // A length of 0 means the SQL text ends at its null terminator, and 3 is the SQL dialect.
    no.comando = t.anexo()->prepare(
        st, t.interface(), 0, texto.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    no.entrada = no.comando->getInputMetadata(st);
    no.saida = no.comando->getOutputMetadata(st);
    no.parametros.resize(no.entrada->getMessageLength(st));
    for (const vosk::providers::Consulta &d : c.detalhes) {
        No filho = preparar(st, t, d);
        const vosk::fb::SqlTraduzido ds = vosk::fb::traduzirParametros(d.sql);
        // Each nested parameter is linked to the first master output field whose alias matches its
        // name, ignoring case. A parameter with no such field gets no link and keeps whatever its
        // buffer holds.
        for (unsigned i = 0; i < unsigned(ds.parametros.size()); ++i) {
            for (unsigned j = 0; j < no.saida->getCount(st); ++j) {
                if (ds.parametros.at(int(i)).compare(
                        QLatin1String(no.saida->getAlias(st, j)), Qt::CaseInsensitive)
                    == 0) {
                    filho.ligacao.emplace_back(i, j);
                    break;
                }
            }
        }
        no.filhos.push_back(std::move(filho));
    }
    return no;
}

void liberar(ThrowStatusWrapper *st, No &no)
{
    for (No &f : no.filhos)
        liberar(st, f);
    no.entrada->release();
    no.saida->release();
    no.comando->free(st);
}

long rodar(ThrowStatusWrapper *st, vosk::fb::Transaction &t, No &no)
{
    // The master cursor is read to its end and closed before any nested query runs, so only one
    // cursor is open at a time. Each stored row is a copy of the raw output message.
    std::vector<std::vector<unsigned char>> linhas;
    std::vector<unsigned char> buffer(no.saida->getMessageLength(st));
    IResultSet *cursor
        = no.comando->openCursor(st, t.interface(), no.entrada, no.parametros.data(), no.saida, 0);
    while (cursor->fetchNext(st, buffer.data()) == IStatus::RESULT_OK)
        linhas.push_back(buffer);
    cursor->close(st);
    // Rows are counted at every level: 5 master rows with 1,000 nested rows each give 5 + 5,000 =
    // 5,005.
    long total = long(linhas.size());
    for (const std::vector<unsigned char> &linha : linhas) {
        for (No &filho : no.filhos) {
            for (const auto &[p, c] : filho.ligacao) {
                std::memcpy(filho.parametros.data() + filho.entrada->getOffset(st, p),
                    linha.data() + no.saida->getOffset(st, c), filho.entrada->getLength(st, p));
                // The null indicator is a 16-bit flag, and it is copied with the value, so a null
                // master field stays null in the nested query.
                std::memcpy(filho.parametros.data() + filho.entrada->getNullOffset(st, p),
                    linha.data() + no.saida->getNullOffset(st, c), sizeof(short));
            }
            total += rodar(st, t, filho);
        }
    }
    return total;
}

template<class T>
void escrever(ThrowStatusWrapper *st, IMessageMetadata *meta, std::vector<unsigned char> &mensagem,
    unsigned i, T valor)
{
    // T must have the byte size of field i's message type, for example qint32 for INTEGER, or
    // qint64 for a NUMERIC(18,4) given as 150000 to mean 15.0000. A zero null indicator marks the
    // value as present.
    std::memcpy(mensagem.data() + meta->getOffset(st, i), &valor, sizeof valor);
    const short naoNulo = 0;
    std::memcpy(mensagem.data() + meta->getNullOffset(st, i), &naoNulo, sizeof naoNulo);
}

} // namespace

long lerDireto(
    vosk::fb::Transaction &transacao, const vosk::providers::Consulta &consulta, int empreendimento)
{
    Status s;
    No raiz = preparar(&s.envoltorio, transacao, consulta);
    // The root query's first parameter receives the undertaking code.
    escrever(&s.envoltorio, raiz.entrada, raiz.parametros, 0, qint32(empreendimento));
    const long total = rodar(&s.envoltorio, transacao, raiz);
    liberar(&s.envoltorio, raiz);
    return total;
}

long alterarDireto(vosk::fb::Transaction &transacao, int empreendimento,
    const std::vector<AlteracaoOrcamento> &alteracoes)
{
    Status s;
    ThrowStatusWrapper *st = &s.envoltorio;
    const char *sql = "UPDATE TB_EMPREENDIMENTO_OBRA_ORCA SET ORCA_QN_QUANTIDADE = ?, "
                      "ORCA_VL_TOTAL_VENDA = ? WHERE EMPR_NR_CODIGO = ? AND OBRA_NR_CODIGO = ? "
                      "AND ORCA_NR_CODIGO = ?";
    IStatement *comando = transacao.anexo()->prepare(
        st, transacao.interface(), 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = comando->getInputMetadata(st);
    std::vector<unsigned char> mensagem(meta->getMessageLength(st));
    long total = 0;
    for (const AlteracaoOrcamento &a : alteracoes) {
        escrever(st, meta, mensagem, 0, a.quantidade);
        escrever(st, meta, mensagem, 1, a.totalVenda);
        escrever(st, meta, mensagem, 2, qint32(empreendimento));
        escrever(st, meta, mensagem, 3, qint32(a.obra));
        escrever(st, meta, mensagem, 4, qint32(a.orcamento));
        // One prepare serves every change, and the same message buffer is rewritten before each
        // execute. A key that matches no row adds 0 to the total.
        comando->execute(st, transacao.interface(), meta, mensagem.data(), nullptr, nullptr);
        total += long(comando->getAffectedRecords(st));
    }
    meta->release();
    comando->free(st);
    return total;
}
