#include "scriptfinder.h"

#include "formats/gamefolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Unit definitions are small; a bigger file is generated data the finder does not follow.
constexpr qint64 MAX_DEFINITION_BYTES = 4 << 20;

struct Definition
{
    QString objectName;
    QString script;
    QString maxVelocity;
    QString speed;
};

using Definitions = std::map<QString, Definition>; // by lowercased unit name

void setField(Definition& d, const QString& key, const QString& value)
{
    const QString k = key.toLower();
    if (k == QLatin1String("objectname"))
        d.objectName = value;
    else if (k == QLatin1String("script"))
        d.script = value;
    else if (k == QLatin1String("maxvelocity"))
        d.maxVelocity = value;
    else if (k == QLatin1String("speed"))
        d.speed = value;
}

// A Lua definition file's text as a stream of names, strings, numbers and punctuation, with
// comments and long strings skipped: enough to read `return { name = { key = value, … } }`.
class LuaTokens
{
public:
    explicit LuaTokens(const QByteArray& text) : s(text) {}

    // False at the end; `token` is the text, `quoted` whether it was a string.
    bool next(QString& token, bool& quoted)
    {
        skipSpaceAndComments();
        if (at >= s.size())
            return false;
        quoted = false;
        const char c = s[at];
        if (c == '"' || c == '\'') {
            quoted = true;
            token = readQuoted(c);
        } else if (std::isalnum(uchar(c)) || c == '_' || c == '.' || c == '-') {
            const qsizetype from = at;
            while (at < s.size()
                   && (std::isalnum(uchar(s[at])) || s[at] == '_' || s[at] == '.' || s[at] == '-'))
                ++at;
            token = QString::fromLatin1(s.mid(from, at - from));
        } else {
            token = QChar::fromLatin1(c);
            ++at;
        }
        return true;
    }

private:
    void skipSpaceAndComments()
    {
        while (at < s.size()) {
            if (std::isspace(uchar(s[at]))) {
                ++at;
            } else if (s.mid(at, 4) == "--[[") {
                const qsizetype end = s.indexOf("]]", at + 4);
                at = end < 0 ? s.size() : end + 2;
            } else if (s.mid(at, 2) == "--") {
                const qsizetype end = s.indexOf('\n', at);
                at = end < 0 ? s.size() : end + 1;
            } else {
                return;
            }
        }
    }

    QString readQuoted(char quote)
    {
        QByteArray text;
        for (++at; at < s.size() && s[at] != quote; ++at) {
            if (s[at] == '\\' && at + 1 < s.size())
                ++at;
            text += s[at];
        }
        ++at;
        return QString::fromLatin1(text);
    }

    const QByteArray& s;
    qsizetype at = 0;
};

// `return { unitname = { key = value, … }, … }`: the fields directly inside each unit's table.
void readLuaDefinitions(const QByteArray& text, Definitions& definitions)
{
    LuaTokens tokens(text);
    QString token, previous, lastString, key, unit;
    bool quoted = false, expectingValue = false;
    int depth = 0;
    while (tokens.next(token, quoted)) {
        if (quoted)
            lastString = token;
        if (!quoted && token == QLatin1String("=")) {
            key = previous == QLatin1String("]") ? lastString : previous;
            expectingValue = true;
            previous = token;
            continue;
        }
        if (!quoted && token == QLatin1String("{")) {
            if (expectingValue && depth == 1)
                unit = key.toLower();
            ++depth;
        } else if (!quoted && token == QLatin1String("}")) {
            --depth;
        } else if (expectingValue && depth == 2 && !unit.isEmpty()) {
            setField(definitions[unit], key, token);
        }
        expectingValue = false;
        previous = quoted ? QString() : token;
    }
}

// `[UNITINFO] { unitname=…; objectname=…; script=…; }`, keyed by its unitname.
void readFbiDefinition(const QByteArray& text, Definitions& definitions)
{
    Definition d;
    QString unit;
    for (const QByteArray& rawLine : text.split('\n')) {
        QByteArray line = rawLine;
        const qsizetype comment = line.indexOf("//");
        if (comment >= 0)
            line.truncate(comment);
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString key = QString::fromLatin1(line.left(equals).trimmed());
        QString value = QString::fromLatin1(line.mid(equals + 1).trimmed());
        if (value.endsWith(QLatin1Char(';')))
            value.chop(1);
        value = value.trimmed();
        if (key.compare(QLatin1String("unitname"), Qt::CaseInsensitive) == 0 && unit.isEmpty())
            unit = value.toLower();
        else
            setField(d, key, value);
    }
    if (!unit.isEmpty())
        definitions[unit] = d;
}

bool readSmallFile(const QString& path, QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_DEFINITION_BYTES)
        return false;
    text = file.readAll();
    return true;
}

// Every file with one of the suffixes under `folder`, at any depth, in sorted order.
QStringList filesUnder(const QString& folder, const QStringList& suffixes)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (suffixes.contains(QFileInfo(path).suffix().toLower()))
            files << path;
    }
    files.sort();
    return files;
}

