#include "texturing3do.h"

#include "atlas.h"
#include "imagefile.h"
#include "modelfiles.h"
#include "textures3do.h"
#include "unitprogram.h"

#include "../mesh/gpu.h"
#include "../mesh/mesh.h"

#include <QHash>

#include <array>
#include <cstring>
#include <optional>

namespace {

// A palette colour is drawn from the middle of a square of this side, so that it stays clean
// on the smaller mipmap levels.
constexpr int colourSide = 4;
// What a face shows when its texture name is empty or its colour lies outside the palette;
// the game shows the whole texture set squeezed onto it.
const QRgb standInColour = qRgb(128, 128, 128);

// The pictures of the model's texture, and which of them covers each face.
class Covers
{
public:
    Covers(const std::vector<QByteArray>& names, const QString& modelPath, int sizeLimit)
        : names(names), set(modelPath), limit(sizeLimit), ofTexture(names.size(), unknown)
    {
        ofColour.fill(unknown);
        for (const QString& file : set.filesRead())
            ModelFiles::add(file);
    }

    // The picture face `face` shows, added when it is new.
    int coverOf(const Face3DO& face)
    {
        if (face.texture >= 0) {
            const int texture = textureCover(size_t(face.texture));
            if (texture >= 0)
                return texture;
            if (texture == emptyName)
                return standIn();
        }
        if (face.colour < 0 || face.colour >= int(ofColour.size()))
            return standIn();
        int& cover = ofColour[size_t(face.colour)];
        if (cover == unknown)
            cover = add(paletteSurface(set.paletteColour(face.colour), colourSide), false);
        return cover;
    }

    // Forgets the textures' pictures, which did not fit: their faces take palette colours.
    void dropTextures()
    {
        surfaces.clear();
        stretched.clear();
        ofColour.fill(unknown);
        standInCover = unknown;
        std::fill(ofTexture.begin(), ofTexture.end(), int(absent));
        ofName.clear();
    }

    std::vector<UnitSurface> surfaces;
    std::vector<bool> stretched; // a texture's picture, stretched over its face
    QStringList missing;
    bool oversized = false; // a picture was larger than any texture

private:
    static constexpr int unknown = -1, absent = -2, emptyName = -3;

    int add(UnitSurface surface, bool isTexture)
    {
        surfaces.push_back(std::move(surface));
        stretched.push_back(isTexture);
        return int(surfaces.size()) - 1;
    }

    int standIn()
    {
        if (standInCover == unknown)
            standInCover = add(paletteSurface(standInColour, colourSide), false);
        return standInCover;
    }

    // Names are compared in lower case, as the game does.
    int textureCover(size_t texture)
    {
        int& cover = ofTexture[texture];
        if (cover != unknown)
            return cover;
        const QByteArray& name = names[texture];
        if (name.isEmpty())
            return cover = emptyName;
        int& ofKey = ofName[name.toLower()];
        if (ofKey == 0)
            ofKey = 1 + pictureCover(name);
        return cover = ofKey - 1;
    }

    int pictureCover(const QByteArray& name)
    {
        const QString file = set.fileOf(name);
        const QImage picture = file.isEmpty() ? QImage() : readImageFile(file);
        if (picture.isNull()) {
            missing.append(QString::fromLatin1(name));
            return absent;
        }
        ModelFiles::add(file);
        // A picture larger than any texture leaves its faces in their palette colours at once,
        // before it takes more memory.
        if (picture.width() > limit || picture.height() > limit) {
            oversized = true;
            return absent;
        }
        return add(unitSurface(picture, set.isTeamTexture(name)), true);
    }

