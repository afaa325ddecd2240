#pragma once

#include <QDockWidget>
#include <QPointer>

#include <cstdint>
#include <functional>

class GameScriptPage;
class Mesh;
class QCheckBox;
class QDoubleSpinBox;
class QFormLayout;
class QToolBox;

// The dock in which the user edits the default animation of the selected part (a rotation and a
// translation, each steady or periodic, linear or sinusoidal), and chooses what the animation
// mode plays: the parts' default animations while the page "default animation" is open, the
// unit script's state while the page "scripting" is open. The controls show the selected part;
// with nothing selected they show zeros and snap back to them when edited.
class Animation : public QDockWidget
{
    Q_OBJECT

public:
    explicit Animation(QWidget* parent);
    // The dock the main window made; null before it and after the window is gone.
    static Animation* instance() { return current; }

    // The "default animation" page is open (else the "scripting" or "game script" page).
    bool defaultAnimationActive() const;
    // The page that plays the game's own script of the model.
    GameScriptPage* gameScriptPage() const { return gamePage; }
    void showGameScriptPage();

signals:
    // The "scripting" page was opened (true) or the "default animation" page (false): what the
    // animation mode plays.
    void scriptPageShown(bool script);
    // The controls wrote the selected part's default animation.
    void animationChanged();
    // The "Lua editor" button was pressed.
    void luaEditorRequested();

public slots:
    // The selected part to the controls, writing nothing back.
    void updateGUI();

private:
    QWidget* makeDefaultAnimationPage();
    QWidget* makeScriptingPage();
    // A check box writes the flags: the six bits of the boxes, every other bit cleared.
    QCheckBox* addCheckBox(QFormLayout* form, const QString& label, const char* name);
    QDoubleSpinBox* addSpinBox(QFormLayout* form, const QString& label, const char* name,
                               std::function<float&(Mesh&)> field);
    uint8_t checkedFlags() const;
    // The edit of one control to the selected part; with no selection the controls go back to
    // zero.
    void write(const QObject* control, const std::function<void(Mesh&)>& edit);
    Mesh* selectedPart() const;
    void showGamePage();

    // rotation, periodic, sinus, then translation, periodic, sinus: the bits of `animFlags`.
    QCheckBox* flagBox[6] = {};
    // angle0 x, y, z, then angle1 x, y, z.
    QDoubleSpinBox* angle[6] = {};
    // translate0 x, y, z, then translate1 x, y, z.
    QDoubleSpinBox* position[6] = {};
    QDoubleSpinBox* rotationW = nullptr;
    QDoubleSpinBox* translationW = nullptr;
    // Set while the controls are being filled, so that their change signals write nothing.
    bool updating = false;
    QToolBox* toolBox = nullptr;
    GameScriptPage* gamePage = nullptr;

    static inline QPointer<Animation> current;
};
