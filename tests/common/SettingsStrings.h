#pragma once

#include "settings/ProgramStrings.h"
#include "settings/SettingsFile.h"

// The program-wide strings that write back the file's lines 1 to 7 as they were read.
inline sorvane::ProgramStrings stringsFrom(const sorvane::SettingsFileStrings &read, const QString &mode)
{
    sorvane::ProgramStrings strings;
    strings.EditorPath = read.EditorPath;
    strings.StartDir = read.StartDir;
    strings.StartDirMode = read.StartDirMode;
    strings.StartFilter = read.StartFilter;
    strings.AnalysisOutDir = read.AnalysisOutDir;
    strings.ReplaceInPlace = read.ReplaceInPlace;
    strings.SettingsMode = mode;
    return strings;
}
