#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

namespace sorvane {

struct TagSplice;
struct DryRunPage;

// A unified diff ("--- a/PATH", "+++ b/PATH", each quoted by diffHeaderPath, hunks with three lines of context) between a page
// and the page with the splices made, in UTF-8 with each line's own end kept, as diff and patch
// read lines: up to and including each line feed. `before` is the page text the splices index
// (the text of a page as read, without its last line break), `ending` the line break the page
// file ends with (empty when it ends without one), `lineBreak` the one a written page ends with.
// Empty when the page would be written as it is: the splices change nothing and it ends with a
// line break.
// A path as a `---`/`+++` line carries it ("a/site/p.html"): as it is, or, when it holds a control
// character, a double quote, a backslash or bytes that are not UTF-8, in double quotes with C
// escapes (\n, \t, \", \\, octal for the rest) as git writes it and patch reads it, so that no
// name can end the header line and start lines of its own.
QByteArray diffHeaderPath(const QByteArray &path);

QByteArray pageDiff(const QString &path, const QString &before, const QString &ending, const QString &lineBreak,
                    const QList<TagSplice> &splices);
// The diff of a page a dry run handed over, named `path` in its header lines.
QByteArray pageDiff(const DryRunPage &page, const QString &path);

using ByteSink = std::function<void(QByteArrayView)>;

// Bytes that may grow past what is worth holding: kept in memory while few, in a temporary file
// beyond, so that the diff of a page dense in tags is never held whole.
class SpillBuffer
{
public:
    SpillBuffer();
    ~SpillBuffer();
    SpillBuffer(const SpillBuffer &) = delete;
    SpillBuffer &operator=(const SpillBuffer &) = delete;

    void append(QByteArrayView bytes);
    bool isEmpty() const { return m_size == 0; }
    void copyTo(const ByteSink &out) const;
    void clear();

private:
    QByteArray m_memory;
    struct File;
    std::unique_ptr<File> m_file;
    qsizetype m_size = 0;
};

// The same diff as pageDiff, made as the splices come, in page order: only the lines around the
// change at hand are looked at again, and the hunks go to a SpillBuffer as they close.
class PageDiffStream
{
public:
    PageDiffStream(QStringView before, const QString &ending, const QString &lineBreak);
    // The same over the bytes of a UTF-8 page, which the splices then index.
    PageDiffStream(QByteArrayView utf8Before, const QString &ending, const QString &lineBreak);
    // Or the bytes of a page in another encoding that writes each character on its own.
    PageDiffStream(QByteArrayView before, const QString &ending, const QString &lineBreak, const QByteArray &encoding);
    ~PageDiffStream();
    PageDiffStream(const PageDiffStream &) = delete;
    PageDiffStream &operator=(const PageDiffStream &) = delete;

    void splice(const TagSplice &splice);
    void finish();
    // After finish: true when the page would be written as it is.
    bool isEmpty() const;
    // The header lines naming `path`, then the hunks; nothing when empty.
    void write(const QString &path, const ByteSink &out) const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace sorvane
