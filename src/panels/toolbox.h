#pragma once

#include "standindock.h"

#include <QPointer>

// Stand-in for the toolbox panel until it is built.
class ToolBox : public StandInDock
{
    Q_OBJECT

public:
    explicit ToolBox(QWidget* parent);
    // The dock the main window made; null before it and after the window is gone.
    static ToolBox* instance() { return current; }

private:
    static inline QPointer<ToolBox> current;
};
