/*
 * Decodes each input from a temporary file and checks the resulting width and height.
 */
#include "fuzzharness.h"

#include "formats/tga.h"

void fuzzOne(const uint8_t* data, size_t size)
{
    const QImage image = loadTGA(writeInput(QStringLiteral("image.tga"), data, size));
    checkImage(image.width(), image.height());
}
