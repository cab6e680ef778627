#include "PageDiff.h"

#include "PageEdits.h"
#include "PageEncoding.h"
#include "core/Paths.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>


namespace sorvane {

namespace {

constexpr qsizetype Context = 3;

QString range(qsizetype start, qsizetype count)
{
    // A range of no lines names the line before it.
    const qsizetype first = count == 0 ? start : start + 1;
    return count == 1 ? QString::number(first) : QString::number(first) + u',' + QString::number(count);
}

} // namespace

QByteArray diffHeaderPath(const QByteArray &path)
{
    // Invalid bytes come back from the round trip as U+FFFD, three other bytes.
    const bool validUtf8 = QString::fromUtf8(path).toUtf8() == path;
    bool plain = true;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f || c == '"' || c == '\\')
            plain = false;
    }
    if (plain && validUtf8)
        return path;
    QByteArray out = "\"";
    // Bytes of valid UTF-8 stay as they are, as git writes them with core.quotePath off; a name
    // that is not UTF-8 has every byte past ASCII in octal, as git writes every name.
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '\a': out += "\\a"; continue;
        case '\b': out += "\\b"; continue;
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        case '\v': out += "\\v"; continue;
        case '\f': out += "\\f"; continue;
        case '\r': out += "\\r"; continue;
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        default: break;
        }
        if (b < 0x20 || b == 0x7f || (b >= 0x80 && !validUtf8)) {
            out += '\\';
            out += char('0' + (b >> 6));
            out += char('0' + ((b >> 3) & 7));
            out += char('0' + (b & 7));
        } else {
            out += c;
        }
    }
    return out + '"';
}

namespace {

constexpr qsizetype HeldBytes = 256 * 1024;

void putUtf8(SpillBuffer &out, QStringView text)
{
    // A slice at a time, a surrogate pair never cut, so that a long line is never copied whole.
    constexpr qsizetype Slice = 1 << 16;
    while (!text.isEmpty()) {
        qsizetype slice = std::min(Slice, text.size());
        if (slice < text.size() && text[slice - 1].isHighSurrogate())
            --slice;
        out.append(text.first(slice).toUtf8());
        text = text.sliced(slice);
    }
}

qsizetype lineFeedIn(QStringView text)
{
    return text.indexOf(u'\n');
}

qsizetype lineFeedIn(QByteArrayView bytes)
{
    return bytes.indexOf('\n');
}

// A UTF-8 page's bytes are already what the diff shows.
void putUtf8(SpillBuffer &out, QByteArrayView bytes)
{
    out.append(bytes);
}

// The page text and the line break its file ends with, as one text, without joining them. The
// text is the page's, or the bytes of a UTF-8 page, whose positions are bytes.
struct OldText {
    QStringView text;
    QByteArrayView bytes;
    bool inBytes = false;
    QByteArray encoding; // of the bytes, when not UTF-8
    QString ending;

    qsizetype textSize() const { return inBytes ? bytes.size() : text.size(); }
    qsizetype size() const { return textSize() + ending.size(); }
    QChar at(qsizetype i) const
    {
        if (i >= textSize())
            return ending[i - textSize()];
        return inBytes ? QChar(char16_t(uchar(bytes[i]))) : text[i];
    }
    // Where the line after the one holding `from` starts; the end when there is none.
    qsizetype nextLineStart(qsizetype from) const
    {
        if (from < textSize()) {
            if (const qsizetype at = inBytes ? bytes.indexOf('\n', from) : text.indexOf(u'\n', from); at >= 0)
                return at + 1;
            from = textSize();
        }
        const qsizetype at = QStringView(ending).indexOf(u'\n', from - textSize());
        return at >= 0 ? textSize() + at + 1 : size();
    }
    // The start of the line before the one starting at `start` (> 0), which ends in the text.
    qsizetype lineStartBefore(qsizetype start) const
    {
        return (inBytes ? bytes.first(start - 1).lastIndexOf('\n') : text.first(start - 1).lastIndexOf(u'\n')) + 1;
    }
    template <typename Put>
    void slice(qsizetype from, qsizetype to, const Put &put) const
    {
        if (from < textSize()) {
            if (inBytes && !encoding.isEmpty())
                put(QStringView(QString(QStringDecoder(encoding.constData()).decode(bytes.sliced(from, std::min(to, textSize()) - from)))));
            else if (inBytes)
                put(bytes.sliced(from, std::min(to, textSize()) - from));
            else
                put(text.sliced(from, std::min(to, textSize()) - from));
        }
        if (to > textSize())
            put(QStringView(ending).sliced(std::max(from, textSize()) - textSize(), to - std::max(from, textSize())));
    }
    bool same(const TagSplice &splice) const
    {
        if (inBytes && !encoding.isEmpty())
            return bytes.sliced(splice.sourceStart, splice.sourceLength) == QByteArray(QStringEncoder(encoding.constData()).encode(splice.newTag));
        if (inBytes)
            return bytes.sliced(splice.sourceStart, splice.sourceLength) == splice.newTag.toUtf8();
        return text.sliced(splice.sourceStart, splice.sourceLength) == splice.newTag;
    }
};

} // namespace

