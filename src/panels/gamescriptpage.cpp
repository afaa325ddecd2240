/*
 * Drives a game script from buttons, sliders and typed calls, and shows the resulting pose on the
 * model. openScript() gives `playing` the script, the model and its facts, and showScript() then
 * fits the controls to the callins the script defines. Time moves on through tick() while the
 * timer runs, or through stepFrame(); the action buttons call into the script and finish in
 * acted(), which puts the pose on the model without waiting for a frame. These paths lead to
 * showPose(), which hands the pose and the marks to Gfx, or takes them back when the page is
 * hidden or no script is open.
 */
#include "gamescriptpage.h"

#include "formats/gamefolder.h"
#include "mesh/mesh.h"
#include "render/gfx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The redraws follow the display; the frames follow the game's clock.
constexpr int TICK_MS = 16;
constexpr int CONSOLE_LINES = 1000;

const double speeds[] = {0.25, 0.5, 1.0, 1.5, 2.0};
// An index into `speeds`, not a factor: speeds[2] is 1.0. It has to move along when a slower speed
// is added in front.
constexpr int NORMAL_SPEED = 2;

// The directions a hit can come from, in the unit's space (z forward, x left).
struct HitDirection
{
    // Only marked for translation here; tr() looks the text up when the combo box is filled, so
    // the context in the macro must stay the name of the page's class.
    const char* name;
    double z, x;
};
const HitDirection hitDirections[] = {
    {QT_TRANSLATE_NOOP("GameScriptPage", "from the front"), 1, 0},
    {QT_TRANSLATE_NOOP("GameScriptPage", "from behind"), -1, 0},
    {QT_TRANSLATE_NOOP("GameScriptPage", "from the left"), 0, 1},
    {QT_TRANSLATE_NOOP("GameScriptPage", "from the right"), 0, -1}};

// The callins the page's own buttons call; the others are listed to be called by hand.
bool hasButton(const QString& callin)
{
    // A callin that gets a button of its own belongs in this list, or it is also offered among the
    // other callins. The comparison is case-sensitive.
    static const QStringList names{"Create",         "SetMaxReloadTime",
                                   "StartMoving",    "StopMoving",
                                   "Activate",       "Deactivate",
                                   "Killed",         "StartBuilding",
                                   "StopBuilding",   "HitByWeapon",
                                   "AimWeapon1",     "AimPrimary",
                                   "AimWeapon",      "FireWeapon1",
                                   "FirePrimary",    "FireWeapon",
                                   "Shot1",          "Shot",
                                   "EndBurst1",      "EndBurst",
                                   "QueryWeapon1",   "QueryPrimary",
                                   "QueryWeapon",    "AimFromWeapon1",
                                   "AimFromPrimary", "AimFromWeapon",
                                   "RockUnit"};
    return names.contains(callin);
}

// The script's name as the game names it: from the game's root, when the script is in the
// model's game.
QString shownName(const QString& scriptFile, const QString& modelFile)
{
    const QString root = GameFolder::rootOf(modelFile);
    // With the root /game, /game/scripts/a.x becomes "scripts/a.x". A script at /other/a.x gives
    // "../other/a.x", which lies outside the game, so just "a.x" is shown.
    const QString relative = root.isEmpty() ? QString() : QDir(root).relativeFilePath(scriptFile);
    return relative.isEmpty() || relative.startsWith(QLatin1String("../"))
        ? QFileInfo(scriptFile).fileName()
        : relative;
}

double monotonicSeconds()
{
    // Counts from the first call, so only the difference between two readings means anything.
    static QElapsedTimer started;
    if (!started.isValid())
        started.start();
    return double(started.nsecsElapsed()) * 1e-9;
}

} // namespace

