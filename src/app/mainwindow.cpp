/*
 * Builds the main window and joins its parts: the viewport in the centre, the docks around it, the
 * history and the status bar. A selection made in the graph or the viewport reaches the docks
 * through the viewport's selectionChange signal. Commands that change the model end in
 * refreshAndRedraw(), undo and redo in showRestored(). Closing and switching the language first
 * pass maybeSave(). The constructor's order matters, since later steps use the history, the status
 * bar and the window's size.
 */
#include "mainwindow.h"

#include "recentfiles.h"
#include "settings.h"

#include "edit/history.h"
#include "mesh/mesh.h"
#include "mesh/modeltotals.h"
#include "panels/aboutwindow.h"
#include "panels/animation.h"
#include "panels/geometrygraph.h"
#include "panels/helpviewer.h"
#include "panels/luaeditor.h"
#include "panels/shadereditor.h"
#include "panels/surfaceproperties.h"
#include "panels/textureviewer.h"
#include "panels/toolbox.h"
#include "render/gfx.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace {

// The OBJ export's save dialog, with its one choice under the file fields (Qt's own dialog:
// the system's takes no widget of ours).
QString askSaveFileWithPieces(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter, bool& pieces)
{
    // `pieces` sets the box at first and takes its state back only when a file was chosen; on
    // cancel it keeps its value and the result is empty.
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Must come before layout() is asked for: with a native dialog there is no Qt layout to add
    // the box to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* box = new QCheckBox(
        MainWindow::tr("Write the piece tree for the S3O tools (o NAME,ox=,oy=,oz=,p=PARENT)"),
        &dialog);
    box->setObjectName(QStringLiteral("objPieces"));
    box->setChecked(pieces);
    // Rows count from 0, so rowCount() is the first free row; the box spans all columns there.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    pieces = box->isChecked();
    return dialog.selectedFiles().first();
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    // The dialogs sit behind replaceable functions, so other code can answer in their place.
    // dialogFolder() is called at each question and thus follows the file open at that time.
    askOpenFileName = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, dialogFolder(), filter);
    };
    askSaveFileName = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, dialogFolder(), filter);
    };
    askObjExportFileName = [this](const QString& caption, const QString& filter, bool& pieces) {
        return askSaveFileWithPieces(this, caption, dialogFolder(), filter, pieces);
    };
    askColour = [this](const QColor& shown, const QString& title) {
        return QColorDialog::getColor(shown, this, title);
    };
    Gfx::instance()->setViewOptions(storedViewOptions());

    // The selection is passed as a function, not as a number, so the history can read the one
    // current at the time it asks.
    history = new History(
        Gfx::instance()->gpuInterface(), [] { return Gfx::instance()->selection(); }, this);
    // Edits of one control are one step until the focus moves on.
    connect(qApp, &QApplication::focusChanged, history, &History::endMerge);
    // In megabytes.
    history->setMemoryLimit(
        appSettings().value(QStringLiteral("history.memoryMB"), 512).toULongLong() << 20);
    buildMenus();
    connect(history, &History::changed, this, &MainWindow::updateUndoActions);
    connect(history, &History::restored, this, &MainWindow::showRestored);
    connect(recentFiles, &RecentFiles::chosen, this, [this](const QString& name) {
        // The file may have gone since it was listed. Then only the entry is dropped, without a
        // question about unsaved changes, as the model stays.
        if (QFileInfo::exists(name)) {
            openFile(name);
            return;
        }
        recentFiles->remove(name);
        setStatusBarMessage(tr("%1 no longer exists").arg(QDir::toNativeSeparators(name)));
    });
    // Both calls read `history`, so they cannot move above its creation.
    updateUndoActions();
    updateTitle();
    setAcceptDrops(true);
    // The window owns the viewport from here on.
    setCentralWidget(Gfx::instance());
    buildToolBars();

    // Needed before the first setStatusBarMessage(), and before buildPanels(), where
    // connectGameScripts() adds its label to it.
    statusBarWidget = new QStatusBar;
    setStatusBar(statusBarWidget);
    setStatusBarMessage(tr("Veldrimax started"));
    modelLabel = new QLabel;
    modelLabel->setObjectName(QStringLiteral("modelTotals"));
    // The totals list every texture's size: a long line must be cut, not widen the window.
    modelLabel->setMinimumWidth(1);
    gridLabel = new QLabel;
    gridLabel->setObjectName(QStringLiteral("gridSize"));
    statusBarWidget->addPermanentWidget(modelLabel);
    statusBarWidget->addPermanentWidget(gridLabel);
    connect(Gfx::instance(), &Gfx::gridChanged, gridLabel,
            [this](float spacing) { gridLabel->setText(tr("grid: %1 units").arg(spacing)); });

    setBaseSize(640, 480);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect first = defaultWindowGeometry(available);
    // Without stored settings, as on a first start, the default geometry stands in for position
    // and size.
    const QRect stored(
        appSettings().value(QStringLiteral("mainwindow.pos"), first.topLeft()).toPoint(),
        appSettings().value(QStringLiteral("mainwindow.size"), first.size()).toSize());
    // Null when the stored corner lies on no screen, for instance after a monitor was unplugged;
    // the window is then brought onto the primary one.
    const QScreen* screen = QGuiApplication::screenAt(stored.topLeft());
    const QRect placed = keptOnScreen(stored, screen ? screen->availableGeometry() : available);
    resize(placed.size());
    move(placed.topLeft());

    // Has to follow resize(), because the docks get shares of the window's width and height.
    buildPanels();
    setViewMode();
    Gfx::instance()->showThreeQuarterView();
    showModelTotals();
}

