#pragma once

// Stand-in for the Surface properties panel: an empty dock with the connections the main window makes.
// Replaced by the real panel.

#include <QDockWidget>

class SurfaceProperties : public QDockWidget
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
