#pragma once

#include "core/OptionSet.h"

#include <QMetaObject>
#include <QString>

namespace sorvane {

// Keeps the program-wide strings AnalysisOutDir and ReplaceInPlace in step with their controls:
// an emptied TxtSorvaneOut is refilled with "SorvaneOut", and ChkAnlyzeOutDir gives "True" or
// "False". Both strings must outlive the connection.
QMetaObject::Connection bindAnalysisOutput(OptionSet &options, QString &analysisOutDir, QString &replaceInPlace);

} // namespace sorvane
