// Encodes and decodes 100,000 rows of 20 mixed columns and prints times and sizes.
// Local date-times cost a time-zone lookup each when decoded; with TZ unset, glibc checks
// /etc/localtime for every one of them, so run with TZ set to compare the codec alone.

#include "packet/PacketCodec.h"
#include "packet/PacketFile.h"
#include "packet/Table.h"

#include <QCborValue>
#include <QElapsedTimer>
#include <QTextStream>

using namespace vosk::packet;

namespace {

constexpr int linhas = 100000;

FieldDef campo(const QString &nome, FieldType tipo, int escala = 0)
{
    FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.scale = escala;
    return f;
}

// Four each of integers, texts, NUMERIC(18,2), NUMERIC(18,4) and one each of the rest.
Dataset amostra()
{
    Dataset d;
    for (int i = 0; i < 4; ++i) {
        d.fields.append(campo(QStringLiteral("inteiro%1").arg(i), FieldType::Integer));
        d.fields.append(campo(QStringLiteral("texto%1").arg(i), FieldType::String));
        d.fields.append(campo(QStringLiteral("valor%1").arg(i), FieldType::Numeric, 2));
        d.fields.append(campo(QStringLiteral("coeficiente%1").arg(i), FieldType::Numeric, 4));
    }
    d.fields.append(campo("data", FieldType::Date));
    d.fields.append(campo("momento", FieldType::DateTime));
    d.fields.append(campo("fator", FieldType::Float));
    d.fields.append(campo("ativo", FieldType::Boolean));
    d.rows.reserve(linhas);
    const QDate base(2024, 1, 1);
    for (qint64 n = 0; n < linhas; ++n) {
        Row r;
        r.reserve(20);
        for (int i = 0; i < 4; ++i) {
            r.emplace_back(n * 7 + i);
            r.emplace_back(QStringLiteral("Serviço de construção nº %1").arg(n + i));
            r.emplace_back(vosk::Decimal {n * 1234 + i, 2});
            r.emplace_back(vosk::Decimal {n * 98765 - i, 4});
        }
        r.emplace_back(base.addDays(n % 3650));
        r.emplace_back(QDateTime(base.addDays(n % 365), QTime(0, 0).addMSecs(n * 997 % 86400000)));
        r.emplace_back(n * 0.125);
        r.emplace_back(n % 2 == 0);
        d.rows.push_back(std::move(r));
    }
    return d;
}

template<typename Funcao> double melhorTempo(Funcao f)
{
    double melhor = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        melhor = std::min(melhor, t.nsecsElapsed() / 1e6);
    }
    return melhor;
}

} // namespace

int main()
{
    QTextStream out(stdout);
    const Dataset d = amostra();
    QByteArray bytes;
    const double codificar = melhorTempo([&] { bytes = encodeDataset(d); });
    Dataset lido;
    QString erro;
    bool ok = true;
    const double decodificar = melhorTempo([&] { ok = decodeDataset(bytes, &lido, &erro) && ok; });
    // The row store a client dataset keeps: the same packet decoded into it.
    Table tabela;
    const double decodificarTabela
        = melhorTempo([&] { ok = decodeTable(bytes, &tabela, &erro) && ok; });
    // For comparison: only building Qt's value tree, without reaching the packet model.
    const double arvore = melhorTempo([&] { QCborValue::fromCbor(bytes); });
    // The file form: the same packet with the BLAKE2b-256 digest of its bytes, written and checked.
    QByteArray arquivo;
    const double gravarArquivo = melhorTempo([&] { arquivo = encodeFile(d); });
    Dataset doArquivo;
    const double lerArquivo
        = melhorTempo([&] { ok = decodeFile(arquivo, &doArquivo, &erro) && ok; });
    out << "linhas: " << linhas << " x " << d.fields.size() << " colunas\n"
        << "tamanho: " << bytes.size() << " bytes (" << double(bytes.size()) / linhas
        << " por linha)\n"
        << "codificar: " << codificar << " ms (melhor de 5)\n"
        << "decodificar: " << decodificar << " ms (melhor de 5)\n"
        << "decodificar no armazém de linhas (Table): " << decodificarTabela
        << " ms (melhor de 5), " << tabela.bytesUsed() / 1048576.0 << " MiB\n"
        << "árvore QCborValue, só leitura: " << arvore << " ms (melhor de 5)\n"
        << "arquivo com resumo BLAKE2b-256, gravar: " << gravarArquivo << " ms, ler: " << lerArquivo
        << " ms (melhor de 5)\n"
        << "ida e volta exata: "
        << (ok && lido == d && tabela.toDataset() == d && doArquivo == d ? "sim" : "NÃO") << '\n';
    if (!ok)
        out << erro << '\n';
    return ok && lido == d && tabela.toDataset() == d && doArquivo == d ? 0 : 1;
}
