/*
 * Builds small price-base packages for the tests. TabelaMinima turns a package table's key names
 * into a dataset schema plus a description field. Linha fills a row of that schema by field name.
 * PacoteMinimo places one empty table for each record of a layout, and Registro finds a record by
 * provider. BombaZlib produces a deflate stream that expands to many zero bytes while only a 1 MiB
 * buffer is kept in memory.
 */
#include "tests/pricebase/PacoteTeste.h"

#include <zlib.h>

#include <stdexcept>

namespace teste_pacote {

using vosk::packet::Dataset;
using vosk::packet::FieldDef;
using vosk::packet::FieldType;

namespace {

FieldDef Campo(const QString &nome)
{
    FieldDef f;
    f.name = nome.toUpper();
    // The type comes from the name: "font_x" becomes a FONT_X string of 8, "peri_x" a SmallInt,
    // and an unmatched name an Integer.
    if (nome.startsWith(QLatin1String("font_")) || nome == QLatin1String("comp_sg_fonte")) {
        f.type = FieldType::String;
        f.size = 8;
    } else if (nome.startsWith(QLatin1String("peri_"))) {
        f.type = FieldType::SmallInt;
    } else if (nome == QLatin1String("comp_in_tipo") || nome == QLatin1String("enci_nr_item")) {
        f.type = FieldType::String;
        f.size = 10;
    } else {
        f.type = FieldType::Integer;
    }
    return f;
}

} // namespace

Dataset TabelaMinima(const TabelaPacote &tabela)
{
    Dataset d;
    for (const QString &chave : tabela.chaves)
        d.fields.append(Campo(chave));
    // Its type is left unset, so it keeps FieldDef's default type; only name and size are set.
    FieldDef descricao;
    descricao.name = QStringLiteral("DESCRICAO");
    descricao.size = 250;
    d.fields.append(descricao);
    return d;
}

vosk::packet::Row Linha(const Dataset &tabela, const vosk::packet::Params &valores)
{
    // The row has one slot per field, and slots not named in valores keep their default value.
    vosk::packet::Row r(size_t(tabela.fields.size()));
    for (const auto &[nome, valor] : valores) {
        const int i = tabela.indexOf(nome);
        // An unknown name throws, so a misspelled field stops the test instead of being dropped.
        if (i < 0)
            throw std::logic_error("no such field");
        r[size_t(i)] = valor;
    }
    return r;
}

PacotePrecos PacoteMinimo(int registros, const QStringList &fontes, const Periodo &periodo)
{
    PacotePrecos p;
    p.fontes = fontes;
    p.periodo = periodo;
    for (int numero : LeiautePacote(registros)) {
        // Layout numbers count from 1, so table 1 is element 0 of TabelasPacote.
        const TabelaPacote &t = TabelasPacote().at(numero - 1);
        p.registros.push_back({t.provedor, TabelaMinima(t)});
    }
    return p;
}

RegistroPacote &Registro(PacotePrecos &pacote, const QString &provedor)
{
    for (RegistroPacote &r : pacote.registros) {
        if (r.provedor == provedor)
            return r;
    }
    // No record with that provider throws; callers get no empty record.
    throw std::logic_error("no such record");
}

QByteArray BombaZlib(qint64 tamanho)
{
    z_stream z {};
    // Level 1, the fastest compression; the output for zeros is small at any level.
    deflateInit(&z, 1);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray saida;
    char bloco[1 << 16];
    // The same 1 MiB of zeros is fed again and again. With tamanho 2.5 MiB the passes are 1, 1 and
    // 0.5 MiB, and only the last uses Z_FINISH. With tamanho 0, one empty pass finishes the
    // stream.
    for (qint64 restante = tamanho; restante >= 0;) {
        const qint64 agora = std::min<qint64>(restante, zeros.size());
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = uInt(agora);
        restante -= agora;
        const int modo = restante == 0 ? Z_FINISH : Z_NO_FLUSH;
        int r = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef *>(bloco);
            z.avail_out = sizeof(bloco);
            r = deflate(&z, modo);
            saida.append(bloco, qsizetype(sizeof(bloco) - z.avail_out));
        } while (z.avail_out == 0 || (modo == Z_FINISH && r != Z_STREAM_END));
        if (modo == Z_FINISH)
            break;
    }
    deflateEnd(&z);
    return saida;
}

} // namespace teste_pacote
