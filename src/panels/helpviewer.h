#pragma once

#include <QWidget>

class QTextBrowser;

// The help window: the HTML pages under help/ of the data folder.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    static HelpViewer* instance();

private:
    HelpViewer();
};
