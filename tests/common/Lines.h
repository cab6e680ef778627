#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

// Expected texts are written a line at a time; the lines are joined by CR LF, with none after
// the last, so a text that ends in a line break ends in an empty line here.
inline QString crlfLines(std::initializer_list<const char16_t *> lines)
{
    QString text;
    bool first = true;
    for (const char16_t *line : lines) {
        if (!first)
            text += u"\r\n";
        text += QString::fromUtf16(line);
        first = false;
    }
    return text;
}

// Literal texts as a list, written in UTF-16 (u"…") or UTF-8.
inline QStringList textList(std::initializer_list<const char16_t *> texts)
{
    QStringList list;
    for (const char16_t *text : texts)
        list.append(QString::fromUtf16(text));
    return list;
}

inline QStringList textList(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// A file of lines as the program writes its settings: each line in UTF-8 and ended by CR LF.
inline QByteArray crlfFile(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}
