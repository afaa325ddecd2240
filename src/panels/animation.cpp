/*
 * Shows the default animation of the selected part in check boxes and spin boxes and writes the
 * user's changes back to it. An edit runs from a control's signal through write(), which looks up
 * the part, records the change in the history and emits animationChanged(); updateGUI() carries
 * values the other way. Filling a control emits the same signals as editing it, so both directions
 * share the flag `updating`, which makes write() ignore what updateGUI() causes. Showing, hiding
 * or switching pages also tells the game script page whether it can be seen.
 */
#include "animation.h"

#include "edit/history.h"
#include "flowlayout.h"
#include "gamescriptpage.h"
#include "programicon.h"

#include "mesh/mesh.h"
#include "render/gfx.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBox>

namespace {

// The bits the check boxes edit, in the order of the boxes.
constexpr uint8_t flagBits[6] = {
    ANIM_ROTATION,    ANIM_ROTATION_PERIODIC,    ANIM_ROTATION_SINUS,
    ANIM_TRANSLATION, ANIM_TRANSLATION_PERIODIC, ANIM_TRANSLATION_SINUS};

// A part's default animation; all zeros for no part.
DefaultAnimation fieldsOf(const Mesh* part)
{
    return part ? part->defaultAnimation() : DefaultAnimation();
}

// Call only while `updating` is set. setValue() rounds to the box's decimals, clamps to its range
// and emits valueChanged, which would otherwise write the altered number into the part.
void showVectors(QDoubleSpinBox* const* boxes, const Vec3& first, const Vec3& second)
{
    const float values[6] = {first.x, first.y, first.z, second.x, second.y, second.z};
    for (int i = 0; i < 6; ++i)
        boxes[i]->setValue(values[i]);
}

// The field of a part that the spin box number `i` of a page edits: x, y, z of the first
// vector, then of the second.
float& component(Vec3& first, Vec3& second, int i)
{
    // For example, i = 4 picks the second vector, and 4 % 3 = 1 picks its y.
    Vec3& v = i < 3 ? first : second;
    return i % 3 == 0 ? v.x : i % 3 == 1 ? v.y : v.z;
}

} // namespace

Animation::Animation(QWidget* parent) : QDockWidget(parent)
{
    // A QPointer, so it turns null by itself when the dock is destroyed.
    current = this;
    setObjectName(QStringLiteral("animation"));
    setWindowTitle(tr("Animation"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    toolBox = new QToolBox;
    toolBox->setObjectName(QStringLiteral("toolBox"));
    setWidget(toolBox);
    // The order of the pages matters: this one must stay at index 0, which
    // defaultAnimationActive() and the handler below test for.
    toolBox->addItem(makeDefaultAnimationPage(), QIcon(), tr("default animation"));
    toolBox->addItem(makeScriptingPage(), QIcon(), tr("scripting"));
    gamePage = new GameScriptPage(this);
    gamePage->setObjectName(QStringLiteral("gameScriptPage"));
    toolBox->addItem(gamePage, QIcon(), tr("game script"));
    // Connected after the pages are added, because a toolbox already changes its current page when
    // it gets its first item, and showGamePage() would then use `gamePage` while it is still null.
    connect(toolBox, &QToolBox::currentChanged, this, [this](int page) {
        // True for the game script page too, not only for the scripting page.
        emit scriptPageShown(page != 0);
        showGamePage();
    });
    connect(this, &QDockWidget::visibilityChanged, this, &Animation::showGamePage);
    updateGUI();
}

void Animation::showGameScriptPage()
{
    // If this changes the page, currentChanged leads to showGamePage(), so the pose needs no
    // separate call here.
    toolBox->setCurrentWidget(gamePage);
}

// The game script's pose is drawn while its page can be seen.
void Animation::showGamePage()
{
    gamePage->setShown(isVisible() && toolBox->currentWidget() == gamePage);
}

QCheckBox* Animation::addCheckBox(QFormLayout* form, const QString& label, const char* name)
{
    auto* box = new QCheckBox;
    box->setObjectName(QLatin1String(name));
    form->addRow(label, box);
    // The new state of this box alone is not enough: checkedFlags() reads all six boxes again and
    // replaces the whole flag value. The box is passed along to tell the history which control
    // made the edit.
    connect(box, &QCheckBox::toggled, this,
            [this, box] { write(box, [this](Mesh& part) { part.animFlags = checkedFlags(); }); });
    return box;
}

// A spin box writes its own field alone: the others keep what the boxes could not show (values
// beyond their range, finer than their decimals).
QDoubleSpinBox* Animation::addSpinBox(QFormLayout* form, const QString& label, const char* name,
                                      std::function<float&(Mesh&)> field)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(-32767.0, 32767.0);
    // With four decimals a field of 0.00004 shows as 0, and it stays 0.00004 in the part until
    // this very box is edited.
    box->setDecimals(4);
    form->addRow(label, box);
    // `field` is captured by value, since the connection outlives this call and its parameter.
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, field](double value) {
        write(box, [&](Mesh& part) { field(part) = static_cast<float>(value); });
    });
    return box;
}

