#include "luasyntaxhighlighter.h"

#include <QPen>
#include <QRegularExpression>

namespace {

QTextCharFormat foreground(int red, int green, int blue)
{
    QTextCharFormat format;
    format.setForeground(QBrush(QColor(red, green, blue), Qt::SolidPattern));
    return format;
}

// The glyphs keep the default colour and get an outline of this colour.
QTextCharFormat outline(int red, int green, int blue)
{
    QTextCharFormat format;
    format.setTextOutline(QPen(QColor(red, green, blue), 1.0));
    return format;
}

// Words are made of the letters, digits and marks of any script and the underscore, and "\d"
// is any decimal digit.
QRegularExpression pattern(const char* text)
{
    return QRegularExpression(QString::fromLatin1(text),
                              QRegularExpression::UseUnicodePropertiesOption);
}

struct WordRule
{
    QRegularExpression pattern;
    QTextCharFormat format;
};

const std::vector<WordRule>& wordRules()
{
    static const std::vector<WordRule> rules = {
        {pattern("\\blocal\\b"), foreground(127, 0, 0)},
        {pattern("\\bdo\\b|\\bend\\b|\\brepeat\\b|\\buntil\\b|\\bif\\b|\\bthen\\b|\\belse\\b"
                 "|\\belseif\\b|\\bfor\\b|\\bfunction\\b|\\breturn\\b|\\bbreak\\b|\\band\\b"
                 "|\\bor\\b|\\bnot\\b|\\bin\\b"),
         outline(127, 127, 0)},
        {pattern("^#include\\b"), outline(0, 0, 127)},
        {pattern("\\bthis\\b|\\b__this\\b|\\bthis\\.|\\bthis:|\\b__this\\.|\\b__this:"
                 "|\\bx_axis\\b|\\by_axis\\b|\\bz_axis\\b"),
         outline(127, 0, 0)},
        {pattern("\\btrue\\b|\\bfalse\\b|\\bnil\\b|\\b\\d+\\b|\\b0x\\d+\\b|\\b0X\\d+\\b"),
         outline(0, 0, 127)},
    };
    return rules;
}

// A span runs from a match of `start` to the end of the first match of `end` searched from
// that same place, or to the end of the line.
struct SpanRule
{
    QRegularExpression start;
    QRegularExpression end;
    QTextCharFormat format;
};

const std::vector<SpanRule>& spanRules()
{
    static const std::vector<SpanRule> rules = {
        {pattern("\""), pattern("[^\"]\""), foreground(0, 127, 0)},
        // A line never holds a line end: a comment runs to the end of its line.
        {pattern("--"), pattern("\\n"), outline(127, 127, 127)},
    };
    return rules;
}

} // namespace

LuaSyntaxHighlighter::LuaSyntaxHighlighter(QTextDocument* parent) : QSyntaxHighlighter(parent) {}

void LuaSyntaxHighlighter::highlightBlock(const QString& text)
{
    if (text.isEmpty())
        return;
    for (const WordRule& rule : wordRules()) {
        for (auto matches = rule.pattern.globalMatch(text); matches.hasNext();) {
            const QRegularExpressionMatch match = matches.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
        }
    }
    for (const SpanRule& rule : spanRules()) {
        for (qsizetype start = text.indexOf(rule.start); start >= 0;) {
            const QRegularExpressionMatch end = rule.end.match(text, start);
            const qsizetype stop = end.hasMatch() ? end.capturedEnd() : text.size();
            setFormat(int(start), int(stop - start), rule.format);
            start = text.indexOf(rule.start, stop);
        }
    }
}