GameScriptPage::GameScriptPage(QWidget* parent) : QWidget(parent), clock(monotonicSeconds)
{
    timer.setInterval(TICK_MS);
    timer.setObjectName(QStringLiteral("gameScriptTimer"));
    connect(&timer, &QTimer::timeout, this, &GameScriptPage::tick);
    // log() writes to `console`, which is made further down, so no script may be opened before
    // that.
    playing.setMessageSink([this](const QString& message) { log(message); });

    auto* layout = new QVBoxLayout(this);
    scriptChoice = new QComboBox(this);
    scriptChoice->setObjectName(QStringLiteral("gameScriptChoice"));
    scriptChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    scriptChoice->setMinimumContentsLength(12);
    // `activated` comes only from the user's choice. With currentIndexChanged, filling the list in
    // offer() or selecting an entry in openScript() would open a script again.
    connect(scriptChoice, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        QString error;
        if (!openScript(scriptChoice->itemData(index).toString(), error))
            log(error);
    });
    layout->addWidget(scriptChoice);
    layout->addWidget(makeTransport());
    actions = makeActions();
    layout->addWidget(actions);
    layout->addWidget(makeOtherCallins());
    markPieces = new QCheckBox(tr("Mark the shot's pieces and emit points"), this);
    markPieces->setObjectName(QStringLiteral("markPieces"));
    connect(markPieces, &QCheckBox::toggled, this, &GameScriptPage::showPose);
    layout->addWidget(markPieces);
    console = new QPlainTextEdit(this);
    console->setObjectName(QStringLiteral("gameScriptConsole"));
    console->setReadOnly(true);
    // The oldest lines are dropped beyond this count, so a script that reports something every
    // frame cannot fill the memory.
    console->setMaximumBlockCount(CONSOLE_LINES);
    layout->addWidget(console, 1);
    // Comes last because it touches nearly all the widgets made above.
    showScript();
}

QWidget* GameScriptPage::makeTransport()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    playButton = new QToolButton(box);
    playButton->setObjectName(QStringLiteral("gamePlay"));
    playButton->setText(tr("Play"));
    playButton->setCheckable(true);
    // play() may refuse, with no script open, and then lets the button up again.
    connect(playButton, &QToolButton::toggled, this, &GameScriptPage::play);
    auto* frameButton = new QToolButton(box);
    frameButton->setObjectName(QStringLiteral("gameFrame"));
    frameButton->setText(tr("One frame"));
    connect(frameButton, &QToolButton::clicked, this, &GameScriptPage::stepFrame);
    auto* restartButton = new QToolButton(box);
    restartButton->setObjectName(QStringLiteral("gameRestart"));
    restartButton->setText(tr("Restart"));
    connect(restartButton, &QToolButton::clicked, this, &GameScriptPage::restart);
    speedChoice = new QComboBox(box);
    speedChoice->setObjectName(QStringLiteral("gameSpeed"));
    for (const double speed : speeds)
        speedChoice->addItem(tr("%1×").arg(speed), speed);
    // Set before the connection, so setSpeed() is not called here and the player keeps the speed
    // it starts with until the user picks another.
    speedChoice->setCurrentIndex(NORMAL_SPEED);
    connect(speedChoice, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { playing.setSpeed(speeds[index]); });
    frameLabel = new QLabel(box);
    frameLabel->setObjectName(QStringLiteral("gameFrameNumber"));
    grid->addWidget(playButton, 0, 0);
    grid->addWidget(frameButton, 0, 1);
    grid->addWidget(restartButton, 0, 2);
    grid->addWidget(speedChoice, 1, 0);
    grid->addWidget(frameLabel, 1, 1, 1, 2);
    return box;
}

QPushButton* GameScriptPage::addAction(const QString& callin, const QString& label, bool toggle)
{
    // `actions` is the parent, so it must exist before the first call; makeActions() sets it for
    // that reason before it adds a button.
    auto* button = new QPushButton(label, actions);
    button->setObjectName(QStringLiteral("game") + callin);
    button->setCheckable(toggle);
    return button;
}

