/*
 * Shows a model's size in five boxes, doubled from model units to file units, and hands it back in
 * model units. display() remembers the exact values in `shown` and fills the boxes; a box the user
 * then changes raises its flag in `edited`. bounds() starts from `shown` and reads just the
 * flagged boxes, so the rest escape the rounding to four decimals.
 */
#include "modelproperties.h"

#include "mesh/mesh.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// S3O files hold twice the editor's lengths.
constexpr double fileScale = 2.0;

// Gives value k in the order of `boxes`: 0 radius, 1 height, 2 to 4 the midpoint's x, y and z. The
// pointer leads into `b`, and k must lie in 0 to 4.
float* field(UnitBounds& b, int k)
{
    float* fields[5] = {&b.radius, &b.height, &b.midpoint.x, &b.midpoint.y, &b.midpoint.z};
    return fields[k];
}

} // namespace

ModelProperties::ModelProperties(Mesh* root, QWidget* parent) : QDialog(parent), model(root)
{
    setWindowTitle(tr("Model properties"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("The unit's size as a game takes it, in S3O file units (twice "
                               "the editor's): the sphere it is hit and selected with, about "
                               "its midpoint, and its height."));
    note->setWordWrap(true);
    layout->addWidget(note);
    form = new QFormLayout;
    layout->addLayout(form);
    boxes[0] = addBox(tr("Radius"), QStringLiteral("radius"));
    boxes[1] = addBox(tr("Height"), QStringLiteral("height"));
    boxes[2] = addBox(tr("Midpoint x"), QStringLiteral("midpointX"));
    boxes[3] = addBox(tr("Midpoint y"), QStringLiteral("midpointY"));
    boxes[4] = addBox(tr("Midpoint z"), QStringLiteral("midpointZ"));
    auto* compute = new QPushButton(tr("Compute from geometry"));
    compute->setObjectName(QStringLiteral("compute"));
    connect(compute, &QPushButton::clicked, this, &ModelProperties::computeFromGeometry);
    layout->addWidget(compute);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // A computed size is just a starting display here: `computed` stays false, so changed() is
    // false until the user acts.
    display(root->unitBounds ? *root->unitBounds : computeUnitBounds(root));
}

QDoubleSpinBox* ModelProperties::addBox(const QString& label, const QString& name)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setDecimals(4);
    // Read before addRow(), so the rows' order numbers the boxes: Radius gets 0, Midpoint z gets
    // 4.
    const int k = form->rowCount();
    // The radius comes first and cannot be negative.
    box->setRange(k == 0 ? 0.0 : -1e7, 1e7);
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, k] { edited[k] = true; });
    form->addRow(label, box);
    return box;
}

void ModelProperties::display(const UnitBounds& values)
{
    shown = values;
    UnitBounds copy = values;
    for (int k = 0; k < 5; ++k) {
        boxes[k]->setValue(double(*field(copy, k)) * fileScale);
        // Cleared after setValue(), whose valueChanged signal has just raised it if the number
        // differed.
        edited[k] = false;
    }
}

void ModelProperties::computeFromGeometry()
{
    display(computeUnitBounds(model));
    // display() has cleared the flags, so this one alone tells changed() about the new size.
    computed = true;
}

bool ModelProperties::changed() const
{
    return computed || std::find(std::begin(edited), std::end(edited), true) != std::end(edited);
}

UnitBounds ModelProperties::bounds() const
{
    UnitBounds chosen = shown;
    for (int k = 0; k < 5; ++k) {
        // A radius typed as 30 comes back as 15 model units.
        if (edited[k])
            *field(chosen, k) = float(boxes[k]->value() / fileScale);
    }
    return chosen;
}
