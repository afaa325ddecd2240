#pragma once

#include "standindock.h"

// Stand-in for the Animation panel until it is built.
class Animation : public StandInDock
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