QWidget* GameScriptPage::makeActions()
{
    actions = new QWidget(this);
    auto* grid = new QGridLayout(actions);
    grid->setContentsMargins(0, 0, 0, 0);

    walkButton = addAction(QStringLiteral("Walk"), tr("Walk"), true);
    // Runs on both edges: pressing starts the walk and releasing ends it. showScript() releases
    // the button with its signals blocked, so a newly opened script gets no call from that.
    connect(walkButton, &QPushButton::toggled, this, [this](bool on) {
        playing.walk(on);
        acted();
    });
    activateButton = addAction(QStringLiteral("Activate"), tr("Activate"), false);
    connect(activateButton, &QPushButton::clicked, this, [this] {
        playing.activate(true);
        acted();
    });
    deactivateButton = addAction(QStringLiteral("Deactivate"), tr("Deactivate"), false);
    connect(deactivateButton, &QPushButton::clicked, this, [this] {
        playing.activate(false);
        acted();
    });
    buildButton = addAction(QStringLiteral("Build"), tr("Build"), true);
    connect(buildButton, &QPushButton::toggled, this, [this](bool on) {
        playing.build(on);
        acted();
    });
    grid->addWidget(walkButton, 0, 0);
    grid->addWidget(buildButton, 0, 1);
    grid->addWidget(activateButton, 1, 0);
    grid->addWidget(deactivateButton, 1, 1);

    heading = new QSlider(Qt::Horizontal, actions);
    heading->setObjectName(QStringLiteral("gameHeading"));
    heading->setRange(-180, 180);
    heading->setToolTip(tr("Heading of the aim in degrees (to the left is positive)"));
    pitch = new QSlider(Qt::Horizontal, actions);
    pitch->setObjectName(QStringLiteral("gamePitch"));
    pitch->setRange(-90, 90);
    pitch->setToolTip(tr("Pitch of the aim in degrees (up is positive)"));
    aimButton = addAction(QStringLiteral("Aim"), tr("Aim"), true);
    aimButton->setToolTip(tr("Aims the first weapon, again every half second while held"));
    // Shared by the button and both sliders. Moving a slider while the button is down aims anew at
    // once, for example at heading 90 and pitch 10, in whole degrees; with the button up the same
    // move ends in stopAiming().
    const auto aim = [this] {
        if (aimButton->isChecked())
            playing.aim(heading->value(), pitch->value());
        else
            playing.stopAiming();
        acted();
    };
    connect(aimButton, &QPushButton::toggled, this, aim);
    connect(heading, &QSlider::valueChanged, this, aim);
    connect(pitch, &QSlider::valueChanged, this, aim);
    fireButton = addAction(QStringLiteral("Fire"), tr("Fire"), false);
    connect(fireButton, &QPushButton::clicked, this, [this] {
        playing.fire();
        acted();
    });
    grid->addWidget(new QLabel(tr("Heading"), actions), 2, 0);
    grid->addWidget(heading, 2, 1);
    grid->addWidget(new QLabel(tr("Pitch"), actions), 3, 0);
    grid->addWidget(pitch, 3, 1);
    grid->addWidget(aimButton, 4, 0);
    grid->addWidget(fireButton, 4, 1);

    hitDirection = new QComboBox(actions);
    hitDirection->setObjectName(QStringLiteral("gameHitDirection"));
    for (const HitDirection& d : hitDirections)
        hitDirection->addItem(tr(d.name));
    hitButton = addAction(QStringLiteral("Hit"), tr("Hit"), false);
    connect(hitButton, &QPushButton::clicked, this, [this] {
        // The combo box was filled in the order of the table, so its index picks the row: "from
        // the left" is row 2 and gives hit(0, 1).
        const HitDirection& d = hitDirections[hitDirection->currentIndex()];
        playing.hit(d.z, d.x);
        acted();
    });
    grid->addWidget(hitButton, 5, 0);
    grid->addWidget(hitDirection, 5, 1);

    severity = new QSpinBox(actions);
    severity->setObjectName(QStringLiteral("gameSeverity"));
    severity->setRange(0, 100);
    severity->setValue(50);
    severity->setToolTip(tr("Severity of the death: the damage in per cent of the unit's health"));
    killButton = addAction(QStringLiteral("Killed"), tr("Kill"), false);
    connect(killButton, &QPushButton::clicked, this, [this] {
        // Passed on as the percentage shown, 0 to 100, not as a fraction.
        playing.kill(severity->value());
        acted();
    });
    wreckLabel = new QLabel(actions);
    wreckLabel->setObjectName(QStringLiteral("gameWreck"));
    grid->addWidget(killButton, 6, 0);
    grid->addWidget(severity, 6, 1);
    grid->addWidget(wreckLabel, 7, 0, 1, 2);
    return actions;
}

