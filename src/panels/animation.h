#pragma once

#include "standindock.h"

#include <QPointer>

// Stand-in for the Animation panel until it is built.
class Animation : public StandInDock
{
    Q_OBJECT

public:
    explicit Animation(QWidget* parent);
    // The dock the main window made; null before it and after the window is gone.
    static Animation* instance() { return current; }

signals:
    // The "scripting" page was opened (true) or the "default animation" page (false): what the
    // animation mode plays.
    void scriptPageShown(bool script);

public slots:
    void updateGUI() {}

private:
    static inline QPointer<Animation> current;
};
