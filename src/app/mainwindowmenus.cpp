#include "mainwindow.h"

#include "recentfiles.h"

#include "edit/history.h"
#include "panels/programicon.h"
#include "render/gfx.h"

#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

namespace {

// A text as a tooltip shows it: without the mark of its mnemonic ("&&" stands for "&").
QString withoutMnemonic(QString text)
{
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return text.replace(mark, QStringLiteral("\\1"));
}

} // namespace

void MainWindow::buildMenus()
{
    auto add = [this](QMenu* menu, const QString& text, const char* iconName, auto slot) {
        QAction* action =
            iconName ? menu->addAction(programIcon(iconName), text) : menu->addAction(text);
        action->setShortcut(QKeySequence());
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    fileMenu = new QMenu(tr("&File"), this);
    add(fileMenu, tr("&New"), "new", &MainWindow::newMesh);
    add(fileMenu, tr("&Open"), "open", &MainWindow::loadMesh);
    recentFiles = new RecentFiles(fileMenu->addMenu(tr("Open &recent")), this);
    add(fileMenu, tr("&Save"), "save", &MainWindow::saveMesh);
    add(fileMenu, tr("Save as"), "save-as", &MainWindow::saveMeshAs);
    QMenu* exportMenu = fileMenu->addMenu(tr("E&xport"));
    add(exportMenu, tr("OBJ"), nullptr, &MainWindow::exportMeshOBJ);
    add(exportMenu, tr("3DS"), nullptr, &MainWindow::exportMesh3DS);
    add(exportMenu, tr("S3O"), nullptr, &MainWindow::exportMeshS3O);
    add(fileMenu, tr("&Exit"), "exit", &QWidget::close);

    editMenu = new QMenu(tr("&Edit"), this);
    // Ctrl+Z, Ctrl+X and Ctrl+Y turn the view: undo and redo take the platform's other keys.
    undoAction = editMenu->addAction(programIcon("undo"), tr("&Undo"));
    undoAction->setObjectName(QStringLiteral("undo"));
    undoAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    connect(undoAction, &QAction::triggered, history, &History::undo);
    redoAction = editMenu->addAction(programIcon("redo"), tr("&Redo"));
    redoAction->setObjectName(QStringLiteral("redo"));
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                              QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Backspace)});
    connect(redoAction, &QAction::triggered, history, &History::redo);
    editMenu->addSeparator();
    add(editMenu, tr("&Edit mode"), "edit", &MainWindow::setEditMode);
    add(editMenu, tr("&View mode"), "view", &MainWindow::setViewMode);
    add(editMenu, tr("&Animation mode"), "animation", &MainWindow::setAnimateMode);

    QMenu* viewMenu = new QMenu(tr("&View"), this);
    QAction* show = viewMenu->addAction(tr("&Show selection"));
    connect(show, &QAction::triggered, Gfx::instance(), &Gfx::showSelection);
    QAction* hide = viewMenu->addAction(tr("&Hide selection"));
    connect(hide, &QAction::triggered, Gfx::instance(), &Gfx::hideSelection);
    viewMenu->addSeparator();
    QAction* frame = viewMenu->addAction(programIcon("frame"), tr("&Frame model"));
    frame->setShortcut(QKeySequence(Qt::Key_Home));
    connect(frame, &QAction::triggered, Gfx::instance(), &Gfx::frameModel);

    QMenu* interfaceMenu = new QMenu(tr("&Interface"), this);
    QMenu* languageMenu = interfaceMenu->addMenu(tr("&Language"));
    add(languageMenu, tr("&English"), nullptr, &MainWindow::setEnglish);
    add(languageMenu, tr("&French"), nullptr, &MainWindow::setFrench);
    QMenu* windowsMenu = interfaceMenu->addMenu(tr("&Windows"));
    add(windowsMenu, tr("&Geometry graph"), "tree", &MainWindow::showGeometryGraph);
    add(windowsMenu, tr("&Texture viewer"), "texture", &MainWindow::showTextureViewer);
    add(windowsMenu, tr("&Surface properties"), "configure", &MainWindow::showSurfaceProperties);
    add(windowsMenu, tr("T&oolbox"), "toolbox", &MainWindow::showToolBox);
    add(windowsMenu, tr("&Animation"), "animation", &MainWindow::showAnimation);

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

    QMenu* helpMenu = new QMenu(tr("&Help"), this);
    add(helpMenu, tr("&Index"), "help", &MainWindow::showHelpViewer);
    helpMenu->addSeparator();
    add(helpMenu, tr("&About"), "about", &MainWindow::about);
    add(helpMenu, tr("About &Qt"), "about", &MainWindow::aboutQt);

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
            bar->addActions({undoAction, redoAction});
            bar->addSeparator();
        }
    }

    // The buttons' letters are none of the menu bar's, which Alt would otherwise reach first.
    QToolBar* modes = toolBarFor(editMenu);
    auto modeButton = [modes](const char* iconName, const QString& text) {
        auto* button = new QToolButton;
        button->setIcon(programIcon(iconName));
        button->setText(text);
        button->setToolTip(withoutMnemonic(text));
        button->setCheckable(true);
        modes->addWidget(button);
        return button;
    };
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
}
