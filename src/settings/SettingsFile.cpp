#include "SettingsFile.h"

#include "core/Translate.h"

#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/ProgramWords.h"
#include "core/FileWriter.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>

namespace sorvane {

namespace {

constexpr int ModeLine = 7;

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString decodeLine(const QByteArray &bytes, bool utf8)
{
    if (utf8)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder("Shift_JIS");
    if (!decoder.isValid()) // a Qt built without ICU: better a lossy text than none
        return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}

QByteArray withoutLineEnd(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The lines the reader knows, the last one also when the file does not end in a
// line break.
QList<QByteArray> readLines(QFile &file)
{
    QList<QByteArray> lines;
    while (lines.size() < SettingsFileLines && !file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.isEmpty())
            break; // a read error ends the file as surely as its end does
        lines.append(withoutLineEnd(line));
    }
    if (!lines.isEmpty() && lines.first().startsWith("\xEF\xBB\xBF"))
        lines.first().remove(0, 3);
    return lines;
}

bool needsEscapes(const QString &text)
{
    return text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
}

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'"':
            out += u"\\\"";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\n':
            out += u"\\n";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// Reads the escaped form from just after its opening quote up to its closing quote.
QString unescaped(QStringView body)
{
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'"')
            break;
        if (c != u'\\' || i + 1 == body.size()) {
            out += c;
            continue;
        }
        const QChar next = body[++i];
        switch (next.unicode()) {
        case u'\\':
        case u'"':
            out += next;
            break;
        case u'r':
            out += u'\r';
            break;
        case u'n':
            out += u'\n';
            break;
        default: // not one of ours: keep it as it stands
            out += c;
            out += next;
            break;
        }
    }
    return out;
}

QString lineText(const QString &line)
{
    return parseSettingsLine(line).textValue();
}

} // namespace

// A text is written between double quotes, its characters unchanged: "Image Collection".
// A text that holds a double quote or a line break cannot stand like that on one line, so it is
// written in the escaped form instead: an E before the opening quote, and inside
//     \"  a double quote      \\  a backslash      \r  a carriage return      \n  a line feed
// while every other character stands as itself. The header
//     <P ALIGN="CENTER">Photos</P>   (line break)   <HR>
// is written as
//     E"<P ALIGN=\"CENTER\">Photos</P>\r\n<HR>"
// Backslashes mean nothing special in the plain form, so folders such as "C:\Web\" read back as
// they are written.
QString settingsTextLine(const QString &text)
{
    if (needsEscapes(text))
        return u"E\"" + escaped(text) + u'"';
    return u'"' + text + u'"';
}

QString settingsLine(const SavedValue &value)
{
    switch (value.form()) {
    case SavedValue::Form::Unset:
        return {};
    case SavedValue::Form::Number:
        return value.textValue();
    case SavedValue::Form::Text:
        break;
    }
    return settingsTextLine(value.textValue());
}

SavedValue parseSettingsLine(const QString &line)
{
    if (line.isEmpty())
        return {};
    if (line.startsWith(u'"')) {
        const qsizetype end = line.indexOf(u'"', 1);
        return SavedValue::text(end < 0 ? line.mid(1) : line.mid(1, end - 1));
    }
    if (line.startsWith(u"E\""))
        return SavedValue::text(unescaped(QStringView(line).mid(2)));

    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (wholeNumber.match(line).hasMatch()) {
        bool ok = false;
        const qint64 number = line.trimmed().toLongLong(&ok);
        if (ok)
            return SavedValue::numberAsRead(number, line);
    }
    return SavedValue::text(line);
}

QString decodeLocalText(const QByteArray &bytes)
{
    return decodeLine(bytes, isValidUtf8(bytes));
}

QString settingsFileTooLarge(qint64 size)
{
    return translate("SettingsFile", "%1 バイトあります。設定ファイルとして読むのは 1 MB（%2 バイト）までです。")
        .arg(QLocale::c().toString(size), QLocale::c().toString(MaxSettingsFileBytes));
}

Result<SettingsFileStrings> ReadSettingsFile(const QString &path, QString &settingsMode, SavedOptions &record)
{
    // A named pipe or a device would hold the program on its first read.
    if (const FileKind kind = fileKindAt(path); kind != FileKind::Regular && kind != FileKind::Missing)
        return Unexpected(translate("SettingsFile", "%1です。").arg(fileKindWords(kind)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unexpected(file.errorString());
    // Lines are read whole, so a huge file, sparse or not, would be held in memory several times.
    if (file.size() > MaxSettingsFileBytes)
        return Unexpected(settingsFileTooLarge(file.size()));
    const QList<QByteArray> raw = readLines(file);
    file.close();

    const bool utf8 = isValidUtf8(raw.join('\n'));
    QStringList lines;
    for (const QByteArray &line : raw)
        lines.append(decodeLine(line, utf8));

    if (lines.size() >= ModeLine)
        settingsMode = lineText(lines.at(ModeLine - 1));
    for (const OptionInfo &info : optionTable()) {
        if (isSavedOption(info.id) && info.settingsLine <= lines.size())
            record[info.id] = parseSettingsLine(lines.at(info.settingsLine - 1));
    }

    if (lines.size() < RequiredSettingsLines)
        return Unexpected(translate("SettingsFile", "%1行しかありません。").arg(lines.size()));
    return SettingsFileStrings{lineText(lines.at(0)), lineText(lines.at(1)), lineText(lines.at(2)),
                               lineText(lines.at(3)), lineText(lines.at(4)), lineText(lines.at(5))};
}

QString settingsFilePath(const SettingsPlace &place)
{
    if (place.programDirWritable)
        return JoinPath(ProgramWords::SettingsFileName, place.programDir);
    // A relative XDG_CONFIG_HOME is to be ignored, as the XDG base directories rule says.
    const QString config = !place.xdgConfigHome.isEmpty() && QDir::isAbsolutePath(place.xdgConfigHome)
        ? place.xdgConfigHome
        : JoinPath(QStringLiteral(".config"), place.homeDir);
    return JoinPath(ProgramWords::SettingsFileName, JoinPath(QStringLiteral("sorvane"), config));
}

QString settingsFilePath(const QString &programDir)
{
    // Qt gives its folders with "/"; the path is shown and joined in the system's own spelling.
    return settingsFilePath({QDir::toNativeSeparators(programDir), QFileInfo(programDir).isWritable(),
                             qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::toNativeSeparators(QDir::homePath())});
}

Status WriteSettingsFile(const QString &path, const ProgramStrings &strings, const SavedOptions &record)
{
    QStringList lines{settingsTextLine(strings.EditorPath),     settingsTextLine(strings.StartDir),
                      settingsTextLine(strings.StartDirMode),   settingsTextLine(strings.StartFilter),
                      settingsTextLine(strings.AnalysisOutDir), settingsTextLine(strings.ReplaceInPlace),
                      settingsTextLine(strings.SettingsMode)};
    for (const OptionInfo &info : optionTable()) {
        if (isSavedOption(info.id))
            lines.append(settingsLine(record[info.id]));
    }
    Q_ASSERT(lines.size() == SettingsFileLines);

    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + u"\r\n";
    return writeFileWhole({path, text.toUtf8(), std::nullopt, false});
}

} // namespace sorvane
