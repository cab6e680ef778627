#include "KeptMarkup.h"

#include "ImgTagScanner.h"

#include <QList>

#include <algorithm>
#include <map>
#include <utility>

namespace sorvane {

namespace {

using Attribute = std::pair<QString, QString>; // name, value

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Upper case only when every letter of every name is; "Src" or a mix of names is lower.
bool namesInUpperCase(QStringView page, const ScannedTag &tag)
{
    bool letter = false;
    for (const TagAttribute &a : tag.attributes) {
        for (const QChar c : a.name(page)) {
            if (c >= u'a' && c <= u'z')
                return false;
            letter = letter || (c >= u'A' && c <= u'Z');
        }
    }
    return letter;
}

// The quotes of the tag's first value; none when that one has none; '"' when there is no value.
QChar tagQuote(const ScannedTag &tag)
{
    for (const TagAttribute &a : tag.attributes) {
        if (a.end > a.nameEnd)
            return a.quote;
    }
    return u'"';
}

qsizetype indexOf(QStringView page, const ScannedTag &tag, QStringView name)
{
    for (qsizetype i = 0; i < tag.attributes.size(); ++i) {
        if (tag.attributes[i].name(page).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The edit as attributes: values written over, and attributes added after an attribute (-1:
// after the tag's name).
struct Plan {
    std::map<qsizetype, QString> newValues;
    std::map<qsizetype, QList<Attribute>> added;
};

Plan planOf(QStringView page, const ScannedTag &tag, const KeptMarkupEdit &edit)
{
    const bool upper = namesInUpperCase(page, tag);
    const auto named = [&](const char16_t *lower) {
        const QString name = QString::fromUtf16(lower);
        return upper ? name.toUpper() : name;
    };
    Plan plan;
    qsizetype width = indexOf(page, tag, u"width");
    qsizetype height = indexOf(page, tag, u"height");
    qsizetype anchor = indexOf(page, tag, u"src");
    if (anchor < 0)
        anchor = indexOf(page, tag, u"srcset");
    if (anchor < 0)
        anchor = tag.attributes.size() - 1;
    qsizetype last = std::max(width, height);
    if (edit.size) {
        const QString w = QString::number(edit.size->width);
        const QString h = QString::number(edit.size->height);
        if (width >= 0)
            plan.newValues[width] = w;
        if (height >= 0)
            plan.newValues[height] = h;
        if (width < 0 && height < 0) {
            plan.added[anchor] = {{named(u"width"), w}, {named(u"height"), h}};
            last = anchor;
        } else if (width < 0) {
            plan.added[height] = {{named(u"width"), w}};
        } else if (height < 0) {
            plan.added[width] = {{named(u"height"), h}};
        }
    }
    if (edit.lazy && last >= -1) {
        plan.added[last].append({named(u"loading"), QStringLiteral("lazy")});
        if (indexOf(page, tag, u"decoding") < 0)
            plan.added[last].append({named(u"decoding"), QStringLiteral("async")});
    }
    return plan;
}

} // namespace

QString keptMarkupTag(QStringView page, const ScannedTag &tag, const KeptMarkupEdit &edit)
{
    const Plan plan = planOf(page, tag, edit);
    const QChar quote = tagQuote(tag);
    const QString q = quote.isNull() ? QString() : QString(quote);

    // The pieces in page order: a value written over is a span replaced, an attribute added an
    // insertion at the end of the one before it.
    struct Piece {
        qsizetype from;
        qsizetype to;
        QString text;
    };
    QList<Piece> pieces;
    for (const auto &[index, value] : plan.newValues) {
        const TagAttribute &a = tag.attributes[index];
        if (a.end > a.nameEnd)
            pieces.append({a.valueStart, a.valueEnd, value});
        else
            pieces.append({a.nameEnd, a.nameEnd, u'=' + q + value + q});
    }
    for (const auto &[index, attributes] : plan.added) {
        const qsizetype at = index < 0 ? tag.start + 4 : tag.attributes[index].end;
        QString text;
        for (const auto &[name, value] : attributes)
            text += u' ' + name + u'=' + q + value + q;
        // What follows must not run into the last value: a blank before it, unless it is the
        // tag's end, or a slash after a quote.
        const QChar next = page[at];
        if (!isHtmlSpace(next) && next != u'>' && !(next == u'/' && !quote.isNull()))
            text += u' ';
        pieces.append({at, at, text});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.from < b.from; });

    QString out;
    qsizetype copied = tag.start;
    for (const Piece &piece : pieces) {
        out += page.sliced(copied, piece.from - copied);
        out += piece.text;
        copied = piece.to;
    }
    out += page.sliced(copied, tag.end + 1 - copied);
    return out;
}

bool keptMarkupReadsAsBuilt(QStringView page, const ScannedTag &tag, const KeptMarkupEdit &edit,
                            const QString &newTag)
{
    const Plan plan = planOf(page, tag, edit);
    QList<Attribute> expected;
    if (const auto added = plan.added.find(-1); added != plan.added.end())
        expected += added->second;
    for (qsizetype i = 0; i < tag.attributes.size(); ++i) {
        const TagAttribute &a = tag.attributes[i];
        const auto newValue = plan.newValues.find(i);
        expected.append({a.name(page).toString(),
                         newValue != plan.newValues.end() ? newValue->second : a.value(page).toString()});
        if (const auto added = plan.added.find(i); added != plan.added.end())
            expected += added->second;
    }

    // A <source> is read back as its own kind of tag.
    ImgTagScanner scanner(newTag, ImgTagScanner::Report::ImgBaseAndSource);
    ScannedTag again;
    if (!scanner.next(again) || again.kind != tag.kind || again.start != 0 || again.end != newTag.size() - 1
        || again.openQuote || again.attributes.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const TagAttribute &a = again.attributes[i];
        if (a.name(newTag) != expected[i].first || a.value(newTag) != expected[i].second)
            return false;
    }
    return true;
}

} // namespace sorvane
