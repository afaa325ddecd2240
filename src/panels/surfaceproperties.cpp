/*
 * Moves values both ways between the dock's controls and the selected part. refreshGUI() carries
 * the part into the controls, and the controls' signals carry edits back through readData() and
 * shareTexturesToggled(). The member `updating` keeps the two directions apart, so filling the
 * controls is not taken for an edit. The texture commands follow one path: find what they work on,
 * leave early when it is lacking, ask for any input, change the model inside History::record(),
 * then refresh and emit surfaceChanged(). Saving a texture stands apart, since it changes nothing
 * in the model.
 */
#include "surfaceproperties.h"

#include "edit/commands.h"
#include "edit/history.h"
#include "imagelistview.h"
#include "programicon.h"
#include "progressdialog.h"

#include "mesh/mesh.h"
#include "render/gfx.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace {

// The first box ends up in the highest byte: 255, 128, 0, 255 gives 0xFF8000FF. The boxes' range
// of 0 to 255 keeps a channel from spilling into its neighbour.
uint32_t packed(const std::array<QSpinBox*, 4>& boxes)
{
    uint32_t word = 0;
    for (const QSpinBox* box : boxes)
        word = word << 8 | uint32_t(box->value());
    return word;
}

// The inverse of packed(): the shifts are 24, 16, 8 and 0, so 0xFF8000FF gives 255, 128, 0, 255. A
// setValue() that changes a box emits valueChanged, so `updating` must be set during the call, or
// readData() would store a half-filled colour.
void showPacked(const std::array<QSpinBox*, 4>& boxes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        boxes[i]->setValue(int(word >> (24 - 8 * i) & 0xFF));
}

} // namespace

SurfaceProperties::SurfaceProperties(QWidget* parent) : QDockWidget(parent)
{
    current = this;
    setObjectName(QStringLiteral("surfaceProperties"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Both dialogs give an empty name when cancelled, which the commands take as "do nothing"; a
    // replacement has to keep to that.
    askOpenFileName = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    askSaveFileName = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, QString(), filter);
    };
    buildControls();
    updateWindowTitle();
    // The member starts out true, so a signal sent while the controls are being built cannot reach
    // the model; edits count from here on.
    updating = false;
}

