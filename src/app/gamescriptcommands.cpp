#include "mainwindow.h"

#include "edit/history.h"
#include "panels/animation.h"
#include "panels/gamescriptpage.h"
#include "script/scriptfinder.h"

#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>

// The game's own script of a model comes with the model: a model opened from a game folder
// finds it there, and the status bar names it while it is open.
void MainWindow::connectGameScripts()
{
    GameScriptPage* page = animation->gameScriptPage();
    gameScriptLabel = new QLabel(this);
    gameScriptLabel->setObjectName(QStringLiteral("gameScriptLabel"));
    statusBarWidget->addPermanentWidget(gameScriptLabel);
    connect(page, &GameScriptPage::scriptOpened, this, [this](const QString& name) {
        gameScriptLabel->setText(name.isEmpty() ? QString() : tr("script: %1").arg(name));
    });
    connect(history, &History::changed, page, &GameScriptPage::modelChanged);
}

void MainWindow::offerGameScripts(const QString& modelFile)
{
    const FoundScripts found = findGameScripts(modelFile);
    animation->gameScriptPage()->offer(modelFile, found.files, found.facts);
}

void MainWindow::openGameScript()
{
    const QString name = askOpenFileName(tr("Open game script"),
                                         tr("Game unit scripts (*.cob *.lua);;All files (*)"));
    if (name.isEmpty())
        return;
    QString error;
    if (!animation->gameScriptPage()->openScript(name, error)) {
        QMessageBox::warning(this, tr("Open game script"), error);
        return;
    }
    showAnimation();
    animation->showGameScriptPage();
}