SpillBuffer::SpillBuffer() = default;
SpillBuffer::~SpillBuffer() = default;

struct SpillBuffer::File {
    QTemporaryFile file;
};

void SpillBuffer::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    m_size += bytes.size();
    if (!m_file && m_memory.size() + bytes.size() > HeldBytes) {
        // Where no temporary file can be made, the bytes are held after all.
        auto file = std::make_unique<File>();
        if (file->file.open()) {
            m_file = std::move(file);
            m_file->file.write(m_memory);
            m_memory = QByteArray();
        }
    }
    if (m_file)
        m_file->file.write(bytes.data(), bytes.size());
    else
        m_memory.append(bytes);
}

void SpillBuffer::copyTo(const ByteSink &out) const
{
    if (!m_file) {
        if (!m_memory.isEmpty())
            out(m_memory);
        return;
    }
    QFile &file = m_file->file;
    file.flush();
    file.seek(0);
    QByteArray piece(qsizetype(1) << 16, Qt::Uninitialized);
    for (qint64 got; (got = file.read(piece.data(), piece.size())) > 0;)
        out(QByteArrayView(piece.constData(), qsizetype(got)));
    file.seek(file.size());
}

void SpillBuffer::clear()
{
    m_memory.resize(0);
    m_file.reset();
    m_size = 0;
}

struct PageDiffStream::State {
    OldText old;
    QString lineBreak;
    SpillBuffer hunks;

    // The line of the last place looked up: its number, start and where the next one starts.
    qsizetype line = 0;
    qsizetype lineStart = 0;
    qsizetype lineEnd = 0;

    // The change being gathered: old lines first..last become what went to `plus`.
    bool inChange = false;
    qsizetype first = 0;
    qsizetype last = 0;
    qsizetype lastStart = 0;
    qsizetype copied = 0;
    bool addLineBreak = false;
    SpillBuffer plus;
    bool plusAtLineStart = true;
    qsizetype plusLines = 0;

    // The hunk being gathered, from its first line; its next line to show is `shown`.
    bool inHunk = false;
    qsizetype from = 0;
    qsizetype shown = 0;
    qsizetype shownAt = 0;
    qsizetype oldCount = 0;
    qsizetype newCount = 0;
    qsizetype lastChanged = 0;
    SpillBuffer body;
    qsizetype shift = 0; // new line number minus old line number before the hunk

    qsizetype lineOf(qsizetype position)
    {
        while (lineEnd <= position && lineEnd < old.size()) {
            ++line;
            lineStart = lineEnd;
            lineEnd = old.nextLineStart(lineStart);
        }
        return line;
    }

    template <typename Piece>
    void putPlus(Piece piece)
    {
        while (!piece.isEmpty()) {
            if (plusAtLineStart) {
                plus.append("+");
                ++plusLines;
                plusAtLineStart = false;
            }
            const qsizetype at = lineFeedIn(piece);
            if (at < 0) {
                putUtf8(plus, piece);
                return;
            }
            putUtf8(plus, piece.first(at + 1));
            plusAtLineStart = true;
            piece = piece.sliced(at + 1);
        }
    }
    void putPlusOld(qsizetype start, qsizetype end)
    {
        old.slice(start, end, [this](auto piece) { putPlus(piece); });
    }

    void showLine(char mark)
    {
        const qsizetype end = old.nextLineStart(shownAt);
        body.append(QByteArrayView(&mark, 1));
        old.slice(shownAt, end, [this](auto piece) { putUtf8(body, piece); });
        if (end == shownAt || old.at(end - 1) != u'\n')
            body.append("\n\\ No newline at end of file\n");
        shownAt = end;
        ++shown;
    }

    void startChange(qsizetype line, qsizetype start)
    {
        // Changes whose contexts meet make one hunk.
        if (inHunk && line - lastChanged - 1 > 2 * Context)
            closeHunk();
        if (!inHunk) {
            inHunk = true;
            from = std::max<qsizetype>(0, line - Context);
            shown = from;
            shownAt = start;
            for (qsizetype back = from; back < line; ++back)
                shownAt = old.lineStartBefore(shownAt);
            oldCount = newCount = 0;
        }
        inChange = true;
        first = last = line;
        lastStart = copied = start;
        addLineBreak = false;
        plusAtLineStart = true;
        plusLines = 0;
    }