MainWindow::~MainWindow() = default;

// The size is cut before the position is clamped: otherwise a window wider than the screen would
// give std::clamp an upper bound below the lower one, which it does not allow. On a screen of 1920
// x 1040 at (0, 0), a window of 1000 x 700 stored at (1800, -50) moves to (920, 0).
QRect MainWindow::keptOnScreen(const QRect& stored, const QRect& available)
{
    QRect placed(stored.topLeft(), stored.size().boundedTo(available.size()));
    // Written with left() + width() because QRect::right() is one less than that sum.
    placed.moveLeft(std::clamp(placed.left(), available.left(),
                               available.left() + available.width() - placed.width()));
    placed.moveTop(std::clamp(placed.top(), available.top(),
                              available.top() + available.height() - placed.height()));
    return placed;
}

QRect MainWindow::defaultWindowGeometry(const QRect& available)
{
    // Three quarters of each side, at least 1024 x 700 where the screen has room for it.
    const QSize wanted(std::max(available.width() * 3 / 4, 1024),
                       std::max(available.height() * 3 / 4, 700));
    // A screen of 1920 x 1040 gives 1440 x 780; one of 1280 x 720 gives 1024 x 700, by the
    // minimum; one of 800 x 600 is filled.
    QRect placed(QPoint(), wanted.boundedTo(available.size()));
    placed.moveCenter(available.center());
    return placed;
}

void MainWindow::buildPanels()
{
    Gfx* gfx = Gfx::instance();
    geometryGraph = new GeometryGraph(this);
    addDockWidget(Qt::RightDockWidgetArea, geometryGraph);
    textureViewer = new TextureViewer(this);
    addDockWidget(Qt::RightDockWidgetArea, textureViewer);
    surfaceProperties = new SurfaceProperties(this);
    addDockWidget(Qt::LeftDockWidgetArea, surfaceProperties);
    shaderEditor = new ShaderEditor(this);
    animation = new Animation(this);
    addDockWidget(Qt::RightDockWidgetArea, animation);
    luaEditor = new LuaEditor(this);

    connect(Mesh::instance(), &Mesh::loaded, geometryGraph, &GeometryGraph::showLoadedModel);
    // A choice in the graph goes to the viewport and returns through selectionChange, so it
    // reaches the docks the same way as one made in the viewport.
    connect(geometryGraph, &GeometryGraph::objectSelected, gfx, &Gfx::updateSelection);
    // The graph hears of a selection before the docks do.
    connect(gfx, &Gfx::selectionChange, geometryGraph, &GeometryGraph::updateSelectionID);
    // Qt calls the slots of a signal in the order of their connection, so the docks must stay
    // below the graph here.
    connect(gfx, &Gfx::selectionChange, textureViewer, &TextureViewer::updateSelection);
    connect(gfx, &Gfx::selectionChange, surfaceProperties, &SurfaceProperties::refreshGUI);
    connect(surfaceProperties, &SurfaceProperties::surfaceChanged, gfx, &Gfx::updateGL);
    connect(surfaceProperties, &SurfaceProperties::statusMessage, this,
            &MainWindow::setStatusBarMessage);
    connect(surfaceProperties, &SurfaceProperties::shaderEditorRequested, shaderEditor,
            &ShaderEditor::showEditor);
    connect(gfx, &Gfx::selectionChange, shaderEditor, &ShaderEditor::updateGUI);
    connect(gfx, &Gfx::selectionChange, animation, &Animation::updateGUI);
    connect(animation, &Animation::scriptPageShown, gfx, &Gfx::setScriptAnimation);
    connect(animation, &Animation::animationChanged, gfx, &Gfx::updateGL);
    connect(animation, &Animation::luaEditorRequested, luaEditor, &LuaEditor::showEditor);
    // Uses the animation dock and the history, so both must exist by now.
    connectGameScripts();
    // Each step of the script, each build and each console command redraws: the repaint moves
    // the parts along their script state.
    connect(luaEditor, &LuaEditor::stepped, gfx, &Gfx::updateGL);
    connect(luaEditor, &LuaEditor::scriptStateChanged, gfx, &Gfx::updateGL);
    // One step per edit-mode drag, from press to release.
    connect(gfx, &Gfx::partDragStarted, history,
            [this](bool origin) { history->begin(origin ? tr("move origin") : tr("move part")); });
    // The commit is connected before the graph's update, so the step is closed when the graph
    // shows the part's new values.
    connect(gfx, &Gfx::partDragFinished, history, &History::commit);
    connect(gfx, &Gfx::partDragFinished, geometryGraph, &GeometryGraph::showSelectedPart);
    // The surface properties at the left, as wide as their controls want (a third of the window
    // at most); at the right a quarter of it: the graph on top, the texture viewer and the
    // animation dock as tabs below it.
    tabifyDockWidget(textureViewer, animation);
    textureViewer->raise();
    // In a window 1440 wide, a size hint of 300 gives 324, below the limit of 480; a hint of 500
    // would be cut to 480.
    const int left = std::min(surfaceProperties->widget()->sizeHint().width() + 24, width() / 3);
    resizeDocks({surfaceProperties, geometryGraph}, {left, width() / 4}, Qt::Horizontal);
    resizeDocks({geometryGraph, textureViewer}, {height() / 2, height() / 2}, Qt::Vertical);
}

