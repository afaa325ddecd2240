#pragma once

#include <QDockWidget>

// The common ground of the panels not built yet (surface properties): an empty, hidden dock,
// put in the main window's right area by the main window, with the slots the main window
// connects.
class StandInDock : public QDockWidget
{
    Q_OBJECT

protected:
    StandInDock(const QString& title, QWidget* parent);
};
