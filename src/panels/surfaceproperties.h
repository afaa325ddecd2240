#pragma once

#include "thumbnailcache.h"

#include <QDockWidget>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

enum class UVMapping;
class ImageListView;
class Mesh;
class QCheckBox;
class QSpinBox;

// The dock in which the user edits the surface of the part selected in the viewport: its
// object and reflection colours, its render flags and its textures, shown as a strip of
// thumbnails. Texture commands work on the list the selected part draws with (textureOwner()):
// the root's when the part shares its textures, its own otherwise. Every command that changes the
// model ends with surfaceChanged(), which the main window connects to the viewport's redraw.
class SurfaceProperties : public QDockWidget
{
    Q_OBJECT

public:
    // Made by the main window, which puts it in its dock area and connects it.
    explicit SurfaceProperties(QWidget* parent);
    // The dock the main window made; null before it and after the window is gone.
    static SurfaceProperties* instance() { return current; }

    // The file dialogs (caption, filter) -> chosen name; tests answer them instead of a person.
    std::function<QString(const QString&, const QString&)> askOpenFileName;
    std::function<QString(const QString&, const QString&)> askSaveFileName;

signals:
    void surfaceChanged();
    // A line for the main window's status bar.
    void statusMessage(const QString& message);
    // "Shader" was pressed: the main window shows the shader editor.
    void shaderEditorRequested();

public slots:
    void refreshGUI();
    void readData();
    void updateWindowTitle();
    void loadTexture();
    void saveTexture();
    void newTexture();
    void flipTexture();
    void deleteTexture();
    void moveTextureLeft();
    void moveTextureRight();
    void basicUV();
    void sphericalUV();
    void autoUV();
    void mergeVertices();
    void computeAmbientOcclusion();

private:
    struct FlagBox
    {
        QCheckBox* box;
        uint32_t bit;
    };

    void buildControls();
    Mesh* selectedPart() const;
    Mesh* textureOwner() const;
    // The position of the selected thumbnail in the owner's texture list, -1 for none.
    int selectedTexture(const Mesh* owner) const;
    void showThumbnails();
    // The width and height dialogs of a new texture, 1 ... 1024 each, 128 by default; none
    // when either is cancelled.
    std::optional<QSize> askTextureSize(bool heightDefaultsToWidth);
    void moveTexture(int by);
    void generateUV(UVMapping mapping);
    void shareTexturesToggled();

    std::array<QSpinBox*, 4> objectColor{};
    std::array<QSpinBox*, 4> reflectionColor{};
    std::array<FlagBox, 7> flagBoxes{};
    QCheckBox* shareTextures = nullptr;
    ImageListView* strip = nullptr;
    bool updating = true;
    ThumbnailCache thumbnails;

    static inline QPointer<SurfaceProperties> current;
};
