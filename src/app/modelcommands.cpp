/*
 * Carries out the commands that create shapes and that mirror, flip, scale or set the properties
 * of the model. Each asks for its numbers first, if it needs any, and then changes the model
 * inside a function given to History::record() under a translated step name. A change made outside
 * that function would not belong to the step. The new shapes share addShape(), which attaches them
 * to the selected part; the other commands end by redrawing the viewport.
 */
#include "mainwindow.h"

#include "edit/commands.h"
#include "edit/history.h"
#include "mesh/mesh.h"
#include "mesh/primitives.h"
#include "mesh/transform.h"
#include "panels/modelproperties.h"
#include "render/gfx.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// Looks the selection up afresh on each call and can give null, which scale() tests for. Call it
// inside the recorded step rather than keeping the pointer while a dialog is open.
Mesh* selectedPart()
{
    return Mesh::instance()->getMesh(Gfx::instance()->selection());
}

double askReal(QWidget* parent, const QString& title, const QString& label, double value)
{
    // A cancelled dialog gives back `value`, and the command goes on with it. Six decimals take
    // the factors modders type (0.25, 0.0254 for inches to metres).
    return QInputDialog::getDouble(parent, title, label, value, -2147483647, 2147483647, 6);
}

// The least value accepted is 2, so a default computed by a caller must not fall below it. Cancel
// gives back `value`, as in askReal().
int askInteger(QWidget* parent, const QString& title, const QString& label, int value)
{
    return QInputDialog::getInt(parent, title, label, value, 2, 2147483647, 1);
}

// No is the default button, and any answer other than Yes leaves the shape open.
bool askCapped(QWidget* parent, const QString& question)
{
    return QMessageBox::question(parent, question, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

// A shape too large to build is refused before anything changes.
void addShape(MainWindow* window, std::unique_ptr<Mesh> part, const QString& step)
{
    // A null `part` means the shape was refused, and no step is recorded. Otherwise the lambda
    // moves the shape out of `part`, which it holds by reference, so it has to run once and before
    // addShape() returns.
    if (part)
        History::record(step, [&part] { attachShape(selectedPart(), std::move(part)); });
    else
        window->setStatusBarMessage(MainWindow::tr("The shape is too large to be built"));
    window->refreshAndRedraw();
}

} // namespace

void MainWindow::createCube()
{
    const double size = askReal(this, tr("Cube size"), tr("Cube size:"), 1.0);
    addShape(this, makeCube(float(size)), tr("create cube"));
}

void MainWindow::createSphere()
{
    const double radius = askReal(this, tr("Sphere radius"), tr("Sphere radius:"), 1.0);
    const int horizontal = askInteger(this, tr("Sphere horizontal resolution"),
                                      tr("Sphere horizontal resolution:"), 10);
    // Suggests half the horizontal number: 10 gives 5. For 3 the integer division gives 1, which
    // is raised to 2, the least that askInteger() takes.
    const int vertical = askInteger(this, tr("Sphere vertical resolution"),
                                    tr("Sphere vertical resolution:"), std::max(2, horizontal / 2));
    addShape(this, makeSphere(float(radius), horizontal, vertical), tr("create sphere"));
}

void MainWindow::createCylinder()
{
    const double radius = askReal(this, tr("Cylinder radius"), tr("Cylinder radius:"), 1.0);
    const double height = askReal(this, tr("Cylinder height"), tr("Cylinder height:"), 1.0);
    const int segments = askInteger(this, tr("Cylinder details"), tr("Cylinder details:"), 5);
    const bool capped = askCapped(this, tr("Cylinder capped ?"));
    addShape(this, makeCylinder(float(radius), float(height), segments, capped),
             tr("create cylinder"));
}

void MainWindow::createCone()
{
    const double radius = askReal(this, tr("Cone radius"), tr("Cone radius:"), 1.0);
    const double height = askReal(this, tr("Cone height"), tr("Cone height:"), 1.0);
    const int segments = askInteger(this, tr("Cone details"), tr("Cone details:"), 5);
    const bool capped = askCapped(this, tr("Cone capped ?"));
    addShape(this, makeCone(float(radius), float(height), segments, capped), tr("create cone"));
}

void MainWindow::createTorus()
{
    const double big = askReal(this, tr("Torus big radius"), tr("Torus big radius:"), 1.0);
    // The suggestion follows the answer just given: a big radius of 3 offers 1.5.
    const double small =
        askReal(this, tr("Torus small radius"), tr("Torus small radius:"), 0.5 * big);
    const int bigResolution =
        askInteger(this, tr("Torus big resolution"), tr("Torus resolution of big circle:"), 10);
    const int smallResolution =
        askInteger(this, tr("Torus small resolution"), tr("Torus resolution of small circle:"),
                   std::max(2, bigResolution / 2));
    addShape(this, makeTorus(float(big), float(small), bigResolution, smallResolution),
             tr("create torus"));
}

void MainWindow::createEmpty()
{
    addShape(this, makeEmpty(), tr("create empty"));
}

void MainWindow::mirrorX()
{
    // Only the viewport is redrawn here, as for the other mirrors and the flips;
    // refreshAndRedraw(), used for new shapes, also refreshes the geometry graph.
    History::record(tr("mirror X"), [] { mirrorParts(selectedPart(), Axis::X); });
    Gfx::instance()->updateGL();
}

void MainWindow::mirrorY()
{
    History::record(tr("mirror Y"), [] { mirrorParts(selectedPart(), Axis::Y); });
    Gfx::instance()->updateGL();
}

void MainWindow::mirrorZ()
{
    History::record(tr("mirror Z"), [] { mirrorParts(selectedPart(), Axis::Z); });
    Gfx::instance()->updateGL();
}

void MainWindow::flipXY()
{
    History::record(tr("flip X<>Y"), [] { flipParts(selectedPart(), Axis::X, Axis::Y); });
    Gfx::instance()->updateGL();
}

void MainWindow::flipYZ()
{
    History::record(tr("flip Y<>Z"), [] { flipParts(selectedPart(), Axis::Y, Axis::Z); });
    Gfx::instance()->updateGL();
}

void MainWindow::flipXZ()
{
    History::record(tr("flip X<>Z"), [] { flipParts(selectedPart(), Axis::X, Axis::Z); });
    Gfx::instance()->updateGL();
}

void MainWindow::modelProperties()
{
    ModelProperties dialog(Mesh::instance(), this);
    // Cancel, or OK with nothing altered, leaves before record(), so neither adds an undo step.
    if (dialog.exec() != QDialog::Accepted || !dialog.changed())
        return;
    const UnitBounds chosen = dialog.bounds();
    History::record(tr("model properties"), [&] { Mesh::instance()->unitBounds = chosen; });
    Gfx::instance()->updateGL();
}

void MainWindow::scale()
{
    // Without a selection no dialog opens and no step is recorded. Cancel gives the factor 1.0,
    // and the step is still recorded with it.
    if (selectedPart()) {
        const double factor = askReal(this, tr("Scale"), tr("Enter scale factor:"), 1.0);
        // Looked up once the dialog is answered: the part is named by its ID at that moment.
        History::record(tr("scale"), [factor] {
            if (Mesh* part = selectedPart())
                scaleParts(part, float(factor));
        });
    }
    Gfx::instance()->updateGL();
}