void SurfaceProperties::buildControls()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);

    const QString channels[4] = {tr("red"), tr("green"), tr("blue"), tr("alpha")};
    // Fills `boxes` in the order of `channels`, which is the order packed() relies on: red goes to
    // the top byte, alpha to the lowest. The object names carry the index, "objectColor0" to
    // "objectColor3".
    const auto colorForm = [&](const QString& title, std::array<QSpinBox*, 4>& boxes,
                               const char* name) {
        auto* form = new QFormLayout;
        form->addRow(new QLabel(title));
        for (int i = 0; i < 4; ++i) {
            boxes[i] = new QSpinBox;
            boxes[i]->setRange(0, 255);
            boxes[i]->setObjectName(QString::fromLatin1(name) + QString::number(i));
            connect(boxes[i], &QSpinBox::valueChanged, this, &SurfaceProperties::readData);
            form->addRow(channels[i], boxes[i]);
        }
        return form;
    };
    auto* colors = new QHBoxLayout;
    colors->addLayout(colorForm(tr("object color:"), objectColor, "objectColor"));
    colors->addSpacing(10);
    colors->addLayout(colorForm(tr("reflection color:"), reflectionColor, "reflectionColor"));
    layout->addLayout(colors);

    auto* flags = new QGridLayout;
    const auto flagBox = [&](const QString& caption, const char* name, int row, int column) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QCheckBox::stateChanged, this, &SurfaceProperties::readData);
        flags->addWidget(box, row, column);
        return box;
    };
    // Each box is paired with its bit here, and both refreshGUI() and readData() walk this table.
    // A new flag needs an entry here and a larger array size in the header.
    flagBoxes = {{{flagBox(tr("Blended"), "blended", 0, 0), SURFACE_BLENDED},
                  {flagBox(tr("GLSL"), "glsl", 1, 0), SURFACE_GLSL},
                  {flagBox(tr("Gouraud"), "gouraud", 2, 0), SURFACE_GOURAUD},
                  {flagBox(tr("Lighted"), "lighted", 3, 0), SURFACE_LIGHTED},
                  {flagBox(tr("Player Color"), "playerColor", 0, 1), SURFACE_PLAYER_COLOR},
                  {flagBox(tr("Reflective"), "reflective", 1, 1), SURFACE_REFLECTIVE},
                  {flagBox(tr("Textured"), "textured", 2, 1), SURFACE_TEXTURED}}};
    // Kept out of flagBoxes because it has a slot of its own: readData() changes one part, while
    // sharing is set for the whole model.
    shareTextures = new QCheckBox(tr("Share textures"));
    shareTextures->setObjectName(QStringLiteral("shareTextures"));
    connect(shareTextures, &QCheckBox::stateChanged, this,
            &SurfaceProperties::shareTexturesToggled);
    flags->addWidget(shareTextures, 3, 1);
    auto* shader = new QPushButton(programIcon("shader"), tr("Shader"));
    shader->setObjectName(QStringLiteral("shader"));
    connect(shader, &QPushButton::clicked, this, &SurfaceProperties::shaderEditorRequested);
    flags->addWidget(shader, 4, 0);
    layout->addLayout(flags);

    layout->addWidget(new QLabel(tr("Textures:")));
    strip = new ImageListView;
    strip->setObjectName(QStringLiteral("thumbnails"));
    layout->addWidget(strip);

    auto* commands = new QGridLayout;
    int cell = 0;
    // Buttons fill a grid of two columns in the order of the calls: the fifth, with cell 4, lands
    // in row 2, column 0. Inserting a command therefore shifts those after it, and an odd number
    // of new ones would split the left and right arrows over two rows.
    const auto command = [&](const char* icon, const QString& caption, const char* name,
                             void (SurfaceProperties::*slot)()) {
        auto* button =
            icon ? new QPushButton(programIcon(icon), caption) : new QPushButton(caption);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, slot);
        commands->addWidget(button, cell / 2, cell % 2);
        ++cell;
    };
    command("open", tr("&Load"), "loadTexture", &SurfaceProperties::loadTexture);
    command("save", tr("&Save"), "saveTexture", &SurfaceProperties::saveTexture);
    command("add", tr("&New"), "newTexture", &SurfaceProperties::newTexture);
    command("delete", tr("&Delete"), "deleteTexture", &SurfaceProperties::deleteTexture);
    command("left", QString(), "moveTextureLeft", &SurfaceProperties::moveTextureLeft);
    command("right", QString(), "moveTextureRight", &SurfaceProperties::moveTextureRight);
    command(nullptr, tr("&basic UV"), "basicUV", &SurfaceProperties::basicUV);
    command(nullptr, tr("&spherical UV"), "sphericalUV", &SurfaceProperties::sphericalUV);
    command(nullptr, tr("&auto UV"), "autoUV", &SurfaceProperties::autoUV);
    command("merge", tr("&merge vertices"), "mergeVertices", &SurfaceProperties::mergeVertices);
    command(nullptr, tr("&ambient occlusion"), "ambientOcclusion",
            &SurfaceProperties::computeAmbientOcclusion);
    command(nullptr, tr("&flip"), "flipTexture", &SurfaceProperties::flipTexture);
    layout->addLayout(commands);

    // The controls scroll when the dock is shorter than they are, as it is in a tab group
    // below the geometry graph: the dock does not take the room the graph needs.
    auto* scroller = new QScrollArea;
    // Lets the content follow the width and height of the scroll area instead of staying at its
    // own size hint.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(content);
    setWidget(scroller);
}

// A negative selection means that no part is selected. Callers test for null before they use the
// result.
Mesh* SurfaceProperties::selectedPart() const
{
    const int id = Gfx::instance()->selection();
    return id < 0 ? nullptr : Mesh::instance()->getMesh(id);
}

Mesh* SurfaceProperties::textureOwner() const
{
    // The "::" below is needed: inside the class the plain name finds this method, not the free
    // function that picks the owner.
    Mesh* part = selectedPart();
    return part ? &::textureOwner(*part) : nullptr;
}

// The strip's index is checked against the list as it is now, so an index the list no longer
// reaches counts as no selection: 3 in a list of three gives -1. The sign is tested first, since
// -1 cast to size_t would be huge. `owner` may be null only while the strip has no selection.
int SurfaceProperties::selectedTexture(const Mesh* owner) const
{
    const int index = strip->selectedIndex();
    return index >= 0 && size_t(index) < owner->tex.size() ? index : -1;
}

void SurfaceProperties::updateWindowTitle()
{
    const Mesh* part = selectedPart();
    setWindowTitle(part ? tr("Surface properties") + QStringLiteral(" - ") + part->name
                        : tr("Surface properties"));
}

void SurfaceProperties::refreshGUI()
{
    updateWindowTitle();
    // Without this the first control to change would call readData(), which would write the
    // controls not yet filled, still showing the previous part, into the new one.
    updating = true;
    const Mesh* part = selectedPart();
    // With no part selected the colours show 0, the boxes are unchecked and the strip is empty.
    showPacked(objectColor, part ? part->color : 0);
    showPacked(reflectionColor, part ? part->rColor : 0);
    for (const FlagBox& flag : flagBoxes)
        flag.box->setChecked(part && (part->flag & flag.bit));
    shareTextures->setChecked(part && sharesTextures(*part));
    showThumbnails();
    updating = false;
}

