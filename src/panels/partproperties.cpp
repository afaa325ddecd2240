/*
 * Shows the offset and the counts of one part and writes typed offsets back to it. showPart()
 * keeps the part's id, not a pointer, and fills the boxes with `filling` set; a later change of a
 * box runs writeOffset(), which looks the part up again, records the change in the history and
 * emits partMoved().
 */
#include "partproperties.h"

#include "edit/history.h"
#include "mesh/mesh.h"
#include "mesh/modeltotals.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Returns a reference into `v`, so an assignment through it changes the vector; an axis other than
// 0 or 1 means z.
float& coordinate(Vec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

PartProperties::PartProperties(QWidget* parent) : QWidget(parent)
{
    // One row, each box marked with its axis; the boxes share the dock's width, however
    // narrow (their texts scroll).
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Offset:")));
    const char* names[3] = {"offsetX", "offsetY", "offsetZ"};
    const char* axes[3] = {"x ", "y ", "z "};
    for (int axis = 0; axis < 3; ++axis) {
        auto* box = new QDoubleSpinBox;
        box->setObjectName(QLatin1String(names[axis]));
        box->setPrefix(QLatin1String(axes[axis]));
        box->setRange(-1e9, 1e9);
        box->setDecimals(4);
        // Without tracking, typing 12.5 reports one value when Enter is pressed or the focus
        // leaves, not one for each key.
        box->setKeyboardTracking(false);
        box->setMinimumWidth(48);
        // Ignored lets the box shrink below its text's width, down to the 48 pixels set above.
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, axis](double value) { writeOffset(axis, value); });
        offset[axis] = box;
        row->addWidget(box, 1);
    }
    layout->addLayout(row);
    counts = new QLabel;
    counts->setObjectName(QStringLiteral("partCounts"));
    layout->addWidget(counts);
    showPart(-1);
}

void PartProperties::showPart(int id)
{
    const Mesh* part = id < 0 ? nullptr : Mesh::instance()->getMesh(id);
    // An id without a part counts as no selection, so writeOffset() does nothing for it.
    shown = part ? id : -1;
    filling = true;
    for (int axis = 0; axis < 3; ++axis) {
        offset[axis]->setEnabled(part);
        Vec3 pos = part ? part->pos : Vec3();
        offset[axis]->setValue(double(coordinate(pos, axis)));
    }
    filling = false;
    counts->setText(part ? tr("vertices: %1, triangles: %2, textures: %3")
                               .arg(part->vertex.size())
                               .arg(triangleCount(*part))
                               .arg(textureOwner(*part).tex.size())
                         : QString());
}

// Only the coordinate of the box that changed is written: the others keep their exact values,
// which the boxes show rounded.
void PartProperties::writeOffset(int axis, double value)
{
    Mesh* part = shown < 0 ? nullptr : Mesh::instance()->getMesh(shown);
    if (filling || !part)
        return;
    History::record(
        tr("move part"), [&] { coordinate(part->pos, axis) = float(value); }, offset[axis]);
    emit partMoved();
}
