#include "support/corpus.h"
#include "support/guitestmain.h"
#include "support/modalanswer.h"

#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "panels/animation.h"
#include "panels/luaeditor.h"
#include "render/gfx.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBox>

#include <cmath>

namespace {

// The spin boxes and the fields they edit.
struct SpinField
{
    // Object name of the widget, as findChild() looks it up. A row sets either `value`, or
    // `vector` and `component` together, and leaves the rest null.
    const char* box;
    float Mesh::*value;
    Vec3 Mesh::*vector;
    float Vec3::*component;

    // A null `value` selects the two-step path: angle0Y reads (part.*angle0).*y, while rotationW
    // reads part.angleW directly.
    float read(const Mesh& part) const { return value ? part.*value : (part.*vector).*component; }
    // Can be const and still hand out a writable reference, because the reference points into
    // `part`, not into this table row.
    float& write(Mesh& part) const { return value ? part.*value : (part.*vector).*component; }
};

// The order counts: row i sits at index i + 1 of animationOf(), and tests name rows by number,
// such as 6 (rotationW), 12 (position1Z) and 13 (translationW).
const SpinField spinFields[14] = {
    {"angle0X", nullptr, &Mesh::angle0, &Vec3::x},
    {"angle0Y", nullptr, &Mesh::angle0, &Vec3::y},
    {"angle0Z", nullptr, &Mesh::angle0, &Vec3::z},
    {"angle1X", nullptr, &Mesh::angle1, &Vec3::x},
    {"angle1Y", nullptr, &Mesh::angle1, &Vec3::y},
    {"angle1Z", nullptr, &Mesh::angle1, &Vec3::z},
    {"rotationW", &Mesh::angleW, nullptr, nullptr},
    {"position0X", nullptr, &Mesh::translate0, &Vec3::x},
    {"position0Y", nullptr, &Mesh::translate0, &Vec3::y},
    {"position0Z", nullptr, &Mesh::translate0, &Vec3::z},
    {"position1X", nullptr, &Mesh::translate1, &Vec3::x},
    {"position1Y", nullptr, &Mesh::translate1, &Vec3::y},
    {"position1Z", nullptr, &Mesh::translate1, &Vec3::z},
    {"translationW", &Mesh::translateW, nullptr, nullptr},
};

// Same order as the `bits` and `ticked` arrays in the tests below, which are matched to it by
// index.
const char* const checkBoxes[6] = {"rotation",    "rotationPeriodic",    "rotationSinus",
                                   "translation", "translationPeriodic", "translationSinus"};

// The default animation of a part: its flags, then the fourteen values.
QList<float> animationOf(const Mesh& part)
{
    // The flags take index 0, which is why the tests address field i as i + 1.
    QList<float> fields{float(part.animFlags)};
    for (const SpinField& field : spinFields)
        fields.append(field.read(part));
    return fields;
}

// A rectangle in the plane z = 0 facing +z, `width` by `height` about the part's origin, drawn
// unlit in its plain colour.
Mesh* rectangle(float width, float height, uint32_t color, Vec3 pos)
{
    auto* part = new Mesh;
    const float w = 0.5f * width, h = 0.5f * height;
    // Counter-clockwise seen from +z, in line with the normal, and both triangles below keep that
    // winding. An 8 by 1 bar reaches from -4 to 4 in x and from -0.5 to 0.5 in y.
    part->vertex = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    part->normal.assign(4, Vec3(0, 0, 1));
    part->index = {0, 1, 2, 0, 2, 3};
    part->color = color;
    part->flag = SURFACE_DEFINED | SURFACE_GOURAUD;
    part->pos = pos;
    return part;
}

// Red, green, blue, alpha from the highest byte down, unlike QRgb, so the frame test spells its
// expected colours with qRgb().
constexpr uint32_t yellow = 0xFFFF00FF;
constexpr uint32_t cyan = 0x00FFFFFF;
constexpr uint32_t magenta = 0xFF00FFFF;

} // namespace

