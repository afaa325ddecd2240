/*
 * Tests the Surface properties dock by pressing its real controls and comparing the mesh, the GL
 * textures and the thumbnails afterwards. The viewport lives for the whole run because its GL
 * context holds the textures; the dock is made anew for each test and joined to the viewport's
 * selection signal. A test builds a chain of squares, fills in fields directly, calls select() to
 * make the dock read them, and then works a control while signal spies count what the dock
 * reports. With shared textures the texture commands use the root's list instead of the selected
 * part's, so many tests run once each way.
 */
#include "support/corpus.h"
#include "support/guitestmain.h"
#include "support/modalanswer.h"
#include "support/readercheck.h"

#include "formats/imagefile.h"
#include "mesh/mesh.h"
#include "mesh/uvlayout.h"
#include "panels/imageitem.h"
#include "panels/imagelistview.h"
#include "panels/surfaceproperties.h"
#include "render/gfx.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// A square of edge 20 in the plane z = 0 facing +z, as two triangles with vertices of their
// own (six, four once welded), without texture coordinates:
//
//   3/5 ---- 2/4        the diagonal 0-2 runs from the bottom left to the top right
//    |     /  |
//    |   /    |
//   0 ---- 1
void makeSquare(Mesh* part, const QString& name)
{
    part->name = name;
    // Half the edge. Positions 2 and 3 are the same corner, as are 0 and 5, which are the pairs
    // that welding joins.
    const float h = 10.0f;
    part->vertex = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {h, h, 0}, {-h, h, 0}, {-h, -h, 0}};
    part->normal.assign(6, Vec3(0, 0, 1));
    part->index = {0, 1, 2, 3, 4, 5};
}

// A model of `count` squares in one top-level chain: the root "part0", then "part1", ...
void buildModel(int count)
{
    Mesh* root = Mesh::instance();
    // Clears the model but goes on using the same root object, which then becomes part0.
    root->clearModel();
    makeSquare(root, QStringLiteral("part0"));
    Mesh* last = root;
    for (int k = 1; k < count; ++k) {
        last->next = new Mesh;
        last = last->next;
        makeSquare(last, QStringLiteral("part%1").arg(k));
    }
    // Runs after the whole chain is linked. The tests then select the parts by their place in it:
    // 0 for part0, 1 for part1.
    root->computeInfo();
}

// One colour all over, so a single pixel is enough to recognise the picture. qRgb gives full
// opacity.
QImage filled(QRgb colour, QSize size = {8, 8})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Red above, blue below: upside down it is plainly blue above.
QImage redTop(QSize size = {8, 8})
{
    // Starts out blue and paints the upper half red. With an even height the two halves are equal,
    // so a flip swaps them exactly.
    QImage image = filled(qRgb(0, 0, 255), size);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// A line of one texel, drawn a little larger and filtered, is grey rather than black.
bool isDark(QRgb c)
{
    return qRed(c) < 200 && qGreen(c) < 200 && qBlue(c) < 200;
}

// Looks at the 5 x 5 pixels around the point, which allows for a line that is drawn a pixel or two
// off. The point has to be at least 2 pixels away from the border.
bool anyDarkAround(const QImage& image, QPoint at)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (isDark(image.pixel(at + QPoint(dx, dy))))
                return true;
    return false;
}

