#include "RewriteImgTags.h"

#include "AnalysisMessages.h"
#include "core/HtmlText.h"
#include "core/ImageProbe.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <array>
#include <variant>
#include <vector>

namespace sorvane {

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// One attribute as the tokenizer reads it; positions index the page text.
struct Attribute {
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype valueStart = 0; // the value without its quotes
    qsizetype valueEnd = 0;
    qsizetype end = 0; // after the value as written, closing quote included
    QChar quote;       // '"' or '\'', null for an unquoted value or none
};

struct TagScan {
    qsizetype end = -1; // the closing '>'
    bool openQuote = false;
};

// Searches that reach the end of the page without a find, remembered so that a page full of
// unclosed quotes or scripts costs one pass, not one pass per tag.
class Lookahead
{
public:
    explicit Lookahead(QStringView page)
        : m_page(page)
    {
    }

    qsizetype quote(QChar quote, qsizetype from)
    {
        return find(quote == u'"' ? m_noDoubleQuote : m_noSingleQuote, from,
                    [&] { return m_page.indexOf(quote, from); });
    }

    qsizetype endTag(const QString &tag, qsizetype from)
    {
        auto known = m_noEndTag.find(tag);
        if (known == m_noEndTag.end())
            known = m_noEndTag.insert(tag, -1);
        return find(*known, from, [&] { return m_page.indexOf(tag, from, Qt::CaseInsensitive); });
    }

    // The attribute names a scan came to on its way to the end of the page without finding the
    // tag's '>' (quotes that all close, but around every '>' after them). The scan goes on from a
    // name the same way whichever tag it began in, so a later tag's scan that comes to one of
    // them ends the same way at once.
    std::vector<qsizetype> &scanPath() { return m_scanPath; }
    bool leadsNowhere(qsizetype at) const { return !m_nowhere.empty() && m_nowhere[size_t(at)]; }
    void markScanPathNowhere()
    {
        if (m_nowhere.empty())
            m_nowhere.resize(size_t(m_page.size()) + 1);
        for (const qsizetype at : m_scanPath)
            m_nowhere[size_t(at)] = true;
    }

private:
    template <typename Search>
    static qsizetype find(qsizetype &missingFrom, qsizetype from, Search &&search)
    {
        if (missingFrom >= 0 && from >= missingFrom)
            return -1;
        const qsizetype at = search();
        if (at < 0)
            missingFrom = from;
        return at;
    }

