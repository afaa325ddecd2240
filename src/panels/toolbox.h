#pragma once

#include <QDockWidget>
#include <QPointer>

// The dock with a palette of shape tools: a page "Shape" of seven checkable tool buttons laid
// out by a FlowLayout, at most one of them down at a time. The tools do nothing yet: choosing
// one only changes which button is down.
class ToolBox : public QDockWidget
{
    Q_OBJECT

public:
    explicit ToolBox(QWidget* parent);
    // The dock the main window made; null before it and after the window is gone.
    static ToolBox* instance() { return current; }

private:
    static inline QPointer<ToolBox> current;
};