    const std::vector<QByteArray>& names;
    const Textures3DO set;
    const int limit;
    std::vector<int> ofTexture;
    QHash<QByteArray, int> ofName; // 1 + the cover of each name in lower case
    std::array<int, 256> ofColour;
    int standInCover = unknown;
};

// The corners' places in the atlas: a texture's picture from the middle of its first texel to
// the middle of its last, or the middle of a colour square.
struct Square
{
    float s0, t0, s1, t1;
};

Square squareOf(const QPoint& place, const QSize& size, const QSize& atlas, bool stretched)
{
    const float w = float(atlas.width()), h = float(atlas.height());
    if (!stretched) {
        const float s = (float(place.x()) + 0.5f * float(size.width())) / w;
        const float t = (float(place.y()) + 0.5f * float(size.height())) / h;
        return {s, t, s, t};
    }
    return {(float(place.x()) + 0.5f) / w, (float(place.y()) + 0.5f) / h,
            (float(place.x() + size.width()) - 0.5f) / w,
            (float(place.y() + size.height()) - 0.5f) / h};
}

// As the game assigns them: a triangle's corners take the picture's top-left, top-right and
// bottom-right, a quad's go round all four, and every corner of a larger polygon takes the
// top-left texel.
std::array<float, 2> cornerCoordinates(const Square& q, uint32_t corner, uint32_t count)
{
    if (count > 4)
        return {q.s0, q.t0};
    switch (corner) {
    case 0:
        return {q.s0, q.t0};
    case 1:
        return {q.s1, q.t0};
    case 2:
        return {q.s1, q.t1};
    default:
        return {q.s0, q.t1};
    }
}

// Gives a part's corners their vertices: the file's vertex while its coordinates are unset or
// the same, else a copy with the coordinates.
class CornerVertices
{
public:
    explicit CornerVertices(Mesh& part)
        : fileVertices(uint32_t(part.vertex.size())), part(part), set(part.vertex.size(), false)
    {
        part.tcoord.assign(2 * part.vertex.size(), 0.0f);
    }

    uint32_t vertexOf(uint32_t vertex, const std::array<float, 2>& st)
    {
        if (!set[vertex]) {
            set[vertex] = true;
            part.tcoord[2 * vertex] = st[0];
            part.tcoord[2 * vertex + 1] = st[1];
            return vertex;
        }
        if (part.tcoord[2 * vertex] == st[0] && part.tcoord[2 * vertex + 1] == st[1])
            return vertex;
        uint64_t bits[2] = {};
        std::memcpy(&bits[0], &st[0], sizeof(float));
        std::memcpy(&bits[1], &st[1], sizeof(float));
        const auto key = std::make_pair(vertex, (bits[0] << 32) | bits[1]);
        const auto found = copies.constFind(key);
        if (found != copies.constEnd())
            return *found;
        const auto copy = uint32_t(part.vertex.size());
        part.vertex.push_back(part.vertex[vertex]);
        part.normal.push_back(part.normal[vertex]);
        part.tcoord.insert(part.tcoord.end(), st.begin(), st.end());
        copies.insert(key, copy);
        return copy;
    }