Definitions readDefinitions(const QString& root)
{
    Definitions fbi, lua;
    const QString units = GameFolder::findFolder(root, QStringLiteral("units"));
    for (const QString& path : filesUnder(units, {QStringLiteral("fbi"), QStringLiteral("lua")})) {
        QByteArray text;
        if (!readSmallFile(path, text))
            continue;
        if (path.endsWith(QLatin1String(".lua"), Qt::CaseInsensitive))
            readLuaDefinitions(text, lua);
        else
            readFbiDefinition(text, fbi);
    }
    for (auto& [name, d] : lua)
        fbi[name] = d; // Lua definitions win over FBI ones
    return fbi;
}

QString withoutSuffix(const QString& path)
{
    const QFileInfo info(path);
    const QString dir = info.path();
    return (dir == QLatin1String(".") ? QString() : dir + QLatin1Char('/'))
        + info.completeBaseName();
}

// Whether the definition's object name is the model: as given or under objects3d, with or
// without the extension, in any case.
bool names(const QString& objectName, const QString& modelInObjects)
{
    QString name = QDir::fromNativeSeparators(objectName).toLower();
    if (name.startsWith(QLatin1String("objects3d/")))
        name = name.mid(10);
    const QString model = modelInObjects.toLower();
    return name == model || name == withoutSuffix(model);
}

// The Lua scripts under scripts/ whose base name is `baseName` (any case), then the file
// `relative` itself.
QStringList scriptsNamed(const QString& scripts, const QStringList& luaFiles,
                         const QString& relative)
{
    QStringList found;
    const QString base = QFileInfo(relative).completeBaseName().toLower();
    for (const QString& lua : luaFiles)
        if (QFileInfo(lua).completeBaseName().toLower() == base)
            found << lua;
    const QString exact = GameFolder::findFile(scripts, relative);
    if (!exact.isEmpty() && !found.contains(exact))
        found << exact;
    return found;
}

// The model's path below the root's objects3d folder.
QString pathInObjects(const QString& root, const QString& modelPath)
{
    const QString objects = GameFolder::findFolder(root, QStringLiteral("objects3d"));
    return QDir(objects).relativeFilePath(QFileInfo(modelPath).absoluteFilePath());
}

float number(const QString& text, float fallback)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok && std::isfinite(value) && value >= 0.0f ? value : fallback;
}

// What the finder needs of a game folder, read once: a game holds thousands of files, and each
// model opened from it would read them all again.
struct GameIndex
{
    QString scripts;
    QStringList luaFiles, cobFiles;
    Definitions definitions;
    // The index holds while neither folder changes (files added or removed at its top). Their
    // lists of entries tell, not their times: a file system stamps changes a few milliseconds
    // apart alike.
    QStringList unitsTop, scriptsTop;
};

QStringList topEntries(const QString& folder)
{
    return folder.isEmpty()
        ? QStringList()
        : QDir(folder).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

std::shared_ptr<const GameIndex> indexOf(const QString& root)
{
    static QMutex guard;
    static QHash<QString, std::shared_ptr<const GameIndex>> indexes;
    const QString scripts = GameFolder::findFolder(root, QStringLiteral("scripts"));
    const QStringList unitsTop = topEntries(GameFolder::findFolder(root, QStringLiteral("units")));
    const QStringList scriptsTop = topEntries(scripts);
    const QMutexLocker locked(&guard);
    std::shared_ptr<const GameIndex>& index = indexes[root];
    if (!index || index->scripts != scripts || index->unitsTop != unitsTop
        || index->scriptsTop != scriptsTop) {
        auto fresh = std::make_shared<GameIndex>();
        fresh->scripts = scripts;
        fresh->luaFiles = filesUnder(scripts, {QStringLiteral("lua")});
        fresh->cobFiles = filesUnder(scripts, {QStringLiteral("cob")});
        fresh->definitions = readDefinitions(root);
        fresh->unitsTop = unitsTop;
        fresh->scriptsTop = scriptsTop;
        index = std::move(fresh);
    }
    return index;
}

QStringList namedLike(const QStringList& files, const QString& baseName)
{
    QStringList found;
    for (const QString& file : files)
        if (QFileInfo(file).completeBaseName().toLower() == baseName)
            found << file;
    return found;
}

} // namespace

FoundScripts findGameScripts(const QString& modelPath)
{
    FoundScripts result;
    const QString root = GameFolder::rootOf(modelPath);
    if (root.isEmpty())
        return result;
    const std::shared_ptr<const GameIndex> index = indexOf(root);
    const QString& scripts = index->scripts;
    const QStringList& luaFiles = index->luaFiles;
    const QString model = pathInObjects(root, modelPath);
    for (const auto& [unit, d] : index->definitions) {
        if (!names(d.objectName, model))
            continue;
        const QString script = d.script.isEmpty() ? unit + QStringLiteral(".cob") : d.script;
        for (const QString& file : scriptsNamed(scripts, luaFiles, script))
            if (!result.files.contains(file))
                result.files << file;
        result.facts.maxVelocity =
            number(d.maxVelocity, number(d.speed, 30.0f * result.facts.maxVelocity) / 30.0f);
    }
    if (!result.files.isEmpty())
        return result;
    const QString name = QFileInfo(modelPath).completeBaseName().toLower();
    result.files = namedLike(luaFiles, name) + namedLike(index->cobFiles, name);
    return result;
}
