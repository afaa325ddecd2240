/*
 * Builds the main window's menus and tool bars and applies the view choices and the undo keys.
 * buildMenus() must run before buildToolBars(), which reads back the menus and actions kept in
 * members; apart from the mode buttons, a tool bar button and its menu entry are therefore one
 * QAction with one check mark. The history and the Gfx instance must exist even earlier, because
 * undo, redo and some view commands are connected straight to them. View choices pass through
 * changeView(), which updates the viewport and the settings together.
 */
#include "mainwindow.h"

#include "recentfiles.h"
#include "settings.h"

#include "edit/history.h"
#include "panels/animation.h"
#include "panels/geometrygraph.h"
#include "panels/programicon.h"
#include "panels/surfaceproperties.h"
#include "panels/textureviewer.h"
#include "panels/toolbox.h"
#include "render/gfx.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>

namespace {

// A text as a tooltip shows it: without the mark of its mnemonic ("&&" stands for "&").
QString withoutMnemonic(QString text)
{
    // A match takes the "&" and the character after it and keeps only that character: "E&dit mode"
    // becomes "Edit mode", and "&&" becomes "&". A lone "&" at the very end matches nothing and
    // stays.
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return text.replace(mark, QStringLiteral("\\1"));
}

// Whether Ctrl+Z undoes (and the view keys take Alt); off: the documented keys.
constexpr char ctrlZUndoKey[] = "keys.ctrlZUndo";

} // namespace

// Reads the choice from the check mark of ctrlZUndoAction, so that action, undoAction and
// redoAction must exist already. Both key lists are made anew on each call, so switching back
// leaves no key of the other setting behind.
void MainWindow::applyKeySetting()
{
    const bool ctrlZ = ctrlZUndoAction->isChecked();
    QList<QKeySequence> undoKeys{QKeySequence(Qt::ALT | Qt::Key_Backspace)};
    QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                 QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Backspace)};
    if (ctrlZ) {
        // With the setting on, undo has Ctrl+Z and Alt+Backspace; redo has Ctrl+Shift+Z, Ctrl+Y
        // and Alt+Shift+Backspace. Qt shows the first key of a list in the menu, so Ctrl+Z goes in
        // front, while Ctrl+Y at index 1 leaves Ctrl+Shift+Z as the one shown.
        undoKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_Z));
        redoKeys.insert(1, QKeySequence(Qt::CTRL | Qt::Key_Y));
    }
    undoAction->setShortcuts(undoKeys);
    redoAction->setShortcuts(redoKeys);
    // The view keys give Ctrl up to undo and redo.
    viewKeyModifier = ctrlZ ? Qt::AltModifier : Qt::ControlModifier;
}

// Appends the drawing choices to viewMenu, with check marks taken from the options Gfx holds now.
// The marks are set before the signals are connected, so building the menu does not store the
// options again.
void MainWindow::buildViewOptionActions()
{
    const ViewOptions shown = Gfx::instance()->viewOptions();
    auto* surfaces = new QActionGroup(this);
    for (const auto& [text, name, iconName, choice] :
         {std::tuple{tr("So&lid"), "solid", "solid", ViewOptions::Surfaces::Solid},
          std::tuple{tr("&Wireframe"), "wireframe", "wireframe", ViewOptions::Surfaces::Wireframe},
          std::tuple{tr("Wireframe o&ver solid"), "wireframeOverSolid", "wireframe-solid",
                     ViewOptions::Surfaces::WireframeOverSolid}}) {
        QAction* action = viewMenu->addAction(programIcon(iconName), text);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setChecked(shown.surfaces == choice);
        surfaces->addAction(action);
        // The group is exclusive, so a switch toggles two actions, the one left and the one
        // chosen, but triggers only the chosen one. `choice` refers into the loop's list, which is
        // gone by then, so the lambda keeps a copy.
        connect(action, &QAction::triggered, this, [this, surface = choice] {
            changeView([&](ViewOptions& o) { o.surfaces = surface; });
        });
    }
    QAction* grid = viewMenu->addAction(programIcon("grid"), tr("&Grid"));
    grid->setObjectName(QStringLiteral("grid"));
    grid->setCheckable(true);
    grid->setChecked(shown.grid);
    connect(grid, &QAction::toggled, this,
            [this](bool on) { changeView([on](ViewOptions& o) { o.grid = on; }); });
    QAction* bounds = viewMenu->addAction(tr("&Unit sphere and midpoint"));
    bounds->setObjectName(QStringLiteral("unitBounds"));
    bounds->setCheckable(true);
    bounds->setChecked(shown.unitBounds);
    connect(bounds, &QAction::toggled, this,
            [this](bool on) { changeView([on](ViewOptions& o) { o.unitBounds = on; }); });
    // A colour of the options, chosen in the colour dialog; Cancel keeps it.
    const auto addColour = [this](const char* iconName, const QString& text, const char* name,
                                  const QString& title, QColor ViewOptions::*colour) {
        QAction* action = viewMenu->addAction(programIcon(iconName), text);
        action->setObjectName(QLatin1String(name));
        // `title` and `colour` are copied, since addColour has returned long before the command is
        // chosen. The pointer to member names the field that is both shown first in the dialog and
        // written afterwards.
        connect(action, &QAction::triggered, this, [this, title, colour] {
            const QColor chosen = askColour(Gfx::instance()->viewOptions().*colour, title);
            if (chosen.isValid())
                changeView([&](ViewOptions& o) { o.*colour = chosen; });
        });
    };
    addColour("background", tr("&Background colour..."), "background", tr("Background colour"),
              &ViewOptions::background);
    addColour("team", tr("T&eam colour..."), "teamColour", tr("Team colour"),
              &ViewOptions::teamColour);
    // Takes everything from the first surface mode to the end of the menu. buildMenus() has put
    // five entries in front (show, hide, separator, frame, separator), so this is mid(5): three
    // surface modes, grid, bounds and two colours. An entry added to viewMenu after this call
    // would not reach the tool bar.
    viewOptionActions =
        viewMenu->actions().mid(viewMenu->actions().indexOf(surfaces->actions().first()));
}

