#pragma once

#include <QImage>

#include <cstdint>
#include <unordered_map>

// The thumbnails of textures, kept per texture id: reading a large texture back from GL and
// scaling it takes long enough to make a panel lag if it were done at every refresh. A
// thumbnail is made again only once its texture has been made anew (see Gfx::textureStamp).
class ThumbnailCache
{
public:
    // The thumbnail's size.
    static constexpr int side = 128;

    // The texture's picture as it looks (top row at the top), opaque, scaled to side x side
    // (nearest texel, the aspect ratio not kept); a null image for an id naming no texture.
    QImage thumbnail(uint32_t id);
    // Forgets the thumbnails of textures that were deleted or made anew since.
    void prune();

private:
    struct Entry
    {
        uint64_t stamp;
        QImage image;
    };
    std::unordered_map<uint32_t, Entry> entries;
};
