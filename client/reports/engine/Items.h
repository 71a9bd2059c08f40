#pragma once

#include "client/reports/engine/Document.h"
#include "core/Formatos.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QTextDocument;

namespace vosk::reports {

class Band;
class DataSource;
class Group;
class Section;

// Something a band prints. Positions and sizes in millimetres from the band's top-left corner;
// the band's code (Band::beforePrint, Item::beforePrint) may change any member for the row
// about to print, and the change stays until code changes it again.
class Item
{
public:
    virtual ~Item() = default;

    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    // Grows and shrinks with its band (a row's background shape, a column rule).
    bool stretchWithBand = false;
    std::function<void(Item &)> beforePrint;

    Band *band() const { return m_band; }

protected:
    Item() = default;

private:
    friend class Band;
    Band *m_band = nullptr;
};

// Text: a caption (`text`), or a field of a data source (`field`), printed through
// `displayFormat`. With `wordWrap` it breaks into lines on its width; with `stretch` its height
// grows with the lines, and the band with it (a memo).
class Text : public Item
{
public:
    QString text;
    QString field;
    DataSource *source = nullptr; // the section's when empty
    QString displayFormat;
    QFont font {QStringLiteral("Courier New"), 8};
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    Align align = Align::Left;
    bool wordWrap = false;
    bool stretch = false;
    bool blankWhenZero = false;
    // Turns the text read from the field (or the caption) into the text printed.
    std::function<void(QString &)> onGetText;

    // `displayFormat` read as a number mask: read once, again only after the format changed.
    const MascaraNumero &numberMask()
    {
        if (m_numberMask.texto() != displayFormat)
            m_numberMask = MascaraNumero(displayFormat);
        return m_numberMask;
    }

private:
    MascaraNumero m_numberMask;
};

// Sums and counts over the rows of a group (or of the whole section when `resetGroup` is
// empty). Printed like a field; `value()` gives the figure to code.
class Calc : public Text
{
public:
    enum class Kind : quint8 { Sum, Count, Minimum, Maximum, Average };
    Kind kind = Kind::Sum;
    Group *resetGroup = nullptr;

    QVariant value() const;
    void reset();
    void accumulate(const QVariant &fieldValue); // called by the report for each row

private:
    qint64 m_count = 0;
    bool m_exact = true; // every value so far was an exact decimal or an integer
    qint64 m_units = 0; // the exact sum, at m_scale
    int m_scale = 0;
    double m_sum = 0;
    QVariant m_extreme;
};

// The report's variables: print date and time, page number, page count and "Página N de M".
class SystemVariable : public Text
{
public:
    enum class Kind : quint8 {
        PrintDate,
        PrintTime,
        PrintDateTime,
        PageNumber,
        PageCount,
        PageNoDesc,
    };
    Kind kind = Kind::PageNoDesc;
};

// A rectangle, rounded rectangle or ellipse.
class Shape : public Item
{
public:
    enum class Kind : quint8 { Rectangle, RoundRect, Ellipse };
    Kind kind = Kind::Rectangle;
    QColor brush; // invalid: not filled
    QColor pen = Qt::black; // invalid: no border
    double penWidth = 0; // mm; 0: the thinnest line
    double radius = 2; // rounded rectangles
};

// A straight line along the top (horizontal) or the left side (vertical) of its box.
class Line : public Item
{
public:
    bool vertical = false;
    QColor color = Qt::black;
    double penWidth = 0;
};

// A picture: a blob field holding an image (BMP, JPEG, PNG), a file, or an image given by
// code. Scaled into its box keeping its proportions (or stretched), centred when asked.
class Image : public Item
{
public:
    QString field;
    DataSource *source = nullptr;
    QString fileName; // a JPEG or other image file
    QImage image;
    bool stretch = true; // scaled into the box; otherwise drawn at its own size
    bool keepAspectRatio = true;
    bool center = false;

    // The picture for the row: decoded once per distinct blob.
    QImage picture(const QVariant &blob);

private:
    QByteArray m_lastBlob;
    QImage m_lastPicture;
    QString m_lastFile;
};

// Reads stored rich text into a document; without one the engine reads it with the system's
// RTF reader (client/widgets/Rtf.h), formatting and all.
using RtfReader = std::function<void(const QByteArray &rtf, QTextDocument &document)>;

// Stored rich text (RTF) from a field or given by code. Grows with its text like a memo.
class RichText : public Item
{
public:
    QString field;
    DataSource *source = nullptr;
    QByteArray rtf;
    QFont font {QStringLiteral("Courier New"), 8};
    bool stretch = true;
    RtfReader reader; // empty: the system's RTF reader
};

// A report inside a band: its own data source, title, groups, detail and summary, printed
// where it stands, its rows flowing over as many pages as they need. Several may stand at one
// place: the band's code shows the one the row needs; hidden ones take no room.
class SubReport : public Item
{
public:
    SubReport();
    ~SubReport() override;
    Section &section() { return *m_section; }

private:
    std::unique_ptr<Section> m_section;
};

} // namespace vosk::reports
