/*
 * Arranges texture coordinates and draws them as line pictures. Tiling rewrites each part's
 * coordinates in place, while drawing only reads them, so a layout drawn after tiling shows every
 * part in its own cell. Both picture functions end in the list version, which draws edge by edge.
 */
#include "uvlayout.h"

#include "mesh.h"

#include <QPainter>

#include <cmath>
#include <optional>

void tileUV(const QList<Mesh*>& parts)
{
    const int n = int(parts.size());
    // The root is cut to a whole number, then raised if its square is too small: 5 parts give 2,
    // then 3. With no parts m is 0, but the loop that divides by it never runs.
    int m = int(std::sqrt(double(n)));
    if (m * m < n)
        ++m;
    const float cells = float(m);
    for (int k = 0; k < n; ++k) {
        const float column = float(k % m) / cells, row = float(k / m) / cells;
        std::vector<float>& uv = parts[k]->tcoord;
        for (size_t i = 0; i + 1 < uv.size(); i += 2) {
            // The old value is scaled and shifted, so a second call would shrink the layout again.
            // With 5 parts, part 4 has column and row 1/3, and u = 0.5 becomes 0.5.
            uv[i] = uv[i] / cells + column;
            uv[i + 1] = uv[i + 1] / cells + row;
        }
    }
}

namespace {

// The picture point of the vertex an index entry names, none when it names no coordinate.
std::optional<QPointF> layoutPoint(const Mesh& part, uint32_t entry, int width, int height)
{
    // Dividing the size by two gives the number of (u, v) pairs, which also bounds the reads
    // below.
    if (entry >= part.tcoord.size() / 2)
        return std::nullopt;
    return QPointF(width * part.tcoord[2 * entry], height * part.tcoord[2 * entry + 1]);
}

void drawEdge(QPainter& painter, const Mesh& part, uint32_t from, uint32_t to, QSize size)
{
    const auto a = layoutPoint(part, from, size.width(), size.height());
    const auto b = layoutPoint(part, to, size.width(), size.height());
    if (a && b)
        painter.drawLine(*a, *b);
}

} // namespace

QImage drawUVLayout(const Mesh& part, int width, int height)
{
    return drawUVLayout(QList<const Mesh*>{&part}, width, height);
}

QImage drawUVLayout(const QList<const Mesh*>& parts, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it is filled before painting.
    image.fill(0xFFFFFFFF);
    QPainter painter(&image);
    const QSize size(width, height);
    for (const Mesh* part : parts) {
        if (part->tcoord.empty())
            continue;
        const std::vector<uint32_t>& index = part->index;
        if (part->type == MESH_TRIANGLES) {
            for (size_t t = 0; t + 2 < index.size(); t += 3) {
                drawEdge(painter, *part, index[t], index[t + 1], size);
                drawEdge(painter, *part, index[t], index[t + 2], size);
                drawEdge(painter, *part, index[t + 2], index[t + 1], size);
            }
        } else if (part->type == MESH_TRIANGLE_STRIP) {
            for (size_t i = 0; i + 1 < index.size(); ++i)
                drawEdge(painter, *part, index[i], index[i + 1], size);
        }
    }
    return image;
}