QWidget* GameScriptPage::makeOtherCallins()
{
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    otherCallin = new QComboBox(box);
    otherCallin->setObjectName(QStringLiteral("gameOtherCallin"));
    otherCallin->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    otherCallin->setMinimumContentsLength(10);
    otherArguments = new QLineEdit(box);
    otherArguments->setObjectName(QStringLiteral("gameOtherArguments"));
    otherArguments->setToolTip(tr("Arguments separated by commas: <D> for D degrees, [L] for L "
                                  "elmos, a plain number as the script takes it"));
    callButton = new QPushButton(tr("Call"), box);
    callButton->setObjectName(QStringLiteral("gameCall"));
    connect(callButton, &QPushButton::clicked, this, &GameScriptPage::callOther);
    // Return works even while the Call button is disabled, which is why callOther() checks for
    // itself that there is a callin to call.
    connect(otherArguments, &QLineEdit::returnPressed, this, &GameScriptPage::callOther);
    form->addRow(tr("Other callin"), otherCallin);
    form->addRow(tr("Arguments"), otherArguments);
    form->addRow(QString(), callButton);
    return box;
}

Mesh* GameScriptPage::root() const
{
    // Asked for at each use, so the page keeps no pointer to the model between calls.
    return Mesh::instance();
}

void GameScriptPage::offer(const QString& modelFileName, const QStringList& scripts,
                           const UnitFacts& unitFacts)
{
    // The previous script is closed before its model name and facts are replaced; the new ones
    // must be in place before openScript() below, which reads both.
    closeScript();
    modelFile = modelFileName;
    facts = unitFacts;
    scriptChoice->clear();
    for (const QString& script : scripts)
        scriptChoice->addItem(shownName(script, modelFile), script);
    if (scripts.isEmpty())
        return;
    QString error;
    if (!openScript(scripts.first(), error))
        log(error);
}

bool GameScriptPage::openScript(const QString& scriptFile, QString& error)
{
    // Cleared before opening, so that what the script reports while it opens, and the error the
    // caller logs afterwards, stay readable.
    console->clear();
    const bool opened = playing.open(scriptFile, modelFile, facts, root(), error);
    // A script from outside the offered list gets an entry of its own, but only once it has
    // opened.
    if (opened && scriptChoice->findData(scriptFile) < 0)
        scriptChoice->addItem(shownName(scriptFile, modelFile), scriptFile);
    // If an unlisted script failed to open, findData() gives -1 and the combo box shows no choice.
    scriptChoice->setCurrentIndex(scriptChoice->findData(scriptFile));
    showScript();
    // An empty name tells the listeners that no script is open.
    emit scriptOpened(opened ? shownName(scriptFile, modelFile) : QString());
    return opened;
}

void GameScriptPage::closeScript()
{
    // The timer stops first, so that no tick reaches a player without a script.
    play(false);
    playing.close(root());
    console->clear();
    showScript();
    emit scriptOpened(QString());
}

