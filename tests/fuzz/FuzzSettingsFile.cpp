// The settings reader on any file. A file read whole, written back and read again gives the same
// strings and record.
#include "FuzzSupport.h"
#include "common/SettingsStrings.h"
#include "settings/SettingsFile.h"

using namespace sorvane;

namespace {

// Compares the strings field by field. A field added to the struct has to be added here too, or
// losing it between write and read would go unnoticed. The mode and the record travel apart from
// the strings, so the caller compares those.
bool sameStrings(const SettingsFileStrings &a, const SettingsFileStrings &b)
{
    return a.EditorPath == b.EditorPath && a.StartDir == b.StartDir && a.StartDirMode == b.StartDirMode
        && a.StartFilter == b.StartFilter && a.AnalysisOutDir == b.AnalysisOutDir
        && a.ReplaceInPlace == b.ReplaceInPlace;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("Sorvane.ini"), data, size);
    QString mode;
    SavedOptions record;
    const Result<SettingsFileStrings> strings = ReadSettingsFile(path, mode, record);
    FUZZ_CHECK(strings.ok() == strings.error().isEmpty());
    // A refused file ends the run without a failure, since there is nothing to write back.
    if (strings.failed())
        return 0;

    // A second name keeps the input file as it was, so the second read sees only what the writer
    // produced.
    const QString copy = fuzz::scratchFolder() + u"/copy.ini";
    FUZZ_CHECK(WriteSettingsFile(copy, stringsFrom(*strings, mode), record).ok());
    QString modeAgain;
    SavedOptions recordAgain;
    const Result<SettingsFileStrings> again = ReadSettingsFile(copy, modeAgain, recordAgain);
    FUZZ_CHECK(again.ok() && sameStrings(*again, *strings));
    FUZZ_CHECK(modeAgain == mode && recordAgain == record);
    return 0;
}
