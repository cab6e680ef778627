#include "ProbeLines.h"

#include "core/ImageReaders.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace sorvane::cli {

namespace {

constexpr size_t WriteAt = 1 << 16;

void appendNumber(std::string &out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, size_t(end - digits));
}

} // namespace

ProbeLines::ProbeLines()
{
    m_out.reserve(2 * WriteAt);
}

// The file exactly as it was given; "-" for both sides of an image without an intrinsic size,
// which a real 0 x 0 SVG is not.
void ProbeLines::add(const ProbeResult &result, const char *file)
{
    m_out.append(kindName(result.kind));
    m_out.push_back('\t');
    if (result.noIntrinsicSize) {
        m_out.append("-\t-");
    } else {
        appendNumber(m_out, result.width);
        m_out.push_back('\t');
        appendNumber(m_out, result.height);
    }
    m_out.push_back('\t');
    m_out.append(file);
    m_out.push_back('\n');
    if (m_out.size() > WriteAt)
        write();
}

void ProbeLines::write()
{
    std::fwrite(m_out.data(), 1, m_out.size(), stdout);
    m_out.clear();
}

void ProbeLines::flush()
{
    write();
    std::fflush(stdout);
}

int probePlainFiles(ProbeLines &lines, int from, int count, char **files, SvgSizeReader readSvg)
{
    for (int i = from; i < count; ++i) {
        if (std::strcmp(files[i], "-") == 0)
            return i;
        ReadOnlyFile file(files[i]);
        const std::optional<ProbeResult> result = probeFileContent(file, readSvg);
        if (!result || isMissing(*result))
            return i;
        lines.add(*result, files[i]);
    }
    return count;
}

} // namespace sorvane::cli