    const uint32_t fileVertices;

private:
    Mesh& part;
    std::vector<bool> set;
    QHash<std::pair<uint32_t, uint64_t>, uint32_t> copies;
};

// The fans of the faces, on the file's vertex numbers, turned to face outwards: the reader
// mirrors the file's z, which turns the file's order round.
std::vector<uint32_t> fanTriangles(const Piece3DO& piece)
{
    std::vector<uint32_t> index;
    const auto vertexCount = uint32_t(piece.part->vertex.size());
    for (const Face3DO& face : piece.faces) {
        const uint32_t* c = piece.corners.data() + face.firstCorner;
        for (uint32_t k = 2; k < face.cornerCount; ++k) {
            if (c[0] < vertexCount && c[k - 1] < vertexCount && c[k] < vertexCount)
                index.insert(index.end(), {c[0], c[k], c[k - 1]});
        }
    }
    return index;
}

void coverPiece(const Piece3DO& piece, const std::vector<int>& faceCovers,
                const std::vector<Square>& squares)
{
    Mesh& part = *piece.part;
    // The normals are those of the faces as the file joins them, before corners get copies.
    part.index = fanTriangles(piece);
    part.computeNormals();
    part.index.clear();
    part.flag = UNIT_PART_FLAGS;
    CornerVertices vertices(part);
    std::vector<uint32_t> mapped;
    for (size_t f = 0; f < piece.faces.size(); ++f) {
        const Face3DO& face = piece.faces[f];
        const Square& square = squares[size_t(faceCovers[f])];
        const uint32_t* c = piece.corners.data() + face.firstCorner;
        mapped.assign(face.cornerCount, 0);
        for (uint32_t k = 0; k < face.cornerCount; ++k) {
            if (c[k] < vertices.fileVertices)
                mapped[k] = vertices.vertexOf(c[k], cornerCoordinates(square, k, face.cornerCount));
        }
        for (uint32_t k = 2; k < face.cornerCount; ++k) {
            if (c[0] < vertices.fileVertices && c[k - 1] < vertices.fileVertices
                && c[k] < vertices.fileVertices)
                part.index.insert(part.index.end(), {mapped[0], mapped[k], mapped[k - 1]});
        }
    }
    part.geometryChanged();
}

QImage atlasImage(const AtlasLayout& layout, const std::vector<UnitSurface>& surfaces,
                  QImage UnitSurface::*picture, QRgb background)
{
    QImage atlas(layout.size, QImage::Format_ARGB32);
    atlas.fill(background);
    for (size_t k = 0; k < surfaces.size(); ++k) {
        const QImage& source = surfaces[k].*picture;
        const QPoint at = layout.places[k];
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(atlas.scanLine(at.y() + y) + 4 * at.x(), source.constScanLine(y),
                        4 * size_t(source.width()));
    }
    return atlas;
}

std::vector<QSize> sizesOf(const std::vector<UnitSurface>& surfaces)
{
    std::vector<QSize> sizes;
    sizes.reserve(surfaces.size());
    for (const UnitSurface& surface : surfaces)
        sizes.push_back(surface.colour.size());
    return sizes;
}

std::vector<std::vector<int>> coverFaces(Covers& covers, const std::vector<Piece3DO>& pieces)
{
    std::vector<std::vector<int>> faceCovers;
    for (const Piece3DO& piece : pieces) {
        faceCovers.emplace_back();
        for (const Face3DO& face : piece.faces)
            faceCovers.back().push_back(covers.coverOf(face));
    }
    return faceCovers;
}

} // namespace

Texturing3DO texture3DOModel(Mesh& root, std::vector<Piece3DO>& pieces,
                             const std::vector<QByteArray>& names, const QString& modelPath)
{
    Texturing3DO result;
    const int limit = Gpu::current()->maxTextureSize();
    Covers covers(names, modelPath, limit);
    std::vector<std::vector<int>> faceCovers = coverFaces(covers, pieces);
    std::optional<AtlasLayout> layout = packAtlas(sizesOf(covers.surfaces), limit);
    result.tooLarge = covers.oversized || !layout;
    if (!layout) {
        covers.dropTextures();
        faceCovers = coverFaces(covers, pieces);
        layout = packAtlas(sizesOf(covers.surfaces), limit);
    }
    result.missing = covers.missing;
    if (!layout || covers.surfaces.empty()) {
        for (const Piece3DO& piece : pieces) {
            piece.part->index = fanTriangles(piece);
            piece.part->computeNormals();
        }
        return result;
    }

    std::vector<Square> squares;
    for (size_t k = 0; k < covers.surfaces.size(); ++k)
        squares.push_back(squareOf(layout->places[k], covers.surfaces[k].colour.size(),
                                   layout->size, covers.stretched[k]));
    for (size_t p = 0; p < pieces.size(); ++p)
        coverPiece(pieces[p], faceCovers[p], squares);

    Gpu* gpu = Gpu::current();
    for (QImage UnitSurface::*picture : {&UnitSurface::colour, &UnitSurface::extra}) {
        const QRgb background = picture == &UnitSurface::colour ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0);
        const uint32_t id =
            gpu->createTexture(atlasImage(*layout, covers.surfaces, picture, background));
        gpu->setFileTextureParameters(id);
        root.tex.push_back(id);
    }
    giveUnitProgram(root);
    result.atlas = layout->size;
    return result;
}