// Thumbnails come from the cache, so a refresh reads back only textures made since the last.
void SurfaceProperties::showThumbnails()
{
    // Done before the lookups, so entries for deleted textures do not pile up in the cache.
    thumbnails.prune();
    QList<QImage> images;
    if (const Mesh* owner = selectedPart() ? textureOwner() : nullptr) {
        // An id that names no texture still adds a null image, which keeps positions in the strip
        // equal to positions in `tex`; selectedTexture() depends on that.
        for (uint32_t id : owner->tex)
            images.append(thumbnails.thumbnail(id));
    }
    strip->setImageList(images);
}

// A colour or flag edit changes the selected part and redraws; the thumbnails stay as they are
// (and selected). Sharing is the share box's alone.
void SurfaceProperties::readData()
{
    Mesh* part = selectedPart();
    if (updating || !part)
        return;
    // The edits of one control, while it keeps the focus, are one step.
    History::record(
        tr("edit the surface"),
        [&] {
            part->color = packed(objectColor);
            part->rColor = packed(reflectionColor);
            // The flags are rebuilt from nothing, so unchecking a box clears its bit. The sharing
            // bit has to be carried over because no entry of flagBoxes stands for it, and
            // SURFACE_DEFINED is set by any edit made here.
            part->flag = SURFACE_DEFINED | (part->flag & SURFACE_SHARE_TEXTURES);
            for (const FlagBox& flag : flagBoxes) {
                if (flag.box->isChecked())
                    part->flag |= flag.bit;
            }
        },
        sender());
    // There is no refreshGUI() here: the controls already show the new values, and a new image
    // list could cost the strip its selection.
    emit surfaceChanged();
}

// Sharing is the model's: the box sets or clears it on every part at once, and the strip then
// shows the list the selected part draws with.
void SurfaceProperties::shareTexturesToggled()
{
    // refreshGUI() sets this box too, and without the test merely selecting another part could
    // change sharing across the model.
    if (updating || !selectedPart())
        return;
    const bool share = shareTextures->isChecked();
    History::record(tr("share textures"), [share] { ::shareTextures(share); });
    showThumbnails();
    emit surfaceChanged();
}

void SurfaceProperties::loadTexture()
{
    Mesh* part = selectedPart();
    if (!part)
        return;
    const QString name = askOpenFileName(
        tr("Load texture"),
        tr("texture images(*.png *.jpg *.jpeg *.tga *.dds *.bmp)") + QStringLiteral(";;")
            + tr("all files(*.*);;jpeg images(*.jpg);;png images(*.png)"));
    if (name.isEmpty())
        return;
    // The texture is made before the history step begins, so a file that cannot be read, reported
    // as id 0, leaves no step behind.
    const uint32_t id = Gfx::instance()->loadTextureFile(name);
    if (id == 0) {
        emit statusMessage(tr("Could not read the texture file %1").arg(name));
        return;
    }
    History::record(tr("load texture"), [&] { addTexture(*part, id); });
    refreshGUI();
    emit surfaceChanged();
}

// Writes the picture as it looks: the texture read back, turned upright again.
void SurfaceProperties::saveTexture()
{
    const Mesh* owner = textureOwner();
    // The index is looked up only when there is an owner, since selectedTexture() reads the
    // owner's list.
    const int index = owner ? selectedTexture(owner) : -1;
    if (index < 0)
        return;
    const QString name = askSaveFileName(
        tr("Save texture as"), tr("all files(*.*);;jpeg images(*.jpg);;png images(*.png)"));
    if (name.isEmpty())
        return;
    // QImage::save() chooses the format from the name's suffix, so a name with a missing or
    // unknown suffix ends in the message below.
    if (!Gfx::instance()->texturePicture(owner->tex[index]).save(name))
        emit statusMessage(tr("Could not save the texture to %1").arg(name));
}

// The second dialog opens at the entered width when `heightDefaultsToWidth` is set: after 512 it
// offers 512, otherwise 128. Cancelling the second dialog discards the width as well.
std::optional<QSize> SurfaceProperties::askTextureSize(bool heightDefaultsToWidth)
{
    bool given = false;
    const int width = QInputDialog::getInt(this, tr("Texture width"), tr("Enter texture width:"),
                                           128, 1, 1024, 1, &given);
    if (!given)
        return std::nullopt;
    const int height =
        QInputDialog::getInt(this, tr("Texture height"), tr("Enter texture height:"),
                             heightDefaultsToWidth ? width : 128, 1, 1024, 1, &given);
    if (!given)
        return std::nullopt;
    return QSize(width, height);
}

