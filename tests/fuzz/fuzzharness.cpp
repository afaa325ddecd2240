#include "fuzzharness.h"

#include "mesh/memorygpu.h"
#include "mesh/mesh.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <sanitizer/allocator_interface.h>

#include <unistd.h>

#include <unordered_set>
#include <utility>

namespace {

// Every input is written to a file and read back, thousands of times a second. On a RAM disk
// that cannot wait for a disk's journal, which would otherwise now and then stall one input for
// longer than the timeout and pass for a hang.
QTemporaryDir& folder()
{
    const QString ramDisk = QStringLiteral("/dev/shm");
    static QTemporaryDir dir((QFileInfo(ramDisk).isWritable() ? ramDisk : QDir::tempPath())
                             + QStringLiteral("/veldrimax-fuzz-XXXXXX"));
    return dir;
}

// The most one allocation may take while an input is read: a fixed allowance for Qt's buffers and
// the readers' fixed-size blocks, plus what the input's bytes can describe. The densest description
// the readers accept is zlib data in a VLX texture, which inflates at most 1032 times and then
// becomes four bytes per 8-bit pixel. Whatever the input, no texture may take more than 1 GiB.
constexpr size_t FIXED_ALLOWANCE = size_t(4) << 20;
constexpr size_t BYTES_PER_INPUT_BYTE = 1032 * 4;
constexpr size_t TEXTURE_LIMIT = size_t(1) << 30;
size_t allocationLimit = SIZE_MAX;

void checkAllocation(const volatile void*, size_t size)
{
    if (size <= allocationLimit)
        return;
    static const char message[] = "fuzz: one allocation exceeds what the input can describe\n";
    (void)!write(2, message, sizeof message - 1);
    __builtin_trap();
}

// The sanitizers take a pair of hooks or none.
void ignoreFree(const volatile void*) {}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Walks the tree by hand, so a cycle is found instead of walked forever.
void requireNoCycle(Mesh* root)
{
    std::unordered_set<Mesh*> seen;
    std::vector<Mesh*> pending{root};
    while (!pending.empty()) {
        Mesh* part = pending.back();
        pending.pop_back();
        require(seen.insert(part).second);
        if (part->next)
            pending.push_back(part->next);
        if (part->child)
            pending.push_back(part->child);
    }
}

void requireSoundPart(const Mesh* part)
{
    const size_t vertices = part->vertex.size();
    const bool strip = part->type == MESH_TRIANGLE_STRIP;
    for (uint32_t i : part->index)
        require(i < vertices || (strip && i == MESH_RESTART));
    require(part->tcoord.empty() || part->tcoord.size() == 2 * vertices);
    require(part->normal.empty() || part->normal.size() == vertices);
}

void requireEmpty(const Mesh* root)
{
    require(!root->child && !root->next && root->vertex.empty() && root->index.empty()
            && root->tex.empty());
}

// Clearing the model must give back every texture and program its parts held.
void requireNothingHeld()
{
    const auto* gpu = dynamic_cast<const MemoryGpu*>(Gpu::current());
    require(gpu && gpu->textureCount() == 0 && gpu->programCount() == 0);
}

void put32(QByteArray& bytes, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (8 * i));
}

// A 4 x 4 TGA of 32-bit pixels, stored bottom row first.
QByteArray smallTGA()
{
    QByteArray file(18, '\0');
    file[2] = 2;
    file[12] = 4;
    file[14] = 4;
    file[16] = 32;
    for (int i = 0; i < 16; ++i)
        file += QByteArray::fromHex("2040a0ff");
    return file;
}

// A 4 x 4 DXT1 DDS: the header and one block.
QByteArray smallDDS()
{
    QByteArray file(128, '\0');
    file.replace(0, 4, "DDS ");
    put32(file, 4, 124);
    put32(file, 8, 0x1007);
    put32(file, 12, 4);
    put32(file, 16, 4);
    put32(file, 76, 32);
    put32(file, 80, 0x4); // a FourCC
    file.replace(84, 4, "DXT1");
    return file + QByteArray::fromHex("00f81f00e4e4e4e4");
}

// Small pictures of every kind the readers decode, where the names in fuzzed models reach
// them: beside the models (in the folder and in its objects3d folder) and in the game's
// unittextures folder, so that the picture readers, the turn of DDS pictures and the unit
// program run too.
void writeTextures()
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(QColor(160, 64, 32, 200));
    for (const QString& sub :
         {QString(), QStringLiteral("objects3d"), QStringLiteral("unittextures")}) {
        const QDir dir(folder().filePath(sub));
        require(dir.mkpath(QStringLiteral(".")));
        for (const char* format : {"png", "bmp", "jpg"})
            require(picture.save(dir.filePath(QStringLiteral("t.") + QLatin1String(format))));
        for (const auto& [name, bytes] :
             {std::pair{"t.tga", smallTGA()}, std::pair{"t.dds", smallDDS()}}) {
            QFile file(dir.filePath(QLatin1String(name)));
            require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(quiet);
    require(folder().isValid());
    writeTextures();
    // The unit program of S3O models comes from the build's data folder.
    if (!qEnvironmentVariableIsSet("VELDRIMAX_DATA"))
        qputenv("VELDRIMAX_DATA", VELDRIMAX_BUILD_DATA);
    require(__sanitizer_install_malloc_and_free_hooks(checkAllocation, ignoreFree) != 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    allocationLimit = std::min(FIXED_ALLOWANCE + BYTES_PER_INPUT_BYTE * size, TEXTURE_LIMIT);
    fuzzOne(data, size);
    allocationLimit = SIZE_MAX;
    Mesh::instance()->clearModel();
    requireNothingHeld();
    return 0;
}

QString writeInput(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = folder().filePath(name);
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    return path;
}

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkModel(const Outcome& outcome, Mesh* root)
{
    require(outcome.isOk() || !outcome.message.isEmpty());
    if (outcome.isFailed())
        requireEmpty(root);
    requireNoCycle(root);
    const QList<Mesh*> parts = root->getTree();
    for (const Mesh* part : parts)
        requireSoundPart(part);
    root->computeInfo();
    for (int i = 0; i < parts.size(); ++i)
        require(parts[i]->ID == i);
    require(root->nbSubObj == parts.size());
}

void checkImage(const QImage& image)
{
    require(size_t(image.sizeInBytes()) <= TEXTURE_LIMIT);
}

void checkSameImage(const QImage& a, const QImage& b)
{
    require(a == b);
}
