/*
 * Builds the version text from compile-time strings and Qt's runtime version.
 */
#include "programversion.h"

#include <lua.hpp>

QString versionLines(const QString& program)
{
    return QStringLiteral("%1 %2\nQt %3, %4")
        .arg(program, QStringLiteral(VELDRIMAX_VERSION), QLatin1String(qVersion()),
             QLatin1String(LUA_RELEASE));
}
