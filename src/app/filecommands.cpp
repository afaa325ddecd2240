#include "mainwindow.h"

#include "formats/modelfiles.h"
#include "mesh/mesh.h"
#include "panels/geometrygraph.h"
#include "render/gfx.h"

#include <QMessageBox>

namespace {

QString withExtension(const QString& name, const QString& extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
}

QString vlxFilter()
{
    return MainWindow::tr("Veldrimax meshs(*.vlx)");
}

} // namespace

void MainWindow::newMesh()
{
    filename.clear();
    updateTitle();
    Mesh::instance()->clearModel();
    ModelFiles::reset();
    Gfx::instance()->updateSelection(-1);
    Gfx::instance()->frameModel();
    refreshAndRedraw();
}

void MainWindow::loadMesh()
{
    const QString name = askOpenFileName(
        tr("open"), tr("Veldrimax meshs(*.vlx);;ASCII file(*.asc);;Spring Model(*.s3o);;ORVA "
                       "object(*.3do);;3D Studio model(*.3ds);;OBJ model(*.obj);;all files(*.*)"));
    if (name.isEmpty())
        return;
    const Outcome outcome = Mesh::instance()->load(name);
    // The old selection's number would name some unrelated part of the new model.
    Gfx::instance()->updateSelection(-1);
    if (outcome.status != Outcome::Failed)
        Gfx::instance()->frameModel();
    refreshAndRedraw();
    switch (outcome.status) {
    case Outcome::Ok:
        setStatusBarMessage(tr("mesh loaded"));
        filename = name;
        break;
    case Outcome::Partial:
        // Keep what was read, but never let "Save" write it over the damaged original.
        filename.clear();
        reportFileProblem(tr("open"), outcome);
        break;
    case Outcome::Failed:
        // A reader that could not make sense of the file has left the model empty: the name of
        // the model that was lost must not let "Save" write the empty one over it.
        if (Mesh::instance()->isEmptyModel())
            filename.clear();
        reportFileProblem(name.endsWith(QLatin1String(".s3o"), Qt::CaseInsensitive)
                              ? tr("Spring Model Loader error")
                              : tr("open"),
                          outcome);
        break;
    }
    updateTitle();
}

void MainWindow::saveMesh()
{
    QString name = filename;
    if (name.isEmpty() || !name.endsWith(QLatin1String(".vlx"), Qt::CaseInsensitive))
        name = askSaveFileName(tr("save"), vlxFilter());
    if (!name.isEmpty())
        saveTo(withExtension(name, QStringLiteral(".vlx")));
}

void MainWindow::saveMeshAs()
{
    const QString name = askSaveFileName(tr("save as"), vlxFilter());
    if (!name.isEmpty())
        saveTo(withExtension(name, QStringLiteral(".vlx")));
}

bool MainWindow::saveTo(const QString& name)
{
    const Outcome outcome = Mesh::instance()->saveVLX(name);
    if (!outcome.isOk()) {
        reportFileProblem(tr("save"), outcome);
        return false;
    }
    filename = name;
    setStatusBarMessage(tr("mesh saved"));
    updateTitle();
    return true;
}

void MainWindow::exportMeshOBJ()
{
    exportTo(tr("Export to OBJ"), tr("OBJ model(*.obj)"), QStringLiteral(".obj"),
             [](const QString& name) { return Mesh::instance()->saveOBJ(name); });
}

void MainWindow::exportMeshS3O()
{
    exportTo(tr("Export to S3O"), tr("Spring model(*.s3o)"), QStringLiteral(".s3o"),
             [](const QString& name) { return Mesh::instance()->saveS3O(name); });
}

void MainWindow::exportMesh3DS()
{
    setStatusBarMessage(tr("3DS export not implemented yet"));
}

bool MainWindow::exportTo(const QString& caption, const QString& filter,
                          const QString& extension, Outcome (*write)(const QString&))
{
    const QString name = askSaveFileName(caption, filter);
    if (name.isEmpty())
        return false;
    const Outcome outcome = write(withExtension(name, extension));
    if (!outcome.isOk()) {
        reportFileProblem(caption, outcome);
        return false;
    }
    setStatusBarMessage(tr("mesh export succesful"));
    updateTitle();
    return true;
}

void MainWindow::reportFileProblem(const QString& title, const Outcome& outcome)
{
    setStatusBarMessage(outcome.message);
    QMessageBox::critical(this, title, outcome.message);
}
