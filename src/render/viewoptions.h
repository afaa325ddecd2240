#pragma once

#include <QColor>

// How the viewport draws the scene, apart from the model itself: chosen in the View menu and
// kept in the settings by the main window.
struct ViewOptions
{
    enum class Surfaces
    {
        Solid,
        Wireframe,
        WireframeOverSolid
    };

    Surfaces surfaces = Surfaces::Solid;
    bool grid = true;
    // The unit's sphere (about its midpoint) and midpoint, as a game takes them.
    bool unitBounds = false;
    QColor background = Qt::black;
    // The colour of the team that owns the unit, where the game-look programs mix it in: every
    // part's GLSL program is given it as the uniform `vec3 teamColour` when drawn.
    QColor teamColour = QColor::fromRgbF(0.2f, 0.4f, 0.8f);

    bool operator==(const ViewOptions& o) const
    {
        return surfaces == o.surfaces && grid == o.grid && unitBounds == o.unitBounds
            && background == o.background && teamColour == o.teamColour;
    }
};
