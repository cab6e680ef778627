#include "ImageProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvane {

namespace {

// One file open for positioned reads. Probing thousands of files is dominated by system calls,
// so on Unix a probe is one open, a pread or two and a close: the first read also tells an empty
// file (nothing read) and a folder (EISDIR) apart, with no stat.
class ReadOnlyFile
{
public:
    enum class State { Open, Missing, Unreadable };

    explicit ReadOnlyFile(const QString &path)
    {
#ifdef Q_OS_UNIX
        const QByteArray name = QFile::encodeName(path);
        // Non-blocking so that a FIFO cannot hang the probe; it has no effect on plain files.
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd >= 0) {
            m_state = State::Open;
            return;
        }
        struct stat st;
        m_state = ::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) ? State::Unreadable : State::Missing;
#else
        m_file.setFileName(path);
        if (!QFileInfo(path).isFile())
            m_state = State::Missing;
        else if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            m_state = State::Unreadable;
        else
            m_state = State::Open;
#endif
    }

    ~ReadOnlyFile()
    {
#ifdef Q_OS_UNIX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }

    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    State state() const { return m_state; }

    // Bytes read, fewer at the end of the file; -1 when the path cannot be read as a file.
    qint64 readAt(qint64 offset, char *data, qint64 count)
    {
#ifdef Q_OS_UNIX
        qint64 done = 0;
        while (done < count) {
            const ssize_t got = ::pread(m_fd, data + done, size_t(count - done), off_t(offset + done));
            if (got < 0 && done == 0)
                return -1;
            if (got <= 0)
                break;
            done += got;
        }
        return done;
#else
        return m_file.seek(offset) ? m_file.read(data, count) : -1;
#endif
    }

private:
    State m_state = State::Missing;
#ifdef Q_OS_UNIX
    int m_fd = -1;
#else
    QFile m_file;
#endif
};

// Positioned reads of one file, a window at a time, so that walking a JPEG costs a few reads.
// The file's length is learnt from the first short read.
class ByteSource
{
public:
    ByteSource(ReadOnlyFile &file, qint64 firstWindow)
        : m_file(file)
    {
        fill(0, firstWindow);
    }

    // The file is known to end exactly at offset.
    bool endsAt(qint64 offset)
    {
        if (offset < m_end)
            at(offset, 1);
        return offset == m_end;
    }

    // Nothing could be read at the start: an empty file, or a folder.
    bool isEmpty() const { return m_start == 0 && m_filled <= 0; }

    // The bytes [offset, offset + count), or nothing when the file ends before them.
    const uint8_t *at(qint64 offset, qint64 count)
    {
        if (offset < 0 || count > qint64(m_window.size()) || offset + count > m_end)
            return nullptr;
        if (offset < m_start || offset + count > m_start + m_filled) {
            fill(offset, qint64(m_window.size()));
            if (m_filled < count)
                return nullptr;
        }
        return m_window.data() + (offset - m_start);
    }

private:
    void fill(qint64 offset, qint64 count)
    {
        const qint64 got = m_file.readAt(offset, reinterpret_cast<char *>(m_window.data()), count);
        m_start = offset;
        m_filled = std::max<qint64>(got, 0);
        if (got < count)
            m_end = offset + m_filled;
    }

    ReadOnlyFile &m_file;
    qint64 m_start = 0;
    qint64 m_filled = 0;
    qint64 m_end = std::numeric_limits<qint64>::max();
    std::array<uint8_t, 4096> m_window;
};