void SurfaceProperties::newTexture()
{
    Mesh* part = selectedPart();
    if (!part)
        return;
    const std::optional<QSize> size = askTextureSize(false);
    if (!size)
        return;
    // Recorded only after both dialogs were answered, so a cancelled command adds no step.
    History::record(tr("new texture"),
                    [&] { addLayoutTexture(*part, size->width(), size->height()); });
    refreshGUI();
    emit surfaceChanged();
}

void SurfaceProperties::flipTexture()
{
    Mesh* part = selectedPart();
    // The index counts in the owner's list, though the part itself is what the free function
    // receives.
    const int index = part ? selectedTexture(textureOwner()) : -1;
    if (index < 0)
        return;
    History::record(tr("flip texture"), [&] { ::flipTexture(*part, index); });
    refreshGUI();
    emit surfaceChanged();
}

void SurfaceProperties::deleteTexture()
{
    Mesh* part = selectedPart();
    // Stays -1 without a part or a selected thumbnail, and then nothing is recorded.
    const int index = part ? selectedTexture(textureOwner()) : -1;
    if (index < 0)
        return;
    History::record(tr("delete texture"), [&] { ::deleteTexture(*part, index); });
    refreshGUI();
    emit surfaceChanged();
}

// `by` is -1 or 1. In a list of three, moving index 0 left gives -1 and moving index 2 right gives
// 3, and both are refused.
void SurfaceProperties::moveTexture(int by)
{
    Mesh* part = selectedPart();
    const int index = part ? selectedTexture(textureOwner()) : -1;
    const int to = index + by;
    // `index` needs its own test: with nothing selected, -1 + 1 gives a `to` of 0, which looks
    // valid. It also comes first so that textureOwner() is not dereferenced when no part is
    // selected.
    if (index < 0 || to < 0 || size_t(to) >= textureOwner()->tex.size())
        return;
    History::record(tr("move texture"), [&] { ::moveTexture(*part, index, to); });
    refreshGUI();
    // Must follow refreshGUI(), which gives the strip a new list. Selecting the new position lets
    // repeated presses carry the same texture along.
    strip->selectIndex(to);
    emit surfaceChanged();
}

void SurfaceProperties::moveTextureLeft()
{
    moveTexture(-1);
}

void SurfaceProperties::moveTextureRight()
{
    moveTexture(1);
}

// With shared textures every part that shares gets coordinates, packed into one grid over the
// texture.
void SurfaceProperties::generateUV(UVMapping mapping)
{
    // The three UV commands differ only in the mapping they pass, so the test for a part and the
    // refresh are kept here.
    Mesh* part = selectedPart();
    if (!part)
        return;
    History::record(tr("texture coordinates"), [&] { mapTextureCoordinates(*part, mapping); });
    refreshGUI();
    emit surfaceChanged();
}

void SurfaceProperties::basicUV()
{
    generateUV(UVMapping::Basic);
}

void SurfaceProperties::sphericalUV()
{
    generateUV(UVMapping::Spherical);
}

void SurfaceProperties::autoUV()
{
    generateUV(UVMapping::Auto);
}

// Like the coordinates, the weld reaches every part that shares the texture.
void SurfaceProperties::mergeVertices()
{
    Mesh* part = selectedPart();
    if (!part)
        return;
    // Welding is recorded as one step, whatever number of parts it reaches.
    History::record(tr("merge vertices"), [&] { weldVertices(*part); });
    refreshGUI();
    emit surfaceChanged();
}

// The selected part's geometry is baked into the texture list it draws with (the shared one
// when it shares).
void SurfaceProperties::computeAmbientOcclusion()
{
    Mesh* part = selectedPart();
    if (!part)
        return;
    // Nothing is asked about a bake that cannot be done.
    if (!canBakeAmbientOcclusion(*part)) {
        emit statusMessage(ProgressDialog::outcomeMessage(BakeStatus::NoTextureCoordinates));
        return;
    }
    // The height is offered equal to the width here, unlike in newTexture().
    const std::optional<QSize> size = askTextureSize(true);
    if (!size)
        return;
    bool given = false;
    const int precision = QInputDialog::getInt(
        this, tr("Precision"), tr("Enter required precision (1-1024)"), 128, 1, 1024, 1, &given);
    if (!given)
        return;
    // Declared outside the step because the status is needed after it; the code below relies on
    // record() having run the function by the time it returns.
    BakeOutcome outcome;
    History::record(tr("ambient occlusion"), [&] {
        outcome = ProgressDialog::bake(*part, size->width(), size->height(), precision);
    });
    // The outcome is reported whether or not the bake succeeded, but the panel and the viewport
    // are refreshed only for a finished one.
    emit statusMessage(ProgressDialog::outcomeMessage(outcome.status));
    if (outcome.status != BakeStatus::Baked)
        return;
    refreshGUI();
    emit surfaceChanged();
}
