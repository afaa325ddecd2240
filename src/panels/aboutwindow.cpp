/*
 * Builds the about box on the first request and hands out that same window from then on. The ok
 * button only closes the dialog, which hides it, so its contents are still there for the next
 * showing.
 */
#include "aboutwindow.h"

#include "script/programversion.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

AboutWindow* AboutWindow::instance()
{
    static AboutWindow* window = new AboutWindow;
    return window;
}

AboutWindow::AboutWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignHCenter);
    setWindowTitle(tr("About Veldrimax"));

    auto* text = new QTextEdit;
    text->setObjectName(QStringLiteral("aboutText"));
    text->setReadOnly(true);
    // Escaped before the line breaks become tags: a "<" in the version text shows as itself, while
    // the <br> added below still works as markup.
    const QString version = versionLines(QStringLiteral("Veldrimax")).toHtmlEscaped();
    text->setHtml(tr("ABOUT_TEXT", "text of about window") + QStringLiteral("<p>")
                  + QString(version).replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                  + QStringLiteral("</p>"));
    layout->addWidget(text);

    auto* buttons = new QHBoxLayout;
    buttons->setAlignment(Qt::AlignHCenter);
    auto* ok = new QPushButton(tr("ok"));
    ok->setMaximumWidth(80);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}
