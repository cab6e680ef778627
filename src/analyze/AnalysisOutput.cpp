/*
 * Copies two option values into strings the caller owns, each time the option set reports a change
 * to one of them.
 */
#include "AnalysisOutput.h"

namespace sorvane {

QMetaObject::Connection bindAnalysisOutput(OptionSet &options, QString &analysisOutDir, QString &replaceInPlace)
{
    // Connecting copies nothing by itself: until the first change, both strings keep what the
    // caller put there. With the options as context object, the connection ends when they are
    // destroyed.
    return QObject::connect(&options, &OptionSet::optionChanged, &options,
                            [&options, &analysisOutDir, &replaceInPlace](Option option) {
                                if (option == Option::TxtSorvaneOut) {
                                    // The refill raises the change once more, which sets the string.
                                    if (options.text(option).isEmpty())
                                        options.setText(option, QStringLiteral("SorvaneOut"));
                                    analysisOutDir = options.text(option);
                                } else if (option == Option::ChkAnlyzeOutDir) {
                                    const int state = options.value(option);
                                    // A value other than 0 or 1, such as 2, leaves the string as
                                    // it was.
                                    if (state == 0)
                                        replaceInPlace = QStringLiteral("False");
                                    else if (state == 1)
                                        replaceInPlace = QStringLiteral("True");
                                }
                            });
}

} // namespace sorvane
