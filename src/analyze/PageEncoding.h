#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace sorvane {

struct TagSplice;

// What told a page's encoding: a browser reads the first two the same way; the others are
// guesses that the page's text can tip.
enum class EncodingSource { ByteOrderMark, Meta, JisEscapes, Utf8, Guess };

// A page as read from disk: its text in its own encoding and its own line ends. The text keeps a
// byte-order mark as U+FEFF, so that writing it back writes the mark too; the one line break at
// the very end of the file is taken off, to be added back on writing.
struct PageText {
    QString text;
    QByteArray encoding; // a name QStringEncoder knows
    EncodingSource source = EncodingSource::Guess;
    QString lineBreak;   // the page's own kind: what it ended with, else its first, else CR LF
    Status rewritable;   // failed, with why, when the page cannot be rewritten safely
    // A large UTF-8, EUC-JP or Shift_JIS page is worked on as its bytes and its text is never
    // made: `text` is empty, and the text would be the first `bytesOfText` bytes (all but the
    // line break at the end). For EUC-JP and Shift_JIS, a bit for each byte of the file tells
    // whether it is a later byte of its character.
    bool inBytes = false;
    qsizetype bytesOfText = 0;
    std::shared_ptr<const std::vector<quint64>> laterBytes = nullptr;

    bool ok() const { return rewritable.ok(); }
};

// Byte-order mark, then a charset in a <meta> within the first 1024 bytes, then a 7-bit page with
// ISO-2022-JP escapes, then valid UTF-8, else the likelier of Shift_JIS and EUC-JP.
QByteArray detectPageEncoding(const QByteArray &bytes);

// From this size on a page is worked on as its bytes where it can be: its UTF-16 text would take
// twice the room of a page of ASCII, on top of the bytes.
constexpr qsizetype LargePage = 4 * 1024 * 1024;

// Decodes the page and checks that writing it back unchanged would give the same bytes (plus the
// line break that a file without one gets); a page that fails that check has an error. A page of
// at least `bytesFrom` bytes (none when negative) that is valid UTF-8 and scansAsUtf8Bytes() is
// not decoded: it comes back inBytes, as a valid UTF-8 file always reads back as it is. So does
// such a page in EUC-JP or Shift_JIS that reads back as it is, a piece at a time, and whose
// characters are each one UTF-16 unit, none U+017F or U+212A.
PageText decodePage(const QByteArray &bytes, qsizetype bytesFrom = -1);

// Why `text`, written as the page's new content, would not be read back in the page's encoding
// (a <meta> pushed out of the first 1024 bytes, a guess tipped the other way); empty when it
// would.
QString readBackProblem(const QString &text, const PageText &page);
// The same for the new content as it is to be written, line break included.
QString readBackProblem(const QByteArray &written, const PageText &page);

// readBackProblem() for new content handed over piece by piece, as it is written: the same
// answer without the whole of it in memory at once.
class ReadBackCheck
{
public:
    ReadBackCheck();
    ~ReadBackCheck();
    ReadBackCheck(const ReadBackCheck &) = delete;
    ReadBackCheck &operator=(const ReadBackCheck &) = delete;

    void add(QByteArrayView bytes);
    // Once everything written has been added.
    QString problem(const PageText &page);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The line break a text ends with, or an empty string.
QString trailingLineBreak(const QString &text);

// Whether the encoding writes each character on its own, with no state carried between them.
bool isStatelessEncoding(const QByteArray &encoding);

// Characters the encoding cannot hold become numeric character references.
QString fitToEncoding(const QString &text, const QByteArray &encoding);

// Whether the rewritten page, written in the page's encoding, keeps every byte outside the
// replaced tags as the page had it.
bool keepsBytesOutsideTags(const PageText &page, const QString &rewritten, const QList<TagSplice> &splices);

} // namespace sorvane
