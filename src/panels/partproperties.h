#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QLabel;

// The selected part's offset from its parent (x, y, z), which the user can type (each box one
// step of the history while it keeps the focus), and what the part holds: its vertices,
// triangles and the textures it draws with. Shown below the geometry graph's tree.
class PartProperties : public QWidget
{
    Q_OBJECT

public:
    explicit PartProperties(QWidget* parent = nullptr);

public slots:
    // Shows part `id` (-1: none, the boxes disabled and empty), read afresh from the model.
    void showPart(int id);

signals:
    // The offset was edited: the viewport must redraw.
    void partMoved();

private:
    void writeOffset(int axis, double value);

    int shown = -1;
    // Set while the boxes are filled from the model, whose values they must not write back.
    bool filling = false;
    QDoubleSpinBox* offset[3] = {};
    QLabel* counts = nullptr;
};
