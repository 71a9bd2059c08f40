#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace vosk::reports::pdf {

// A TrueType face as a PDF file embeds it: at the end it is written with the glyphs used only,
// their widths and the characters they stand for, so a reader copies and searches the text.
class EmbeddedFont
{
public:
    // Null when the font cannot be written this way (no TrueType outlines, a style the
    // painter makes up, an effect drawn over the text).
    static std::unique_ptr<EmbeddedFont> of(const QFont &font);
    // What tells faces apart, whatever their size.
    static QString key(const QRawFont &raw);
    QString key() const { return key(m_raw); }

    // The glyph of a character, noted as used; 0 when the face has none.
    quint32 glyph(QChar c);
    // The glyph's advance as the file's widths give it, in thousandths of the em.
    int width(quint32 glyph);

    // The face's objects, numbered from `firstObject` on (the first is the font itself).
    struct Object
    {
        QByteArray dictionary;
        QByteArray stream; // empty: no stream
        bool compress = false;
    };
    std::vector<Object> objects(int firstObject) const;

private:
    explicit EmbeddedFont(const QRawFont &raw);
    QByteArray name() const;
    QByteArray widths() const;
    QByteArray toUnicode() const;
    QByteArray subset() const;

    QRawFont m_raw;
    std::vector<quint32> m_glyphOf; // by UTF-16 unit; 0xFFFFFFFF: not looked up yet
    std::map<quint32, QChar> m_used; // glyph -> the character it was first used for
    QHash<quint32, int> m_widths;
};

// A face at one size, as the page model's texts use it: each character's glyph followed by the
// step that puts the next glyph where the painter's layout puts it.
class SizedFont
{
public:
    SizedFont(const QFont &unitFont, EmbeddedFont &face, int faceIndex);

    const QFont font;
    const int face;
    double ascent = 0; // units: the painter's line ascent, by which it places the glyphs
    // Units added to every glyph's step (the file's character spacing): what a fixed-pitch
    // face's glyphs all need, so each carries no step of its own.
    double spacing = 0;

    // The text as the elements of a TJ array; false when a character is not in the face or
    // needs shaping.
    bool encode(const QString &text, QByteArray &out);

private:
    QByteArray element(QChar c);
    double step(quint32 glyph, QChar c); // thousandths; NaN when the layout has no advance

    double m_commonStep = 0; // thousandths, given by `spacing`

    EmbeddedFont &m_face;
    std::vector<QByteArray> m_elements; // by UTF-16 unit; empty: not made yet
};

} // namespace vosk::reports::pdf
