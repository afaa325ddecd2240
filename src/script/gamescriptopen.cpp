/*
 * Turns a script file on disk into a GameScript ready to be started. GameScript::open reads the
 * whole file first and then picks the loader by the extension in lower case: Lua text goes to
 * LuaUnitScript::load with its scripts folder, while COB bytes are parsed into a CobFile that is
 * moved into the new CobScript. A file that cannot be read, or that has another extension, gives
 * null and a message in error.
 */
#include "cobscript.h"
#include "gamescript.h"
#include "luaunitscript.h"

#include "formats/fileproblem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Real scripts are below 100 kB; anything this big is not one.
constexpr qint64 MAX_SCRIPT_BYTES = 64 << 20;

bool readBytes(const QString& fileName, QByteArray& bytes, QString& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = cannotReadMessage(file);
        return false;
    }
    // Checked before readAll, so an oversized file is never loaded into memory. A file of exactly
    // the limit still passes.
    if (file.size() > MAX_SCRIPT_BYTES) {
        error = QCoreApplication::translate("CobFile", "%1 is too large for a unit script.")
                    .arg(fileName);
        return false;
    }
    bytes = file.readAll();
    return true;
}

// The game's scripts folder holding the file: the nearest folder named scripts (any case) at or
// above it, else the file's own folder.
QString scriptsFolderOf(const QString& fileName)
{
    // Made absolute so that cdUp can climb to the root, where it fails and ends the loop. For
    // example, game/Scripts/units/tank.lua gives game/Scripts.
    const QString own = QFileInfo(fileName).absolutePath();
    for (QDir dir(own);;) {
        if (dir.dirName().compare(QLatin1String("scripts"), Qt::CaseInsensitive) == 0)
            return dir.absolutePath();
        if (!dir.cdUp())
            return own;
    }
}

} // namespace

std::unique_ptr<GameScript> GameScript::open(const QString& fileName, const GameModel& model,
                                             const UnitFacts& facts, QString& error)
{
    QByteArray bytes;
    if (!readBytes(fileName, bytes, error))
        return nullptr;
    const QString name = QFileInfo(fileName).fileName();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("lua"))
        return LuaUnitScript::load(name, bytes, scriptsFolderOf(fileName), model, facts, error);
    if (suffix != QLatin1String("cob")) {
        error = QCoreApplication::translate("CobFile", "%1 is not a unit script of the game.")
                    .arg(fileName);
        return nullptr;
    }
    CobFile cob;
    if (!readCob(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), name,
                 cob, error))
        return nullptr;
    return std::make_unique<CobScript>(name, std::move(cob), model, facts);
}
