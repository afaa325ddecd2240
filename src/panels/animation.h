#pragma once

// Stand-in for the Animation panel: an empty dock with the connections the main window makes.
// Replaced by the real panel.

#include <QDockWidget>

class Animation : public QDockWidget
{
    Q_OBJECT

public:
    static Animation* instance();
    // The "default animation" page is shown.
    bool defaultAnimationActive() const { return true; }
public slots:
    void updateGUI() {}

private:
    Animation();
};
