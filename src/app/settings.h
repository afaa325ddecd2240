#pragma once

struct ViewOptions;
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

// The View menu's choices, kept under "view.surfaces" (0 solid, 1 wireframe, 2 wireframe over
// solid), "view.grid", "view.background" and "view.teamColour" (colour names, "#rrggbb").
// Missing or unreadable values are the defaults.
ViewOptions storedViewOptions();
void storeViewOptions(const ViewOptions& options);
