#pragma once

#include <QPoint>
#include <QSize>

struct Camera;
class Mesh;

// The viewport's mouse actions as steps on the camera, the scene rotation (column-major, as
// the viewport keeps it) and the model. Positions are widget pixels (origin top left) of a
// widget of `size`. Each step returns whether it changed anything. Rays are cast through the
// parts' rest geometry. A step whose eye ray runs parallel to its drag plane is skipped.

// Turns the scene about the model origin as a ball that fills the view would turn under the
// pointer, wherever the drag starts: a drag across the view's width through its middle turns it
// by half a turn, whatever the model's size.
bool trackballDrag(float* sceneMatrix, QSize size, QPoint from, QPoint to);

// Moves the eye so that the point grabbed (on the model, else on the plane through the origin
// facing the eye) stays under the pointer.
bool panDrag(Camera& camera, const float* sceneMatrix, Mesh* root, QSize size, QPoint from,
             QPoint to);

// Moves the part `selection` with its geometry and children by the pointer's motion at the
// depth of the point grabbed.
bool movePartDrag(const Camera& camera, const float* sceneMatrix, Mesh* root, int selection,
                  QSize size, QPoint from, QPoint to);

// Moves the origin of part `selection` by the pointer's motion on the plane through the world
// origin, leaving its vertices and its children where they are.
bool moveOriginDrag(const Camera& camera, const float* sceneMatrix, Mesh* root, int selection,
                    QSize size, QPoint from, QPoint to);

// The ID of the part nearest under the pointer, -1 for none.
int pickPart(const Camera& camera, const float* sceneMatrix, Mesh* root, QSize size, QPoint at);
