#pragma once

#include "mesh/unitbounds.h"

#include <QDialog>

class Mesh;
class QDoubleSpinBox;
class QFormLayout;

// "Model > Properties...": the unit's size as a game takes it (radius, height, midpoint) in
// S3O file units, with "Compute from geometry". A value the user leaves alone is given back
// exactly as it was, not as the box rounds it.
class ModelProperties : public QDialog
{
    Q_OBJECT

public:
    ModelProperties(Mesh* model, QWidget* parent = nullptr);

    // The size the dialog holds, in model units.
    UnitBounds bounds() const;
    // Whether a value was edited or computed: a model without a size of its own keeps none
    // (its exports compute one) unless the user gives it one.
    bool changed() const;

    void computeFromGeometry();

private:
    QDoubleSpinBox* addBox(const QString& label, const QString& name);
    void display(const UnitBounds& values);

    Mesh* model;
    UnitBounds shown;         // the values as given, in model units
    QDoubleSpinBox* boxes[5]; // radius, height, midpoint x, y, z, in file units
    bool edited[5] = {};
    bool computed = false;
    QFormLayout* form;
};
