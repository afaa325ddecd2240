// The Surface properties dock on a part with four 4096 x 4096 textures: a colour spin-box step
// (the model edited, a redraw requested), beside the refresh that reads every texture back and
// scales it for the strip at every step; a refresh from the cached thumbnails (a new
// selection); and "&Load" of another 4096 x 4096 PNG. Run under Xvfb (xcb), Mesa's renderer.

#include "benchviewport.h"

#include "mesh/mesh.h"
#include "panels/imagelistview.h"
#include "panels/surfaceproperties.h"
#include "render/gfx.h"
#include "render/glformat.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int side = 4096;

SurfaceProperties* dock = nullptr;
QString pngFile;

// A picture with detail all over, so neither the PNG coder nor the driver has it easy.
QImage picture(int seed)
{
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = qRgb((x + seed) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

void buildModel()
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    root->name = QStringLiteral("hull");
    root->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    root->index = {0, 1, 2};
    root->tcoord = {0, 0, 1, 0, 0, 1};
    for (int k = 0; k < 4; ++k)
        root->tex.push_back(Gfx::instance()->bindTexture(picture(k * 40)));
    root->computeInfo();
}

void colourStep(benchmark::State& state)
{
    auto* red = dock->findChild<QSpinBox*>(QStringLiteral("objectColor0"));
    int value = 0;
    for (auto _ : state) {
        value ^= 1;
        red->setValue(value);
    }
}

// What every step did before the thumbnails were cached: each texture read back and scaled.
void uncachedRefresh(benchmark::State& state)
{
    auto* red = dock->findChild<QSpinBox*>(QStringLiteral("objectColor0"));
    auto* strip = dock->findChild<ImageListView*>(QStringLiteral("thumbnails"));
    int value = 0;
    for (auto _ : state) {
        value ^= 1;
        red->setValue(value);
        QList<QImage> images;
        for (uint32_t id : Mesh::instance()->tex)
            images.append(Gfx::instance()->textureImage(id).scaled(128, 128, Qt::IgnoreAspectRatio,
                                                                   Qt::FastTransformation));
        strip->setImageList(images);
    }
}

void cachedRefresh(benchmark::State& state)
{
    for (auto _ : state)
        dock->refreshGUI();
}

void load(benchmark::State& state)
{
    auto* button = dock->findChild<QPushButton*>(QStringLiteral("loadTexture"));
    std::vector<uint32_t>& tex = Mesh::instance()->tex;
    for (auto _ : state) {
        button->click();
        state.PauseTiming();
        if (tex.size() != 5)
            state.SkipWithError("the picture was not loaded");
        Gfx::instance()->destroyTexture(tex.back());
        tex.pop_back();
        state.ResumeTiming();
    }
}

BENCHMARK(colourStep)->Unit(benchmark::kMillisecond);
BENCHMARK(uncachedRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(cachedRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(load)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    prepareOpenGL();
    QApplication application(argc, argv);
    Gfx* gfx = showViewport();

    QTemporaryDir folder;
    pngFile = folder.filePath(QStringLiteral("another.png"));
    picture(200).save(pngFile);
    buildModel();
    dock = new SurfaceProperties(nullptr);
    dock->askOpenFileName = [](const QString&, const QString&) { return pngFile; };
    QObject::connect(gfx, &Gfx::selectionChange, dock, &SurfaceProperties::refreshGUI);
    QObject::connect(dock, &SurfaceProperties::surfaceChanged, gfx, &Gfx::updateGL);
    gfx->updateSelection(0);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete dock;
    delete gfx;
    return 0;
}