    QStringView m_page;
    qsizetype m_noDoubleQuote = -1;
    qsizetype m_noSingleQuote = -1;
    QHash<QString, qsizetype> m_noEndTag;
    std::vector<qsizetype> m_scanPath;
    std::vector<bool> m_nowhere;
};

// The attributes from `i` up to the tag's '>', which is looked for before `limit` only.
TagScan readAttributes(QStringView t, qsizetype i, qsizetype limit, QList<Attribute> &attributes,
                       Lookahead &lookahead)
{
    attributes.clear();
    const bool wholePage = limit == t.size();
    std::vector<qsizetype> &path = lookahead.scanPath();
    path.clear();
    const auto endOfPage = [&](TagScan scan) {
        if (wholePage)
            lookahead.markScanPathNowhere();
        return scan;
    };
    while (true) {
        while (i < limit && (isHtmlSpace(t[i]) || t[i] == u'/'))
            ++i;
        if (i >= limit)
            return endOfPage({});
        if (wholePage) {
            if (lookahead.leadsNowhere(i))
                return endOfPage({});
            path.push_back(i);
        }
        if (t[i] == u'>')
            return {i, false};
        Attribute a;
        a.nameStart = i++; // a leading '=' belongs to the name
        while (i < limit && !isHtmlSpace(t[i]) && t[i] != u'/' && t[i] != u'>' && t[i] != u'=')
            ++i;
        a.nameEnd = a.valueStart = a.valueEnd = a.end = i;
        qsizetype j = i;
        while (j < limit && isHtmlSpace(t[j]))
            ++j;
        if (j < limit && t[j] == u'=') {
            ++j;
            while (j < limit && isHtmlSpace(t[j]))
                ++j;
            if (j < limit && (t[j] == u'"' || t[j] == u'\'')) {
                a.quote = t[j];
                const qsizetype close = limit == t.size() ? lookahead.quote(a.quote, j + 1)
                                                          : t.first(limit).indexOf(a.quote, j + 1);
                if (close < 0) {
                    attributes.append(a);
                    return endOfPage({-1, true});
                }
                a.valueStart = j + 1;
                a.valueEnd = close;
                a.end = close + 1;
            } else {
                a.valueStart = j;
                while (j < limit && !isHtmlSpace(t[j]) && t[j] != u'>')
                    ++j;
                a.valueEnd = a.end = j;
            }
            i = a.end;
        }
        attributes.append(a);
    }
}

bool isImgOpener(QStringView t, qsizetype at)
{
    if (at + 4 >= t.size())
        return false;
    const QStringView name = t.sliced(at + 1, 3);
    if (name != u"IMG" && name != u"img" && name != u"Img")
        return false;
    const QChar next = t[at + 4];
    return isHtmlSpace(next) || next == u'/' || next == u'>';
}

// Past the end tag of an element whose content is not markup (a script writing IMG tags must
// not be rewritten); -1 when `at` opens no such element or it is never closed.
qsizetype rawTextEnd(QStringView t, qsizetype at, Lookahead &lookahead)
{
    static constexpr std::array<QLatin1StringView, 5> Names = {
        QLatin1StringView("script"), QLatin1StringView("style"), QLatin1StringView("textarea"),
        QLatin1StringView("title"), QLatin1StringView("xmp")};
    for (const QLatin1StringView name : Names) {
        const qsizetype after = at + 1 + name.size();
        if (after >= t.size() || t.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!isHtmlSpace(t[after]) && t[after] != u'/' && t[after] != u'>')
            continue;
        const QString endTag = u"</" + name;
        const qsizetype close = lookahead.endTag(endTag, after);
        return close < 0 ? -1 : close + 2 + name.size();
    }
    return -1;
}

QString decodeCharacterReferences(QStringView value)
{
    if (!value.contains(u'&'))
        return value.toString();
    static constexpr std::array<std::pair<QLatin1StringView, char16_t>, 5> Named = {{
        {QLatin1StringView("&amp;"), u'&'},
        {QLatin1StringView("&lt;"), u'<'},
        {QLatin1StringView("&gt;"), u'>'},
        {QLatin1StringView("&quot;"), u'"'},
        {QLatin1StringView("&apos;"), u'\''},
    }};
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'&') {
            out += value[i];
            continue;
        }
        const QStringView rest = value.sliced(i);
        const auto named = std::find_if(Named.begin(), Named.end(), [&](const auto &entry) {
            return rest.startsWith(entry.first, Qt::CaseInsensitive);
        });
        if (named != Named.end()) {
            out += QChar(named->second);
            i += named->first.size() - 1;
            continue;
        }
        const qsizetype semicolon = rest.indexOf(u';');
        if (rest.startsWith(u"&#") && semicolon > 2) {
            const bool hex = rest[2] == u'x' || rest[2] == u'X';
            bool ok = false;
            const uint code = rest.sliced(hex ? 3 : 2, semicolon - (hex ? 3 : 2)).toUInt(&ok, hex ? 16 : 10);
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
                i += semicolon;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

// Where the image a SRC names is looked up: the folder part (relative to the page's folder,
// possibly empty) and the file name.
struct ImagePath {
    QString folder;
    QString fileName;
};

enum class PathProblem { Absolute, Unusable };

std::variant<ImagePath, PathProblem> lookupPath(QStringView src)
{
    QString path = decodeCharacterReferences(src);
    for (const QChar mark : {u'?', u'#'}) {
        if (const qsizetype cut = path.indexOf(mark); cut >= 0)
            path.truncate(cut);
    }
    path = QUrl::fromPercentEncoding(path.toUtf8());
    if (path.startsWith(u"./") || path.startsWith(u".\\"))
        path.remove(0, 2);
    if (path.startsWith(u'/') || path.startsWith(u'\\'))
        return PathProblem::Absolute;
    if (path.isEmpty() || path == u"NULL")
        return PathProblem::Unusable;
    path.replace(u'\\', u'/');
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return ImagePath{QString(), path};
    return ImagePath{path.left(slash), path.mid(slash + 1)};
}

// The JPEG reader's plain byte scan finds a "frame" in nearly any file of another kind (in a
// PNG's compressed data, say), so its size is taken only from a file that is named or starts
// like a JPEG.
bool trustJpegSize(const QString &fileName, const ProbeResult &probe)
{
    return probe.jpegSignature || fileName.contains(u".jpe", Qt::CaseInsensitive)
        || fileName.contains(u".jpg", Qt::CaseInsensitive) || fileName.contains(u".jfif", Qt::CaseInsensitive);
}

} // namespace

struct ImgTag {
    QStringView page;
    qsizetype start = 0; // the '<'
    qsizetype end = 0;   // the '>'
    QList<Attribute> attributes;
    bool openQuote = false;

