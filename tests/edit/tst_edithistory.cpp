/*
 * Makes edits through History::record() and steps back and forth over them, comparing the model's
 * saved bytes, its textures and its programs with those from before. Each test gets a new model
 * and a new history, which asks for the selected part through a callback. An undo makes the parts
 * anew, so pointers taken before it are stale and the tests fetch parts from the root again.
 */
#include "support/modelbuilder.h"
#include "support/scripttest.h"

#include "edit/history.h"
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"
#include "script/unitscript.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QImage picture(QRgb colour)
{
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(colour);
    // The odd corner pixel makes a picture that comes back upside down differ from the original.
    image.setPixel(0, 0, qRgba(1, 2, 3, 255));
    return image;
}

// The model as a file holds it, textures and program sources included.
QByteArray savedBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const Outcome written = Mesh::instance()->writeVLX(&buffer);
    return written.isOk() ? buffer.data() : "not writable: " + written.message.toUtf8();
}

} // namespace

// The undo history's mechanics on the in-memory GPU, without a display: steps, merging, the
// memory bound, textures kept until they die and programs reused.
class TestEditHistory : public QObject
{
    Q_OBJECT

    MemoryGpu gpu;
    // Read by the history through the callback given in init(), and changed by the tests as a
    // user's click would.
    int selected = -1;
    std::unique_ptr<History> history;

    Mesh* root() const { return Mesh::instance(); }

private slots:
    void initTestCase() { Gpu::install(&gpu); }
    void cleanupTestCase() { Gpu::install(nullptr); }

    void init()
    {
        // A chain, each part the child of the one before: hull(turret(gun)).
        buildModel({{"hull", -1, {}}, {"turret", 0, {0, 2, 0}}, {"gun", 1, {1, 0, 0}}});
        selected = -1;
        history = std::make_unique<History>(
            gpu, [this] { return selected; }, nullptr);
    }

    void cleanup()
    {
        // The history goes first, while the model it records is still there.
        history.reset();
        root()->clearModel();
    }

    void stepsUndoAndRedo()
    {
        const QByteArray before = savedBytes();
        selected = 1;
        History::record("colour", [this] {
            root()->child->color = 0x10203040;
            // The selection changes within the edit, so the step has 1 before it and 2 after it;
            // the undo below must report 1 and the redo 2.
            selected = 2;
        });
        QVERIFY(history->canUndo());
        QCOMPARE(history->undoText(), QStringLiteral("colour"));
        const QByteArray after = savedBytes();
        QSignalSpy restored(history.get(), &History::restored);
        history->undo();
        QCOMPARE(savedBytes(), before);
        // takeFirst() also removes the signal, so the next check sees the one from the redo.
        QCOMPARE(restored.takeFirst().at(0).toInt(), 1);
        QCOMPARE(history->redoText(), QStringLiteral("colour"));
        history->redo();
        QCOMPARE(savedBytes(), after);
        QCOMPARE(restored.takeFirst().at(0).toInt(), 2);

        // A command that changes nothing leaves no step; a new step drops the undone ones.
        History::record("nothing", [] {});
        QCOMPARE(history->count(), size_t(1));
        history->undo();
        History::record("name", [this] { root()->name = QStringLiteral("other"); });
        // Still one: the undone "colour" step made way for "name".
        QCOMPARE(history->count(), size_t(1));
        QVERIFY(!history->canRedo());
    }

    void editsWithOneKeyJoinUntilTheMergeEnds()
    {
        // Only the address serves as the key that joins edits; the value is never read.
        int control = 0;
        History::record(
            "colour", [this] { root()->color = 1; }, &control);
        History::record(
            "colour", [this] { root()->color = 2; }, &control);
        QCOMPARE(history->count(), size_t(1));
        // Edited back to where it started: no step at all.
        History::record(
            "colour", [this] { root()->color = 0xFFFFFFFF; }, &control);
        QCOMPARE(history->count(), size_t(0));

        History::record(
            "colour", [this] { root()->color = 1; }, &control);
        // From here the same key starts a new step, although the label and the control are
        // unchanged.
        history->endMerge();
        History::record(
            "colour", [this] { root()->color = 2; }, &control);
        QCOMPARE(history->count(), size_t(2));
        history->undo();
        // The undo stops at the first edit's value, which shows that the second was a step of its
        // own.
        QCOMPARE(root()->color, 1u);
    }

    void theMemoryBoundDropsTheOldestSteps()
    {
        for (int i = 0; i < 6; ++i) {
            History::record(QString::number(i), [this, i] {
                // Every step gives the root a different vertex array, so none can share its data
                // with another step, and x tells which step made it.
                root()->vertex.assign(100000, Vec3(float(i), 0, 0));
                root()->index.clear();
            });
        }
        // Room for three of the vertex arrays and 100000 bytes for the rest, too little for six
        // steps.
        const size_t limit = 3 * 100000 * sizeof(Vec3) + 100000;
        history->setMemoryLimit(limit);
        QVERIFY(history->count() < 6);
        QVERIFY(history->memoryUsed() <= limit);
        // The newest step survives; dropping starts from the oldest.
        QCOMPARE(history->undoText(), QStringLiteral("5"));
        while (history->canUndo())
            history->undo();
        // The state before step k has x = k - 1, so an x of at least 1 after all undos means that
        // steps 0 and 1 are gone.
        QVERIFY(root()->vertex.size() == 100000 && root()->vertex[0].x >= 1.0f);
    }

