#pragma once

#include <QString>

// The folder of the program's data files (icons, catalogues, help pages, shaders, script files),
// found from the executable so that nothing depends on the working directory: the folder named by
// the environment variable VELDRIMAX_DATA when it is set; else `data` beside the executable (the
// build tree); else `../share/veldrimax` from the executable (an installed tree).
QString dataFolder();
// The absolute path of `relative` (such as "shaders/s3ounit.vert") inside the data folder.
QString dataFile(const QString& relative);

// The lookup itself, for a given value of VELDRIMAX_DATA (empty: not set) and folder of the
// executable. When neither candidate exists it gives the installed one: every file is missing.
QString findDataFolder(const QString& fromEnvironment, const QString& executableFolder);
