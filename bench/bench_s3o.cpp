// S3O import and export of a generated model of about 50 MB: 1000 pieces of 1500 vertices and
// 1500 triangle indices each, in a tree of four levels.
#include "mesh/mesh.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPieces = 1000;
constexpr uint32_t kVertices = 1500;

void fillPiece(Mesh& part, int number)
{
    part.name = QStringLiteral("piece%1").arg(number);
    part.pos = Vec3(float(number % 7), float(number % 5), float(number % 3));
    for (uint32_t k = 0; k < kVertices; ++k) {
        const float t = float(k) * 0.01f;
        part.vertex.push_back(Vec3(t, float(number) * 0.1f, -t));
        part.normal.push_back(Vec3(0.0f, 1.0f, 0.0f));
        part.tcoord.insert(part.tcoord.end(), {t, 1.0f - t});
        part.index.push_back(k);
    }
}

// Piece n (from 1 on) is a child of piece (n - 1) / 10: up to ten children per piece.
void buildModel(Mesh& root)
{
    root.clearModel();
    std::vector<Mesh*> parts{&root};
    fillPiece(root, 0);
    for (int n = 1; n < kPieces; ++n) {
        auto* part = new Mesh;
        fillPiece(*part, n);
        Mesh* parent = parts[size_t((n - 1) / 10)];
        part->next = parent->child;
        parent->child = part;
        parts.push_back(part);
    }
    root.computeInfo();
}

struct Files
{
    QTemporaryDir dir;
    QString model = dir.filePath(QStringLiteral("bench.s3o"));
    int64_t size = 0;

    Files()
    {
        buildModel(*Mesh::instance());
        Mesh::instance()->saveS3O(model);
        size = QFileInfo(model).size();
    }
};

Files& files()
{
    static Files f;
    return f;
}

void importS3O(benchmark::State& state)
{
    Files& f = files();
    for (auto _ : state) {
        const Outcome outcome = Mesh::instance()->loadS3O(f.model);
        if (!outcome.isOk())
            state.SkipWithError("the generated file was not read");
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(importS3O)->Unit(benchmark::kMillisecond);

void exportS3O(benchmark::State& state)
{
    Files& f = files();
    buildModel(*Mesh::instance());
    const QString copy = f.dir.filePath(QStringLiteral("copy.s3o"));
    for (auto _ : state) {
        const Outcome outcome = Mesh::instance()->saveS3O(copy);
        if (!outcome.isOk())
            state.SkipWithError("the copy was not written");
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(exportS3O)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // One debug line per piece and field would measure the terminal, not the reader.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