// Only what the script can do is offered.
void GameScriptPage::showScript()
{
    const bool open = playing.isOpen();
    const auto offer = [](QWidget* w, bool defined) { w->setVisible(defined); };
    offer(walkButton, playing.defines(QStringLiteral("StartMoving")));
    offer(activateButton, playing.defines(QStringLiteral("Activate")));
    offer(deactivateButton, playing.defines(QStringLiteral("Deactivate")));
    offer(buildButton, playing.defines(QStringLiteral("StartBuilding")));
    // An empty name means that the script has no such callin for the weapon. The sliders are of
    // use only for aiming, so they come and go with the button.
    const bool aims = !playing.weaponCallin(QStringLiteral("AimWeapon")).isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{aimButton, heading, pitch})
        offer(w, aims);
    // Either callin is enough for the button to have an effect.
    offer(fireButton,
          !playing.weaponCallin(QStringLiteral("FireWeapon")).isEmpty()
              || !playing.weaponCallin(QStringLiteral("Shot")).isEmpty());
    const bool hits = playing.defines(QStringLiteral("HitByWeapon"));
    offer(hitButton, hits);
    offer(hitDirection, hits);
    const bool dies = playing.defines(QStringLiteral("Killed"));
    offer(killButton, dies);
    offer(severity, dies);
    for (QPushButton* b : {walkButton, aimButton, buildButton}) {
        // Without the blocker, letting a button up would call walk(false), build(false) or
        // stopAiming() on the script that was just opened.
        const QSignalBlocker quiet(b);
        b->setChecked(false);
    }
    // showPose() sets this text when there is a wreck level but never empties it, so the result of
    // the last run has to be removed here.
    wreckLabel->clear();
    otherCallin->clear();
    // callins() is asked only of an open script, since gameScript() can be null without one.
    if (open)
        for (const QString& callin : playing.gameScript()->callins())
            if (!hasButton(callin))
                otherCallin->addItem(callin);
    otherCallin->setEnabled(otherCallin->count() > 0);
    callButton->setEnabled(otherCallin->count() > 0);
    // With a script in the list the page stays usable even when none is open, so another can be
    // chosen after a failed one.
    setEnabled(open || scriptChoice->count() > 0);
    showPose();
}

void GameScriptPage::log(const QString& message)
{
    console->appendPlainText(message);
}

void GameScriptPage::callOther()
{
    if (!playing.isOpen() || otherCallin->currentText().isEmpty())
        return;
    std::vector<double> arguments;
    // Empty parts are skipped: "1,,2" gives two arguments and an empty field gives none. The whole
    // text is converted before the call, so one bad argument means that the script is not called
    // at all.
    for (const QString& text : otherArguments->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        double value = 0;
        if (!playing.gameScript()->argument(text, value)) {
            log(tr("\"%1\" is not an argument: give a number, <degrees> or [elmos].")
                    .arg(text.trimmed()));
            return;
        }
        arguments.push_back(value);
    }
    const GameScript::CallResult result = playing.call(otherCallin->currentText(), arguments);
    // A callin that has not finished yet has no value to report.
    if (result.finished)
        log(tr("%1 returned %2").arg(otherCallin->currentText()).arg(result.value));
    // Needed in either case: even an unfinished callin may already have moved pieces.
    acted();
}

void GameScriptPage::setShown(bool on)
{
    // Set before the calls below, because showPose() reads it. Hiding the page pauses the script,
    // and showing it again does not resume it by itself.
    shown = on;
    if (!on)
        play(false);
    showPose();
}

void GameScriptPage::modelChanged()
{
    // Only the list of part names counts. Moving vertices leaves the script running, while
    // renaming, adding or removing a part starts it again, because the pieces were matched to the
    // old list.
    if (!playing.isOpen() || GamePlayer::partNames(root()) == playing.pieceNames())
        return;
    log(tr("The model's parts changed: the script starts again."));
    restart();
}

