#pragma once

// The probe's loop over plain files, without Qt: the part of `sorvane-cli probe` that the small
// front program runs before it knows whether the rest of the program is needed.

#include "core/ImageContent.h"

#include <string>

namespace sorvane::cli {

// The lines on standard output, kind TAB width TAB height TAB file, written in large pieces.
class ProbeLines
{
public:
    ProbeLines();
    void add(const ProbeResult &result, const char *file);
    // What is held, written and flushed: before a message on stderr, or a hand-over.
    void flush();
    // What is held, written into the stream's buffer.
    void write();

private:
    std::string m_out;
};

// Lines for files[from], files[from + 1], ... while each is a file the readers given can tell:
// returns the index of the first that is not — "-" (standard input), a missing path or a
// folder, or an SVG when readSvg is null — or count when every file is done.
int probePlainFiles(ProbeLines &lines, int from, int count, char **files, SvgSizeReader readSvg);

// A missing path or a folder: nothing is there to report a kind of.
inline bool isMissing(const ProbeResult &result)
{
    return result.kind == ImageKind::EmptyFile && !result.fileExists;
}

} // namespace sorvane::cli