    QStringView text() const { return page.sliced(start, end + 1 - start); }

    const Attribute *exact(QStringView name) const
    {
        for (const Attribute &a : attributes) {
            if (page.sliced(a.nameStart, a.nameEnd - a.nameStart) == name)
                return &a;
        }
        return nullptr;
    }
    const Attribute *anyCase(QStringView name) const
    {
        for (const Attribute &a : attributes) {
            if (page.sliced(a.nameStart, a.nameEnd - a.nameStart).compare(name, Qt::CaseInsensitive) == 0)
                return &a;
        }
        return nullptr;
    }
    // An attribute goes with the separator in front of it, never with a closing quote.
    qsizetype startWithSeparator(const Attribute &a) const
    {
        const QChar before = page[a.nameStart - 1];
        return isHtmlSpace(before) || before == u'/' ? a.nameStart - 1 : a.nameStart;
    }
    QStringView withSeparator(const Attribute *a) const
    {
        if (!a)
            return {};
        const qsizetype from = startWithSeparator(*a);
        return page.sliced(from, a->end - from);
    }
};

namespace {

QString sizeText(const ProbeResult &probe, bool quoted)
{
    const QString w = QString::number(probe.width);
    const QString h = QString::number(probe.height);
    if (quoted)
        return u" WIDTH=\"" + w + u"\" HEIGHT=\"" + h + u'"';
    return u" WIDTH=" + w + u" HEIGHT=" + h;
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The attribute text without the attributes the new tag places itself. SRC and the sizes go
// with the separator before them; ALT, BORDER and ALIGN, one after another, with the blank after
// them, or the one before when a line break follows, so that the tag's lines stay as they were.
// Each of them carries the separator before it into the new tag, and one left here as well would
// come back once more with every run: so a slash before the name goes too, and so does the blank
// before it when a slash follows.
QString leftOver(const ImgTag &tag, std::initializer_list<const Attribute *> placed,
                 std::initializer_list<const Attribute *> found)
{
    const qsizetype from = tag.start + 4;
    std::vector<char> removed(size_t(tag.end - from), 0);
    const auto isRemoved = [&](qsizetype at) { return removed[size_t(at - from)] != 0; };
    const auto remove = [&](qsizetype a, qsizetype b) { std::fill(removed.begin() + (a - from), removed.begin() + (b - from), 1); };
    for (const Attribute *a : placed) {
        if (a)
            remove(tag.startWithSeparator(*a), a->end);
    }
    for (const Attribute *a : found) {
        if (!a)
            continue;
        remove(a->nameStart, a->end);
        if (tag.page[a->nameStart - 1] == u'/') {
            remove(a->nameStart - 1, a->nameStart);
            continue;
        }
        qsizetype next = a->end;
        while (next < tag.end && isRemoved(next))
            ++next;
        if (next >= tag.end)
            continue;
        const QChar after = tag.page[next];
        if (isHtmlSpace(after) && !isLineBreak(after)) {
            remove(next, next + 1);
            continue;
        }
        if (!isLineBreak(after) && after != u'/')
            continue;
        qsizetype previous = a->nameStart - 1;
        while (previous >= from && isRemoved(previous))
            --previous;
        if (previous >= from && isHtmlSpace(tag.page[previous]))
            remove(previous, previous + 1);
    }
    QString left;
    for (qsizetype at = from; at < tag.end; ++at) {
        if (!isRemoved(at))
            left += tag.page[at];
    }
    return left;
}

} // namespace

RewriteImgTags::RewriteImgTags(OptionSet &options, JobHost &host)
    : m_options(options)
    , m_host(host)
{
}

QString RewriteImgTags::operator()(const QString &pageText, const QString &pageFolder, const QString &alignAttr)
{
    m_splices.clear();
    m_pageFolder = pageFolder;
    m_alignAttr = alignAttr;

    const QStringView page(pageText);
    QString output;
    output.reserve(page.size() + page.size() / 16);
    ImgTag tag;
    tag.page = page;
    Lookahead lookahead(page);
    qsizetype copied = 0;
    qsizetype commentEnd = 0; // within a comment only IMG tags count, as they always have
    qsizetype commentClose = 0; // where its "-->" stands; the page's end when it has none
    qsizetype at = 0;
    while ((at = page.indexOf(u'<', at)) >= 0) {
        if (isImgOpener(page, at)) {
            TagScan scan = readAttributes(page, at + 4, page.size(), tag.attributes, lookahead);
            if (scan.end < 0) {
                // A quote never closed: the tag ends at the first '>' and stays as it is.
                const qsizetype gt = page.indexOf(u'>', at + 4);
                if (gt < 0)
                    break;
                readAttributes(page, at + 4, gt, tag.attributes, lookahead);
                scan = {gt, true};
            }
            // A tag in a comment that would run past the comment's end is no tag: rebuilt, it
            // would carry the markup after the comment into its attributes.
            if (at < commentEnd && scan.end >= commentClose) {
                at += 4;
                continue;
            }
            output += page.sliced(copied, at - copied);
            tag.start = at;
            tag.end = scan.end;
            tag.openQuote = scan.openQuote;
            rewriteTag(tag, output);
            copied = at = scan.end + 1;
            continue;
        }
        if (at >= commentEnd && page.sliced(at).startsWith(u"<!--")) {
            const qsizetype close = page.indexOf(u"-->", at + 4);
            commentEnd = close < 0 ? page.size() : close + 3;
            commentClose = close < 0 ? page.size() : close;
            at += 4;
            continue;
        }
        if (at >= commentEnd) {
            if (const qsizetype end = rawTextEnd(page, at, lookahead); end > 0) {
                at = end;
                continue;
            }
        }
        ++at;
    }
    output += page.sliced(copied);
    return output;
}

ProbeResult RewriteImgTags::measure(const QString &fileName, const QString &folder)
{
    // Pages name the same few images over and over, and the files do not change during a run.
    const QString path = JoinPath(fileName, folder);
    if (const auto known = m_measured.constFind(path); known != m_measured.cend())
        return *known;
    ProbeResult probe = ProbeImage(fileName, folder);
    if (probe.kind == ImageKind::Jpg && !trustJpegSize(fileName, probe))
        probe = {ImageKind::Unknown, 0, 0};
    m_measured.insert(path, probe);
    return probe;
}

bool RewriteImgTags::askToUpdateSize(QStringView tagText)
{
    Prompter &prompter = m_host.prompter();
    const Answer answer = prompter.ask({AnalysisMessages::updateSizeQuestion(tagText), {}, Buttons::YesNoCancel,
                                        Icon::None, Answer::Yes});
    if (answer == Answer::No)
        return false;
    if (answer == Answer::Cancel) {
        prompter.ask({AnalysisMessages::queryModeOff(), {}, Buttons::Ok, Icon::None, Answer::Ok});
        m_options.setValue(Option::ChkQuerySize, 0);
    }
    return true;
}

void RewriteImgTags::rewriteTag(const ImgTag &tag, QString &output)
{
    const QStringView tagText = tag.text();
    const Attribute *src = tag.exact(u"SRC");
    if (!src)
        src = tag.exact(u"src");
    if (!src)
        src = tag.exact(u"Src");
    if (!src) {
        output += tagText;
        return;
    }
    const auto keepAsItIs = [&] {
        output += tagText;
        m_host.appendLog(AnalysisMessages::tagPair(tagText, tagText.toString()));
    };
    if (tag.openQuote || src->valueEnd == src->valueStart) {
        keepAsItIs();
        return;
    }
    const QStringView srcValue = tag.page.sliced(src->valueStart, src->valueEnd - src->valueStart);
    const auto path = lookupPath(srcValue);
    if (const PathProblem *problem = std::get_if<PathProblem>(&path)) {
        if (*problem == PathProblem::Absolute)
            m_host.appendLog(AnalysisMessages::absolutePath());
        keepAsItIs();
        return;
    }
    const ImagePath &image = std::get<ImagePath>(path);

    const Attribute *width = tag.anyCase(u"WIDTH");
    const Attribute *height = tag.anyCase(u"HEIGHT");
    bool keepSize = width || height;
    QString existingSize;
    if (width && height && height->nameStart < width->nameStart)
        existingSize = tag.withSeparator(height) + tag.withSeparator(width);
    else
        existingSize = tag.withSeparator(width) + tag.withSeparator(height);

    if (m_options.isChecked(Option::ChkQuerySize))
        keepSize = !askToUpdateSize(tagText);

    const Attribute *alt = tag.anyCase(u"ALT");
    const Attribute *border = tag.anyCase(u"BORDER");
    const Attribute *align = tag.anyCase(u"ALIGN");
    const bool force = m_options.isChecked(Option::ChkSizeForce);

    const QString imageFolder = image.folder.isEmpty() ? m_pageFolder : JoinPath(image.folder, m_pageFolder);
    const ProbeResult probe = measure(image.fileName, imageFolder);
    QString size;
    if (probe.kind == ImageKind::Gif || probe.kind == ImageKind::Jpg)
        size = sizeText(probe, m_options.isChecked(Option::ChkDQwh));
    else
        m_host.appendLog(AnalysisMessages::imageNotFound());
    if (keepSize)
        size = existingSize;

    QString newAlt;
    if (force || !alt) {
        if (m_options.value(Option::OptAlt) == 1)
            m_options.setAltAttr(u" ALT=\"" + htmlEscaped(image.fileName) + u'"');
        newAlt = m_options.altAttr();
    }
    const QString newBorder = force || !border ? m_options.borderAttr() : QString();
    const QString newAlign = force || !align ? m_alignAttr : QString();

    QString left = leftOver(tag, {src, width, height}, {alt, border, align});
    if (left == u" ")
        left.clear();

    QString srcOut = srcValue.toString();
    srcOut.replace(QChar(u'"'), QStringLiteral("&quot;"));
    const auto found = [&](const Attribute *a) { return force ? QStringView() : tag.withSeparator(a); };
    QString newTag = u"<IMG SRC=\"" + srcOut + u'"' + size + found(alt) + newAlt + found(border) + newBorder
        + found(align) + newAlign + left + u'>';
    if (m_fitter)
        newTag = m_fitter(newTag);

    output += newTag;
    m_splices.append({tag.start, tag.end + 1 - tag.start, newTag});
    m_host.appendLog(AnalysisMessages::tagPair(tagText, newTag));
}

} // namespace sorvane
