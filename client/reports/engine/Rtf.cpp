#include "client/reports/engine/Rtf.h"

#include "core/Win1252.h"

#include <QStringList>

#include <cctype>

namespace vosk::reports {

namespace {

// Destinations whose text is not part of the document.
bool skippedDestination(const QString &word)
{
    static const QStringList names = {QStringLiteral("fonttbl"), QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"),
        QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("object"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
        QStringLiteral("generator"), QStringLiteral("themedata"), QStringLiteral("datastore"),
        QStringLiteral("latentstyles"), QStringLiteral("rsidtbl"), QStringLiteral("xmlnstbl")};
    // Matches exact, case-sensitive names only.
    return names.contains(word);
}

struct State
{
    bool skip = false;
    int ucSkip = 1; // characters that follow a \u as its plain-text stand-in
};

} // namespace

QString rtfToPlainText(const QByteArray &rtf)
{
    // Leading whitespace is ignored when recognising RTF; anything else is decoded whole.
    if (!rtf.trimmed().startsWith("{\\rtf"))
        return DeWin1252(rtf);
    QString out;
    // The bottom state is never popped (see the '}' case), so an unbalanced '}' cannot empty the
    // stack.
    QList<State> stack {State {}};
    // This count is shared across groups rather than kept per group, so a '{' or '}' does not
    // reset it.
    int pendingSkip = 0; // stand-in characters still to drop after a \u
    QByteArray bytes; // \'xx characters gathered, decoded together
    const auto flushBytes = [&] {
        if (!bytes.isEmpty() && !stack.last().skip)
            out += DeWin1252(bytes);
        bytes.clear();
    };
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n;) {
        const char c = rtf.at(i);
        if (c == '{') {
            flushBytes();
            // A nested group inherits its parent's skip flag, so everything inside a skipped
            // destination stays skipped.
            stack.append(stack.last());
            ++i;
            continue;
        }
        if (c == '}') {
            flushBytes();
            if (stack.size() > 1)
                stack.removeLast();
            ++i;
            continue;
        }
        // Raw line breaks in RTF are not text; only \par and \line make lines.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (pendingSkip > 0) {
                --pendingSkip;
            } else if (!stack.last().skip) {
                flushBytes();
                // The byte waits in `bytes` so that it is decoded together with any \'xx bytes
                // that follow.
                bytes.append(c);
            }
            ++i;
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n)
            break;
        const char s = rtf.at(i);
        if (s == '\'') {
            const QByteArray hex = rtf.mid(i + 1, 2);
            i += 3;
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            bool valid = false;
            const int code = hex.toInt(&valid, 16);
            if (valid && !stack.last().skip)
                bytes.append(char(code));
            continue;
        }
        if (s == '*') {
            // \* marks a destination to ignore, so the rest of its group is skipped.
            stack.last().skip = true;
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(s))) {
            flushBytes();
            // Escaped braces and backslashes are kept literally, \~ becomes a no-break space, and
            // any other control symbol produces nothing.
            if (!stack.last().skip && (s == '\\' || s == '{' || s == '}'))
                out += QLatin1Char(s);
            else if (!stack.last().skip && s == '~')
                out += QChar(0xA0);
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf.at(j))))
            ++j;
        const QString word = QString::fromLatin1(rtf.mid(i, j - i));
        qsizetype k = j;
        if (k < n && (rtf.at(k) == '-' || std::isdigit(static_cast<unsigned char>(rtf.at(k))))) {
            ++k;
            while (k < n && std::isdigit(static_cast<unsigned char>(rtf.at(k))))
                ++k;
        }
        const QByteArray param = rtf.mid(j, k - j);
        // One space after a control word only delimits it and is not text.
        if (k < n && rtf.at(k) == ' ')
            ++k;
        i = k;
        flushBytes();
        State &st = stack.last();
        if (skippedDestination(word)) {
            st.skip = true;
        } else if (word == QLatin1String("uc")) {
            st.ucSkip = param.toInt();
        } else if (word == QLatin1String("u")) {
            int code = param.toInt();
            if (code < 0)
                code += 65536;
            if (!st.skip)
                out += QChar(char16_t(code));
            pendingSkip = st.ucSkip;
        } else if (st.skip) {
            continue;
        } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
            out += QLatin1Char('\n');
        } else if (word == QLatin1String("tab")) {
            out += QLatin1Char(' ');
        } else if (word == QLatin1String("emdash")) {
            out += QChar(0x2014);
        } else if (word == QLatin1String("endash")) {
            out += QChar(0x2013);
        } else if (word == QLatin1String("bullet")) {
            out += QChar(0x2022);
        }
    }
    flushBytes();
    // A final \par would otherwise leave a trailing empty line.
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace vosk::reports
