#pragma once

// Stand-in for the toolbox panel: an empty dock with the connections the main window makes.
// Replaced by the real panel.

#include <QDockWidget>

class ToolBox : public QDockWidget
{
    Q_OBJECT

public:
    static ToolBox* instance();


private:
    ToolBox();
};