// `change` edits a copy of the current options, so the fields it leaves alone go back as they
// were. It is run before this returns, which is why callers may pass lambdas that capture locals
// by reference.
void MainWindow::changeView(const std::function<void(ViewOptions&)>& change)
{
    ViewOptions options = Gfx::instance()->viewOptions();
    change(options);
    Gfx::instance()->setViewOptions(options);
    storeViewOptions(options);
}

void MainWindow::buildMenus()
{
    // Returns the action so that the caller can chain a shortcut or an object name. `slot` is auto
    // because it must take a pointer to a member of QWidget, such as close, as well as one of
    // MainWindow. A null icon name gives an entry with text only.
    auto add = [this](QMenu* menu, const QString& text, const char* iconName, auto slot) {
        QAction* action =
            iconName ? menu->addAction(programIcon(iconName), text) : menu->addAction(text);
        action->setShortcut(QKeySequence());
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    fileMenu = new QMenu(tr("&File"), this);
    add(fileMenu, tr("&New"), "new", &MainWindow::newMesh)->setShortcut(Qt::CTRL | Qt::Key_N);
    add(fileMenu, tr("&Open"), "open", &MainWindow::loadMesh)->setShortcut(Qt::CTRL | Qt::Key_O);
    recentFiles = new RecentFiles(fileMenu->addMenu(tr("Open &recent")), this);
    add(fileMenu, tr("&Save"), "save", &MainWindow::saveMesh)->setShortcut(Qt::CTRL | Qt::Key_S);
    add(fileMenu, tr("Save as"), "save-as", &MainWindow::saveMeshAs)
        ->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QMenu* exportMenu = fileMenu->addMenu(tr("E&xport"));
    add(exportMenu, tr("OBJ"), nullptr, &MainWindow::exportMeshOBJ);
    add(exportMenu, tr("3DS"), nullptr, &MainWindow::exportMesh3DS);
    add(exportMenu, tr("S3O"), nullptr, &MainWindow::exportMeshS3O);
    // close() sends a close event, so leaving by the menu passes through closeEvent() just as
    // closing the window's frame does.
    add(fileMenu, tr("&Exit"), "exit", &QWidget::close);

    editMenu = new QMenu(tr("&Edit"), this);
    // Their keys depend on the key setting (applyKeySetting).
    undoAction = editMenu->addAction(programIcon("undo"), tr("&Undo"));
    undoAction->setObjectName(QStringLiteral("undo"));
    connect(undoAction, &QAction::triggered, history, &History::undo);
    redoAction = editMenu->addAction(programIcon("redo"), tr("&Redo"));
    redoAction->setObjectName(QStringLiteral("redo"));
    connect(redoAction, &QAction::triggered, history, &History::redo);
    editMenu->addSeparator();
    add(editMenu, tr("&Edit mode"), "edit", &MainWindow::setEditMode);
    add(editMenu, tr("&View mode"), "view", &MainWindow::setViewMode);
    add(editMenu, tr("&Animation mode"), "animation", &MainWindow::setAnimateMode);

    viewMenu = new QMenu(tr("&View"), this);
    QAction* show = viewMenu->addAction(tr("&Show selection"));
    connect(show, &QAction::triggered, Gfx::instance(), &Gfx::showSelection);
    QAction* hide = viewMenu->addAction(tr("&Hide selection"));
    connect(hide, &QAction::triggered, Gfx::instance(), &Gfx::hideSelection);
    viewMenu->addSeparator();
    QAction* frame = viewMenu->addAction(programIcon("frame"), tr("&Frame model"));
    frame->setShortcut(QKeySequence(Qt::Key_Home));
    connect(frame, &QAction::triggered, Gfx::instance(), &Gfx::frameModel);
    viewMenu->addSeparator();
    buildViewOptionActions();

    QMenu* interfaceMenu = new QMenu(tr("&Interface"), this);
    QMenu* languageMenu = interfaceMenu->addMenu(tr("&Language"));
    add(languageMenu, tr("&English"), nullptr, &MainWindow::setEnglish);
    add(languageMenu, tr("&French"), nullptr, &MainWindow::setFrench);
    ctrlZUndoAction = interfaceMenu->addAction(tr("Ctrl+&Z is Undo"));
    ctrlZUndoAction->setObjectName(QStringLiteral("ctrlZUndo"));
    ctrlZUndoAction->setCheckable(true);
    // Off when nothing is stored. The mark is set before the connect below, so reading the setting
    // does not write it back; that is also why applyKeySetting() has to be called by hand
    // afterwards.
    ctrlZUndoAction->setChecked(appSettings().value(QLatin1String(ctrlZUndoKey), false).toBool());
    connect(ctrlZUndoAction, &QAction::toggled, this, [this](bool on) {
        appSettings().setValue(QLatin1String(ctrlZUndoKey), on);
        applyKeySetting();
    });
    applyKeySetting();
    windowsMenu = interfaceMenu->addMenu(tr("&Windows"));
    windowsMenu->setObjectName(QStringLiteral("windowsMenu"));
    // Checked for the windows on screen; choosing a checked one closes it. The docks are made
    // later (the toolbox on demand), so each is looked up when needed.
    const auto addWindow = [&](const QString& text, const char* iconName,
                               void (MainWindow::*show)(), std::function<QDockWidget*()> dock) {
        QAction* action = windowsMenu->addAction(programIcon(iconName), text);
        action->setCheckable(true);
        // Decided by the dock itself: the check mark is only brought up to date for the menu.
        connect(action, &QAction::triggered, this, [this, show, dock] {
            // A null dock has not been made yet and counts as closed, so the command goes on to
            // `show`. isHidden() tells the dock's own state, where isVisible() would also depend
            // on the window around it.
            if (dock() && !dock()->isHidden())
                dock()->hide();
            else
                (this->*show)();
        });
        // A dock can be shown or hidden without this action, so the mark is read from the dock
        // each time the menu opens. With the action as context, the connection ends when the
        // action is destroyed.
        connect(windowsMenu, &QMenu::aboutToShow, action,
                [action, dock] { action->setChecked(dock() && !dock()->isHidden()); });
    };
    addWindow(tr("&Geometry graph"), "tree", &MainWindow::showGeometryGraph,
              [this] { return geometryGraph; });
    addWindow(tr("&Texture viewer"), "texture", &MainWindow::showTextureViewer,
              [this] { return textureViewer; });
    addWindow(tr("&Surface properties"), "configure", &MainWindow::showSurfaceProperties,
              [this] { return surfaceProperties; });
    addWindow(tr("T&oolbox"), "toolbox", &MainWindow::showToolBox, [this] { return toolBox; });
    addWindow(tr("&Animation"), "animation", &MainWindow::showAnimation,
              [this] { return animation; });

    QMenu* modelMenu = new QMenu(tr("&Model"), this);
    createMenu = modelMenu->addMenu(programIcon("add"), tr("&Create"));
    add(createMenu, tr("&Cone"), "cone", &MainWindow::createCone);
    add(createMenu, tr("C&ube"), "cube", &MainWindow::createCube);
    add(createMenu, tr("C&ylinder"), "cylinder", &MainWindow::createCylinder);
    add(createMenu, tr("&Sphere"), "sphere", &MainWindow::createSphere);
    add(createMenu, tr("&Torus"), "torus", &MainWindow::createTorus);
    add(createMenu, tr("&Empty"), "empty", &MainWindow::createEmpty);
    QMenu* transformMenu = modelMenu->addMenu(tr("&Transform"));
    add(transformMenu, tr("Mirror &X"), nullptr, &MainWindow::mirrorX);
    add(transformMenu, tr("Mirror &Y"), nullptr, &MainWindow::mirrorY);
    add(transformMenu, tr("Mirror &Z"), nullptr, &MainWindow::mirrorZ);
    add(transformMenu, tr("&Flip X<>Y"), nullptr, &MainWindow::flipXY);
    add(transformMenu, tr("F&lip Y<>Z"), nullptr, &MainWindow::flipYZ);
    add(transformMenu, tr("Fl&ip X<>Z"), nullptr, &MainWindow::flipXZ);
    add(transformMenu, tr("&Scale"), nullptr, &MainWindow::scale);
    geometryMenu = modelMenu->addMenu(tr("&Geometry"));
    add(geometryMenu, tr("&Split components"), "split", &MainWindow::splitMesh);
    add(geometryMenu, tr("&Merge all"), "merge", &MainWindow::mergeAll);
    modelMenu->addSeparator();
    add(modelMenu, tr("&Properties..."), nullptr, &MainWindow::modelProperties)
        ->setObjectName(QStringLiteral("modelProperties"));
    modelMenu->addSeparator();
    add(modelMenu, tr("Open game &script..."), nullptr, &MainWindow::openGameScript);

    QMenu* helpMenu = new QMenu(tr("&Help"), this);
    add(helpMenu, tr("&Index"), "help", &MainWindow::showHelpViewer);
    helpMenu->addSeparator();
    add(helpMenu, tr("&About"), "about", &MainWindow::about);
    add(helpMenu, tr("About &Qt"), "about", &MainWindow::aboutQt);

    // The order here is the order on the menu bar. addMenu() takes no ownership: the menus belong
    // to the window, their parent.
    for (QMenu* menu : {fileMenu, editMenu, viewMenu, interfaceMenu, modelMenu, helpMenu})
        menuBar()->addMenu(menu);
}

void MainWindow::buildToolBars()
{
    auto toolBarFor = [this](QMenu* menu) {
        QToolBar* bar = addToolBar(menu->title());
        bar->setObjectName(menu->title());
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return bar;
    };
    for (QMenu* menu : {fileMenu, createMenu, geometryMenu}) {
        QToolBar* bar = toolBarFor(menu);
        bar->addActions(menu->actions());
        bar->addSeparator();
        if (menu == fileMenu) {
            // Undo and redo come from the Edit menu, but the bar named after that menu holds the
            // mode buttons, so they join the File bar.
            bar->addActions({undoAction, redoAction});
            bar->addSeparator();
        }
    }

    // The buttons' letters are none of the menu bar's, which Alt would otherwise reach first.
    QToolBar* modes = toolBarFor(editMenu);
    // The button starts without a parent; addWidget() hands it to the bar, which then owns it.
    // Nothing here groups the three buttons: a click flips only the check mark of the button
    // clicked, before its slot runs.
    auto modeButton = [modes](const char* iconName, const QString& text) {
        auto* button = new QToolButton;
        button->setIcon(programIcon(iconName));
        button->setText(text);
        button->setToolTip(withoutMnemonic(text));
        button->setCheckable(true);
        modes->addWidget(button);
        return button;
    };
    // In the English texts the menu bar takes F, E, V, I, M and H, which leaves D, W and N for
    // these three.
    editModeButton = modeButton("edit", tr("E&dit mode"));
    viewModeButton = modeButton("view", tr("Vie&w mode"));
    animateModeButton = modeButton("animation", tr("A&nimation mode"));
    editModeButton->setObjectName(QStringLiteral("editModeButton"));
    viewModeButton->setObjectName(QStringLiteral("viewModeButton"));
    animateModeButton->setObjectName(QStringLiteral("animateModeButton"));
    connect(editModeButton, &QToolButton::clicked, this, &MainWindow::setEditMode);
    connect(viewModeButton, &QToolButton::clicked, this, &MainWindow::setViewMode);
    connect(animateModeButton, &QToolButton::clicked, this, &MainWindow::setAnimateMode);
    modes->addSeparator();

    // On a row of its own: the window's first width has room for one row of the others only.
    addToolBarBreak();
    QToolBar* view = toolBarFor(viewMenu);
    view->addActions(viewOptionActions);
    view->addSeparator();
}
