#include "surfaceproperties.h"

SurfaceProperties* SurfaceProperties::instance()
{
    static SurfaceProperties* panel = new SurfaceProperties;
    return panel;
}

SurfaceProperties::SurfaceProperties() : StandInDock(tr("Surface properties")) {}
