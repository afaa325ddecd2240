#include "settings.h"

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
    // With no language this finds "veldrimax_.qm", the English catalogue. A missing file
    // leaves the texts as they are written in the program.
    (void)appTranslator().load(QStringLiteral("i18n/veldrimax_") + language);
    QCoreApplication::installTranslator(&appTranslator());
}
