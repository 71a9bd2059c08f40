#include "packet/DirectReader.h"

#include "packet/Packet.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"

#include <QFloat16>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace vosk::packet {

using namespace cbor;

namespace {

// Major types and the simple values of RFC 8949 the packets use.
constexpr int maiorPositivo = 0;
constexpr int maiorNegativo = 1;
constexpr int maiorBytes = 2;
constexpr int maiorTexto = 3;
constexpr int maiorLista = 4;
constexpr int maiorMarca = 6;
constexpr int maiorSimples = 7;
constexpr quint64 simplesFalso = 20;
constexpr quint64 simplesVerdadeiro = 21;
constexpr quint64 simplesNulo = 22;
constexpr quint64 real16 = 25;
constexpr quint64 real32 = 26;
constexpr quint64 real64 = 27;

constexpr qint64 maiorInteiro = std::numeric_limits<qint64>::max();

// The last text read in a column. A column often repeats its text row after row (a unit, a
// source, a name); those rows share one QString instead of allocating each its own copy.
struct TextoAnterior
{
    QByteArrayView bytes;
    QString texto;
};

struct Cabecalho
{
    int maior = 0;
    quint64 argumento = 0; // for floats, their bits
    quint8 info = 0; // the low five bits of the first byte
};

// A cursor over the packet's bytes. Every read checks the bytes left; any failure only says
// "not for this reader".
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes)
        : p(reinterpret_cast<const uchar *>(bytes.data()))
        , fim(p + bytes.size())
    { }

    bool terminou() const { return p == fim; }
    qsizetype restante() const { return fim - p; }

    bool cabecalho(Cabecalho *c);
    bool esperar(int maior, quint64 *argumento);
    bool lista(quint64 tamanho);
    bool inteiro(qint64 min, qint64 max, qint64 *v);
    bool texto(QString *s);
    bool valor(Value *v, int prof, TextoAnterior *anterior = nullptr);
    bool dataset(Dataset *d, int prof);

private:
    const uchar *p;
    const uchar *fim;

    bool fatia(quint64 tamanho, const char **inicio);
    bool textoDoValor(quint64 tamanho, Value *v, TextoAnterior *anterior);
    bool numero(const Cabecalho &c, qint64 *v);
    bool simples(const Cabecalho &c, Value *v);
    bool marcado(quint64 marca, Value *v, int prof);
    bool corpoDataset(Dataset *d, int prof);
    bool campos(QList<FieldDef> *campos, int prof);
    bool campo(FieldDef *c, int prof);
    bool linhas(Dataset *d, int prof);
};

bool Cursor::cabecalho(Cabecalho *c)
{
    if (p == fim)
        return false;
    const uchar b = *p++;
    c->maior = b >> 5;
    c->info = b & 0x1F;
    if (c->info < 24) {
        c->argumento = c->info;
        return true;
    }
    if (c->info > 27) // indefinite lengths and reserved values: the stream reader's case
        return false;
    const int n = 1 << (c->info - 24);
    if (restante() < n)
        return false;
    quint64 a = 0;
    for (int i = 0; i < n; ++i)
        a = (a << 8) | p[i];
    p += n;
    c->argumento = a;
    return true;
}

bool Cursor::esperar(int maior, quint64 *argumento)
{
    Cabecalho c;
    if (!cabecalho(&c) || c.maior != maior)
        return false;
    *argumento = c.argumento;
    return true;
}

bool Cursor::lista(quint64 tamanho)
{
    quint64 n = 0;
    return esperar(maiorLista, &n) && n == tamanho;
}

bool Cursor::numero(const Cabecalho &c, qint64 *v)
{
    if (c.argumento > quint64(maiorInteiro))
        return false;
    *v = c.maior == maiorPositivo ? qint64(c.argumento) : -1 - qint64(c.argumento);
    return true;
}

bool Cursor::inteiro(qint64 min, qint64 max, qint64 *v)
{
    Cabecalho c;
    return cabecalho(&c) && (c.maior == maiorPositivo || c.maior == maiorNegativo) && numero(c, v)
        && *v >= min && *v <= max;
}

bool Cursor::fatia(quint64 tamanho, const char **inicio)
{
    if (tamanho > quint64(restante()))
        return false;
    *inicio = reinterpret_cast<const char *>(p);
    p += tamanho;
    return true;
}

// Qt's decoder gives U+FFFD for every byte sequence that is not UTF-8, where the stream
// reader refuses the text; a text that really holds U+FFFD is left to the stream reader too.
bool utf8(QByteArrayView bytes, QString *s)
{
    *s = QString::fromUtf8(bytes);
    return !s->contains(QChar::ReplacementCharacter);
}

bool Cursor::texto(QString *s)
{
    quint64 n = 0;
    const char *inicio = nullptr;
    return esperar(maiorTexto, &n) && fatia(n, &inicio) && utf8(QByteArrayView(inicio, n), s);
}

bool Cursor::simples(const Cabecalho &c, Value *v)
{
    switch (c.info) {
    case simplesFalso:
    case simplesVerdadeiro:
        *v = c.info == simplesVerdadeiro;
        return true;
    case simplesNulo:
        *v = std::monostate();
        return true;
    case real16: {
        const quint16 bits = quint16(c.argumento);
        *v = double(float(qFromUnaligned<qfloat16>(&bits)));
        return true;
    }
    case real32: {
        float f = 0;
        const quint32 bits = quint32(c.argumento);
        std::memcpy(&f, &bits, sizeof bits);
        *v = double(f);
        return true;
    }
    case real64: {
        double d = 0;
        std::memcpy(&d, &c.argumento, sizeof d);
        *v = d;
        return true;
    }
    default:
        return false;
    }
}

