#include "settings.h"

#include "formats/datafolder.h"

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
