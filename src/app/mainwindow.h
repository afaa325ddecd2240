#pragma once

#include "mesh/outcome.h"

#include <QColor>
#include <QMainWindow>

#include <functional>

class Animation;
struct ViewOptions;
class QLabel;
class GeometryGraph;
class History;
class LuaEditor;
class RecentFiles;
class QStatusBar;
class ShaderEditor;
class SurfaceProperties;
class TextureViewer;
class ToolBox;
class QLabel;
class QToolButton;
class QMenu;

// The program's one top-level window: the viewport in the middle, menus, tool bars, the status
// bar and the docks. It makes the panels and connects them to the viewport and the model, and
// turns commands into calls on the model, the viewport and the panels. It owns the viewport and
// the panels: they go with it.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Where the window opens when no size and position are stored: centred in the screen's
    // `available` area.
    static QRect defaultWindowGeometry(const QRect& available);
    // The stored place of the window kept within the screen's `available` area: no larger than
    // it, and moved in where it would stand out (stored on a larger screen, or on one that is
    // gone).
    static QRect keptOnScreen(const QRect& stored, const QRect& available);

    // The file the model was last loaded from or saved to.
    QString filename;
    QStatusBar* statusBarWidget = nullptr;
    QToolButton* editModeButton = nullptr;
    QToolButton* viewModeButton = nullptr;
    QToolButton* animateModeButton = nullptr;
    bool temporaryEdit = false;

    // The file dialogs (caption, filter) -> chosen name; tests answer them instead of a person.
    std::function<QString(const QString&, const QString&)> askOpenFileName;
    std::function<QString(const QString&, const QString&)> askSaveFileName;
    // The OBJ export's file dialog (caption, filter, whether to write the piece tree for the S3O
    // tools, which the user may change) -> chosen name.
    std::function<QString(const QString&, const QString&, bool&)> askObjExportFileName;
    // The colour dialog (colour shown first, title) -> chosen colour, invalid when cancelled.
    std::function<QColor(const QColor&, const QString&)> askColour;
    // Where the file dialogs start: the folder of the model last opened or saved (this run's,
    // else the first recent file's); empty when there is none.
    QString dialogFolder() const;

    // Opens `name` as "&Open" does once the file is chosen, after asking to save a modified
    // model: the program's argument, a dropped file, a recent file.
    void openFile(const QString& name);
    // Refreshes the geometry graph and redraws, after a command changed the model.
    void refreshAndRedraw();
    History* history = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public slots:
    void setEnglish();
    void setFrench();
    void setStatusBarMessage(const QString& msg);
    void about();
    void aboutQt();
    void newMesh();
    void loadMesh();
    // Picks a game's unit script (COB or Lua) by hand for the model and plays it.
    void openGameScript();
    void saveMesh();
    void saveMeshAs();
    void exportMeshOBJ();
    void exportMesh3DS();
    void exportMeshS3O();
    void showGeometryGraph();
    void showTextureViewer();
    void showSurfaceProperties();
    void showAnimation();
    void showHelpViewer();
    void showToolBox();
    void endProgram();
    void createCube();
    void createSphere();
    void createCylinder();
    void createCone();
    void createTorus();
    void createEmpty();
    void updateTitle();
    void mirrorX();
    void mirrorY();
    void mirrorZ();
    void flipXY();
    void flipYZ();
    void flipXZ();
    void scale();
    void modelProperties();
    void splitMesh();
    void mergeAll();
    void setEditMode();
    void setViewMode();
    void setAnimateMode();

private:
    // mainwindowmenus.cpp
    void buildMenus();
    void buildToolBars();
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* createMenu = nullptr;
    QMenu* geometryMenu = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* ctrlZUndoAction = nullptr;
    // Ctrl, or Alt once Ctrl+Z undoes: with it X, Y and Z turn the view.
    Qt::KeyboardModifier viewKeyModifier = Qt::ControlModifier;
    void applyKeySetting();
    QMenu* windowsMenu = nullptr;
    QMenu* viewMenu = nullptr;
    // The View menu's drawing choices, also the View tool bar; kept in the settings.
    QList<QAction*> viewOptionActions;
    void buildViewOptionActions();
    void changeView(const std::function<void(ViewOptions&)>& change);
    QLabel* gridLabel = nullptr;
    QLabel* modelLabel = nullptr;
    // The model's totals on the status bar: parts, vertices, triangles, textures and sizes.
    void showModelTotals();
    RecentFiles* recentFiles = nullptr;
    void updateUndoActions();

    // gamescriptcommands.cpp
    void connectGameScripts();
    // Finds the game's script of the model just opened and offers it in the animation dock.
    void offerGameScripts(const QString& modelFile);
    QLabel* gameScriptLabel = nullptr;

    // filecommands.cpp
    bool saveTo(const QString& name);
    // Saves as "&Save" does; false when nothing was written.
    bool save();
    // Asks "Save changes to NAME?" about a modified model; false when the user cancels or the
    // save failed, so the command that asked must not go on.
    bool maybeSave();
    // Loads `name` into the model as one step that can be undone.
    void load(const QString& name);
    void showLoadOutcome(const QString& name, const Outcome& outcome);
    // Shows the model that an undo or redo put back.
    void showRestored(int selection);
    bool exportTo(const QString& caption, const char* extension);
    bool reportExport(const QString& caption, const Outcome& outcome);
    void reportFileProblem(const QString& title, const QString& message);

    void switchLanguage(const QString& code, const QString& languageName);
    // The user has already answered the unsaved-changes question for this close.
    bool closeConfirmed = false;
    void checkModeButton(QToolButton* button);
    void buildPanels();

    GeometryGraph* geometryGraph = nullptr;
    TextureViewer* textureViewer = nullptr;
    SurfaceProperties* surfaceProperties = nullptr;
    ShaderEditor* shaderEditor = nullptr;
    Animation* animation = nullptr;
    LuaEditor* luaEditor = nullptr;
    // Made by the first "T&oolbox" command.
    ToolBox* toolBox = nullptr;
};
