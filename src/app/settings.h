#pragma once

class QSettings;
class QTranslator;

// The program's one settings store (organisation "ORVA", application "Veldrimax2") and its one
// translator. Both are made on first use; the entry point makes them before anything else.
QSettings& appSettings();
QTranslator& appTranslator();

// Loads the translation for the stored "language" ("i18n/veldrimax_" + code, relative to the
// data folder), the English one when there is none for it, and installs it into the
// application, loaded or not.
void installTranslation();
