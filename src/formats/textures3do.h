#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <array>

// The textures and the palette a game gives its 3DO units. They live in the game's
// unittextures/tatex folder, whatever folder below objects3d the model is in: one picture per
// texture name, the names teamtex.txt lists drawn in team colour, and palette.pal with the 256
// colours of the faces that name no texture.
class Textures3DO
{
public:
    // The set of the game that the model at `modelPath` belongs to. A model in no game folder
    // gets no textures and the built-in palette.
    explicit Textures3DO(const QString& modelPath);

    // The picture file of the texture a face names, as the game finds it: the name in lower
    // case, with "00" (its first frame) appended unless teamtex.txt lists it, a .tga file
    // before a .bmp one, in any case. Empty when there is none, and for names that carry a
    // folder (the game knows file names only).
    QString fileOf(const QByteArray& name) const;
    bool isTeamTexture(const QByteArray& name) const;
    // Entry `index` (0-255) of palette.pal; without that file every entry is black, as in the
    // game.
    QRgb paletteColour(int index) const { return palette[size_t(index)]; }
    // The files read to build the set (teamtex.txt, palette.pal).
    const QStringList& filesRead() const { return read; }

private:
    QString folder;
    // Every .tga and then every .bmp file of the folder by its name in lower case without the
    // extension, the first one listed keeping the name: the game's own texture set.
    QHash<QString, QString> pictureFiles;
    QSet<QByteArray> teamNames;
    std::array<QRgb, 256> palette;
    QStringList read;
};

// The two pictures a 3DO surface gives the unit program: `colour` holds the colours, with the
// strength of the team colour in alpha; `extra` holds reflectivity in green (self-illumination,
// red, is 0).
struct UnitSurface
{
    QImage colour;
    QImage extra;
};

// A texture picture as the game draws it: in a team-coloured texture every shade of magenta
// (red = blue, no green) becomes black under a team colour of 1.5 times its red; the picture's
// alpha is its reflectivity, 30 of 255 for a picture without alpha.
UnitSurface unitSurface(const QImage& picture, bool teamColoured);
// A `side` x `side` square of one palette colour, never team-coloured, reflectivity 30.
UnitSurface paletteSurface(QRgb colour, int side);
