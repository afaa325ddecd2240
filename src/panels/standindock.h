#pragma once

#include <QDockWidget>

// The common ground of the panels not built yet (texture viewer, surface properties, animation,
// toolbox): an empty, hidden dock in the main window with the slots the main window connects.
class StandInDock : public QDockWidget
{
    Q_OBJECT

protected:
    explicit StandInDock(const QString& title);
};
