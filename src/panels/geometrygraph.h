#pragma once

// Stand-in for the Geometry Graph panel: an empty dock with the connections the main window makes.
// Replaced by the real panel.

#include <QDockWidget>

class GeometryGraph : public QDockWidget
{
    Q_OBJECT

public:
    static GeometryGraph* instance();

public slots:
    void refreshTree() {}
    void updateSelectionID(int) {}

signals:
    void objectSelected(int);

private:
    GeometryGraph();
};
