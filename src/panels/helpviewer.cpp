#include "helpviewer.h"

#include "formats/datafolder.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer* HelpViewer::instance()
{
    static HelpViewer* viewer = new HelpViewer;
    return viewer;
}

HelpViewer::HelpViewer()
{
    setWindowTitle(tr("Veldrimax - Help"));
    auto* browser = new QTextBrowser;
    browser->setObjectName(QStringLiteral("helpBrowser"));
    browser->setOpenExternalLinks(true);
    // The page is named relative to the data folder, so a translation can point to its own.
    const QString page = tr("help/en/index.html");
    browser->setSource(QUrl::fromLocalFile(dataFile(page)));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    resize(640, 480);
}
