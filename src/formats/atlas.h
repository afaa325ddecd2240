#pragma once

#include <QPoint>
#include <QSize>

#include <optional>
#include <vector>

// Where the pictures of one texture go in a single larger one, so that a model that uses
// several is drawn with one texture bound.
struct AtlasLayout
{
    QSize size;
    std::vector<QPoint> places; // top-left corner of each picture, in the order given
};

// Packs pictures of the given sizes side by side in rows, the tallest first, into a picture
// whose width is the smallest power of two that takes them in a height no greater than that
// width; nothing when they do not fit in `limit` x `limit`.
std::optional<AtlasLayout> packAtlas(const std::vector<QSize>& sizes, int limit);