bool Cursor::textoDoValor(quint64 tamanho, Value *v, TextoAnterior *anterior)
{
    const char *inicio = nullptr;
    if (!fatia(tamanho, &inicio))
        return false;
    const QByteArrayView bytes(inicio, qsizetype(tamanho));
    // An empty text is never taken from the cache, whose first entry is a null QString.
    if (anterior && !bytes.isEmpty() && anterior->bytes == bytes) {
        *v = anterior->texto;
        return true;
    }
    QString s;
    if (!utf8(bytes, &s))
        return false;
    if (anterior)
        *anterior = {bytes, s};
    *v = std::move(s);
    return true;
}

bool Cursor::valor(Value *v, int prof, TextoAnterior *anterior)
{
    Cabecalho c;
    if (!cabecalho(&c))
        return false;
    const char *inicio = nullptr;
    switch (c.maior) {
    case maiorPositivo:
    case maiorNegativo: {
        qint64 i = 0;
        if (!numero(c, &i))
            return false;
        *v = i;
        return true;
    }
    case maiorBytes:
        if (!fatia(c.argumento, &inicio))
            return false;
        *v = QByteArray(inicio, qsizetype(c.argumento));
        return true;
    case maiorTexto:
        return textoDoValor(c.argumento, v, anterior);
    case maiorMarca:
        return marcado(c.argumento, v, prof);
    case maiorSimples:
        return simples(c, v);
    default:
        return false;
    }
}

bool Cursor::marcado(quint64 marca, Value *v, int prof)
{
    qint64 a = 0, b = 0;
    switch (marca) {
    case tagDataset: {
        auto d = std::make_shared<Dataset>();
        if (!corpoDataset(d.get(), prof))
            return false;
        *v = std::move(d);
        return true;
    }
    case tagDecimal:
        if (!lista(2) || !inteiro(-maiorEscala, 0, &a)
            || !inteiro(-maiorInteiro - 1, maiorInteiro, &b))
            return false;
        *v = vosk::Decimal {b, int(-a)};
        return true;
    case tagDias:
        if (!inteiro(diasMinimos, diasMaximos, &a))
            return false;
        *v = QDate::fromJulianDay(a + diaJulianoEpoca);
        return true;
    case tagHora:
        if (!inteiro(0, msPorDia - 1, &a))
            return false;
        *v = QTime::fromMSecsSinceStartOfDay(int(a));
        return true;
    case tagDataHora:
        if (!lista(2) || !inteiro(diasMinimos, diasMaximos, &a) || !inteiro(0, msPorDia - 1, &b))
            return false;
        *v = QDateTime(QDate::fromJulianDay(a + diaJulianoEpoca),
            QTime::fromMSecsSinceStartOfDay(int(b)), Qt::UTC);
        return true;
    default:
        return false;
    }
}

bool Cursor::campo(FieldDef *c, int prof)
{
    qint64 tipo = 0, tamanho = 0, escala = 0, flags = 0;
    if (!lista(6) || !texto(&c->name) || !inteiro(0, qint64(FieldType::Dataset), &tipo)
        || !inteiro(0, std::numeric_limits<int>::max(), &tamanho)
        || !inteiro(0, maiorEscala, &escala)
        || !inteiro(0, flagRequired | flagKey | flagReadOnly, &flags)
        || !campos(&c->fields, prof + 1))
        return false;
    preencherCampo(c, tipo, tamanho, escala, flags);
    return true;
}

bool Cursor::campos(QList<FieldDef> *campos, int prof)
{
    quint64 n = 0;
    // A field takes at least seven bytes, so a longer list cannot be in the data.
    if (prof > profundidadeMaxima || !esperar(maiorLista, &n) || n > quint64(restante()) / 7)
        return false;
    campos->clear();
    campos->reserve(qsizetype(n));
    for (quint64 i = 0; i < n; ++i)
        if (!campo(&campos->emplace_back(), prof))
            return false;
    return true;
}

bool Cursor::linhas(Dataset *d, int prof)
{
    quint64 n = 0;
    const quint64 tamanho = quint64(d->fields.size());
    // A row takes its head and at least one byte per value.
    if (!esperar(maiorLista, &n) || n > quint64(restante()) / (tamanho + 1))
        return false;
    d->rows.clear();
    d->rows.reserve(size_t(n));
    std::vector<TextoAnterior> anteriores(size_t(n > 0 ? tamanho : 0));
    for (quint64 i = 0; i < n; ++i) {
        if (!lista(tamanho))
            return false;
        Row &linha = d->rows.emplace_back(size_t(tamanho));
        for (size_t c = 0; c < linha.size(); ++c)
            if (!valor(&linha[c], prof + 1, &anteriores[c]))
                return false;
    }
    return true;
}

bool Cursor::corpoDataset(Dataset *d, int prof)
{
    return prof <= profundidadeMaxima && lista(2) && campos(&d->fields, prof) && linhas(d, prof);
}

bool Cursor::dataset(Dataset *d, int prof)
{
    quint64 marca = 0;
    return esperar(maiorMarca, &marca) && marca == tagDataset && corpoDataset(d, prof);
}

} // namespace

bool readDatasetDirect(QByteArrayView bytes, Dataset *dataset)
{
    Cursor cursor(bytes);
    return cursor.dataset(dataset, 0) && cursor.terminou();
}

} // namespace vosk::packet
