#pragma once

// The page diff as it was made from the whole page, every line at once: what the diff made as
// the tags come must give byte for byte.

#include "analyze/PageDiff.h"
#include "analyze/RewriteImgTags.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace sorvane::reference {

constexpr qsizetype Context = 3;

inline std::vector<qsizetype> lineStarts(QStringView text)
{
    std::vector<qsizetype> starts{0};
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
        starts.push_back(at + 1);
    if (starts.back() == text.size() && starts.size() > 1)
        starts.pop_back();
    return starts;
}

inline qsizetype lineOf(const std::vector<qsizetype> &starts, qsizetype position)
{
    return qsizetype(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
}

struct Change {
    qsizetype first = 0;
    qsizetype last = 0;
    QString replacement;
};

inline QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        lines.append(text.sliced(from, at + 1 - from));
        from = at + 1;
    }
    if (from < text.size())
        lines.append(text.sliced(from));
    return lines;
}

inline void appendLine(QByteArray &out, char mark, QStringView line)
{
    out += mark;
    out += line.toUtf8();
    if (!line.endsWith(u'\n'))
        out += "\n\\ No newline at end of file\n";
}

inline QString range(qsizetype start, qsizetype count)
{
    const qsizetype first = count == 0 ? start : start + 1;
    return count == 1 ? QString::number(first) : QString::number(first) + u',' + QString::number(count);
}

inline QByteArray wholePageDiff(const QString &path, const QString &before, const QString &ending, const QString &lineBreak,
                    const QList<TagSplice> &splices)
{
    std::vector<const TagSplice *> changing;
    for (const TagSplice &splice : splices) {
        if (QStringView(before).sliced(splice.sourceStart, splice.sourceLength) != splice.newTag)
            changing.push_back(&splice);
    }
    // A page without its last line break gets one when written, whatever else changes.
    if (changing.empty() && !ending.isEmpty())
        return {};

    const QString old = before + ending;
    const std::vector<qsizetype> starts = lineStarts(old);
    const qsizetype lineCount = old.isEmpty() ? 0 : qsizetype(starts.size());
    const auto lineEnd = [&](qsizetype line) { return line + 1 < lineCount ? starts[size_t(line + 1)] : old.size(); };

    // Splices on one line or on lines next to each other make one change of whole lines, as
    // diff shows them: the old lines, then the new.
    std::vector<Change> changes;
    for (size_t i = 0; i < changing.size();) {
        Change change;
        change.first = change.last = lineOf(starts, changing[i]->sourceStart);
        qsizetype copied = starts[size_t(change.first)];
        for (; i < changing.size() && lineOf(starts, changing[i]->sourceStart) <= change.last + 1; ++i) {
            const TagSplice &s = *changing[i];
            change.replacement += QStringView(old).sliced(copied, s.sourceStart - copied) + s.newTag;
            copied = s.sourceStart + s.sourceLength;
            change.last = std::max(change.last, lineOf(starts, std::max(s.sourceStart, copied - 1)));
        }
        change.replacement += QStringView(old).sliced(copied, lineEnd(change.last) - copied);
        changes.push_back(std::move(change));
    }
    // A written page always ends with a line break.
    if (ending.isEmpty() && lineCount == 0) {
        changes.push_back({0, -1, lineBreak});
    } else if (ending.isEmpty()) {
        if (!changes.empty() && changes.back().last >= lineCount - 2) {
            Change &last = changes.back();
            last.replacement += QStringView(old).sliced(lineEnd(last.last)) + lineBreak;
            last.last = lineCount - 1;
        } else {
            changes.push_back({lineCount - 1, lineCount - 1, old.sliced(starts.back()) + lineBreak});
        }
    }

    QByteArray out = "--- " + diffHeaderPath("a/" + path.toUtf8()) + "\n+++ " + diffHeaderPath("b/" + path.toUtf8()) + '\n';
    const auto oldLine = [&](qsizetype line) { return QStringView(old).sliced(starts[size_t(line)], lineEnd(line) - starts[size_t(line)]); };
    qsizetype shift = 0; // new line number minus old line number before the hunk
    for (size_t i = 0; i < changes.size();) {
        // Changes whose contexts meet make one hunk.
        size_t j = i + 1;
        while (j < changes.size() && changes[j].first - changes[j - 1].last - 1 <= 2 * Context)
            ++j;
        const qsizetype from = std::max<qsizetype>(0, changes[i].first - Context);
        const qsizetype to = std::min(lineCount - 1, changes[j - 1].last + Context);
        QByteArray body;
        qsizetype oldCount = 0;
        qsizetype newCount = 0;
        qsizetype line = from;
        for (size_t k = i; k < j; ++k) {
            for (; line < changes[k].first; ++line, ++oldCount, ++newCount)
                appendLine(body, ' ', oldLine(line));
            for (; line <= changes[k].last; ++line, ++oldCount)
                appendLine(body, '-', oldLine(line));
            for (const QString &added : splitLines(changes[k].replacement)) {
                appendLine(body, '+', added);
                ++newCount;
            }
        }
        for (; line <= to; ++line, ++oldCount, ++newCount)
            appendLine(body, ' ', oldLine(line));
        out += "@@ -" + range(from, oldCount).toUtf8() + " +" + range(from + shift, newCount).toUtf8() + " @@\n" + body;
        shift += newCount - oldCount;
        i = j;
    }
    return out;
}

} // namespace sorvane::reference
