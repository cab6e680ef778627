#include "PageEncoding.h"

#include "AnalysisMessages.h"
#include "ImgTagScanner.h"
#include "PageEdits.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace sorvane {

namespace {

constexpr qsizetype MetaWindow = 1024;

// An encoder does its work, and moves its state on, only when its result is converted.
QByteArray encodeNow(QStringEncoder &encoder, QStringView text)
{
    return encoder.encode(text);
}

// Whether the text, encoded a slice at a time and followed by `tail`, gives exactly `bytes`,
// without a second copy of a long page.
bool encodesBackTo(const QByteArray &encoding, QStringView text, const QByteArray &tail, const QByteArray &bytes)
{
    constexpr qsizetype Slice = 1 << 16;
    QStringEncoder encoder(encoding.constData());
    qsizetype at = 0;
    while (!text.isEmpty()) {
        qsizetype length = std::min(Slice, text.size());
        if (length < text.size() && text[length - 1].isHighSurrogate())
            --length;
        const QByteArray piece = encodeNow(encoder, text.first(length));
        if (encoder.hasError() || QByteArrayView(bytes).sliced(at).first(std::min(piece.size(), bytes.size() - at)) != piece)
            return false;
        at += piece.size();
        text = text.sliced(length);
    }
    return QByteArrayView(bytes).sliced(at) == tail;
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

QByteArray byteOrderMarkEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QByteArrayLiteral("UTF-8");
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)))
        return QByteArrayLiteral("UTF-32LE");
    if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return QByteArrayLiteral("UTF-32BE");
    if (bytes.startsWith("\xFF\xFE"))
        return QByteArrayLiteral("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return QByteArrayLiteral("UTF-16BE");
    return {};
}

struct EncodingLabel {
    const char *label;
    const char *encoding;
};

// The Encoding standard's labels: a browser takes no other, so neither does the page reader.
constexpr EncodingLabel EncodingLabels[] = {
#include "EncodingLabelTable.inc"
};

// The encoding a charset label names, in the spelling the converters know; nothing for a label
// the Encoding standard does not know, which a browser ignores as if it were not there.
QByteArray encodingForLabel(const QByteArray &label)
{
    const QByteArray l = label.trimmed().toLower();
    const auto found = std::lower_bound(std::begin(EncodingLabels), std::end(EncodingLabels), l,
                                        [](const EncodingLabel &e, const QByteArray &key) { return key > e.label; });
    if (found == std::end(EncodingLabels) || l != found->label)
        return {};
    const QByteArray encoding(found->encoding);
    // A page whose <meta> can be read as ASCII is not UTF-16, whatever it claims.
    if (encoding == "UTF-8" || encoding.startsWith("UTF-16"))
        return QByteArrayLiteral("UTF-8");
    // Pages that claim ASCII or Latin-1 often hold other bytes; Latin-1 reads every byte and
    // writes it back, where windows-1252 has a few it cannot.
    if (encoding == "windows-1252" || encoding == "x-user-defined")
        return QByteArrayLiteral("ISO-8859-1");
    // The encodings that decode a whole page to one replacement character leave nothing to read.
    if (encoding == "replacement" || !QStringDecoder(encoding.constData()).isValid())
        return {};
    return encoding;
}

QByteArray metaCharset(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(MetaWindow).toLower();
    qsizetype at = 0;
    while ((at = head.indexOf("<meta", at)) >= 0) {
        const qsizetype end = head.indexOf('>', at);
        const QByteArray tag = head.mid(at, end < 0 ? -1 : end - at);
        at += 5;
        qsizetype c = tag.indexOf("charset");
        if (c < 0)
            continue;
        c += 7;
        while (c < tag.size() && isAsciiSpace(tag.at(c)))
            ++c;
        if (c >= tag.size() || tag.at(c) != '=')
            continue;
        ++c;
        while (c < tag.size() && (isAsciiSpace(tag.at(c)) || tag.at(c) == '"' || tag.at(c) == '\''))
            ++c;
        qsizetype e = c;
        while (e < tag.size() && !isAsciiSpace(tag.at(e)) && tag.at(e) != '"' && tag.at(e) != '\''
               && tag.at(e) != ';' && tag.at(e) != '/')
            ++e;
        const QByteArray encoding = encodingForLabel(bytes.mid(at - 5 + c, e - c));
        if (!encoding.isEmpty())
            return encoding;
    }
    return {};
}