// The mean difference of two pictures of the same size, per channel, 0..255.
double meanDifference(const QImage& a, const QImage& b)
{
    // The size is taken from the first picture and used to read both. Dividing by 3 * width *
    // height gives 0 for equal pictures and 255 for black against white.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

// The Surface properties dock on real widgets and real GL textures (Xvfb, Mesa), connected to
// the viewport's selection as the main window connects it.
class TestSurfaceProperties : public QObject
{
    Q_OBJECT

    Gfx* gfx = nullptr;
    // Owned by the test and replaced in init, so no thumbnail selection or box state passes from
    // one test to the next.
    std::unique_ptr<SurfaceProperties> dock;
    QTemporaryDir folder;
    // What the file dialogs were asked and answer.
    QString askedFilter;
    // The path returned for both loading and saving; empty acts as a cancelled dialog.
    QString answerFile;

    template <class Widget>
    Widget* find(const char* name) const
    {
        // Ends the whole run when a widget is missing. A helper that returns a value cannot use
        // QVERIFY, and handing back null would crash in the caller without naming the widget.
        auto* widget = dock->findChild<Widget*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    // The click runs the command before it returns, so any dialog answers have to be queued first.
    void press(const char* name) const { find<QPushButton>(name)->click(); }
    QSpinBox* box(const char* name) const { return find<QSpinBox>(name); }
    ImageListView* strip() const { return find<ImageListView>("thumbnails"); }

    QList<ImageItem*> thumbnails() const
    {
        QList<ImageItem*> items = strip()->widget()->findChildren<ImageItem*>();
        // findChildren returns the items in the order of the object tree, which need not be the
        // order of the strip, so they are sorted by their own index.
        std::sort(items.begin(), items.end(),
                  [](const ImageItem* a, const ImageItem* b) { return a->index < b->index; });
        return items;
    }
    QImage thumbnail(int i) const
    {
        return thumbnails()[i]->findChild<QLabel*>()->pixmap().toImage();
    }
    // The order is that of the bytes in the packed colours, highest first: a colour of 0x11223344
    // reads 0x11, 0x22, 0x33, 0x44.
    QList<int> colourBoxes() const
    {
        QList<int> values;
        for (const char* name :
             {"objectColor0", "objectColor1", "objectColor2", "objectColor3", "reflectionColor0",
              "reflectionColor1", "reflectionColor2", "reflectionColor3"})
            values.append(box(name)->value());
        return values;
    }
    // Seven flags in this fixed order, which the expected lists rely on. The shareTextures box is
    // left out and checked on its own.
    QList<bool> flagBoxes() const
    {
        QList<bool> ticks;
        for (const char* name :
             {"blended", "glsl", "gouraud", "lighted", "playerColor", "reflective", "textured"})
            ticks.append(find<QCheckBox>(name)->isChecked());
        return ticks;
    }
    // The refresh is called directly as well: the tests change mesh fields without telling the
    // dock, and the selected ID may be the same as before.
    void select(int id) const
    {
        gfx->updateSelection(id);
        dock->refreshGUI();
    }
    // Makes a GL texture from the picture and returns the id that goes into a part's tex list.
    uint32_t texture(const QImage& image) const { return gfx->bindTexture(image); }

private slots:
    void initTestCase()
    {
        // The viewport alone, without a main window: the dock needs no more.
        gfx = Gfx::instance();
        gfx->resize(400, 300);
        gfx->show();
        QSignalSpy frames(gfx, &QOpenGLWidget::frameSwapped);
        // Waits for a first frame, after which the GL context is there for the textures the tests
        // make.
        QTRY_VERIFY(frames.count() > 0);
    }

    void init()
    {
        Mesh::instance()->clearModel();
        gfx->updateSelection(-1);
        // No parent is given, so the unique_ptr is the sole owner.
        dock = std::make_unique<SurfaceProperties>(nullptr);
        connect(gfx, &Gfx::selectionChange, dock.get(), &SurfaceProperties::refreshGUI);
        askedFilter.clear();
        answerFile.clear();
        dock->askOpenFileName =
            dock->askSaveFileName = [this](const QString&, const QString& filter) {
                askedFilter = filter;
                return answerFile;
            };
    }

    void cleanup()
    {
        // The dock goes before the model, so it is not left showing parts that are being cleared.
        dock.reset();
        Mesh::instance()->clearModel();
    }

    void cleanupTestCase() { delete gfx; }

    void nothingSelected()
    {
        buildModel(2);
        Mesh* part = Mesh::instance()->next;
        // Values that would show in every colour box, so that zeros in the dock cannot have come
        // from this part.
        part->color = part->rColor = 0x10203040;
        part->flag = 0xFF;
        part->tex.push_back(texture(filled(qRgb(255, 0, 0))));
        select(2);
        select(-1);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Surface properties"));
        // With nothing selected the dock falls back to zeros, cleared ticks and a strip shrunk to
        // nothing.
        QCOMPARE(colourBoxes(), QList<int>(8, 0));
        QCOMPARE(flagBoxes(), QList<bool>(7, false));
        QVERIFY(thumbnails().isEmpty());
        QCOMPARE(strip()->widget()->size(), QSize(0, 0));

        // The controls can still be changed without a selection, but the change must reach no part
        // and must not be announced.
        QSignalSpy changed(dock.get(), &SurfaceProperties::surfaceChanged);
        box("objectColor0")->setValue(99);
        find<QCheckBox>("blended")->setChecked(true);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(part->color, 0x10203040u);
        QCOMPARE(part->flag, 0xFFu);
    }

    void showsAndEditsColours()
    {
        buildModel(2);
        Mesh* part = Mesh::instance()->next;
        part->color = 0x11223344;
        part->rColor = 0x55667788;
        part->flag = SURFACE_LIGHTED | SURFACE_TEXTURED;
        select(1);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Surface properties - part1"));
        QCOMPARE(colourBoxes(), QList<int>({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));
        // The fourth and the seventh tick: Lighted and Textured.
        QCOMPARE(flagBoxes(), QList<bool>({false, false, false, true, false, false, true}));

        QSignalSpy changed(dock.get(), &SurfaceProperties::surfaceChanged);
        // Each box replaces one byte of the packed colour: the first object box turns 0x11223344
        // into 0xAA223344, and the last reflection box turns the final 0x88 into 0x01. The other
        // bytes stay, and each edit is announced once.
        box("objectColor0")->setValue(0xAA);
        box("reflectionColor3")->setValue(0x01);
        QCOMPARE(part->color, 0xAA223344u);
        QCOMPARE(part->rColor, 0x55667701u);
        QCOMPARE(changed.count(), 2);
        // The root was not selected and keeps the opaque white of a new part.
        QCOMPARE(Mesh::instance()->color, 0xFFFFFFFFu);
    }

    // The second column is the whole flag word expected after the box has been toggled once.
    void flagBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint32_t>("flag");
        // The part starts Lighted, with bits the dock does not show and without DEFINED.
        const uint32_t lighted = SURFACE_DEFINED | SURFACE_LIGHTED;
        QTest::newRow("Blended") << "blended" << (lighted | SURFACE_BLENDED);
        QTest::newRow("GLSL") << "glsl" << (lighted | SURFACE_GLSL);
        QTest::newRow("Gouraud") << "gouraud" << (lighted | SURFACE_GOURAUD);
        QTest::newRow("Lighted (cleared)") << "lighted" << uint32_t(SURFACE_DEFINED);
        QTest::newRow("Player Color") << "playerColor" << (lighted | SURFACE_PLAYER_COLOR);
        QTest::newRow("Reflective") << "reflective" << (lighted | SURFACE_REFLECTIVE);
        QTest::newRow("Textured") << "textured" << (lighted | SURFACE_TEXTURED);
    }

    // A flag box rebuilds the whole word: DEFINED set, the bits without a box cleared.
    void flagBox()
    {
        QFETCH(QString, name);
        QFETCH(uint32_t, flag);
        buildModel(1);
        // 0x200 and the top bit stand for bits that have no box.
        Mesh::instance()->flag = SURFACE_LIGHTED | 0x200 | 0x80000000;
        select(0);
        // Made after select(), so filling the boxes from the part is not counted and the one
        // signal comes from the toggle.
        QSignalSpy changed(dock.get(), &SurfaceProperties::surfaceChanged);
        auto* box = find<QCheckBox>(name.toLatin1().constData());
        box->setChecked(!box->isChecked());
        QCOMPARE(Mesh::instance()->flag, flag);
        QCOMPARE(changed.count(), 1);
    }

    // Sharing marks every part, and the texture commands then work on the root's list.
    void sharing()
    {
        buildModel(3);
        Mesh* root = Mesh::instance();
        Mesh* part = root->next->next;
        const uint32_t rootTexture = texture(filled(qRgb(255, 0, 0)));
        root->tex.push_back(rootTexture);
        // Two textures here against one in the root, so the number of thumbnails tells which list
        // the dock is showing.
        part->tex = {texture(filled(qRgb(0, 255, 0))), texture(filled(qRgb(0, 0, 255)))};
        select(2);
        QCOMPARE(thumbnails().size(), 2);
        // The tick marks all the parts at once and switches the strip to the root's list, though
        // part 2 stays selected.
        find<QCheckBox>("shareTextures")->setChecked(true);
        for (Mesh* each : root->getTree())
            QVERIFY(each->flag & SURFACE_SHARE_TEXTURES);
        QCOMPARE(thumbnails().size(), 1);
        QCOMPARE(thumbnail(0).pixel(0, 0), qRgb(255, 0, 0));
        select(1);
        QCOMPARE(thumbnails().size(), 1);

        // The first answer is for the width and the second for the height. Both objects must live
        // until the button has been pressed.
        const auto width = answerNextModal(QDialogButtonBox::Ok, QStringLiteral("16"));
        const auto height = answerNextModal(QDialogButtonBox::Ok, QStringLiteral("16"));
        press("newTexture");
        QCOMPARE(root->tex.size(), size_t(2));
        // The selected part is part 1 and this one is part 2; neither its textures nor their
        // number may change while the root's list grows.
        QCOMPARE(part->tex.size(), size_t(2));
        answerFile = folder.filePath(QStringLiteral("green.png"));
        QVERIFY(filled(qRgb(0, 255, 0)).save(answerFile));
        press("loadTexture");
        QCOMPARE(root->tex.size(), size_t(3));
        QCOMPARE(thumbnails().size(), 3);
        strip()->selectIndex(0);
        press("deleteTexture");
        QCOMPARE(root->tex.size(), size_t(2));
        // A stamp of 0 means the texture is gone: deleting takes it out of the list and destroys
        // the GL texture as well.
        QCOMPARE(gfx->textureStamp(rootTexture), 0u);

        find<QCheckBox>("shareTextures")->setChecked(false);
        for (Mesh* each : root->getTree())
            QVERIFY(!(each->flag & SURFACE_SHARE_TEXTURES));
        QCOMPARE(thumbnails().size(), 0); // part 1 has none of its own
    }

    // Two colour boxes and a flag box. The flag box matters most, because such an edit rebuilds
    // the flag word from the boxes and sharing has to come through that.
    void sharingOutlivesOtherEdits_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("alpha") << "objectColor3";
        QTest::newRow("reflection red") << "reflectionColor0";
        QTest::newRow("Blended") << "blended";
    }

    // A model read with shared textures shows the box ticked, and editing a colour or a flag
    // of one part leaves every part sharing, drawn and listed with the root's textures.
    void sharingOutlivesOtherEdits()
    {
        QFETCH(QString, control);
        buildModel(3);
        Mesh* root = Mesh::instance();
        for (Mesh* each : root->getTree())
            each->flag |= SURFACE_SHARE_TEXTURES;
        root->tex.push_back(texture(filled(qRgb(255, 0, 0))));
        select(1);
        QVERIFY(find<QCheckBox>("shareTextures")->isChecked());
        QCOMPARE(thumbnails().size(), 1);
        // The rows name different kinds of widget, so it is found as a plain QWidget and the cast
        // decides how to change it.
        QWidget* widget = find<QWidget>(control.toLatin1().constData());
        if (auto* spin = qobject_cast<QSpinBox*>(widget))
            spin->setValue(spin->value() - 1);
        else
            static_cast<QCheckBox*>(widget)->toggle();
        for (Mesh* each : root->getTree())
            QVERIFY(sharesTextures(*each));
        QCOMPARE(thumbnails().size(), 1);
        select(-1);
        QVERIFY(!find<QCheckBox>("shareTextures")->isChecked());
        // Clears the bit on the selected part alone. The box and the strip go by that part's own
        // flag, so both change although the other parts still share.
        root->next->flag &= ~uint32_t(SURFACE_SHARE_TEXTURES);
        select(1);
        QVERIFY(!find<QCheckBox>("shareTextures")->isChecked());
        QCOMPARE(thumbnails().size(), 0);
    }

    // The order column lists old positions in their new places: {1, 0, 2} means that the first two
    // textures changed places. -1 stands for no selected thumbnail.
    void moves_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("left on the first") << "moveTextureLeft" << 0 << QList<int>{0, 1, 2} << 0;
        QTest::newRow("right on the last") << "moveTextureRight" << 2 << QList<int>{0, 1, 2} << 2;
        QTest::newRow("left on the second") << "moveTextureLeft" << 1 << QList<int>{1, 0, 2} << 0;
        QTest::newRow("right on the second") << "moveTextureRight" << 1 << QList<int>{0, 2, 1} << 2;
        QTest::newRow("none selected") << "moveTextureRight" << -1 << QList<int>{0, 1, 2} << -1;
    }

    // A move keeps the moved thumbnail selected; at either end it does nothing.
    void moves()
    {
        QFETCH(QString, command);
        QFETCH(int, selected);
        QFETCH(QList<int>, order);
        QFETCH(int, selectedAfter);
        buildModel(1);
        Mesh* part = Mesh::instance();
        const QRgb colours[3] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        std::vector<uint32_t> before;
        for (QRgb c : colours)
            before.push_back(texture(filled(c)));
        part->tex = before;
        select(0);
        // Comes after select(), since the strip has to hold its thumbnails before one can be
        // chosen.
        strip()->selectIndex(selected);
        QSignalSpy changed(dock.get(), &SurfaceProperties::surfaceChanged);
        press(command.toLatin1().constData());
        std::vector<uint32_t> expected;
        for (int i : order)
            expected.push_back(before[i]);
        QCOMPARE(part->tex, expected);
        QCOMPARE(strip()->selectedIndex(), selectedAfter);
        // A move that changes nothing must not be announced, so the expected count follows from
        // whether the list is the same as before.
        QCOMPARE(changed.count(), expected == before ? 0 : 1);
        // The strip has to show the new order too, not just the mesh's list.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(thumbnail(i).pixel(4, 4), colours[order[i]]);
    }

    void deleteTexture()
    {
        buildModel(1);
        Mesh* part = Mesh::instance();
        part->tex = {texture(filled(qRgb(255, 0, 0))), texture(filled(qRgb(0, 255, 0))),
                     texture(filled(qRgb(0, 0, 255)))};
        // A copy of the ids, so that the deleted one can still be asked about afterwards.
        const std::vector<uint32_t> before = part->tex;
        select(0);
        press("deleteTexture"); // nothing selected: nothing deleted
        QCOMPARE(part->tex, before);
        strip()->selectIndex(1);
        press("deleteTexture");
        QCOMPARE(part->tex, std::vector<uint32_t>({before[0], before[2]}));
        // The texture itself is destroyed, not merely left out of the list.
        QCOMPARE(gfx->textureStamp(before[1]), 0u);
        QCOMPARE(thumbnails().size(), 2);
        QCOMPARE(thumbnail(1).pixel(4, 4), qRgb(0, 0, 255));
        // After a deletion no thumbnail is selected, so pressing the button again would not delete
        // the neighbour that moved up.
        QCOMPARE(strip()->selectedIndex(), -1);
    }

    void uvCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("share");
        for (bool share : {false, true}) {
            const char* how = share ? "shared" : "own";
            QTest::addRow("basic, %s", how) << "basicUV" << share;
            QTest::addRow("spherical, %s", how) << "sphericalUV" << share;
            QTest::addRow("auto, %s", how) << "autoUV" << share;
        }
    }

    // Without sharing the generator runs on the selected part alone; with it on every part,
    // whose coordinates are then packed into a 3 x 3 grid (5 parts).
    void uvCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, share);
        // The command name picks the Mesh method the dock is expected to call. The test calls it
        // on copies of its own and then compares the results.
        void (Mesh::*generator)() = command == "basicUV" ? &Mesh::basicUV
            : command == "sphericalUV"                   ? &Mesh::sphericalUV
                                                         : &Mesh::autoUV;
        buildModel(5);
        std::vector<std::unique_ptr<Mesh>> twins;
        QList<Mesh*> reference;
        // The twins have the same geometry as the parts but stand outside the model. Without
        // sharing the generator runs just on number 3, the part selected below, and the others
        // show that unselected parts are left alone.
        for (int k = 0; k < 5; ++k) {
            twins.push_back(std::make_unique<Mesh>());
            makeSquare(twins.back().get(), QString());
            reference.append(twins.back().get());
            if (share || k == 3)
                (twins.back().get()->*generator)();
        }
        // The grid is the smallest square that holds the parts: 2 x 2 has room for 4, so 5 parts
        // need 3 x 3.
        if (share)
            tileUV(reference);
        select(3);
        find<QCheckBox>("shareTextures")->setChecked(share);
        // Made after the share box is set, so that only the command itself is counted. It is
        // announced once, even when it changes all five parts.
        QSignalSpy changed(dock.get(), &SurfaceProperties::surfaceChanged);
        press(command.toLatin1().constData());
        QCOMPARE(changed.count(), 1);
        const QList<Mesh*> parts = Mesh::instance()->getTree();
        for (int k = 0; k < 5; ++k) {
            // Equality without a tolerance is right here, because both sides come from the same
            // functions run on the same numbers.
            QCOMPARE(parts[k]->tcoord, reference[k]->tcoord);
            QCOMPARE(parts[k]->index, reference[k]->index);
        }
        QVERIFY(!parts[3]->tcoord.empty());
    }

    void mergeVertices_data()
    {
        QTest::addColumn<bool>("share");
        QTest::newRow("the selected part") << false;
        QTest::newRow("shared: every part") << true;
    }

    void mergeVertices()
    {
        QFETCH(bool, share);
        buildModel(3);
        select(2);
        find<QCheckBox>("shareTextures")->setChecked(share);
        press("mergeVertices");
        const QList<Mesh*> parts = Mesh::instance()->getTree();
        // Six vertices become four when the two doubled corners are welded. Parts that are neither
        // selected nor sharing keep all six.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(parts[k]->vertex.size(), size_t(share || k == 2 ? 4 : 6));
    }

    void newTexture_data()
    {
        QTest::addColumn<bool>("widthGiven");
        QTest::addColumn<bool>("heightGiven");
        QTest::newRow("both given") << true << true;
        QTest::newRow("width cancelled") << false << true;
        QTest::newRow("height cancelled") << true << false;
    }

    // A part without texture coordinates gets a plain white texture; a cancelled dialog
    // makes none.
    void newTexture()
    {
        QFETCH(bool, widthGiven);
        QFETCH(bool, heightGiven);
        // Both sizes are needed. The flag also serves as the expected number of textures,
        // thumbnails and signals, as true converts to 1.
        const bool made = widthGiven && heightGiven;
        buildModel(1);
        select(0);
        const auto answer = [](bool given, const char* typed) {
            return answerNextModal(given ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel,
                                   QString::fromLatin1(typed));
        };
        const auto width = answer(widthGiven, "64");
        std::unique_ptr<ModalAnswer> height;
        // Cancelling the width ends the command, so no second dialog opens and no answer is
        // prepared for it.
        if (widthGiven)
            height = answer(heightGiven, "32");
        QSignalSpy changed(dock.get(), &SurfaceProperties::surfaceChanged);
        press("newTexture");
        QCOMPARE(width->title, QStringLiteral("Texture width"));
        QCOMPARE(width->text, QStringLiteral("Enter texture width:"));
        if (height) {
            QCOMPARE(height->title, QStringLiteral("Texture height"));
            QCOMPARE(height->text, QStringLiteral("Enter texture height:"));
        }
        QCOMPARE(changed.count(), int(made));
        const std::vector<uint32_t>& tex = Mesh::instance()->tex;
        QCOMPARE(tex.size(), size_t(made));
        QCOMPARE(thumbnails().size(), int(made));
        // Different sizes for width and height would reveal the two being swapped.
        if (made)
            QCOMPARE(gfx->textureImage(tex[0]), filled(qRgb(255, 255, 255), QSize(64, 32)));
    }

    // The new texture's lines fall on the part's edges when it is drawn: the diagonal 0-2 of
    // the square (bottom left to top right on screen) is dark, the other diagonal light.
    void newTextureLinesUpWithThePart()
    {
        buildModel(1);
        Mesh* part = Mesh::instance();
        // Each corner gets its matching corner of the texture, from (0, 0) at the bottom left to
        // (1, 1) at the top right, so a line between two vertices in the texture lies on the same
        // edge in the scene.
        part->tcoord = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
        part->flag = SURFACE_DEFINED | SURFACE_GOURAUD | SURFACE_TEXTURED;
        select(0);
        const auto width = answerNextModal();
        const auto height = answerNextModal();
        press("newTexture");
        // Straight in front of the square, whose centre then falls in the middle of the picture.
        // The selection is hidden so that its drawing is not taken for the texture's lines.
        gfx->camera.pos = Vec3(0, 0, 30);
        gfx->hideSelection();
        gfx->resize(400, 300);
        const QImage frame = gfx->grabFramebuffer();
        gfx->showSelection();
        const QPoint centre(frame.width() / 2, frame.height() / 2);
        // Screen y grows downwards, so (d, -d) runs from the bottom left to the top right, along
        // the edge 0-2, and (d, d) along the other diagonal. The centre is left out because the
        // two cross there.
        for (int d : {-40, -20, 20, 40}) {
            QVERIFY2(anyDarkAround(frame, centre + QPoint(d, -d)), qPrintable(QString::number(d)));
            QVERIFY2(!anyDarkAround(frame, centre + QPoint(d, d)), qPrintable(QString::number(d)));
        }
    }

    void flipTwiceRestores()
    {
        buildModel(1);
        Mesh::instance()->tex = {texture(redTop())};
        select(0);
        strip()->selectIndex(0);
        press("flipTexture");
        // The id is read again after each flip instead of being kept, so the test does not depend
        // on the flip using the same texture.
        const uint32_t flipped = Mesh::instance()->tex[0];
        // The picture now has blue on top. Read back with the bottom row first it starts with red,
        // which makes it equal to redTop() itself.
        QCOMPARE(gfx->textureImage(flipped), redTop()); // read back bottom first
        QCOMPARE(thumbnail(0).pixel(0, 0), qRgb(0, 0, 255));
        // Selected again, so that the second flip has a thumbnail to work on whatever the first
        // one did to the strip.
        strip()->selectIndex(0);
        press("flipTexture");
        QCOMPARE(gfx->textureImage(Mesh::instance()->tex[0]), redTop().mirrored());
        QCOMPARE(thumbnail(0).pixel(0, 0), qRgb(255, 0, 0));
    }

    void loadShowsAndSavesUpright_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("PNG") << "picture.png";
        QTest::newRow("BMP") << "picture.bmp";
        QTest::newRow("TGA, our own reader") << "picture.tga";
    }

    // The thumbnail and the saved file show the picture as it looks, red at the top.
    void loadShowsAndSavesUpright()
    {
        QFETCH(QString, file);
        answerFile = folder.filePath(file);
        if (file.endsWith(QLatin1String(".tga"))) {
            // Qt reads TGA at most and does not write it, so the bytes come from a helper. The end
            // of this block closes the file, and with that its contents are on disk before it is
            // loaded.
            QFile tga(answerFile);
            QVERIFY(tga.open(QIODevice::WriteOnly));
            tga.write(tgaFile(redTop({16, 8})));
        } else {
            QVERIFY(redTop({16, 8}).save(answerFile));
        }
        buildModel(1);
        select(0);
        QSignalSpy changed(dock.get(), &SurfaceProperties::surfaceChanged);
        press("loadTexture");
        QCOMPARE(askedFilter,
                 QStringLiteral("texture images(*.png *.jpg *.jpeg *.tga *.dds "
                                "*.bmp);;all files(*.*);;jpeg images(*.jpg);;png "
                                "images(*.png)"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(Mesh::instance()->tex.size(), size_t(1));
        const QImage shown = thumbnail(0);
        // A picture of 16 x 8 fills a square thumbnail, so its proportions are not kept. The
        // boundary between the colours is at row 64; rows 10 and 118 lie well inside either half.
        QCOMPARE(shown.size(), QSize(128, 128));
        QCOMPARE(shown.pixel(64, 10), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(64, 118), qRgb(0, 0, 255));

        strip()->selectIndex(0);
        answerFile = folder.filePath(QStringLiteral("saved.png"));
        press("saveTexture");
        QCOMPARE(askedFilter,
                 QStringLiteral("all files(*.*);;jpeg images(*.jpg);;png images(*.png)"));
        // Converted first because comparing two QImages takes their format into account, and a PNG
        // without transparency may be read as a format without alpha.
        QCOMPARE(QImage(answerFile).convertToFormat(QImage::Format_ARGB32), redTop({16, 8}));
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("missing") << "missing.png" << QByteArray();
        QTest::newRow("not a picture") << "broken.png" << QByteArray("this is no PNG");
        // The eight bytes of the PNG signature and two more. The length is given because the last
        // two are zeros, at which a plain C string would end.
        QTest::newRow("truncated PNG") << "cut.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
    }

    // Nothing is appended, and the status bar names the file.
    void unreadableFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        answerFile = folder.filePath(file);
        // Empty contents stand for a file that is not made at all. Otherwise the end of the block
        // closes the file before the dock reads it.
        if (!contents.isEmpty()) {
            QFile broken(answerFile);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(contents);
        }
        buildModel(1);
        Mesh::instance()->tex = {texture(filled(qRgb(255, 0, 0)))};
        select(0);
        const std::vector<uint32_t> before = Mesh::instance()->tex;
        QSignalSpy changed(dock.get(), &SurfaceProperties::surfaceChanged);
        QSignalSpy status(dock.get(), &SurfaceProperties::statusMessage);
        press("loadTexture");
        QCOMPARE(Mesh::instance()->tex, before);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(status.count(), 1);
        // The first argument of the first signal caught by the spy.
        QCOMPARE(status[0][0].toString(),
                 QStringLiteral("Could not read the texture file ") + answerFile);
        QCOMPARE(thumbnails().size(), 1);
    }

    void failedSaveIsReported()
    {
        buildModel(1);
        Mesh::instance()->tex = {texture(filled(qRgb(255, 0, 0)))};
        select(0);
        strip()->selectIndex(0);
        // The folder does not exist, so the file cannot be created.
        answerFile = folder.filePath(QStringLiteral("no/such/folder/out.png"));
        QSignalSpy status(dock.get(), &SurfaceProperties::statusMessage);
        press("saveTexture");
        QCOMPARE(status.count(), 1);
        QCOMPARE(status[0][0].toString(),
                 QStringLiteral("Could not save the texture to ") + answerFile);
        answerFile.clear(); // a cancelled dialog says nothing
        // The thumbnail is still selected, so the command does reach the dialog, and the unchanged
        // count shows that cancelling is not reported as a failure.
        press("saveTexture");
        QCOMPARE(status.count(), 1);
    }

    // A colour or flag edit leaves the thumbnails (and their selection) as they are; a texture
    // made anew, even under an id used before, shows its own picture.
    void thumbnailsFollowTheTextures()
    {
        buildModel(1);
        Mesh* part = Mesh::instance();
        part->tex = {texture(filled(qRgb(255, 0, 0))), texture(filled(qRgb(0, 255, 0)))};
        select(0);
        strip()->selectIndex(1);
        box("objectColor1")->setValue(7);
        find<QCheckBox>("gouraud")->setChecked(true);
        QCOMPARE(strip()->selectedIndex(), 1);

        // OpenGL may hand out a deleted texture's id again, so the new texture can have the number
        // of the old one. Thumbnails told apart by id alone would go on showing green.
        gfx->destroyTexture(part->tex[1]);
        part->tex[1] = texture(filled(qRgb(0, 0, 255)));
        dock->refreshGUI();
        QCOMPARE(thumbnail(0).pixel(4, 4), qRgb(255, 0, 0));
        QCOMPARE(thumbnail(1).pixel(4, 4), qRgb(0, 0, 255));
    }

    void ambientOcclusion_data()
    {
        QTest::addColumn<bool>("coordinates");
        QTest::addColumn<int>("answered"); // dialogs answered before the one cancelled (3: none)
        QTest::addColumn<QString>("status");
        QTest::newRow("baked") << true << 3 << "ambient occlusion baked";
        QTest::newRow("no texture coordinates: nothing asked")
            << false << 0 << "no ambient occlusion: this part has no texture coordinates";
        QTest::newRow("width cancelled") << true << 0 << "";
        QTest::newRow("height cancelled") << true << 1 << "";
        QTest::newRow("precision cancelled") << true << 2 << "";
    }

    // Three dialogs (the height defaulting to the width given), then the bake on the owner.
    // A cancelled dialog ends the command with nothing done.
    void ambientOcclusion()
    {
        QFETCH(bool, coordinates);
        QFETCH(int, answered);
        QFETCH(QString, status);
        buildModel(1);
        if (coordinates)
            Mesh::instance()->tcoord = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
        select(0);
        const QStringList titles{"Texture width", "Texture height", "Precision"};
        const QStringList typed{"64", QString(), "1"};
        std::vector<std::unique_ptr<ModalAnswer>> dialogs;
        // Prepares an answer for each dialog expected to open: Ok for the answered ones, then one
        // cancel. With answered = 1 that is an accepted width and a cancelled height; with 3 the
        // bound of 2 keeps it to three accepted dialogs. Without coordinates none is prepared.
        for (int k = 0; coordinates && k <= std::min(answered, 2); ++k)
            dialogs.push_back(answerNextModal(
                k < answered ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel, typed[k]));
        QSignalSpy changed(dock.get(), &SurfaceProperties::surfaceChanged);
        QSignalSpy said(dock.get(), &SurfaceProperties::statusMessage);
        press("ambientOcclusion");
        // A dialog nobody had planned for would still be open here.
        QVERIFY(!QApplication::activeModalWidget());
        for (size_t k = 0; k < dialogs.size(); ++k)
            QCOMPARE(dialogs[k]->title, titles[int(k)]);
        if (dialogs.size() == 3)
            QCOMPARE(dialogs[2]->text, QStringLiteral("Enter required precision (1-1024)"));
        // Cancelling is silent, while a finished bake and a part without coordinates each give one
        // message.
        QCOMPARE(said.count(), int(!status.isEmpty()));
        if (!status.isEmpty())
            QCOMPARE(said[0][0].toString(), status);
        const bool baked = answered == 3 && coordinates;
        const std::vector<uint32_t>& tex = Mesh::instance()->tex;
        QCOMPARE(tex.size(), size_t(baked));
        QCOMPARE(changed.count(), int(baked));
        QCOMPARE(thumbnails().size(), int(baked));
        if (baked) {
            QCOMPARE(gfx->textureWidth(tex[0]), 64);
            // Nothing was typed for the height, so 64 shows that the dialog proposed the width
            // just entered.
            QCOMPARE(gfx->textureHeight(tex[0]), 64);
        }
    }

    // With shared textures the selected part's geometry is baked into the root's list, even
    // when the root itself has nothing to lay a texture out in.
    void sharedBakeUsesTheSelectedPart()
    {
        buildModel(2);
        Mesh* root = Mesh::instance();
        Mesh* part = root->next;
        for (Mesh* each : root->getTree())
            each->flag |= SURFACE_SHARE_TEXTURES;
        // Given to part 1 alone. The root has no coordinates, so a bake that used the root's
        // geometry would end with the message about missing ones.
        part->tcoord = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
        select(1);
        const auto width = answerNextModal(QDialogButtonBox::Ok, QStringLiteral("16"));
        const auto height = answerNextModal();
        const auto precision = answerNextModal(QDialogButtonBox::Ok, QStringLiteral("1"));
        QSignalSpy said(dock.get(), &SurfaceProperties::statusMessage);
        press("ambientOcclusion");
        QCOMPARE(said.count(), 1);
        QCOMPARE(said[0][0].toString(), QStringLiteral("ambient occlusion baked"));
        // The geometry comes from the selected part but the result goes to the root, whose list is
        // the one drawn while textures are shared.
        QCOMPARE(root->tex.size(), size_t(1));
        QVERIFY(part->tex.empty());
        QCOMPARE(thumbnails().size(), 1);
        // Only the part's square is covered: its texels are lit.
        QVERIFY(qRed(gfx->textureImage(root->tex[0]).pixel(8, 8)) > 0);
    }

    // The dock does not open the editor itself; it emits a signal and leaves the rest to whoever
    // is connected.
    void shaderButtonAsksForTheEditor()
    {
        QSignalSpy asked(dock.get(), &SurfaceProperties::shaderEditorRequested);
        press("shader");
        QCOMPARE(asked.count(), 1);
    }

    // A real model: its textures show upright in the strip.
    void loadedS3OShowsItsTexturesUpright()
    {
        const QString dir = QStringLiteral(VELDRIMAX_CORPUS_DIR "/s3o/metalfactions");
        const QString model = dir + QStringLiteral("/behepine_regular_1__tga_textures.s3o");
        VELDRIMAX_REQUIRE_CORPUS_FILE(model);
        Mesh* root = Mesh::instance();
        QVERIFY(root->load(model).isOk());
        select(0);
        QCOMPARE(thumbnails().size(), int(root->tex.size()));
        QVERIFY(!root->tex.empty());
        // Its alpha is 0 all over (the team colour mask): the thumbnail shows the colours.
        // Compared in 16 x 16 averages, where sampling one texel off makes no difference.
        const auto coarse = [](const QImage& image) {
            // The alpha is dropped before scaling. Smooth scaling weights colours by alpha, so
            // with an alpha of 0 the picture would come out black.
            return image.convertToFormat(QImage::Format_RGB32)
                .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        const QImage picture =
            coarse(readImageFile(dir + QStringLiteral("/behepine_regular_tex1.tga")));
        const QImage shown = coarse(thumbnail(0));
        const double upright = meanDifference(shown, picture);
        const double upsideDown = meanDifference(shown.mirrored(), picture);
        // Two conditions: the shown picture is close to the file, under 4 of 255 on average, and
        // at least four times closer than when turned over. The second rules out a picture so even
        // that its orientation could not be told.
        QVERIFY2(upright < 4 && upright * 4 < upsideDown,
                 qPrintable(QStringLiteral("%1 %2").arg(upright).arg(upsideDown)));
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestSurfaceProperties)
#include "tst_surfaceproperties.moc"