// The animation dock in the main window: its controls against the selected part, and the page
// that chooses what the viewport plays in animation mode, read back from real frames.
class TestAnimation : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;
    Gfx* gfx = nullptr;
    Animation* dock = nullptr;
    // Set anew by every init(); they are not part of the models that the frame tests build for
    // themselves.
    Mesh* first = nullptr;
    Mesh* second = nullptr;
    // The time the default animations have run.
    double now = 0.0;

    template <typename T>
    T* control(const char* name) const
    {
        // Matches both type and object name. A miss ends the run with qFatal, since QVERIFY
        // returns without a value and cannot be used in a function that must return one.
        T* widget = dock->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    // Two parts under the root, each with every field of its default animation set apart.
    void buildTwoParts()
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        first = rectangle(1, 1, yellow, {});
        second = rectangle(1, 1, cyan, {2, 0, 0});
        root->child = first;
        first->next = second;
        // The first part gets 1 ... 14, the second -1.5 ... -14.5. No number occurs twice, so a
        // value written to the wrong field or the wrong part shows up.
        for (int i = 0; i < 14; ++i) {
            spinFields[i].write(*first) = float(i + 1);
            spinFields[i].write(*second) = -float(i + 1) - 0.5f;
        }
        // The two parts share no flag, so boxes left over from the other part would be noticed.
        first->animFlags = ANIM_ROTATION | ANIM_TRANSLATION;
        second->animFlags = ANIM_ROTATION_PERIODIC | ANIM_TRANSLATION_SINUS;
        root->computeInfo();
    }

    // -1 means no selection.
    void select(const Mesh* part) { gfx->updateSelection(part ? part->ID : -1); }

