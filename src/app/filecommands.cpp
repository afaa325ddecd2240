/*
 * Opens, saves and exports the model, asking about unsaved changes before a command replaces it.
 * Opening passes from loadMesh() or openFile() into load(), which reads the file inside one
 * history step, and then to showLoadOutcome(), which settles the name, messages and title. Saving
 * ends in saveTo(), which gives `filename` and the history the same document. Exports leave both
 * alone. An empty `filename` means that the model has no file it may be saved over.
 */
#include "mainwindow.h"

#include "recentfiles.h"
#include "settings.h"

#include "edit/history.h"
#include "formats/modelfiles.h"
#include "formats/modelformats.h"
#include "formats/objexport.h"
#include "formats/readermessages.h"
#include "mesh/mesh.h"
#include "panels/animation.h"
#include "panels/gamescriptpage.h"
#include "panels/geometrygraph.h"
#include "render/gfx.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>

namespace {

// The test ignores case: with ".vlx", "TANK.VLX" stays as it is, "tank" becomes "tank.vlx" and
// "tank.obj" becomes "tank.obj.vlx".
QString withExtension(const QString& name, const QString& extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
}

// The result of the lookup is dereferenced untested, so callers may pass only names that
// modelFormatNamed() knows.
const ModelFormat& format(const char* extension)
{
    return *modelFormatNamed(QLatin1String(extension));
}

// The format that "Save" writes. save() compares addresses with it, so both lookups must return
// the same entry for one format.
const ModelFormat& native()
{
    return format("vlx");
}

// Every model file at once, each readable format, then every file. Names are matched in both
// cases: models made on other systems often have upper-case names.
QString openFilter()
{
    QStringList patterns;
    for (const ModelFormat& f : modelFormats()) {
        const QString pattern = QStringLiteral("*") + f.suffix();
        patterns << pattern << pattern.toUpper();
    }
    // The combined filter stands first because a Qt file dialog starts with the first filter of
    // the list.
    QStringList filters{MainWindow::tr("All model files") + QStringLiteral(" (")
                        + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
    for (const ModelFormat& f : modelFormats())
        filters << MainWindow::tr(f.openFilter);
    filters << MainWindow::tr("all files(*.*)");
    return filters.join(QStringLiteral(";;"));
}

// `message`, followed by the names of the textures the file named that did not load.
QString withMissingTextures(const QString& message, const Outcome& outcome)
{
    if (outcome.missingTextures.isEmpty())
        return message;
    return message + QStringLiteral("; ")
        + ReaderMessages::texturesNotFound(outcome.missingTextures);
}

} // namespace

// The open model's folder comes first, then that of the first recent file. With neither, the empty
// string leaves the starting folder to Qt.
QString MainWindow::dialogFolder() const
{
    const QStringList recent = recentFiles->files();
    const QString last = !filename.isEmpty() ? filename
        : recent.isEmpty()                   ? QString()
                                             : recent.first();
    return last.isEmpty() ? QString() : QFileInfo(last).absolutePath();
}

// True means that the caller may replace the model or close. "Save" counts only when the file was
// written: a cancelled name dialog or a failed write returns false and stops the caller too, as
// does closing the box with Escape.
bool MainWindow::maybeSave()
{
    if (!history->isModified())
        return true;
    const QString name = filename.isEmpty() ? tr("the new model") : QFileInfo(filename).fileName();
    QMessageBox box(QMessageBox::Warning, tr("Veldrimax"), tr("Save changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText(tr("&Save"));
    box.button(QMessageBox::Discard)->setText(tr("&Discard"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    switch (box.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// The name is cleared and handed to the history within the recorded step, so undoing it brings
// back the old file name together with the old model, through showRestored().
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
    animation->gameScriptPage()->closeScript();
    updateTitle();
    Gfx::instance()->showThreeQuarterView();
    refreshAndRedraw();
}

void MainWindow::loadMesh()
{
    if (!maybeSave())
        return;
    const QString name = askOpenFileName(tr("open"), openFilter());
    if (!name.isEmpty())
        load(name);
}

// For callers that already have a name: the command line, the recent files and a drop.
void MainWindow::openFile(const QString& name)
{
    if (maybeSave())
        load(name);
}

// Asks nothing itself, so callers must have had a true answer from maybeSave() first.
void MainWindow::load(const QString& name)
{
    // Declared outside the step because the lambda fills it by reference and showLoadOutcome()
    // needs it afterwards.
    Outcome outcome = Outcome::ok();
    History::record(tr("open %1").arg(QFileInfo(name).fileName()), [&] {
        outcome = Mesh::instance()->load(name);
        // A model read whole is the file's; one read in part must not be saved over it.
        if (outcome.status != Outcome::Failed)
            history->setDocument(outcome.isOk() ? name : QString(), outcome.isOk());
        // The old selection's number would name some unrelated part of the new model.
        Gfx::instance()->updateSelection(-1);
    });
    showLoadOutcome(name, outcome);
}

void MainWindow::showLoadOutcome(const QString& name, const Outcome& outcome)
{
    // Shown afresh whether or not the root object is the one the graph hears loaded() from
    // (merging the root away or dropping a part before it makes another part the root).
    if (outcome.status != Outcome::Failed) {
        Gfx::instance()->showThreeQuarterView();
        geometryGraph->showLoadedModel();
        offerGameScripts(name);
    }
    // Done before the cases below, since two of them open a message box that waits: the graph and
    // the totals already match the model behind it.
    refreshAndRedraw();
    switch (outcome.status) {
    case Outcome::Ok:
        setStatusBarMessage(withMissingTextures(tr("mesh loaded"), outcome));
        filename = name;
        recentFiles->add(name);
        break;
    case Outcome::Partial:
        // Keep what was read, but never let "Save" write it over the damaged original.
        filename.clear();
        reportFileProblem(tr("open"), ReaderMessages::namingFile(name, outcome.message));
        // Set after the box, because reportFileProblem() puts its own text in the status bar; this
        // one adds the missing textures.
        setStatusBarMessage(withMissingTextures(outcome.message, outcome));
        break;
    case Outcome::Failed: {
        // The model on screen, its name and the title stay as they were.
        const ModelFormat* format = modelFormatOf(name);
        // A name with an unknown ending has no format, and a format may lack a title of its own;
        // both cases fall back to the plain one.
        reportFileProblem(format && format->openErrorTitle ? tr(format->openErrorTitle)
                                                           : tr("open"),
                          ReaderMessages::namingFile(name, outcome.message));
        break;
    }
    }
    updateTitle();
}

void MainWindow::saveMesh()
{
    save();
}

// The result tells maybeSave() whether the model is really on disk.
bool MainWindow::save()
{
    QString name = filename;
    // Only a name in the native format is written without asking. A model opened from "tank.s3o"
    // gets the dialog, so native data does not replace its source file.
    if (modelFormatOf(name) != &native())
        name = askSaveFileName(tr("save"), tr(native().saveFilter));
    return !name.isEmpty() && saveTo(withExtension(name, native().suffix()));
}

void MainWindow::saveMeshAs()
{
    const QString name = askSaveFileName(tr("save as"), tr(native().saveFilter));
    if (!name.isEmpty())
        saveTo(withExtension(name, native().suffix()));
}

// On failure the name, the history and the recent files stay untouched, so the model does not pass
// for saved.
bool MainWindow::saveTo(const QString& name)
{
    // `write` is a pointer to a member function of Mesh, hence the call through ->* on the root.
    const Outcome outcome = (Mesh::instance()->*native().write)(name);
    if (!outcome.isOk()) {
        reportFileProblem(tr("save"), outcome.message);
        return false;
    }
    filename = name;
    history->setDocument(name);
    recentFiles->add(name);
    setStatusBarMessage(tr("mesh saved"));
    updateTitle();
    return true;
}

// Does not go through exportTo(), because its dialog also returns the choice of pieces, which
// writeOBJ() takes as an option.
void MainWindow::exportMeshOBJ()
{
    const QString caption = tr("Export to OBJ");
    const ModelFormat& obj = format("obj");
    // Goes into the dialog as the last choice and comes back as the new one. It is stored only
    // after a name was given, so cancelling keeps the old setting.
    bool pieces = appSettings().value(QStringLiteral("export.objPieces"), false).toBool();
    const QString name = askObjExportFileName(caption, tr(obj.saveFilter), pieces);
    if (name.isEmpty())
        return;
    appSettings().setValue(QStringLiteral("export.objPieces"), pieces);
    reportExport(caption, writeOBJ(*Mesh::instance(), withExtension(name, obj.suffix()), {pieces}));
}

void MainWindow::exportMeshS3O()
{
    exportTo(tr("Export to S3O"), "s3o");
}

void MainWindow::exportMesh3DS()
{
    setStatusBarMessage(tr("3DS export not implemented yet"));
}

// False means cancelled as well as failed. Unlike saveTo(), an export changes neither `filename`
// nor the history's document: the model still counts as unsaved.
bool MainWindow::exportTo(const QString& caption, const char* extension)
{
    const ModelFormat& target = format(extension);
    const QString name = askSaveFileName(caption, tr(target.saveFilter));
    if (name.isEmpty())
        return false;
    return reportExport(caption,
                        (Mesh::instance()->*target.write)(withExtension(name, target.suffix())));
}

// The status bar says what the export wrote besides the file, and what it left out.
bool MainWindow::reportExport(const QString& caption, const Outcome& outcome)
{
    if (!outcome.isOk()) {
        reportFileProblem(caption, outcome.message);
        return false;
    }
    setStatusBarMessage(
        QStringList(QStringList{tr("mesh export succesful")} + outcome.notes + outcome.warnings)
            .join(QStringLiteral("; ")));
    updateTitle();
    return true;
}

// The status bar is set first because critical() waits for the user; the text is still there once
// the box is closed.
void MainWindow::reportFileProblem(const QString& title, const QString& message)
{
    setStatusBarMessage(message);
    QMessageBox::critical(this, title, message);
}

// Takes anything with a URL; the kind of file is judged in dropEvent(), which can say why it
// refuses one.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Only the first URL counts. toLocalFile() gives an empty string for one that is not a local file,
// which is refused like an unknown ending.
void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    const QString name = urls.isEmpty() ? QString() : urls.first().toLocalFile();
    if (name.isEmpty() || !modelFormatOf(name)) {
        setStatusBarMessage(tr("Only model files can be dropped here"));
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop is over: the guard's question must not hold the dragging program.
    QMetaObject::invokeMethod(
        this, [this, name] { openFile(name); }, Qt::QueuedConnection);
}
