#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <vector>

// Colours GLSL in a program editor: types, qualifiers, flow control, reserved words,
// preprocessor words and constants, then block comments (carried from line to line in the
// block state: 1 inside a comment, 0 outside) and line comments. Later rules paint over earlier
// ones. An empty line is left alone, state included, so it ends a comment it stands in.
class SyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit SyntaxHighlighter(QTextDocument* parent);

protected:
    void highlightBlock(const QString& text) override;

private:
    struct WordRule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };

    void highlightBlockComments(const QString& text);
    void highlightLineComments(const QString& text);

    std::vector<WordRule> wordRules;
    QTextCharFormat commentFormat;
};