uint16_t bigEndian16(const uint8_t *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

uint16_t read16(const uint8_t *p, bool littleEndian)
{
    return littleEndian ? uint16_t(p[1] << 8 | p[0]) : bigEndian16(p);
}

uint32_t read32(const uint8_t *p, bool littleEndian)
{
    return littleEndian ? uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]
                        : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool isFrameMarker(uint8_t marker)
{
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandalone(uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// EXIF orientation from the IFD0 of an APP1 segment whose body starts at `body`.
int exifOrientation(ByteSource &src, qint64 body, qint64 length)
{
    static constexpr char ExifId[] = {'E', 'x', 'i', 'f', 0, 0};
    const uint8_t *id = src.at(body, 14);
    if (length < 14 || !id || !std::equal(ExifId, ExifId + 6, id))
        return 0;
    const qint64 tiff = body + 6;
    const bool little = id[6] == 'I' && id[7] == 'I';
    if (!little && !(id[6] == 'M' && id[7] == 'M'))
        return 0;
    const qint64 ifd = tiff + read32(id + 10, little);
    const qint64 end = body + length;
    const uint8_t *countBytes = ifd + 2 <= end ? src.at(ifd, 2) : nullptr;
    if (!countBytes)
        return 0;
    const int count = read16(countBytes, little);
    for (int i = 0; i < count; ++i) {
        const qint64 entry = ifd + 2 + qint64(i) * 12;
        const uint8_t *e = entry + 12 <= end ? src.at(entry, 12) : nullptr;
        if (!e)
            return 0;
        if (read16(e, little) == 0x0112)
            return read16(e + 8, little);
    }
    return 0;
}

// Where a walk of the segment chain ended.
struct SegmentWalk {
    enum class End { Frame, NoFrame, Broken } end = End::Broken;
    std::pair<int, int> size;
    // The application segments passed, as [start, end) offsets: metadata (an EXIF thumbnail
    // above all) carries frame headers of its own that are never the image's.
    std::vector<std::pair<qint64, qint64>> appSpans;
};

bool isAppSegment(uint8_t marker)
{
    return marker >= 0xE0 && marker <= 0xEF;
}

// Follows the segment chain (ITU T.81, B.1.1.2: marker, 16-bit length, body) to the first frame
// header. The chain is whole when it reaches the start of scan, the image end, or the file's end
// at a segment boundary without a frame: such a file has no frame of its own.
SegmentWalk walkSegments(ByteSource &src)
{
    // Fill bytes may stand before a marker, but a long run of them is no JPEG: reading on would
    // read the whole of a large file.
    constexpr int MaxFill = 4096;
    // Real files put their frame header behind a few dozen segments and at most a few MB of
    // metadata (extended XMP comes in 64 KB pieces). A chain of thousands of small segments would
    // cost a read per segment over the whole file, so past either bound the walk gives up as for
    // a broken chain.
    constexpr int MaxSegments = 1024;
    constexpr qint64 MaxWalkBytes = 16 << 20;
    SegmentWalk walk;
    int orientation = 0;
    int fill = 0;
    int segments = 0;
    qint64 pos = 2;
    while (true) {
        if (src.endsAt(pos)) {
            walk.end = SegmentWalk::End::NoFrame;
            return walk;
        }
        const uint8_t *p = src.at(pos, 2);
        if (!p || p[0] != 0xFF)
            return walk;
        if (p[1] == 0xFF) {
            if (++fill > MaxFill)
                return walk;
            ++pos;
            continue;
        }
        fill = 0;
        if (++segments > MaxSegments || pos > MaxWalkBytes)
            return walk;
        const uint8_t marker = p[1];
        if (isStandalone(marker)) {
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) { // image end or scan data before any frame
            walk.end = SegmentWalk::End::NoFrame;
            return walk;
        }
        const uint8_t *len = src.at(pos + 2, 2);
        if (!len || bigEndian16(len) < 2)
            return walk;
        const qint64 length = bigEndian16(len) - 2;
        const qint64 body = pos + 4;
        if (isFrameMarker(marker)) {
            const uint8_t *frame = length >= 5 ? src.at(body, 5) : nullptr;
            if (!frame)
                return walk;
            const int height = bigEndian16(frame + 1);
            const int width = bigEndian16(frame + 3);
            walk.end = SegmentWalk::End::Frame;
            // Orientations 5 to 8 are shown turned by a quarter.
            walk.size = orientation >= 5 && orientation <= 8 ? std::pair{height, width} : std::pair{width, height};
            return walk;
        }
        if (isAppSegment(marker))
            walk.appSpans.emplace_back(pos, body + length);
        if (marker == 0xE1 && orientation == 0)
            orientation = exifOrientation(src, body, length);
        pos = body + length;
    }
}

bool insideAny(const std::vector<std::pair<qint64, qint64>> &spans, qint64 offset)
{
    return std::any_of(spans.begin(), spans.end(), [offset](const auto &s) { return offset >= s.first && offset < s.second; });
}

// The plain byte scan for files that are not a well-formed JPEG: the first FF C0..C3 within
// 13000 steps (or the file's length, when shorter), a step being one byte, or two when it was FF.
// A candidate inside an application segment the walk passed is metadata, not the image.
std::optional<std::pair<int, int>> scanForFrame(ReadOnlyFile &file, const std::vector<std::pair<qint64, qint64>> &appSpans)
{
    constexpr qint64 MaxSteps = 13000;
    QByteArray bytes(2 * MaxSteps + 9, Qt::Uninitialized);
    const qint64 n = std::max<qint64>(file.readAt(0, bytes.data(), bytes.size()), 0);
    const qint64 steps = std::min(n, MaxSteps); // a short read is the whole file
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.constData());
    qint64 pos = 0;
    for (qint64 step = 0; step < steps && pos < n; ++step) {
        if (b[pos++] != 0xFF)
            continue;
        if (pos >= n)
            break;
        const uint8_t code = b[pos++];
        if (code < 0xC0 || code > 0xC3)
            continue;
        const qint64 k = pos - 2;
        if (insideAny(appSpans, k))
            continue;
        if (k + 9 > n)
            return std::nullopt;
        return std::pair{int(bigEndian16(b + k + 7)), int(bigEndian16(b + k + 5))};
    }
    return std::nullopt;
}

bool gifSize(ByteSource &src, int &width, int &height)
{
    width = height = 0;
    const uint8_t *b = src.at(0, 10);
    if (!b || b[0] != 'G' || b[1] != 'I' || b[2] != 'F')
        return false;
    width = b[6] + 256 * b[7];
    height = b[8] + 256 * b[9];
    return true;
}

bool jpegSize(ReadOnlyFile &file, ByteSource &src, int &width, int &height)
{
    width = height = 0;
    std::optional<std::pair<int, int>> size;
    SegmentWalk walk;
    const uint8_t *soi = src.at(0, 2);
    if (soi && soi[0] == 0xFF && soi[1] == 0xD8)
        walk = walkSegments(src);
    if (walk.end == SegmentWalk::End::NoFrame)
        return false;
    if (walk.end == SegmentWalk::End::Frame)
        size = walk.size;
    else
        size = scanForFrame(file, walk.appSpans);
    if (!size)
        return false;
    width = size->first;
    height = size->second;
    return true;
}

// A GIF needs its first 10 bytes; a JPEG's frame header is often within the first 4 KB.
constexpr qint64 GifHead = 10;
constexpr qint64 JpegHead = 4096;

} // namespace

QString JoinPath(const QString &fileName, const QString &folder)
{
    const QChar separator = QDir::separator();
    if (folder.endsWith(separator))
        return folder + fileName;
    return folder + separator + fileName;
}

bool ReadGifSize(const QString &path, int &width, int &height)
{
    width = height = 0;
    ReadOnlyFile file(path);
    if (file.state() != ReadOnlyFile::State::Open)
        return false;
    ByteSource src(file, GifHead);
    return gifSize(src, width, height);
}

bool ReadJpegSize(const QString &path, int &width, int &height)
{
    width = height = 0;
    ReadOnlyFile file(path);
    if (file.state() != ReadOnlyFile::State::Open)
        return false;
    ByteSource src(file, JpegHead);
    return jpegSize(file, src, width, height);
}

ProbeResult ProbeImage(const QString &fileName, const QString &folder)
{
    ReadOnlyFile file(JoinPath(fileName, folder));
    if (file.state() == ReadOnlyFile::State::Missing)
        return {ImageKind::EmptyFile, 0, 0};
    if (file.state() == ReadOnlyFile::State::Unreadable)
        return {ImageKind::Unknown, 0, 0};

    const bool gifName = fileName.contains(u".gif") || fileName.contains(u".GIF");
    ByteSource src(file, gifName ? GifHead : JpegHead);
    if (src.isEmpty())
        return {ImageKind::EmptyFile, 0, 0};
    ProbeResult result;
    if (!gifName) {
        const uint8_t *soi = src.at(0, 2);
        result.jpegSignature = soi && soi[0] == 0xFF && soi[1] == 0xD8;
    }
    const bool found = gifName ? gifSize(src, result.width, result.height)
                               : jpegSize(file, src, result.width, result.height);
    result.kind = !found ? ImageKind::Unknown : gifName ? ImageKind::Gif : ImageKind::Jpg;
    return result;
}

} // namespace sorvane