    // A live texture is kept as its id; deleting it keeps its picture, which an undo makes a
    // texture again, and the redo deletes it again.
    void texturesAreKeptUntilTheyDie()
    {
        // At 4 bytes a pixel this picture takes 262144 bytes, so a copy of it in the history
        // stands out from the 10000 allowed to the colour step.
        QImage large(256, 256, QImage::Format_ARGB32);
        large.fill(qRgba(10, 20, 30, 255));
        root()->tex = {gpu.createTexture(large), gpu.createTexture(picture(qRgb(0, 0, 255)))};
        const size_t used = history->memoryUsed();
        History::record("colour", [this] { root()->color = 0x10203040; });
        QVERIFY(history->memoryUsed() < used + 10000);
        const int textures = gpu.textureCount();
        History::record("delete", [this] {
            // Destroyed before the erase, which would lose the id.
            gpu.destroyTexture(root()->tex[0]);
            root()->tex.erase(root()->tex.begin());
        });
        QCOMPARE(gpu.textureCount(), textures - 1);
        // Now the history holds the picture itself, as the GPU no longer does.
        QVERIFY(history->memoryUsed() > used + 256 * 256 * 4);
        const QByteArray deleted = savedBytes();
        history->undo();
        QCOMPARE(root()->tex.size(), size_t(2));
        QCOMPARE(gpu.textureImage(root()->tex[0]).mirrored(), large);
        QCOMPARE(gpu.textureCount(), textures);
        history->redo();
        QCOMPARE(savedBytes(), deleted);
        QCOMPARE(gpu.textureCount(), textures - 1);
    }

    // Slots that hold no texture (a material without a picture) keep their place.
    void emptyTextureSlotsAreRestored()
    {
        Mesh* turret = root()->child;
        // Empty slots on both sides of the picture show whether the restored list was shortened or
        // shifted.
        turret->tex = {0, gpu.createTexture(picture(qRgb(255, 0, 0))), 0};
        const QByteArray before = savedBytes();
        History::record("mirror", [turret] {
            for (Vec3& v : turret->vertex)
                v.x = -v.x;
        });
        const QByteArray after = savedBytes();
        history->undo();
        QCOMPARE(root()->child->tex.size(), size_t(3));
        QCOMPARE(root()->child->tex[0], 0u);
        QCOMPARE(root()->child->tex[2], 0u);
        QCOMPARE(savedBytes(), before);
        history->redo();
        QCOMPARE(savedBytes(), after);
        QVERIFY(history->memoryUsed() > 0);
    }

    // An undo that gives a part its program back reuses the program objects alive.
    void programsAreReused()
    {
        Mesh* turret = root()->child;
        turret->vertexProgram = QStringLiteral("void main() {}");
        turret->fragmentProgram = QStringLiteral("void main() { }");
        // loadMemory() returns the error text, empty when the program was built.
        QVERIFY(
            turret->shader.loadMemory(turret->vertexProgram, turret->fragmentProgram).isEmpty());
        const uint32_t program = turret->shader.program;
        History::record("colour", [turret] { turret->color = 0x10203040; });
        history->undo();
        QVERIFY(root()->child->shader.loaded);
        QCOMPARE(root()->child->shader.program, program);
        // A count of one shows that no second program was made for the new part.
        QCOMPARE(gpu.programCount(), 1);
        history->redo();
        QCOMPARE(root()->child->shader.program, program);
        QCOMPARE(gpu.programCount(), 1);
    }

    // A built script keeps moving its pieces after an undo made the parts anew.
    void aBuiltScriptKeepsItsPieces()
    {
        // Replaces the model from init() with one whose part names match the script's piece list.
        makeModel({QStringLiteral("turret"), QStringLiteral("gun")});
        // Made before the build, so that it catches whatever the build reports.
        MessageLog log;
        build(
            QStringLiteral("__name = \"Tank\"\nTank = { __piece_list = { \"turret\", \"gun\" } }"));
        QCOMPARE(log.messages, QStringList());
        History::record("colour", [this] { root()->color = 0x10203040; });
        history->undo();
        // Looked up after the undo, as the part that the script was bound to at the build has been
        // replaced.
        Mesh* gun = root()->getPieceByName(QStringLiteral("gun"));
        // Pieces count from 0 in the order of `__piece_list`: the turret is 0, the gun 1.
        QCOMPARE(ORVA::UnitScript::instance()->piece(1), gun);
        // Piece 1, axis 1, position 3: the new gun's axis must show it, not the part from before
        // the undo.
        ORVA::runCommand(QStringLiteral("move_piece_now(this, 1, 1, 3)"));
        QCOMPARE(gun->axis[1].pos, 3.0f);
        // The main script outlives the test, so it is stopped here.
        ORVA::UnitScript::instance()->stop();
    }
};

QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
