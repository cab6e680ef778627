/*
 * Keeps two analysis output strings in step with their controls: one function applies the rule for
 * a changed option, the other connects it to the option set's change signal.
 */
#include "AnalysisOutput.h"

#include "core/ProgramWords.h"

namespace sorvane {

void followAnalysisOutput(OptionSet &options, Option changed, QString &analysisOutDir, QString &replaceInPlace)
{
    if (changed == Option::TxtSorvaneOut) {
        // The refill raises the change once more, which a binding follows too.
        if (const QString name = ProgramWords::analysisOutDirOr(options.text(changed)); name != options.text(changed))
            options.setText(changed, name);
        // Read again, so that a refilled name is taken over.
        analysisOutDir = options.text(changed);
    } else if (changed == Option::ChkAnlyzeOutDir) {
        const int state = options.value(changed);
        if (state == 0 || state == 1)
            replaceInPlace = ProgramWords::replaceInPlaceWord(state == 1);
    }
}

QMetaObject::Connection bindAnalysisOutput(OptionSet &options, QString &analysisOutDir, QString &replaceInPlace)
{
    // With the option set as context, the connection ends with it. The strings are held by
    // reference.
    return QObject::connect(&options, &OptionSet::optionChanged, &options,
                            [&options, &analysisOutDir, &replaceInPlace](Option option) {
                                followAnalysisOutput(options, option, analysisOutDir, replaceInPlace);
                            });
}

} // namespace sorvane