// Eight bytes at a time: every page is asked this, read and to be written.
bool isAscii(QByteArrayView bytes)
{
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    for (; end - at >= 8; at += 8) {
        quint64 word;
        std::memcpy(&word, at, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; at != end; ++at) {
        if (uchar(*at) >= 0x80)
            return false;
    }
    return true;
}

// An ISO-2022-JP escape from the first ESC on; a page without an ESC is ruled out by one memchr.
bool hasJisEscape(QByteArrayView bytes)
{
    const void *escape = std::memchr(bytes.data(), 0x1B, size_t(bytes.size()));
    if (!escape)
        return false;
    const QByteArrayView from = bytes.sliced(static_cast<const char *>(escape) - bytes.data());
    return from.contains("\x1B$B") || from.contains("\x1B$@") || from.contains("\x1B(J")
        || from.contains("\x1B(I") || from.contains("\x1B$(D");
}

bool isSevenBitWithJisEscapes(QByteArrayView bytes)
{
    return hasJisEscape(bytes) && isAscii(bytes);
}

bool decodesCleanly(const QByteArray &bytes, const char *encoding, QString *text)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    *text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool isValidUtf8(const QByteArray &bytes)
{
    // Checked in place: a page is checked twice, read and to be written, and may be large. A
    // sequence cut off at the end is invalid too.
    return bytes.isValidUtf8();
}

// How much a decoding looks like Japanese prose: kana count double, ideographs once, and
// half-width kana, which a misread of the other encoding mostly yields, count against it.
qsizetype japaneseScore(const QString &text)
{
    qsizetype score = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x3000 && u <= 0x303F))
            score += 2;
        else if (u >= 0x4E00 && u <= 0x9FFF)
            score += 1;
        else if (u >= 0xFF61 && u <= 0xFF9F)
            score -= 1;
    }
    return score;
}

QByteArray likeliestJapanese(const QByteArray &bytes)
{
    QString sjis;
    QString euc;
    const bool sjisOk = decodesCleanly(bytes, "Shift_JIS", &sjis);
    const bool eucOk = decodesCleanly(bytes, "EUC-JP", &euc);
    if (sjisOk && eucOk)
        return japaneseScore(euc) > japaneseScore(sjis) ? QByteArrayLiteral("EUC-JP")
                                                         : QByteArrayLiteral("Shift_JIS");
    if (eucOk)
        return QByteArrayLiteral("EUC-JP");
    return QByteArrayLiteral("Shift_JIS");
}

QString firstLineBreak(const QString &text)
{
    const qsizetype at = text.indexOf(u'\n');
    const qsizetype cr = text.indexOf(u'\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return text.mid(cr, 1) + (cr + 1 < text.size() && text.at(cr + 1) == u'\n' ? u"\n" : u"");
    if (at >= 0)
        return QStringLiteral("\n");
    return {};
}

struct Detected {
    QByteArray encoding;
    EncodingSource source;
};

Detected detect(const QByteArray &bytes)
{
    if (QByteArray bom = byteOrderMarkEncoding(bytes); !bom.isEmpty())
        return {bom, EncodingSource::ByteOrderMark};
    if (QByteArray meta = metaCharset(bytes); !meta.isEmpty())
        return {meta, EncodingSource::Meta};
    if (isSevenBitWithJisEscapes(bytes))
        return {QByteArrayLiteral("ISO-2022-JP"), EncodingSource::JisEscapes};
    if (isValidUtf8(bytes))
        return {QByteArrayLiteral("UTF-8"), EncodingSource::Utf8};
    return {likeliestJapanese(bytes), EncodingSource::Guess};
}

// The later bytes of each character of a large EUC-JP or Shift_JIS page, found in one pass,
// where the page reads back as it is, a piece at a time, with no character the byte view could
// not stand for; none otherwise. A line feed is a character of its own in both, so the pieces
// end at one.
std::shared_ptr<const std::vector<quint64>> legacyLaterBytes(const QByteArray &bytes, const QByteArray &encoding)
{
    const bool sjis = encoding == "Shift_JIS";
    if (!sjis && encoding != "EUC-JP")
        return {};
    QStringDecoder decoder(encoding.constData());
    QStringEncoder encoder(encoding.constData());
    for (int b = 0; b < 0x80; ++b) {
        if (!readsAsItself(uchar(b)))
            continue;
        const char c = char(b);
        const QString one = decoder.decode(QByteArrayView(&c, 1));
        if (decoder.hasError() || one.size() != 1 || one[0].unicode() != b)
            return {};
    }
    auto later = std::make_shared<std::vector<quint64>>(size_t(bytes.size() / 64 + 1), 0);
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype characters = 0;
    qsizetype from = 0;
    qsizetype i = 0;
    constexpr qsizetype Piece = 1 << 16;
    while (i < bytes.size()) {
        const uchar b = data[i];
        qsizetype length = 1;
        if (sjis && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)))
            length = 2;
        else if (!sjis && b == 0x8F)
            length = 3;
        else if (!sjis && (b == 0x8E || (b >= 0xA1 && b <= 0xFE)))
            length = 2;
        if (i + length > bytes.size())
            return {};
        for (qsizetype k = 1; k < length; ++k)
            (*later)[size_t((i + k) / 64)] |= quint64(1) << ((i + k) % 64);
        ++characters;
        i += length;
        if ((b == '\n' && i - from >= Piece) || i == bytes.size()) {
            const QByteArrayView piece = QByteArrayView(bytes).sliced(from, i - from);
            const QString text = decoder.decode(piece);
            if (decoder.hasError() || text.size() != characters || text.contains(QChar(0x017F))
                || text.contains(QChar(0x212A)) || QByteArray(encoder.encode(text)) != piece || encoder.hasError())
                return {};
            characters = 0;
            from = i;
        }
    }
    return later;
}

} // namespace

