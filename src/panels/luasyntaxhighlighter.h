#pragma once

#include <QSyntaxHighlighter>

// Colours Lua in the Lua editor, line by line, with seven rules applied in order, each painting
// over the ones before where they overlap: `local`, keywords, an `#include` at the start of a
// line, the unit's names (this, __this, the axes), constants, strings and comments. Strings and
// comments end within their line, and the rules know nothing of each other: two hyphens inside
// a string start a comment. An empty line is left alone.
class LuaSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit LuaSyntaxHighlighter(QTextDocument* parent);

protected:
    void highlightBlock(const QString& text) override;
};
