#include "mainwindow.h"

#include "recentfiles.h"

#include "formats/modelfiles.h"
#include "mesh/mesh.h"
#include "panels/geometrygraph.h"
#include "panels/history.h"
#include "render/gfx.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>

namespace {

QString withExtension(const QString& name, const QString& extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
}

QString vlxFilter()
{
    return MainWindow::tr("Veldrimax meshs(*.vlx)");
}

// The model formats the program reads, by the end of the name in any case.
bool readsModel(const QString& name)
{
    for (const char* extension : {".vlx", ".3do", ".3ds", ".asc", ".obj", ".s3o"}) {
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool MainWindow::maybeSave()
{
    if (!history->isModified())
        return true;
    const QString name = filename.isEmpty() ? tr("the new model") : QFileInfo(filename).fileName();
    switch (QMessageBox::warning(this, tr("Veldrimax"), tr("Save changes to %1?").arg(name),
                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                 QMessageBox::Save)) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::newMesh()
{
    if (!maybeSave())
        return;
    History::record(tr("new model"), [this] {
        filename.clear();
        Mesh::instance()->clearModel();
        ModelFiles::reset();
        Gfx::instance()->updateSelection(-1);
        history->setDocument(filename);
    });
    updateTitle();
    refreshAndRedraw();
}

void MainWindow::loadMesh()
{
    if (!maybeSave())
        return;
    const QString name = askOpenFileName(
        tr("open"), tr("Veldrimax meshs(*.vlx);;ASCII file(*.asc);;Spring Model(*.s3o);;ORVA "
                       "object(*.3do);;3D Studio model(*.3ds);;OBJ model(*.obj);;all files(*.*)"));
    if (!name.isEmpty())
        load(name);
}

void MainWindow::openFile(const QString& name)
{
    if (maybeSave())
        load(name);
}

void MainWindow::load(const QString& name)
{
    Outcome outcome = Outcome::ok();
    History::record(tr("open %1").arg(QFileInfo(name).fileName()), [&] {
        outcome = Mesh::instance()->load(name);
        // A model read whole is the file's; an emptied one has nothing to lose.
        if (outcome.isOk() || Mesh::instance()->isEmptyModel())
            history->setDocument(outcome.isOk() ? name : QString());
    });
    showLoadOutcome(name, outcome);
}

void MainWindow::showLoadOutcome(const QString& name, const Outcome& outcome)
{
    refreshAndRedraw();
    switch (outcome.status) {
    case Outcome::Ok:
        setStatusBarMessage(tr("mesh loaded"));
        filename = name;
        recentFiles->add(name);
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
    save();
}

bool MainWindow::save()
{
    QString name = filename;
    if (name.isEmpty() || !name.endsWith(QLatin1String(".vlx"), Qt::CaseInsensitive))
        name = askSaveFileName(tr("save"), vlxFilter());
    return !name.isEmpty() && saveTo(withExtension(name, QStringLiteral(".vlx")));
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
    history->setDocument(name);
    recentFiles->add(name);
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

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    const QString name = urls.isEmpty() ? QString() : urls.first().toLocalFile();
    if (name.isEmpty() || !readsModel(name)) {
        setStatusBarMessage(tr("Only model files can be dropped here"));
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop is over: the guard's question must not hold the dragging program.
    QMetaObject::invokeMethod(this, [this, name] { openFile(name); }, Qt::QueuedConnection);
}