void GameScriptPage::play(bool on)
{
    // Without a script a request to play becomes a request to stop, and the button is let up
    // below.
    on = on && playing.isOpen();
    if (playButton->isChecked() != on) {
        // setChecked() emits toggled, which is connected to this very method.
        const QSignalBlocker quiet(playButton);
        playButton->setChecked(on);
    }
    playButton->setText(on ? tr("Pause") : tr("Play"));
    // Already in the wanted state. Returning here keeps `lastTick`, so a repeated play(true) loses
    // no time between two ticks.
    if (on == timer.isActive())
        return;
    if (on) {
        // Time spent paused must not count: after a pause of ten seconds the first tick would
        // otherwise advance the script by ten seconds instead of about 0.016.
        lastTick = clock();
        timer.start();
    } else {
        timer.stop();
    }
}

void GameScriptPage::tick()
{
    const double now = clock();
    // The measured time is used rather than TICK_MS, so a tick that comes 40 ms after the last one
    // passes 0.04 and the script keeps pace with the clock.
    const double seconds = now - lastTick;
    lastTick = now;
    // A tick too short to complete a frame leaves the pose as it was, so nothing is redrawn.
    if (playing.advance(seconds, root()) > 0)
        showPose();
}

void GameScriptPage::stepFrame()
{
    playing.stepFrames(1, root());
    showPose();
}

void GameScriptPage::restart()
{
    if (!playing.isOpen())
        return;
    // Read before play(false), which stops the timer.
    const bool wasPlaying = timer.isActive();
    play(false);
    QString error;
    // Cleared before the restart, so that the messages of the new run and any error remain.
    console->clear();
    if (!playing.restart(root(), error)) {
        log(error);
        emit scriptOpened(QString());
    }
    // Also lets the walk, aim and build buttons up, since the new run has been told none of these.
    showScript();
    // play() turns this into a stop if no script is open after the restart.
    play(wasPlaying);
}

void GameScriptPage::acted()
{
    // The call may have moved pieces at once, and while the script is paused no tick would bring
    // that to the model.
    if (playing.isOpen())
        playing.applyPose(root());
    showPose();
}

void GameScriptPage::showPose()
{
    const GameScript* script = playing.gameScript();
    frameLabel->setText(script ? tr("frame %1").arg(script->frame()) : QString());
    // Present only once the script has given a level; until then the label is left alone.
    if (const std::optional<double> level = playing.wreckLevel())
        wreckLabel->setText(tr("Killed returned wreck level %1").arg(*level));
    Gfx* gfx = Gfx::instance();
    if (!shown || !script) {
        // Takes back only a pose that is on, together with its marks, so further calls from a
        // hidden page leave Gfx untouched.
        if (gfx->gamePose()) {
            gfx->setGamePose(false);
            gfx->setMarks({});
        }
        return;
    }
    // Built afresh on each call, so debris that is gone from the player is gone from the picture
    // too.
    std::vector<MeshRenderer::PlacedPart> copies;
    for (const GamePlayer::Debris& d : playing.debris())
        copies.push_back({d.part, d.frame});
    gfx->setGamePose(true, std::move(copies));
    // An empty list is passed when the box is not checked, which removes the marks drawn before.
    gfx->setMarks(markPieces->isChecked() ? marks() : std::vector<Gfx::Mark>());
}

std::vector<Gfx::Mark> GameScriptPage::marks() const
{
    std::vector<Gfx::Mark> named;
    // A negative number means that there is no such part to mark.
    if (playing.aimFromPart() >= 0)
        named.push_back({playing.partOrigin(playing.aimFromPart()), tr("aim from")});
    if (playing.muzzlePart() >= 0)
        named.push_back({playing.partOrigin(playing.muzzlePart()), tr("muzzle")});
    const QList<Mesh*> tree = root()->getTree();
    // The position in the tree serves as the part number for partOrigin(), so both must count the
    // parts in the same order. A part without vertices draws nothing and would be invisible
    // otherwise: if the second part is an empty "flare", its mark stands at partOrigin(1) under
    // that name.
    for (int i = 0; i < tree.size(); ++i)
        if (tree[i]->vertex.empty())
            named.push_back({playing.partOrigin(i), tree[i]->name});
    return named;
}