private slots:
    void initTestCase()
    {
        window = new MainWindow;
        gfx = Gfx::instance();
        // The front view from the eye's first place, which the pixels below are measured in
        // (a new window starts in the three-quarter view, framed).
        gfx->camera = Camera();
        const Matrix4 front;
        std::copy(front.m, front.m + 16, gfx->sceneMatrix);
        dock = Animation::instance();
        QVERIFY(dock);
        QCOMPARE(dock->parent(), window);
        QCOMPARE(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        window->resize(1100, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(dock->isVisible());
    }

    // Qt Test calls this before every data row, not just once per test function.
    void init()
    {
        buildTwoParts();
        select(nullptr);
        // A test may end on the other page or in animation mode, and a failed check returns early,
        // so page and mode are reset here rather than by the tests.
        control<QToolBox>("toolBox")->setCurrentIndex(0);
        gfx->setViewMode();
    }

    // The dock goes with the window, being its child.
    void cleanupTestCase() { delete window; }

    // At the dock's first width every control of the default animation page is within the
    // page's view: the translation column goes below the rotation one rather than off the side.
    void defaultPageFitsTheDocksWidth()
    {
        auto* angle = control<QDoubleSpinBox>("angle0X");
        QScrollArea* area = nullptr;
        for (QWidget* w = angle; w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        QVERIFY(area);
        QWidget* page = area->widget();
        dock->raise();
        QTRY_VERIFY(area->viewport()->width() > 150);
        QVERIFY(area->viewport()->width() < 2 * angle->width() + 100);
        for (QWidget* box : page->findChildren<QWidget*>()) {
            if (!qobject_cast<QDoubleSpinBox*>(box) && !qobject_cast<QCheckBox*>(box))
                continue;
            const int right = box->mapTo(area->viewport(), QPoint(box->width(), 0)).x();
            QVERIFY2(right <= area->viewport()->width(), qPrintable(box->objectName()));
        }
    }

    void noSelectionShowsZerosAndEditsSnapBack_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* box : checkBoxes)
            QTest::newRow(box) << QString::fromLatin1(box);
        for (const SpinField& field : spinFields)
            QTest::newRow(field.box) << QString::fromLatin1(field.box);
    }

    void noSelectionShowsZerosAndEditsSnapBack()
    {
        QFETCH(QString, name);
        // Selecting a part with non-zero fields first proves that the zeros come from clearing the
        // selection, not from the controls' initial state.
        select(first);
        select(nullptr);
        for (const char* box : checkBoxes)
            QVERIFY2(!control<QCheckBox>(box)->isChecked(), box);
        for (const SpinField& field : spinFields)
            QCOMPARE(control<QDoubleSpinBox>(field.box)->value(), 0.0);

        const QList<float> before[2] = {animationOf(*first), animationOf(*second)};
        // Created after the selection changes, so it counts only what the edit below emits.
        QSignalSpy changes(dock, &Animation::animationChanged);
        // The row name alone tells the kind of control: if no check box has it, it is a spin box.
        if (auto* box = dock->findChild<QCheckBox*>(name)) {
            box->click();
            // Checked without returning to the event loop, so the dock has to put the control back
            // while the click is still being handled.
            QVERIFY(!box->isChecked());
        } else {
            auto* spin = dock->findChild<QDoubleSpinBox*>(name);
            spin->setValue(7.5);
            QCOMPARE(spin->value(), 0.0);
        }
        QCOMPARE(animationOf(*first), before[0]);
        QCOMPARE(animationOf(*second), before[1]);
        QCOMPARE(changes.count(), 0);
    }

    void checkBoxesWriteSixBitsAndClearTheRest_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // 0x08 and 0x80 are the two bits without a box; the rows below expect a write to drop
        // them.
        const int bits[6] = {0x01, 0x02, 0x04, 0x10, 0x20, 0x40};
        for (int i = 0; i < 6; ++i)
            QTest::addRow("tick %s", checkBoxes[i])
                << QString::fromLatin1(checkBoxes[i]) << 0 << bits[i];
        QTest::newRow("rotation clears 0x08") << "rotation" << 0x08 << 0x01;
        // 0xA0 is 0x80 + 0x20: ticking adds 0x01, 0x80 is dropped and 0x20 stays, giving 0x21.
        QTest::newRow("rotation clears 0x80") << "rotation" << 0xA0 << 0x21;
        // 0x75 less 0x40 is 0x35; the other four ticked boxes keep their bits.
        QTest::newRow("untick sinus") << "translationSinus" << 0x75 << 0x35;
    }

    void checkBoxesWriteSixBitsAndClearTheRest()
    {
        QFETCH(QString, box);
        QFETCH(int, before);
        QFETCH(int, after);
        // Set before selecting, so that the dock loads these flags and the click toggles the right
        // state.
        first->animFlags = uint8_t(before);
        select(first);
        // Selecting alone must not drop the bits that have no box; only the click may.
        QCOMPARE(int(first->animFlags), before);
        // Taken whole, so the comparison also proves that the fourteen values are left alone.
        QList<float> expected = animationOf(*first);
        expected[0] = float(after);

        QSignalSpy changes(dock, &Animation::animationChanged);
        dock->findChild<QCheckBox*>(box)->click();
        QCOMPARE(animationOf(*first), expected);
        QCOMPARE(changes.count(), 1);
    }

    void spinBoxesWriteTheirFieldHeldAndRounded_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<float>("stored");
        for (int i = 0; i < 14; ++i)
            QTest::newRow(spinFields[i].box) << i << 12.5 << 12.5f;
        // The boxes stop at 32767 either way, and the field gets the held value, not the typed
        // one.
        QTest::newRow("40000 held") << 0 << 40000.0 << 32767.0f;
        QTest::newRow("-40000 held") << 13 << -40000.0 << -32767.0f;
        // Four decimals are kept, and the field receives the rounded number.
        QTest::newRow("1.23456 rounded") << 12 << 1.23456 << 1.2346f;
    }

    void spinBoxesWriteTheirFieldHeldAndRounded()
    {
        QFETCH(int, field);
        QFETCH(double, value);
        QFETCH(float, stored);
        select(first);
        QList<float> expected = animationOf(*first);
        expected[field + 1] = stored;

        QSignalSpy changes(dock, &Animation::animationChanged);
        control<QDoubleSpinBox>(spinFields[field].box)->setValue(value);
        QCOMPARE(animationOf(*first), expected);
        // The same field of the unselected part still has its value from buildTwoParts().
        QCOMPARE(animationOf(*second)[field + 1], -float(field + 1) - 0.5f);
        QCOMPARE(changes.count(), 1);
    }

    void selectingAnotherPartRefreshesWithoutWriting()
    {
        // Bits the dock does not edit and a value finer than the boxes show would not survive
        // a write.
        second->animFlags = 0x80 | ANIM_TRANSLATION_SINUS | ANIM_ROTATION_SINUS | ANIM_ROTATION;
        second->angleW = 0.123456f;
        const QList<float> before[2] = {animationOf(*first), animationOf(*second)};
        QSignalSpy changes(dock, &Animation::animationChanged);
        select(first);
        // position1Y is row 11, filled with 11 + 1.
        QCOMPARE(control<QDoubleSpinBox>("position1Y")->value(), 12.0);
        select(second);

        const bool ticked[6] = {true, false, true, false, false, true};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(control<QCheckBox>(checkBoxes[i])->isChecked(), ticked[i]);
        for (int i = 0; i < 14; ++i) {
            const double shown = control<QDoubleSpinBox>(spinFields[i].box)->value();
            // Row 6 holds 0.123456 and shows as 0.1235; the other values have one decimal and show
            // exactly.
            QCOMPARE(shown, i == 6 ? 0.1235 : double(before[1][i + 1]));
        }
        QCOMPARE(animationOf(*first), before[0]);
        QCOMPARE(animationOf(*second), before[1]);
        QCOMPARE(changes.count(), 0);
    }

    void anEditWritesOnlyItsField_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("tick translation") << "translation";
        QTest::newRow("angle0 X") << "angle0X";
        QTest::newRow("translation w") << "translationW";
    }

    // Values the boxes cannot show (finer than their decimals, beyond their range) survive an
    // edit of another control.
    void anEditWritesOnlyItsField()
    {
        QFETCH(QString, control);
        second->angleW = 0.123456f;
        second->translate1.x = -1e6f;
        second->angle1.z = 40000.0f;
        select(second);
        QList<float> expected = animationOf(*second);
        QWidget* widget = dock->findChild<QWidget*>(control);
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            box->click();
            expected[0] = float(second->animFlags);
        } else {
            auto* spin = static_cast<QDoubleSpinBox*>(widget);
            spin->setValue(3.5);
            const int field = int(std::find_if(std::begin(spinFields), std::end(spinFields),
                                               [&](const SpinField& f) { return control == f.box; })
                                  - std::begin(spinFields));
            expected[field + 1] = 3.5f;
        }
        QCOMPARE(animationOf(*second), expected);
        QCOMPARE(second->angleW, 0.123456f);
        QCOMPARE(second->translate1.x, -1e6f);
    }

    // Where a point of the plane z = 10 is drawn: 20 units before the eye, whose view is 0.75
    // of the distance high either way from the centre.
    static QPoint pixelAt(const QImage& frame, float x, float y)
    {
        // 0.75 x 20 = 15 units either way make 30 over the height: a frame 600 high has 20 pixels
        // per unit. Below, y is subtracted because image rows run downwards.
        const float scale = frame.height() / 30.0f;
        return QPoint(qRound(frame.width() / 2.0f + x * scale),
                      qRound(frame.height() / 2.0f - y * scale));
    }

    // The yellow bar turns about z at 90 degrees per second by its default animation, set in
    // the dock; the cyan square is hidden by the script, its magenta child is not. All lie in
    // the plane z = 10, in front of the axes and the grid.
    void pageChoosesDefaultAnimationOrScriptState()
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        // Lying flat it covers x -10 ... -2 and y 4.5 ... 5.5; upright, x -6.5 ... -5.5 and y 1
        // ... 9. The probes (-9, 5) and (-6, 8.5) are each covered in one of the two positions
        // only.
        Mesh* bar = rectangle(8, 1, yellow, {-6, 5, 10});
        Mesh* hidden = rectangle(2, 2, cyan, {6, 5, 10});
        // Placed relative to its parent, so its centre is at (6, -3, 10).
        hidden->child = rectangle(2, 2, magenta, {0, -8, 0});
        root->child = bar;
        bar->next = hidden;
        root->computeInfo();
        // The script's state stands the bar upright, which tells it from the default animation at
        // t = 0 and t = 2.
        bar->axis[2].angle = 90.0f;
        hidden->scriptFlags = PIECE_HIDDEN;

        select(bar);
        control<QCheckBox>("rotation")->click();
        control<QDoubleSpinBox>("angle0Z")->setValue(90.0);
        select(nullptr);
        QCOMPARE(int(bar->animFlags), int(ANIM_ROTATION));

        // The lambda reads `now` at each call, so check() has to set it before grabbing the frame.
        gfx->setAnimationTime([this] { return now; });
        gfx->setAnimateMode();
        struct Frame
        {
            double time;
            bool horizontal, squareShown;
        };
        // What differs from the frame expected, empty when nothing does.
        auto check = [&](const Frame& frame) {
            now = frame.time;
            const QImage image = gfx->grabFramebuffer();
            const QRgb black = qRgb(0, 0, 0), shown = qRgb(255, 255, 0);
            const std::pair<QPoint, QRgb> expected[] = {
                {pixelAt(image, -9, 5), frame.horizontal ? shown : black},
                {pixelAt(image, -6, 8.5f), frame.horizontal ? black : shown},
                {pixelAt(image, 6, 5), frame.squareShown ? qRgb(0, 255, 255) : black},
                {pixelAt(image, 6, -3), qRgb(255, 0, 255)}};
            QString differences;
            for (const auto& [point, colour] : expected)
                if (image.pixel(point) != colour)
                    differences += QStringLiteral("t = %1: (%2, %3) is %4, not %5\n")
                                       .arg(frame.time)
                                       .arg(point.x())
                                       .arg(point.y())
                                       .arg(image.pixel(point), 0, 16)
                                       .arg(colour, 0, 16);
            return differences;
        };
        // Differences are gathered and tested once at the end, so a failure lists every wrong
        // point of every frame.
        QString wrong;
        auto* pages = control<QToolBox>("toolBox");
        QVERIFY(dock->defaultAnimationActive());
        // At 90 degrees per second the bar is flat at 0, upright at 1 and, half a turn on, flat
        // again at 2.
        wrong += check({0.0, true, true});
        wrong += check({1.0, false, true});
        wrong += check({2.0, true, true});

        pages->setCurrentIndex(1);
        QVERIFY(!dock->defaultAnimationActive());
        QVERIFY(gfx->scriptAnimation());
        // The script's state does not depend on the time: upright and without the square in all
        // three frames.
        wrong += check({0.0, false, false});
        wrong += check({1.0, false, false});
        wrong += check({2.0, false, false});

        pages->setCurrentIndex(0);
        QVERIFY(!gfx->scriptAnimation());
        // The angle follows the given time and does not restart with the page: 180 degrees at 2,
        // 270 at 3.
        wrong += check({2.0, true, true});
        wrong += check({3.0, false, true});

        // Outside animation mode nothing moves and nothing is hidden, whatever the page.
        pages->setCurrentIndex(1);
        gfx->setViewMode();
        // At t = 1 either page would stand the bar upright in animation mode, so a flat bar shows
        // that neither is applied.
        wrong += check({1.0, true, true});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A real game model opened from its file: the dock gives its root a steady rise, which
    // animation mode plays and the scripting page stops.
    void realModelPlaysWhatTheDockSets()
    {
        const QString path =
            QStringLiteral(VELDRIMAX_CORPUS_DIR "/s3o/bar/corkrog__largest_bar_25pc_10850v.s3o");
        VELDRIMAX_REQUIRE_CORPUS_FILE(path);
        window->askOpenFileName = [&](const QString&, const QString&) { return path; };
        // The dock's edits so far are changes of the model: Open asks about them first.
        auto discard = answerNextModal(QDialogButtonBox::Discard);
        // The watcher has to be armed before this call, as a modal dialog holds it up until
        // answered.
        window->loadMesh();
        Mesh* root = Mesh::instance();
        QVERIFY(root->child || root->next || !root->vertex.empty());
        // ID 0 is the root, as the checks on its fields below confirm.
        gfx->updateSelection(0);
        control<QCheckBox>("translation")->click();
        control<QDoubleSpinBox>("position0Y")->setValue(2.5);
        gfx->updateSelection(-1);
        QCOMPARE(int(root->animFlags), int(ANIM_TRANSLATION));
        QCOMPARE(root->translate0, Vec3(0, 2.5f, 0));

        gfx->setAnimationTime([this] { return now; });
        gfx->setAnimateMode();
        auto frameAt = [&](double time) {
            now = time;
            return gfx->grabFramebuffer();
        };
        // At 2.5 units per second, one second is enough to change the picture.
        QVERIFY(frameAt(0.0) != frameAt(1.0));
        control<QToolBox>("toolBox")->setCurrentIndex(1);
        QCOMPARE(frameAt(0.0), frameAt(1.0));
        control<QToolBox>("toolBox")->setCurrentIndex(0);
        QVERIFY(frameAt(1.0) != frameAt(2.0));
        gfx->setViewMode();
    }

    void luaEditorButtonShowsTheEditor()
    {
        LuaEditor* editor = LuaEditor::instance();
        // Hidden beforehand, so that the button is what shows it.
        QVERIFY(editor && !editor->isVisible());
        control<QPushButton>("luaEditor")->click();
        QVERIFY(editor->isVisible());
        editor->close();
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
VELDRIMAX_GUI_TEST_MAIN(TestAnimation)
#include "tst_animation.moc"
