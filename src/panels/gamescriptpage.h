#pragma once

#include "render/gfx.h"
#include "script/gameplayer.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;

// The animation dock's page that plays the game's own unit script on the model: the unit walks,
// aims, fires, opens, builds and dies as in the game, without the game. Only the callins the
// script defines are offered. While the page is shown the view draws the script's pose; the
// model's own data never changes.
class GameScriptPage : public QWidget
{
    Q_OBJECT

public:
    explicit GameScriptPage(QWidget* parent);

    // The scripts found for the model just opened from `modelFile` (the best first): the first
    // one is opened, the others can be chosen. None: the page has nothing to play.
    void offer(const QString& modelFile, const QStringList& scripts, const UnitFacts& facts);
    // Opens a script picked by hand for the current model. False with a message when it cannot
    // be played.
    bool openScript(const QString& scriptFile, QString& error);
    // The model is gone (a new one, another file): the script stops.
    void closeScript();

    const GamePlayer& player() const { return playing; }
    bool isPlaying() const { return timer.isActive(); }
    // Replaces the clock that times the frames (seconds): tests set their own.
    void setClock(std::function<double()> seconds) { clock = std::move(seconds); }

signals:
    // A script was opened (its file) or closed (empty): for the status bar.
    void scriptOpened(const QString& fileName);

public slots:
    // The page is shown (or another page, or the dock is hidden): the view draws the
    // script's pose only while it is.
    void setShown(bool shown);
    // The model may have changed: when its parts differ from the ones the script was opened
    // for, the script starts again on the new ones.
    void modelChanged();
    void play(bool on);
    void stepFrame();
    void restart();

private:
    QWidget* makeTransport();
    QWidget* makeActions();
    QWidget* makeOtherCallins();
    QPushButton* addAction(const QString& callin, const QString& label, bool toggle);
    void tick();
    void showPose();
    // A callin ran: its pose shows at once.
    void acted();
    // The pieces of the last shot and the emit points (parts without faces), named.
    std::vector<Gfx::Mark> marks() const;
    void showScript();
    void log(const QString& message);
    void callOther();
    Mesh* root() const;

    GamePlayer playing;
    QString modelFile;
    UnitFacts facts;
    QTimer timer;
    std::function<double()> clock;
    double lastTick = 0.0;
    bool shown = false;

    QComboBox* scriptChoice = nullptr;
    QToolButton* playButton = nullptr;
    QComboBox* speedChoice = nullptr;
    QLabel* frameLabel = nullptr;
    QWidget* actions = nullptr;
    QPushButton* walkButton = nullptr;
    QPushButton* aimButton = nullptr;
    QPushButton* fireButton = nullptr;
    QPushButton* activateButton = nullptr;
    QPushButton* deactivateButton = nullptr;
    QPushButton* buildButton = nullptr;
    QPushButton* hitButton = nullptr;
    QPushButton* killButton = nullptr;
    QSlider* heading = nullptr;
    QSlider* pitch = nullptr;
    QComboBox* hitDirection = nullptr;
    QSpinBox* severity = nullptr;
    QLabel* wreckLabel = nullptr;
    QComboBox* otherCallin = nullptr;
    QLineEdit* otherArguments = nullptr;
    QPushButton* callButton = nullptr;
    QCheckBox* markPieces = nullptr;
    QPlainTextEdit* console = nullptr;
};
