/*
 * Decodes each input from a temporary file, then checks the image's dimensions.
 */
#include "fuzzharness.h"

#include "formats/dds.h"

void fuzzOne(const uint8_t* data, size_t size)
{
    const QImage image = readDDS(writeInput(QStringLiteral("image.dds"), data, size));
    checkImage(image.width(), image.height());
}
