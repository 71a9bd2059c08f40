// bench_aplicacao: the apply of a large delta, as the batch calculation writes its prices. The
// built vosk_svr, a process of its own, holds 10,000 service prices; this process changes the
// six figures of each through dspReorgServicoPreco (a delta of modify rows whose originals
// carry only the key, as the batch builds them) and, beside it, with the same UPDATE prepared
// once and run for every row straight with libfbclient on a copy of the database. Paired runs,
// medians, the cost per row and the ratio. Then the apply's parts, in this process: the
// delta's encoding (the client's), its decoding (the server's) and the apply itself on the
// copy, without the protocol.
//
// Usage: bench_aplicacao [linhas=10000] [execucoes=5]
#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "client/data/ConnectionBroker.h"
#include "packet/PacketCodec.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "server/providers/AplicacaoDelta.h"
#include "server/providers/Catalogo.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace vosk;
using packet::FieldDef;
using packet::FieldType;
using packet::Value;

namespace {

using bench::campo;
using bench::ms;
using bench::repetir;

constexpr int Chaves = 5;
constexpr int Valores = 6;
const char *const Provedor = "dspReorgServicoPreco";

void preencher(fb::Attachment &anexo, int linhas)
{
    fb::Transaction t(anexo);
    repetir(t,
        "INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
        "serv_sg_unidade, gpsv_nr_codigo) VALUES ('DUVAK', :s, 'Serviço', 'm2', 1)",
        linhas, [](int i) {
            return packet::Params {{"s", qint64(i + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, "
        "peri_nr_ordem, svpr_vl_equipamento, svpr_vl_material, svpr_vl_maodeobra, "
        "svpr_vl_encargosocial, svpr_vl_terceiro, svpr_vl_unitario) "
        "VALUES ('DUVAK', :s, 2024, 1, 1, 10, 10, 10, 10, 10, 50)",
        linhas, [](int i) {
            return packet::Params {{"s", qint64(i + 1)}};
        });
    t.commit();
}

qint64 centavos(int linha, int coluna, int rodada)
{
    return 1000 + linha % 997 + coluna * 100 + rodada;
}

// Every row's six figures changed, the originals holding the key only.
packet::Delta alteracoes(int linhas, int rodada)
{
    packet::Delta d;
    d.fields = {campo("FONT_SG_FONTE", FieldType::String, 8),
        campo("SERV_NR_CODIGO", FieldType::Integer), campo("PERI_NR_ANO", FieldType::SmallInt),
        campo("PERI_NR_MES", FieldType::SmallInt), campo("PERI_NR_ORDEM", FieldType::SmallInt)};
    for (const char *nome : {"SVPR_VL_EQUIPAMENTO", "SVPR_VL_MATERIAL", "SVPR_VL_MAODEOBRA",
             "SVPR_VL_ENCARGOSOCIAL", "SVPR_VL_TERCEIRO", "SVPR_VL_UNITARIO"})
        d.fields.append(campo(nome, FieldType::Numeric, 0, 2));
    d.rows.reserve(size_t(linhas));
    for (int i = 0; i < linhas; ++i) {
        packet::DeltaRow r;
        r.change = packet::Change::Modify;
        r.current.resize(Chaves + Valores);
        r.current[0] = QStringLiteral("DUVAK");
        r.current[1] = qint64(i + 1);
        r.current[2] = qint64(2024);
        r.current[3] = qint64(1);
        r.current[4] = qint64(1);
        for (int c = 0; c < Valores; ++c)
            r.current[Chaves + c] = Decimal {centavos(i, c, rodada), 2};
        r.original.assign(r.current.begin(), r.current.begin() + Chaves);
        r.original.resize(r.current.size());
        r.changed.assign(r.current.size(), true);
        std::fill(r.changed.begin(), r.changed.begin() + Chaves, false);
        d.rows.push_back(std::move(r));
    }
    return d;
}

template<class T>
void escrever(Firebird::ThrowStatusWrapper *st, Firebird::IMessageMetadata *meta,
    std::vector<unsigned char> &mensagem, unsigned i, const T &valor, unsigned tamanho = sizeof(T))
{
    std::memcpy(mensagem.data() + meta->getOffset(st, i), &valor, tamanho);
    const short naoNulo = 0;
    std::memcpy(mensagem.data() + meta->getNullOffset(st, i), &naoNulo, sizeof naoNulo);
}

// The same UPDATE straight with libfbclient: prepared once, run for every row.
long alterarDireto(fb::Transaction &t, int linhas, int rodada)
{
    Firebird::IStatus *status = Firebird::fb_get_master_interface()->getStatus();
    Firebird::ThrowStatusWrapper envoltorio(status);
    Firebird::ThrowStatusWrapper *st = &envoltorio;
    const char *sql = "UPDATE TB_SERVICO_PRECO SET SVPR_VL_EQUIPAMENTO = ?, SVPR_VL_MATERIAL = ?, "
                      "SVPR_VL_MAODEOBRA = ?, SVPR_VL_ENCARGOSOCIAL = ?, SVPR_VL_TERCEIRO = ?, "
                      "SVPR_VL_UNITARIO = ? WHERE FONT_SG_FONTE = ? AND SERV_NR_CODIGO = ? AND "
                      "PERI_NR_ANO = ? AND PERI_NR_MES = ? AND PERI_NR_ORDEM = ?";
    Firebird::IStatement *comando = t.anexo()->prepare(
        st, t.interface(), 0, sql, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IMessageMetadata *meta = comando->getInputMetadata(st);
    std::vector<unsigned char> mensagem(meta->getMessageLength(st));
    struct
    {
        quint16 tamanho = 5;
        char texto[8] = {'D', 'U', 'V', 'A', 'K'};
    } fonte;
    long total = 0;
    for (int i = 0; i < linhas; ++i) {
        for (unsigned c = 0; c < Valores; ++c)
            escrever(st, meta, mensagem, c, qint64(centavos(i, int(c), rodada)));
        escrever(st, meta, mensagem, 6, fonte, 2 + 5);
        escrever(st, meta, mensagem, 7, qint32(i + 1));
        escrever(st, meta, mensagem, 8, qint16(2024));
        escrever(st, meta, mensagem, 9, qint16(1));
        escrever(st, meta, mensagem, 10, qint16(1));
        comando->execute(st, t.interface(), meta, mensagem.data(), nullptr, nullptr);
        total += long(comando->getAffectedRecords(st));
    }
    meta->release();
    comando->free(st);
    status->dispose();
    return total;
}

void linha(const char *oque, const std::vector<double> &v, int linhas)
{
    const double m = bench::mediana(v);
    std::printf("%-44s %9.1f ms %8.2f µs/linha\n", oque, m, m * 1000 / linhas);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("bench.fdb");
    const QString copia = pasta.filePath("direto.fdb");
    fb::criarBanco(caminho, "SYSDBA", QString());
    {
        fb::ParametrosConexao p;
        p.banco = caminho;
        p.usuario = "SYSDBA";
        fb::Attachment anexo = fb::Attachment::conectar(p);
        preencher(anexo, linhas);
        anexo.desconectar();
    }
    bench::criarUsuario(caminho, "SYSDBA", QStringLiteral("bench"), QStringLiteral("bench"));
    QFile::copy(caminho, copia);

    fb::ParametrosConexao p;
    p.banco = copia;
    p.usuario = "SYSDBA";
    fb::Attachment anexo = fb::Attachment::conectar(p);
    bench::ServidorSeparado servidor(pasta.path(), caminho, "SYSDBA");
    if (servidor.porta() == 0)
        return 1;
    data::ConnectionBroker broker;
    if (!bench::entrar(broker, servidor.porta(), "bench", "bench"))
        return 1;
    const providers::Provedor &provedor = *providers::acharProvedor(Provedor);

    std::vector<double> direto, protocolo, razoes, codificar, decodificar, aplicar;
    long alteradas = 0;
    int erros = 0;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        // Each round writes figures of its own on both sides, so both always change every row.
        const packet::Delta delta = alteracoes(linhas, rodada);
        double d = 0, pr = 0;
        {
            fb::Transaction t(anexo);
            d = ms([&] {
                alteradas = alterarDireto(t, linhas, rodada);
                t.commit();
            });
        }
        pr = ms([&] { erros += broker.ApplyUpdates(QLatin1String(Provedor), delta, 0).erros; });
        QByteArray bytes;
        const double c = ms([&] { bytes = packet::encodeDelta(delta); });
        packet::Delta lido;
        QString erro;
        const double dc = ms([&] { packet::decodeDelta(bytes, &lido, &erro); });
        double a = 0;
        {
            // Figures of a series of their own (negative rounds): the next round's direct
            // writes find other values in the copy, never the ones they write.
            const packet::Delta seguinte = alteracoes(linhas, -1 - rodada);
            fb::Transaction t(anexo);
            a = ms([&] {
                erros += providers::aplicarDelta(t, provedor, provedor.consulta.sql, seguinte, 0)
                             .erros;
                t.commit();
            });
        }
        if (rodada == 0)
            continue; // the first round warms both sides up
        direto.push_back(d);
        protocolo.push_back(pr);
        razoes.push_back(pr / d);
        codificar.push_back(c);
        decodificar.push_back(dc);
        aplicar.push_back(a);
    }

    std::printf("%d linhas alteradas por %s (%d rodadas, medianas)\n", linhas, Provedor, execucoes);
    linha("aplicar pelo vosk_svr em outro processo", protocolo, linhas);
    linha("o mesmo direto (libfbclient)", direto, linhas);
    std::printf("%-44s %9.2fx (mediana das razões dos pares %.2fx)\n", "razão",
        bench::mediana(protocolo) / bench::mediana(direto), bench::mediana(razoes));
    std::printf("partes, neste processo:\n");
    linha("  codificar o delta (cliente)", codificar, linhas);
    linha("  decodificar o delta (servidor)", decodificar, linhas);
    linha("  aplicar o delta, sem o protocolo", aplicar, linhas);
    if (erros != 0 || alteradas != linhas) {
        std::printf("a aplicação falhou (%d erros, %ld linhas diretas)\n", erros, alteradas);
        return 1;
    }
    return 0;
}
