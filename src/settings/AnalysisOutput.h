#pragma once

#include "core/OptionSet.h"

#include <QMetaObject>
#include <QString>

namespace sorvane {

// The rule of the two analysis output controls, run for the one that `changed` (any other option
// is left alone): an emptied TxtSorvaneOut is refilled with "SorvaneOut" and AnalysisOutDir takes
// its text; ChkAnlyzeOutDir gives ReplaceInPlace "True" or "False" (the grey state leaves it as it
// is). Running it again changes nothing.
void followAnalysisOutput(OptionSet &options, Option changed, QString &analysisOutDir, QString &replaceInPlace);

// Runs the rule whenever either control changes, as their change handlers do in the window.
// Both strings must outlive the connection.
QMetaObject::Connection bindAnalysisOutput(OptionSet &options, QString &analysisOutDir, QString &replaceInPlace);

} // namespace sorvane
