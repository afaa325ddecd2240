#pragma once

#include "standindock.h"

#include <QPointer>

// Stand-in for the Surface properties panel until it is built.
class SurfaceProperties : public StandInDock
{
    Q_OBJECT

public:
    explicit SurfaceProperties(QWidget* parent);
    // The dock the main window made; null before it and after the window is gone.
    static SurfaceProperties* instance() { return current; }

public slots:
    void refreshGUI() {}

signals:
    void surfaceChanged();

private:
    static inline QPointer<SurfaceProperties> current;
};
