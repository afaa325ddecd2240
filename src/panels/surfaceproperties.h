#pragma once

#include "standindock.h"

// Stand-in for the Surface properties panel until it is built.
class SurfaceProperties : public StandInDock
{
    Q_OBJECT

public:
    static SurfaceProperties* instance();

public slots:
    void refreshGUI() {}

signals:
    void surfaceChanged();

private:
    SurfaceProperties();
};
