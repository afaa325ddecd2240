/*
 * Collects a game's 3DO texture set once, in the constructor, and answers later name queries from
 * memory. The team list decides both which picture a name leads to and whether that picture gets
 * team colour. The two free functions need no set: they turn a picture or a single colour into the
 * pair of images a surface consists of.
 */
#include "textures3do.h"

#include "gamefolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr int paletteEntries = 256;
constexpr qint64 paletteBytes = 4 * paletteEntries;
// teamtex.txt names a few dozen textures; a longer file is not one.
constexpr qint64 maxTeamListBytes = qint64(1) << 20;
constexpr int plainReflectivity = 30;

// Returns at most `limit` bytes, and an empty array for an empty path or a file that cannot be
// opened, so callers need no check of their own.
QByteArray readFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(limit);
}

} // namespace

Textures3DO::Textures3DO(const QString& modelPath)
{
    // The array starts uninitialised, and the early return below or an incomplete palette file
    // would leave it so.
    palette.fill(qRgb(0, 0, 0));
    const QString root = GameFolder::rootOf(modelPath);
    folder = GameFolder::findFolder(GameFolder::findFolder(root, QStringLiteral("unittextures")),
                                    QStringLiteral("tatex"));
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    for (const char* extension : {"*.tga", "*.bmp"}) {
        const QStringList files =
            dir.entryList({QLatin1String(extension)}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& file : files) {
            // Both extensions take four characters with the dot: "Rock00.TGA" gets the key
            // "rock00".
            const QString key = file.left(file.size() - 4).toLower();
            if (!pictureFiles.contains(key))
                pictureFiles.insert(key, dir.filePath(file));
        }
    }

    const QString teamList = GameFolder::findFile(folder, QStringLiteral("teamtex.txt"));
    // Its lines end in CR LF.
    for (const QByteArray& line : readFile(teamList, maxTeamListBytes).split('\n')) {
        const QByteArray name = line.trimmed().toLower();
        if (!name.isEmpty())
            teamNames.insert(name);
    }
    if (!teamList.isEmpty())
        read.append(teamList);

    // Entries of red, green, blue and an unused byte.
    const QString paletteFile = GameFolder::findFile(folder, QStringLiteral("palette.pal"));
    const QByteArray entries = readFile(paletteFile, paletteBytes);
    // A shorter file is ignored as a whole and not listed as read; of a longer one only the first
    // 1024 bytes count.
    if (entries.size() == paletteBytes) {
        const auto* bytes = reinterpret_cast<const uchar*>(entries.constData());
        for (int k = 0; k < paletteEntries; ++k)
            palette[size_t(k)] = qRgb(bytes[4 * k], bytes[4 * k + 1], bytes[4 * k + 2]);
        read.append(paletteFile);
    }
}

bool Textures3DO::isTeamTexture(const QByteArray& name) const
{
    return teamNames.contains(name.toLower());
}

QString Textures3DO::fileOf(const QByteArray& name) const
{
    // "Rock" is looked up as "rock" when the team list holds it, otherwise as "rock00".
    QString key = QString::fromLatin1(name.toLower());
    if (!isTeamTexture(name))
        key += QLatin1String("00");
    return pictureFiles.value(key);
}

UnitSurface unitSurface(const QImage& picture, bool teamColoured)
{
    // Asked of the original picture, because the converted copy has an alpha channel in any case
    // and would give opaque pixels reflectivity 255 instead of 30.
    const bool hasAlpha = picture.hasAlphaChannel();
    UnitSurface surface{picture.convertToFormat(QImage::Format_ARGB32),
                        QImage(picture.size(), QImage::Format_ARGB32)};
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* colour = reinterpret_cast<QRgb*>(surface.colour.scanLine(y));
        auto* extra = reinterpret_cast<QRgb*>(surface.extra.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = colour[x];
            extra[x] = qRgb(0, hasAlpha ? qAlpha(pixel) : plainReflectivity, 0);
            const bool team = teamColoured && qRed(pixel) == qBlue(pixel) && qGreen(pixel) == 0;
            // Red 100 gives alpha 150, and from red 170 on it is capped at 255. Black passes the
            // test too, but gets alpha 0 and so stays plain black.
            colour[x] = team ? qRgba(0, 0, 0, std::min(255, qRed(pixel) * 3 / 2))
                             : qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), 0);
        }
    }
    return surface;
}

UnitSurface paletteSurface(QRgb colour, int side)
{
    UnitSurface surface{QImage(side, side, QImage::Format_ARGB32),
                        QImage(side, side, QImage::Format_ARGB32)};
    surface.colour.fill(qRgba(qRed(colour), qGreen(colour), qBlue(colour), 0));
    surface.extra.fill(qRgb(0, plainReflectivity, 0));
    return surface;
}
