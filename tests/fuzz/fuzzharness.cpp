#include "fuzzharness.h"

#include "mesh/mesh.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <unordered_set>

namespace {

QTemporaryDir* folder = nullptr;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(quiet);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzOne(data, size);
    Mesh::instance()->clearModel();
    return 0;
}

QString writeInput(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = folder->filePath(name);
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

void checkModel()
{
    Mesh* root = Mesh::instance();
    requireNoCycle(root);
    const QList<Mesh*> parts = root->getTree();
    for (const Mesh* part : parts)
        requireSoundPart(part);
    root->computeInfo();
    for (int i = 0; i < parts.size(); ++i)
        require(parts[i]->ID == i);
    require(root->nbSubObj == parts.size());
}

void checkImage(int width, int height)
{
    require(width >= 0 && height >= 0 && width <= 16384 && height <= 16384);
}