QWidget* Animation::makeDefaultAnimationPage()
{
    auto* page = new QWidget;
    // Side by side where the dock is wide enough, else the translation column below the
    // rotation one: never cut off.
    auto* columns = new FlowLayout(page, -1, 6);
    auto* left = new QWidget;
    auto* right = new QWidget;
    columns->addWidget(left);
    columns->addWidget(right);

    auto* form = new QFormLayout(left);
    flagBox[0] = addCheckBox(form, tr("rotation :"), "rotation");
    flagBox[1] = addCheckBox(form, tr("periodic :"), "rotationPeriodic");
    flagBox[2] = addCheckBox(form, tr("sinus :"), "rotationSinus");
    const QString angleLabels[6] = {tr("angle0 X :"), tr("angle0 Y :"), tr("angle0 Z :"),
                                    tr("angle1 X :"), tr("angle1 Y :"), tr("angle1 Z :")};
    const char* const angleNames[6] = {"angle0X", "angle0Y", "angle0Z",
                                       "angle1X", "angle1Y", "angle1Z"};
    for (int i = 0; i < 6; ++i) {
        // The explicit float& return type is needed: without it the lambda would return a copy and
        // the edit would never reach the part.
        angle[i] = addSpinBox(form, angleLabels[i], angleNames[i], [i](Mesh& part) -> float& {
            return component(part.angle0, part.angle1, i);
        });
    }
    rotationW =
        addSpinBox(form, tr("w :"), "rotationW", [](Mesh& part) -> float& { return part.angleW; });

    form = new QFormLayout(right);
    flagBox[3] = addCheckBox(form, tr("translation :"), "translation");
    flagBox[4] = addCheckBox(form, tr("periodic :"), "translationPeriodic");
    flagBox[5] = addCheckBox(form, tr("sinus :"), "translationSinus");
    const QString positionLabels[6] = {tr("position0 X :"), tr("position0 Y :"),
                                       tr("position0 Z :"), tr("position1 X :"),
                                       tr("position1 Y :"), tr("position1 Z :")};
    const char* const positionNames[6] = {"position0X", "position0Y", "position0Z",
                                          "position1X", "position1Y", "position1Z"};
    for (int i = 0; i < 6; ++i) {
        position[i] =
            addSpinBox(form, positionLabels[i], positionNames[i], [i](Mesh& part) -> float& {
                return component(part.translate0, part.translate1, i);
            });
    }
    translationW = addSpinBox(form, tr("w :"), "translationW",
                              [](Mesh& part) -> float& { return part.translateW; });
    return page;
}

QWidget* Animation::makeScriptingPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* luaEditor = new QPushButton(programIcon("edit"), tr("Lua editor"));
    luaEditor->setObjectName(QStringLiteral("luaEditor"));
    grid->addWidget(luaEditor, 0, 0);
    connect(luaEditor, &QPushButton::clicked, this, &Animation::luaEditorRequested);
    return page;
}

bool Animation::defaultAnimationActive() const
{
    return toolBox->currentIndex() == 0;
}

Mesh* Animation::selectedPart() const
{
    // A negative number means that nothing is selected.
    const int id = Gfx::instance()->selection();
    return id >= 0 ? Mesh::instance()->getMesh(id) : nullptr;
}

uint8_t Animation::checkedFlags() const
{
    uint8_t flags = 0;
    for (int i = 0; i < 6; ++i)
        if (flagBox[i]->isChecked())
            flags |= flagBits[i];
    return flags;
}

void Animation::write(const QObject* control, const std::function<void(Mesh&)>& edit)
{
    // The signal came from updateGUI() filling the controls, not from the user.
    if (updating)
        return;
    Mesh* part = selectedPart();
    if (!part) {
        // The control already shows the user's input, so it has to be refilled. This cannot loop:
        // the signals it causes find `updating` set and return above.
        updateGUI();
        return;
    }
    // The edits of one control, while it keeps the focus, are one step.
    History::record(
        tr("edit the default animation"), [&] { edit(*part); }, control);
    emit animationChanged();
}

void Animation::updateGUI()
{
    if (updating)
        return;
    // Without the flag the first box to change would write flags gathered from half-filled boxes,
    // and each spin box would write its rounded value over the exact one.
    updating = true;
    const DefaultAnimation fields = fieldsOf(selectedPart());
    for (int i = 0; i < 6; ++i)
        flagBox[i]->setChecked(fields.animFlags & flagBits[i]);
    showVectors(angle, fields.angle0, fields.angle1);
    showVectors(position, fields.translate0, fields.translate1);
    rotationW->setValue(fields.angleW);
    translationW->setValue(fields.translateW);
    updating = false;
}
