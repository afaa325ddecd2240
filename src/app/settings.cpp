/*
 * Keeps the program's settings, its translation and the View menu's choices behind two
 * function-local statics, so callers share one store and one translator. installTranslation()
 * takes the language from the store and loads the catalogue into the translator.
 * storedViewOptions() and storeViewOptions() meet only through the keys they use, so a key has to
 * change in both.
 */
#include "settings.h"

#include "formats/datafolder.h"

#include "render/viewoptions.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

QSettings& appSettings()
{
    static QSettings settings(QStringLiteral("ORVA"), QStringLiteral("Veldrimax2"));
    return settings;
}

QTranslator& appTranslator()
{
    static QTranslator translator;
    return translator;
}

void installTranslation()
{
    const QString language = appSettings().value(QStringLiteral("language")).toString();
    const QString catalogue = dataFile(QStringLiteral("i18n/veldrimax_"));
    // No language, or one without a file of its own, is English: that catalogue holds the
    // texts the program names by a key (the about text). Without it the texts stay as they
    // are written in the program.
    if (!appTranslator().load(catalogue + language))
        (void)appTranslator().load(catalogue + QLatin1String("en"));
    QCoreApplication::installTranslator(&appTranslator());
}

namespace {

// A missing key gives an empty string, which makes an invalid QColor, so absent and unreadable
// colours both end at the fallback.
QColor storedColour(const char* key, const QColor& fallback)
{
    const QColor colour(appSettings().value(QLatin1String(key)).toString());
    return colour.isValid() ? colour : fallback;
}

} // namespace

ViewOptions storedViewOptions()
{
    const ViewOptions defaults;
    ViewOptions options;
    const int surfaces = appSettings().value(QStringLiteral("view.surfaces"), 0).toInt();
    // Checked before the cast: 2 is taken, while -1 or 3 leaves the surfaces a new ViewOptions
    // starts with.
    if (surfaces >= 0 && surfaces <= int(ViewOptions::Surfaces::WireframeOverSolid))
        options.surfaces = ViewOptions::Surfaces(surfaces);
    options.grid = appSettings().value(QStringLiteral("view.grid"), defaults.grid).toBool();
    options.unitBounds =
        appSettings().value(QStringLiteral("view.unitBounds"), defaults.unitBounds).toBool();
    options.background = storedColour("view.background", defaults.background);
    options.teamColour = storedColour("view.teamColour", defaults.teamColour);
    return options;
}

void storeViewOptions(const ViewOptions& options)
{
    // The enumerator's number is what is stored, so reordering Surfaces would change the meaning
    // of settings already saved.
    appSettings().setValue(QStringLiteral("view.surfaces"), int(options.surfaces));
    appSettings().setValue(QStringLiteral("view.grid"), options.grid);
    appSettings().setValue(QStringLiteral("view.unitBounds"), options.unitBounds);
    appSettings().setValue(QStringLiteral("view.background"), options.background.name());
    appSettings().setValue(QStringLiteral("view.teamColour"), options.teamColour.name());
}
