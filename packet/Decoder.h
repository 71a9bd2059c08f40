#pragma once

// Internal to packet/: the one reader of the CBOR packet form (docs/packets.md). It reads
// straight from the bytes, with every step bounds-checked: untrusted input gives false and a
// message for the user, "Pacote de dados inválido: ...", never an exception or a crash.

#include "packet/Packet.h"
#include "packet/Table.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

namespace vosk::packet {

class Decoder
{
public:
    explicit Decoder(QByteArrayView bytes);

    QString error;

    bool atEnd() const { return m_p == m_end; }
    qsizetype offset() const { return m_p - m_begin; }
    // False with "dados após o fim do pacote" when bytes are left.
    bool finished();

    bool value(Value *v, int depth);
    bool table(Table *t, int depth);
    bool delta(Delta *d, int depth);
    bool params(Params *p);

    // The parts of a dataset read in pieces (TableReader): the head up to the rows' list,
    // then rows until the bytes end. A piece may end between two rows of a nested dataset
    // whose rows' list is of indefinite length, at any depth: the datasets left open, with the
    // rows they are values of, go on in the next piece.
    struct Filler;
    struct Open;
    struct Rows
    {
        Rows();
        ~Rows();
        bool indefinite = false;
        quint64 left = 0; // rows still to come, for a list of known length
        bool ended = false; // the list is complete
        bool openDataset = false; // the dataset's own list, indefinite, awaits its break
        std::unique_ptr<Filler> filler; // kept from piece to piece: texts shared across them
        // Outermost first: the top-level row being read, then each nested dataset left open.
        std::vector<Open> open;
    };
    bool tableHead(Table *t, Rows *rows, int depth);
    // Rows until the bytes or the list end.
    bool someRows(Table *t, Rows *rows, int depth);

    struct Head
    {
        int major = 0;
        quint8 info = 0; // the low five bits of the first byte
        quint64 argument = 0; // length, count, value, tag, or a float's bits
        bool indefinite() const { return info == 31; }
    };

private:
    struct Sequence
    {
        bool indefinite = false;
        quint64 left = 0;
        quint64 seen = 0;
    };

    bool fail(const QString &detail);
    bool endedBefore(const char *what);
    bool head(Head *h, const char *what);
    bool longHead(Head *h, const char *what);
    bool peekBreak();
    // `here` false: the list's items are not all in these bytes (a head read on its own).
    bool enter(Sequence *s, const char *what, bool here = true);
    void reserveRows(Table *t, const Sequence &rows) const;
    bool next(Sequence &s, const char *what);
    bool close(Sequence &s, const char *what);
    bool expectItems(Sequence &s, int n, const char *what);
    bool integer(qint64 *v, const char *what);
    bool integerIn(qint64 min, qint64 max, qint64 *v, const char *what);
    bool integerOf(const Head &h, qint64 *v, const char *what);
    bool stringBytes(const Head &h, QByteArray *gathered, QByteArrayView *bytes, const char *what);
    bool text(QString *s, const char *what);
    bool textOf(const Head &h, QString *s, const char *what);
    bool checkDepth(int depth);
    bool tag(quint64 expected, const char *what);
    bool taggedValue(quint64 tag, Value *v, int depth);
    bool decimal(qint64 *units, int *scale);
    bool moment(qint64 *days, qint64 *ms);
    struct KnownFields;
    bool tableBody(Table *t, int depth, Filler *parent = nullptr, int column = 0);
    bool fields(QList<FieldDef> *fields, int depth);
    bool fieldsAsBefore(QList<FieldDef> *fields, int depth, KnownFields *known);
    bool field(FieldDef *f, int depth);
    bool row(Filler &f, int depth);
    bool restOfRow(Filler &f, Sequence &s, int column, int depth);
    bool restOfRows(
        Table *t, Filler &f, Sequence &rows, Sequence &dataset, int depth, bool canStop);
    void leftOpen(Table *t, Filler &f, const Sequence &rows, const Sequence &dataset, int depth);
    bool resume(std::vector<Open> &open, size_t i);
    bool stoppedIn(Rows *rows);
    bool cell(Filler &f, int column, int depth);
    struct DeltaCells;
    bool deltaValue(Value *v, qsizetype field, int depth, DeltaCells &cells);
    bool valueRow(Row *row, qsizetype size, int depth, const char *what, DeltaCells &cells,
        const Row *original);
    bool changedFlags(Sequence &c, qsizetype fields, std::vector<bool> *changed);
    bool deltaRow(DeltaRow *row, const QList<FieldDef> &fields, int depth, DeltaCells &cells);
    bool details(DeltaRow *row, const QList<FieldDef> &fields, int depth);
    bool simple(const Head &h, Value *v);

    const uchar *m_begin;
    const uchar *m_p;
    const uchar *m_end;
    // Reading pieces: a nested dataset may stop between two rows (`m_stopped`, innermost first).
    bool m_canStop = false;
    bool m_stopping = false;
    std::vector<Open> m_stopped;
};

// A dataset left open where a piece ended, and the row of it being read when a dataset nested
// in the row was left open.
struct Decoder::Open
{
    std::unique_ptr<Table> table; // a nested dataset's own, for its parent's cell
    Table *t = nullptr;
    Filler *filler = nullptr;
    Sequence rows;
    Sequence dataset; // the list of fields and rows
    int depth = 0;
    bool inRow = false;
    Sequence row;
    int column = 0; // the cell the nested dataset left open belongs to
};

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF).
bool validUtf8(QByteArrayView bytes);

} // namespace vosk::packet