    void closeChange()
    {
        putPlusOld(copied, old.nextLineStart(lastStart));
        if (addLineBreak)
            putPlus(lineBreak);
        if (!plusAtLineStart)
            plus.append("\n\\ No newline at end of file\n");
        for (; shown < first; ++oldCount, ++newCount)
            showLine(' ');
        for (; shown <= last; ++oldCount)
            showLine('-');
        plus.copyTo([this](QByteArrayView bytes) { body.append(bytes); });
        newCount += plusLines;
        plus.clear();
        lastChanged = last;
        inChange = false;
    }

    void closeHunk()
    {
        for (; shown <= lastChanged + Context && shownAt < old.size(); ++oldCount, ++newCount)
            showLine(' ');
        hunks.append(QByteArray("@@ -" + range(from, oldCount).toUtf8() + " +" + range(from + shift, newCount).toUtf8() + " @@\n"));
        body.copyTo([this](QByteArrayView bytes) { hunks.append(bytes); });
        body.clear();
        shift += newCount - oldCount;
        inHunk = false;
    }
};

PageDiffStream::PageDiffStream(QStringView before, const QString &ending, const QString &lineBreak)
    : d(std::make_unique<State>())
{
    d->old.text = before;
    d->old.ending = ending;
    d->lineBreak = lineBreak;
    d->lineEnd = d->old.nextLineStart(0);
}

PageDiffStream::PageDiffStream(QByteArrayView utf8Before, const QString &ending, const QString &lineBreak)
    : d(std::make_unique<State>())
{
    d->old.bytes = utf8Before;
    d->old.inBytes = true;
    d->old.ending = ending;
    d->lineBreak = lineBreak;
    d->lineEnd = d->old.nextLineStart(0);
}

PageDiffStream::PageDiffStream(QByteArrayView before, const QString &ending, const QString &lineBreak,
                               const QByteArray &encoding)
    : PageDiffStream(before, ending, lineBreak)
{
    if (encoding != "UTF-8")
        d->old.encoding = encoding;
}

PageDiffStream::~PageDiffStream() = default;

void PageDiffStream::splice(const TagSplice &splice)
{
    State &s = *d;
    if (s.old.same(splice))
        return;
    // Splices on one line or on lines next to each other make one change of whole lines, as
    // diff shows them: the old lines, then the new.
    const qsizetype line = s.lineOf(splice.sourceStart);
    if (!s.inChange || line > s.last + 1) {
        if (s.inChange)
            s.closeChange();
        s.startChange(line, s.lineStart);
    }
    s.putPlusOld(s.copied, splice.sourceStart);
    s.putPlus(splice.newTag);
    s.copied = splice.sourceStart + splice.sourceLength;
    if (const qsizetype end = s.lineOf(std::max(splice.sourceStart, s.copied - 1)); end > s.last) {
        s.last = end;
        s.lastStart = s.lineStart;
    }
}

void PageDiffStream::finish()
{
    State &s = *d;
    // A written page always ends with a line break, whatever else changes.
    if (s.old.ending.isEmpty() && s.old.size() == 0) {
        if (s.inChange)
            s.closeChange();
        s.startChange(0, 0);
        s.last = -1;
        s.addLineBreak = true;
    } else if (s.old.ending.isEmpty()) {
        const qsizetype lastLine = s.lineOf(s.old.size());
        if (!s.inChange || s.last < lastLine - 1) {
            if (s.inChange)
                s.closeChange();
            s.startChange(lastLine, s.lineStart);
        }
        s.last = lastLine;
        s.lastStart = s.lineStart;
        s.addLineBreak = true;
    }
    if (s.inChange)
        s.closeChange();
    if (s.inHunk)
        s.closeHunk();
}

bool PageDiffStream::isEmpty() const
{
    return d->hunks.isEmpty();
}

void PageDiffStream::write(const QString &path, const ByteSink &out) const
{
    if (isEmpty())
        return;
    out(QByteArray("--- " + diffHeaderPath("a/" + nativeName(path)) + "\n+++ " + diffHeaderPath("b/" + nativeName(path)) + '\n'));
    d->hunks.copyTo(out);
}

QByteArray pageDiff(const QString &path, const QString &before, const QString &ending, const QString &lineBreak,
                    const QList<TagSplice> &splices)
{
    PageDiffStream diff(before, ending, lineBreak);
    for (const TagSplice &splice : splices)
        diff.splice(splice);
    diff.finish();
    QByteArray out;
    diff.write(path, [&out](QByteArrayView bytes) { out += bytes; });
    return out;
}

QByteArray pageDiff(const DryRunPage &page, const QString &path)
{
    if (page.leftAlone)
        return {};
    QByteArray out;
    page.diff.write(path, [&out](QByteArrayView bytes) { out += bytes; });
    return out;
}

} // namespace sorvane