QByteArray detectPageEncoding(const QByteArray &bytes)
{
    return detect(bytes).encoding;
}

QString readBackProblem(const QString &text, const PageText &page)
{
    QStringEncoder encoder(page.encoding.constData());
    return readBackProblem(QByteArray(encoder.encode(text + page.lineBreak)), page);
}

namespace {

QString readBackProblem(const Detected &again, const PageText &page)
{
    const QString encoding = QString::fromLatin1(page.encoding);
    // A browser reads a <meta> only in the first 1024 bytes; what it does without one is its own
    // guess, so the page must keep it there.
    if (page.source == EncodingSource::Meta && again.source != EncodingSource::Meta) {
        return AnalysisMessages::metaMovedPastHead(encoding);
    }
    if (again.encoding != page.encoding) {
        return AnalysisMessages::encodingWouldChange(encoding, QString::fromLatin1(again.encoding));
    }
    return {};
}

// How many bytes at the end of a piece begin a UTF-8 sequence that the next piece finishes.
qsizetype unfinishedUtf8(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const uchar b = uchar(bytes[bytes.size() - back]);
        if (b < 0x80)
            return 0;
        if (b < 0xC0)
            continue;
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

QString readBackProblem(const QByteArray &written, const PageText &page)
{
    return readBackProblem(detect(written), page);
}

// The same tests as detect(), each carried from piece to piece.
struct ReadBackCheck::State {
    QByteArray head;         // the first bytes, where a byte-order mark and a <meta> are read
    bool decided = false;    // a whole head with a mark or a <meta>: nothing after it counts
    char tail[4] = {};       // the last few bytes, where an escape may begin
    int tailSize = 0;
    bool sevenBit = true;
    bool jisEscape = false;
    QByteArray utf8Carry;    // a sequence the next piece finishes
    bool validUtf8 = true;
    QStringDecoder sjis{"Shift_JIS", QStringConverter::Flag::ConvertInitialBom};
    QStringDecoder euc{"EUC-JP", QStringConverter::Flag::ConvertInitialBom};
    qsizetype sjisScore = 0;
    qsizetype eucScore = 0;
};

ReadBackCheck::ReadBackCheck()
    : m_state(std::make_unique<State>())
{
}

ReadBackCheck::~ReadBackCheck() = default;

void ReadBackCheck::add(QByteArrayView bytes)
{
    State &s = *m_state;
    if (s.decided)
        return;
    if (s.head.size() < MetaWindow) {
        s.head += bytes.first(std::min(bytes.size(), MetaWindow - s.head.size()));
        // Most pages say their encoding at the top; the tests below would only be asked for
        // when they do not.
        if (s.head.size() == MetaWindow && (!byteOrderMarkEncoding(s.head).isEmpty() || !metaCharset(s.head).isEmpty())) {
            s.decided = true;
            return;
        }
    }
    const bool sevenBitBefore = s.sevenBit;
    const bool sevenBitPiece = s.sevenBit && isAscii(bytes);
    s.sevenBit = sevenBitPiece;
    if (sevenBitPiece && !s.jisEscape) {
        // An escape cut between two pieces begins in the last three bytes of the one before.
        if (std::memchr(s.tail, 0x1B, size_t(s.tailSize)) || std::memchr(bytes.data(), 0x1B, size_t(bytes.size())))
            s.jisEscape = hasJisEscape(QByteArray(QByteArray(s.tail, s.tailSize) + bytes));
        char joined[8];
        std::memcpy(joined, s.tail, size_t(s.tailSize));
        const qsizetype take = std::min<qsizetype>(bytes.size(), 4);
        std::memcpy(joined + s.tailSize, bytes.data() + bytes.size() - take, size_t(take));
        const int length = s.tailSize + int(take);
        s.tailSize = std::min(length, 4);
        std::memcpy(s.tail, joined + length - s.tailSize, size_t(s.tailSize));
    }
    // A seven-bit piece with nothing carried into it is valid UTF-8 as it stands.
    if (s.validUtf8 && !(sevenBitPiece && s.utf8Carry.isEmpty())) {
        if (s.utf8Carry.isEmpty()) {
            const qsizetype carried = unfinishedUtf8(bytes);
            s.validUtf8 = bytes.chopped(carried).isValidUtf8();
            s.utf8Carry = bytes.last(carried).toByteArray();
        } else {
            QByteArray piece = s.utf8Carry + bytes.toByteArray();
            const qsizetype carried = unfinishedUtf8(piece);
            s.utf8Carry = piece.right(carried);
            piece.chop(carried);
            s.validUtf8 = QByteArrayView(piece).isValidUtf8();
        }
    }
    // ASCII reads as itself in both, scores nothing and leaves neither decoder in a sequence.
    if (sevenBitBefore && s.sevenBit)
        return;
    s.sjisScore += japaneseScore(s.sjis.decode(bytes));
    s.eucScore += japaneseScore(s.euc.decode(bytes));
}

QString ReadBackCheck::problem(const PageText &page)
{
    State &s = *m_state;
    Detected again;
    if (QByteArray bom = byteOrderMarkEncoding(s.head); !bom.isEmpty())
        again = {bom, EncodingSource::ByteOrderMark};
    else if (QByteArray meta = metaCharset(s.head); !meta.isEmpty())
        again = {meta, EncodingSource::Meta};
    else if (s.sevenBit && s.jisEscape)
        again = {QByteArrayLiteral("ISO-2022-JP"), EncodingSource::JisEscapes};
    else if (s.validUtf8 && s.utf8Carry.isEmpty())
        again = {QByteArrayLiteral("UTF-8"), EncodingSource::Utf8};
    else if (!s.sjis.hasError() && !s.euc.hasError())
        again = {s.eucScore > s.sjisScore ? QByteArrayLiteral("EUC-JP") : QByteArrayLiteral("Shift_JIS"),
                 EncodingSource::Guess};
    else
        again = {!s.euc.hasError() ? QByteArrayLiteral("EUC-JP") : QByteArrayLiteral("Shift_JIS"), EncodingSource::Guess};
    return readBackProblem(again, page);
}

QString trailingLineBreak(const QString &text)
{
    if (text.endsWith(u"\r\n"))
        return QStringLiteral("\r\n");
    if (text.endsWith(u'\n'))
        return QStringLiteral("\n");
    if (text.endsWith(u'\r'))
        return QStringLiteral("\r");
    return {};
}

PageText decodePage(const QByteArray &bytes, qsizetype bytesFrom)
{
    PageText page;
    const Detected detected = detect(bytes);
    page.encoding = detected.encoding;
    page.source = detected.source;
    const bool large = bytesFrom >= 0 && bytes.size() >= bytesFrom;
    if (large && page.encoding != "UTF-8")
        page.laterBytes = legacyLaterBytes(bytes, page.encoding);
    if (page.laterBytes
        || (large && page.encoding == "UTF-8" && (detected.source == EncodingSource::Utf8 || isValidUtf8(bytes))
            && scansAsUtf8Bytes(bytes))) {
        // Line breaks are ASCII, the same bytes as characters.
        const QByteArrayView view(bytes);
        const QByteArrayView ending = view.endsWith("\r\n") ? view.last(2)
            : view.endsWith('\n') || view.endsWith('\r')    ? view.last(1)
                                                             : QByteArrayView();
        page.inBytes = true;
        page.bytesOfText = bytes.size() - ending.size();
        page.lineBreak = QString::fromLatin1(ending);
        if (page.lineBreak.isEmpty()) {
            const QByteArrayView text = view.first(page.bytesOfText);
            const qsizetype lf = text.indexOf('\n');
            const qsizetype cr = text.indexOf('\r');
            if (cr >= 0 && (lf < 0 || cr < lf))
                page.lineBreak = cr + 1 < text.size() && text[cr + 1] == '\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
            else if (lf >= 0)
                page.lineBreak = QStringLiteral("\n");
            else
                page.lineBreak = QStringLiteral("\r\n");
        }
        return page;
    }
    QStringDecoder decoder(page.encoding.constData(), QStringConverter::Flag::ConvertInitialBom);
    if (!decoder.isValid()) {
        page.rewritable = Unexpected(AnalysisMessages::encodingUnsupported(QString::fromLatin1(page.encoding)));
        return page;
    }
    page.text = decoder.decode(bytes);
    const bool decodeError = decoder.hasError();

    const QString ending = trailingLineBreak(page.text);
    page.text.chop(ending.size());
    page.lineBreak = !ending.isEmpty() ? ending : firstLineBreak(page.text);
    if (page.lineBreak.isEmpty())
        page.lineBreak = QStringLiteral("\r\n");

    // What an unchanged page would be written as must be the file as it is, plus the line break
    // a file without one gets. Where each character is written on its own, that is checked a
    // slice at a time.
    if (isStatelessEncoding(page.encoding)) {
        const QByteArray lineBreak = QStringEncoder(page.encoding.constData()).encode(page.lineBreak);
        QStringView text(page.text);
        QByteArray tail;
        if (!ending.isEmpty())
            tail = lineBreak; // the file's own, at its end
        if (decodeError || !encodesBackTo(page.encoding, text, tail, bytes)) {
            page.rewritable = Unexpected(AnalysisMessages::encodingNotRoundTrip(QString::fromLatin1(page.encoding)));
        }
        return page;
    }
    QStringEncoder encoder(page.encoding.constData());
    const QByteArray written = encoder.encode(page.text + page.lineBreak);
    QByteArray expected = bytes;
    if (ending.isEmpty())
        expected += QStringEncoder(page.encoding.constData()).encode(page.lineBreak);
    if (decodeError || encoder.hasError() || written != expected) {
        page.rewritable = Unexpected(AnalysisMessages::encodingNotRoundTrip(QString::fromLatin1(page.encoding)));
    }
    return page;
}

bool isStatelessEncoding(const QByteArray &encoding)
{
    static const QList<QByteArray> Stateless = {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE",
                                                "Shift_JIS", "EUC-JP"};
    return Stateless.contains(encoding);
}

QString fitToEncoding(const QString &text, const QByteArray &encoding)
{
    QStringEncoder whole(encoding.constData());
    if (!whole.isValid() || (encodeNow(whole, text), !whole.hasError()))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        QStringEncoder encoder(encoding.constData());
        encodeNow(encoder, one);
        if (encoder.hasError()) {
            const char32_t code = pair ? QChar::surrogateToUcs4(one.at(0), one.at(1)) : one.at(0).unicode();
            out += u"&#" + QString::number(uint(code)) + u';';
        } else {
            out += one;
        }
        if (pair)
            ++i;
    }
    return out;
}

bool keepsBytesOutsideTags(const PageText &page, const QString &rewritten, const QList<TagSplice> &splices)
{
    // These write each character on its own, so a text that is the same outside the tags is the
    // same bytes there; any other encoding may carry a state from piece to piece and is checked.
    if (isStatelessEncoding(page.encoding))
        return true;

    // Both texts go through one encoder each, piece by piece, so that each piece is written in
    // the state the whole text would put it in.
    QStringEncoder before(page.encoding.constData());
    QStringEncoder after(page.encoding.constData());
    const QStringView source(page.text);
    const QStringView target(rewritten);
    qsizetype from = 0;
    qsizetype to = 0;
    const auto samePiece = [&](qsizetype length, QStringView extra) {
        QByteArray a = before.encode(source.sliced(from, length));
        a += QByteArray(before.encode(extra));
        QByteArray b = after.encode(target.sliced(to, length));
        b += QByteArray(after.encode(extra));
        return a == b;
    };
    for (const TagSplice &splice : splices) {
        const qsizetype length = splice.sourceStart - from;
        if (length < 0 || to + length + splice.newTag.size() > target.size() || !samePiece(length, {})
            || target.sliced(to + length, splice.newTag.size()) != splice.newTag)
            return false;
        encodeNow(before, source.sliced(splice.sourceStart, splice.sourceLength));
        encodeNow(after, splice.newTag);
        from = splice.sourceStart + splice.sourceLength;
        to += length + splice.newTag.size();
    }
    const qsizetype rest = source.size() - from;
    return target.size() - to == rest && samePiece(rest, page.lineBreak) && !after.hasError() && !before.hasError();
}

} // namespace sorvane
