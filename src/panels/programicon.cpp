/*
 * Turns a bare icon name into a PNG under `icons/`.
 */
#include "programicon.h"

#include "formats/datafolder.h"

QIcon programIcon(const char* name)
{
    return QIcon(dataFile(QStringLiteral("icons/%1.png").arg(QLatin1String(name))));
}