// Shown without a time limit: the text stays until another message replaces it.
void MainWindow::setStatusBarMessage(const QString& msg)
{
    statusBarWidget->showMessage(msg);
}

void MainWindow::updateTitle()
{
    // "[*]" shows when the model is modified.
    if (filename.isEmpty())
        setWindowTitle(tr("Veldrimax") + QStringLiteral("[*]"));
    else
        setWindowTitle(tr("Veldrimax") + QStringLiteral(" - ") + filename + QStringLiteral("[*]"));
    setWindowModified(history->isModified());
}

// The modified mark is set here as well as in updateTitle(), because an edit can change it while
// the file name stays the same.
void MainWindow::updateUndoActions()
{
    undoAction->setEnabled(history->canUndo());
    undoAction->setText(history->canUndo() ? tr("&Undo %1").arg(history->undoText()) : tr("&Undo"));
    redoAction->setEnabled(history->canRedo());
    redoAction->setText(history->canRedo() ? tr("&Redo %1").arg(history->redoText()) : tr("&Redo"));
    setWindowModified(history->isModified());
}

// Undo and redo can cross a "new model" or "open" step, so the file name comes back from the
// history too. The tree is rebuilt before the selection is announced, so that the graph looks up
// the number among the restored parts.
void MainWindow::showRestored(int selection)
{
    filename = history->fileName();
    updateTitle();
    geometryGraph->refreshTree();
    showModelTotals();
    // The docks show the selected part again even when its number stayed.
    Gfx* gfx = Gfx::instance();
    if (gfx->selection() == selection)
        emit gfx->selectionChange(selection);
    else
        gfx->updateSelection(selection);
    gfx->updateGL();
}

// For commands that have changed the model: the tree, the totals and the view are refreshed
// together so that none of them shows the old parts.
void MainWindow::refreshAndRedraw()
{
    geometryGraph->refreshTree();
    showModelTotals();
    Gfx::instance()->updateGL();
}

// With two textures the text ends in "textures: 2 (512x512, 256x256)"; with none the brackets are
// left out.
void MainWindow::showModelTotals()
{
    const ModelTotals totals = modelTotals(*Mesh::instance());
    QStringList sizes;
    for (const QSize& size : totals.textureSizes)
        sizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    QString text = tr("parts: %1, vertices: %2, triangles: %3, textures: %4")
                       .arg(totals.parts)
                       .arg(totals.vertices)
                       .arg(totals.triangles)
                       .arg(totals.textureSizes.size());
    if (!sizes.isEmpty())
        text += QStringLiteral(" (") + sizes.join(QStringLiteral(", ")) + QLatin1Char(')');
    modelLabel->setText(text);
    // The label may be cut to the window's width; the tool tip still gives the whole line.
    modelLabel->setToolTip(text);
}

// Sets all three buttons each time, so the active mode's button is down even if a click on it had
// just released it.
void MainWindow::checkModeButton(QToolButton* button)
{
    for (QToolButton* b : {editModeButton, viewModeButton, animateModeButton})
        b->setChecked(b == button);
}

