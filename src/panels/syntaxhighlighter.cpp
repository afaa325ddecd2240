#include "syntaxhighlighter.h"

namespace {

QTextCharFormat foreground(int red, int green, int blue)
{
    QTextCharFormat format;
    format.setForeground(QBrush(QColor(red, green, blue), Qt::SolidPattern));
    return format;
}

// Words are made of the letters and digits of any script, and "\d" is any decimal digit, so
// "inté" holds no "int": program texts are Latin-1.
QRegularExpression pattern(const char* text)
{
    return QRegularExpression(QString::fromLatin1(text),
                              QRegularExpression::UseUnicodePropertiesOption);
}

const QString blockCommentStart = QStringLiteral("/*");
const QString blockCommentEnd = QStringLiteral("*/");
const QString lineCommentStart = QStringLiteral("//");

} // namespace

SyntaxHighlighter::SyntaxHighlighter(QTextDocument* parent)
    : QSyntaxHighlighter(parent), commentFormat(foreground(0, 127, 0))
{
    wordRules = {
        {pattern("\\bvoid\\b|\\bbool\\b|\\bint\\b|\\bfloat\\b|\\bvec2\\b|\\bvec3\\b|\\bvec4\\b"
                 "|\\bbvec2\\b|\\bbvec3\\b|\\bbvec4\\b|\\bivec2\\b|\\bivec3\\b|\\bivec4\\b"
                 "|\\bmat2\\b|\\bmat3\\b|\\bmat4\\b|\\bsampler1D\\b|\\bsampler2D\\b"
                 "|\\bsampler3D\\b|\\bsamplerCube\\b|\\bsampler1DShadow\\b|\\bsampler2DShadow\\b"),
         foreground(127, 0, 127)},
        {pattern("\\bconst\\b|\\buniform\\b|\\bvarying\\b|\\battribute\\b|\\bin\\b|\\bout\\b"
                 "|\\binout\\b"),
         foreground(127, 127, 127)},
        {pattern("\\bstruct\\b|\\bbreak\\b|\\bcontinue\\b|\\bdo\\b|\\bfor\\b|\\bwhile\\b|\\bif\\b"
                 "|\\belse\\b|\\bdiscard\\b|\\breturn\\b"),
         foreground(127, 127, 0)},
        {pattern("\\basm\\b|\\bclass\\b|\\bunion\\b|\\benum\\b|\\btypedef\\b|\\btemplate\\b"
                 "|\\bthis\\b|\\bpacked\\b|\\bgoto\\b|\\bswitch\\b|\\bdefault\\b|\\binline\\b"
                 "|\\bnoinline\\b|\\bvolatile\\b|\\bpublic\\b|\\bstatic\\b|\\bextern\\b"
                 "|\\bexternal\\b|\\binterface\\b|\\blong\\b|\\bshort\\b|\\bdouble\\b|\\bhalf\\b"
                 "|\\bfixed\\b|\\bunsigned\\b|\\binput\\b|\\boutput\\b|\\bhvec2\\b|\\bhvec3\\b"
                 "|\\bhvec4\\b|\\bdvec2\\b|\\bdvec3\\b|\\bdvec4\\b|\\bfvec2\\b|\\bfvec3\\b"
                 "|\\bfvec4\\b|\\bsizeof\\b|\\bcast\\b|\\busing\\b|\\bnamespace\\b"
                 "|\\bsampler2DRect\\b|\\bsampler3DRect\\b|\\bsampler2DRectShadow\\b"),
         foreground(255, 0, 0)},
        // Where several directives match at one place the longest is coloured ("#define",
        // not its "#"); the engine takes the first alternative that matches, so the lone "#"
        // comes last. "\b" before "#" asks for a letter or digit just before it.
        {pattern("\\b#define\\b|\\b#undef\\b|\\b#if\\b|\\b#ifdef\\b|\\b#ifndef\\b|\\b#else\\b"
                 "|\\b#elif\\b|\\b#endif\\b|\\b#error\\b|\\b#pragma\\b|\\b#extension\\b"
                 "|\\b#version\\b|\\b#line\\b|\\b#\\b"),
         foreground(0, 0, 127)},
        {pattern("\\btrue\\b|\\bfalse\\b|\\b\\d+\\b|\\b0x\\d+\\b|\\b0X\\d+\\b"),
         foreground(0, 0, 127)},
    };
}

void SyntaxHighlighter::highlightBlock(const QString& text)
{
    if (text.isEmpty())
        return;
    for (const WordRule& rule : wordRules) {
        for (auto matches = rule.pattern.globalMatch(text); matches.hasNext();) {
            const QRegularExpressionMatch match = matches.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
        }
    }
    highlightBlockComments(text);
    highlightLineComments(text);
}

// The end of a comment is looked for from the start of its "/*", so "/*/" opens and closes one.
void SyntaxHighlighter::highlightBlockComments(const QString& text)
{
    setCurrentBlockState(0);
    qsizetype start = previousBlockState() == 1 ? 0 : text.indexOf(blockCommentStart);
    while (start >= 0) {
        const qsizetype end = text.indexOf(blockCommentEnd, start);
        qsizetype length;
        if (end < 0) {
            setCurrentBlockState(1);
            length = text.size() - start;
        } else {
            length = end - start + blockCommentEnd.size();
        }
        setFormat(int(start), int(length), commentFormat);
        start = text.indexOf(blockCommentStart, start + length);
    }
}

void SyntaxHighlighter::highlightLineComments(const QString& text)
{
    const qsizetype start = text.indexOf(lineCommentStart);
    if (start >= 0)
        setFormat(int(start), int(text.size() - start), commentFormat);
}
