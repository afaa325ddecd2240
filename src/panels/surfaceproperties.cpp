#include "surfaceproperties.h"

SurfaceProperties::SurfaceProperties(QWidget* parent)
    : StandInDock(tr("Surface properties"), parent)
{
    current = this;
}