void MainWindow::setEditMode()
{
    checkModeButton(editModeButton);
    Gfx::instance()->setEditMode();
}

void MainWindow::setViewMode()
{
    checkModeButton(viewModeButton);
    Gfx::instance()->setViewMode();
}

void MainWindow::setAnimateMode()
{
    checkModeButton(animateModeButton);
    Gfx::instance()->setAnimateMode();
}

void MainWindow::setEnglish()
{
    switchLanguage(QStringLiteral("en"), tr("English"));
}

void MainWindow::setFrench()
{
    switchLanguage(QStringLiteral("fr"), tr("French"));
}

// Stores nothing if the user cancels at the question about unsaved changes. Otherwise the code is
// kept for the next start and the program ends.
void MainWindow::switchLanguage(const QString& code, const QString& languageName)
{
    if (!maybeSave())
        return;
    appSettings().setValue(QStringLiteral("language"), code);
    // Written out before the box below waits, so a program started in the meantime already finds
    // the new language.
    appSettings().sync();
    setStatusBarMessage(tr("Language set to ") + languageName);
    QMessageBox::information(this, tr("Warning"), tr("The program has to be restarted"),
                             QMessageBox::Ok);
    // The model's fate was settled above: closing must not ask about it again.
    closeConfirmed = true;
    endProgram();
}

void MainWindow::about()
{
    AboutWindow::instance()->setVisible(true);
}

void MainWindow::aboutQt()
{
    QMessageBox::aboutQt(this, tr("About Qt"));
}

void MainWindow::showGeometryGraph()
{
    geometryGraph->setVisible(true);
}

void MainWindow::showTextureViewer()
{
    textureViewer->show();
}

void MainWindow::showSurfaceProperties()
{
    surfaceProperties->setVisible(true);
}

void MainWindow::showAnimation()
{
    animation->setVisible(true);
}

void MainWindow::showHelpViewer()
{
    HelpViewer::instance()->setVisible(true);
}

void MainWindow::showToolBox()
{
    // Created at the first request and kept afterwards, so later requests show the same dock where
    // the user left it.
    if (!toolBox) {
        toolBox = new ToolBox(this);
        addDockWidget(Qt::LeftDockWidgetArea, toolBox);
    }
    toolBox->setVisible(true);
}

// Makes exec() in main() return, after which the window is destroyed.
void MainWindow::endProgram()
{
    QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An ignored close event keeps the window open, so "Cancel" or a failed save does not end the
    // program.
    if (!closeConfirmed && !maybeSave()) {
        event->ignore();
        return;
    }
    endProgram();
    event->accept();
}

// pos() includes the window frame, as move() in the constructor expects; a position without the
// frame would shift the window at every start.
void MainWindow::moveEvent(QMoveEvent*)
{
    appSettings().setValue(QStringLiteral("mainwindow.pos"), pos());
}

// size() leaves the frame out, which matches resize() in the constructor.
void MainWindow::resizeEvent(QResizeEvent*)
{
    appSettings().setValue(QStringLiteral("mainwindow.size"), size());
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    // Key events arrive accepted; this one is passed on to the parent unless a branch below takes
    // it.
    event->ignore();
    Gfx* gfx = Gfx::instance();
    if (event->modifiers() == viewKeyModifier) {
        const std::map<int, Gfx::Side> sides = {{Qt::Key_X, Gfx::Side::FromX},
                                                {Qt::Key_Y, Gfx::Side::FromY},
                                                {Qt::Key_Z, Gfx::Side::Front}};
        if (const auto side = sides.find(event->key()); side != sides.end()) {
            event->accept();
            gfx->showSide(side->second);
        }
    }
    // Equality, not a bit test: Ctrl pressed while Shift is held does not start the temporary edit
    // mode.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Control) {
        event->accept();
        // The flag records that Ctrl, not the button, started the edit mode. It is set only from
        // view mode, so the release knows which mode to return to.
        if (!temporaryEdit && gfx->mode() == Gfx::ViewMode) {
            temporaryEdit = true;
            setEditMode();
        }
    }
    gfx->updateGL();
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    // A held key can send repeated releases as well as presses; without this test one of them
    // would end the temporary edit mode while Ctrl is still down.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    event->ignore();
    if (event->key() == Qt::Key_Control) {
        event->accept();
        // The flag is cleared in any case, but view mode returns only if edit mode is still on: a
        // change to animate mode while Ctrl was held stays.
        if (temporaryEdit) {
            temporaryEdit = false;
            if (Gfx::instance()->mode() == Gfx::EditMode)
                setViewMode();
        }
    }
    Gfx::instance()->updateGL();
}
