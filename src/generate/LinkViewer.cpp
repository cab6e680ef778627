#include "LinkViewer.h"

#include "core/HtmlText.h"

#include <QStringList>

namespace sorvane {

namespace {

// A character that cannot stand raw in a script string: a line break ends the string, and
// control characters would not survive the attribute the string stands in.
bool needsScriptEscape(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}

QString unicodeEscape(QChar c)
{
    return u"\\u" + QString::number(c.unicode(), 16).rightJustified(4, u'0');
}

// A text as it may stand between apostrophes in a script string.
QString scriptStringEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (needsScriptEscape(c)) {
            out += unicodeEscape(c);
            continue;
        }
        if (c == u'\\' || c == u'\'')
            out += u'\\';
        out += c;
    }
    return out;
}

// An option text as it may stand between double quotes in the viewer script: what the script
// then writes into the viewer page is the text as typed. "</" is broken so that no text can end
// the script block.
QString scriptLiteralEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (needsScriptEscape(c)) {
            out += unicodeEscape(c);
            continue;
        }
        if (c == u'\\' || c == u'"' || (c == u'/' && i > 0 && text.at(i - 1) == u'<'))
            out += u'\\';
        out += c;
    }
    return out;
}

// A name as the value of an attribute: HTML-escaped, and control characters as character
// references, since the parser would fold a raw carriage return into a line feed.
QString attributeEscaped(const QString &text)
{
    QString out;
    for (QChar c : htmlEscaped(text)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += u"&#" + QString::number(c.unicode()) + u';';
        else
            out += c;
    }
    return out;
}

// The extensions of each kind, in the order they are searched: ".gif" is GIF's and ".jpg"
// JPG's as always, and every other kind has its own the same way. A longer extension that holds a
// shorter one (".svgz", ".svg") comes first, so that it is replaced whole.
QStringList kindExtensions(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Gif:
        return {QStringLiteral(".gif")};
    case ImageKind::Png:
        return {QStringLiteral(".png"), QStringLiteral(".apng")};
    case ImageKind::Webp:
        return {QStringLiteral(".webp")};
    case ImageKind::Avif:
        return {QStringLiteral(".avif")};
    case ImageKind::Heic:
        return {QStringLiteral(".heic"), QStringLiteral(".heif")};
    case ImageKind::Jxl:
        return {QStringLiteral(".jxl")};
    case ImageKind::Svg:
        return {QStringLiteral(".svgz"), QStringLiteral(".svg")};
    case ImageKind::Bmp:
        return {QStringLiteral(".bmp")};
    case ImageKind::Ico:
        return {QStringLiteral(".ico")};
    case ImageKind::Jpg:
    case ImageKind::Unknown:
    case ImageKind::EmptyFile:
        break;
    }
    return {QStringLiteral(".jpg"), QStringLiteral(".jpeg")};
}

QString replacedAt(const QString &fileName, qsizetype at, qsizetype length, const QString &linkExtension)
{
    return fileName.left(at) + linkExtension + fileName.mid(at + length);
}

// Names that carry their extension in another case (".JPG", ".jpeg") still get the link's one;
// a name whose content is of another kind than its extension says (found so with the option for
// all formats) has the image extension it ends with replaced.
QString replaceExtensionAnyCase(const QString &fileName, const QStringList &searched, const QString &linkExtension)
{
    for (const QString &extension : searched) {
        const qsizetype at = fileName.indexOf(extension, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return replacedAt(fileName, at, extension.size(), linkExtension);
    }
    for (const ImageKind kind : {ImageKind::Gif, ImageKind::Jpg, ImageKind::Png, ImageKind::Webp, ImageKind::Avif,
                                 ImageKind::Heic, ImageKind::Jxl, ImageKind::Svg, ImageKind::Bmp, ImageKind::Ico}) {
        for (const QString &extension : kindExtensions(kind)) {
            if (fileName.endsWith(extension, Qt::CaseInsensitive))
                return replacedAt(fileName, fileName.size() - extension.size(), extension.size(), linkExtension);
        }
    }
    return fileName + linkExtension;
}

// W(x) of the viewer script: one write call of a literal piece.
QString write(const QString &piece)
{
    return u"        write(\"" + piece + u"\");";
}

} // namespace

int SelectedLinkFileMode(const OptionSet &options)
{
    const int mode = options.value(Option::OptLinkFile);
    return mode >= 0 && mode <= 3 ? mode : 0;
}

std::optional<QString> LinkExtension(int linkFileMode, const QString &linkExtText)
{
    switch (linkFileMode) {
    case 1:
        return QStringLiteral(".jpg");
    case 2:
        return QStringLiteral(".gif");
    case 3:
        return u'.' + linkExtText;
    default:
        return std::nullopt;
    }
}

QString LinkTarget(const QString &fileName, ImageKind kind, const std::optional<QString> &linkExtension)
{
    if (!linkExtension)
        return fileName;
    const QStringList searched = kindExtensions(kind);
    const qsizetype at = fileName.indexOf(searched.first());
    if (at < 0)
        return replaceExtensionAnyCase(fileName, searched, *linkExtension);
    return replacedAt(fileName, at, searched.first().size(), *linkExtension);
}

QString LinkOpenLine(const QString &linkDirPrefix, const QString &linkTarget)
{
    return u"<A HREF=\"" + linkDirPrefix + htmlEscaped(urlPathEscaped(linkTarget)) + u"\">\r\n";
}

QString LinkCloseLine()
{
    return QStringLiteral("</A>\r\n");
}

QString ViewerButton(const QString &linkTarget, const QString &caption)
{
    const QString start = QStringLiteral("<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"");
    const QString end = QStringLiteral(")\"></FORM>\r\n");
    if (caption.isEmpty())
        return start + attributeEscaped(linkTarget) + u"\" onClick=\"ImgView(this.value" + end;
    return start + caption + u"\" onClick=\"ImgView('" + attributeEscaped(scriptStringEscaped(linkTarget)) + u'\''
        + end;
}

QString ViewerScript(const QString &backgroundImage, const QString &border, const QString &cellPadding,
                     const QString &cellSpacing, const QString &linkDirPrefix)
{
    const QStringList lines{
        QString(),
        QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">"),
        QString(),
        QString(),
        QStringLiteral("<!--"),
        QStringLiteral("function ImgView(filename) {"),
        // The name goes into the viewer page as text and as a URL, escaped for each.
        QStringLiteral(R"js(    var viewName = String(filename).replace(/&/g, "&amp;").replace(/</g, "&lt;"))js"
                       R"js(.replace(/>/g, "&gt;").replace(/"/g, "&quot;");)js"),
        QStringLiteral(R"js(    var viewSrc = String(filename).replace(/[%#?\\\x00-\x1f\x7f-\x9f]/g, encodeURIComponent))js"
                       R"js(.replace(/&/g, "&amp;").replace(/"/g, "&quot;");)js"),
        QStringLiteral("    with(document){"),
        QStringLiteral("        open();"),
        write(QStringLiteral("\\n<HTML>\\n\\n")),
        QStringLiteral("        write(\"<HEAD>\\n<TITLE>\" + viewName + \"</TITLE>\\n</HEAD>\\n\\n\");"),
        u"        write(\"<BODY BACKGROUND=\\\"" + scriptLiteralEscaped(backgroundImage) + u"\\\">\\n\\n\");",
        write(QStringLiteral("<CENTER>\\n")),
        u"        write(\"<TABLE BORDER=\\\"" + scriptLiteralEscaped(border) + u"\\\" CELLPADDING=\\\""
            + scriptLiteralEscaped(cellPadding) + u"\\\" CELLSPACING=\\\"" + scriptLiteralEscaped(cellSpacing) + u"\\\">\\n\");",
        QStringLiteral("        write(\"<TR ALIGN=\\\"CENTER\\\"><TD>\\n\");"),
        u"        write(\"<IMG SRC=\\\"" + scriptLiteralEscaped(linkDirPrefix)
            + u"\" + viewSrc + \"\\\" BORDER=\\\"0\\\"><BR>\\n\");",
        write(QStringLiteral("</TD></TR>\\n")),
        write(QStringLiteral("</TABLE>\\n<P>\\n")),
        QStringLiteral("        write(\"<FORM METHOD=\\\"get\\\" ACTION=\" + location + \">\\n\");"),
        QStringLiteral("        write(\"<INPUT TYPE =\\\"submit\\\" VALUE=\\\"    O K    \\\">\\n\");"),
        write(QStringLiteral("</FORM>\\n</CENTER>\\n</BODY>\\n</HTML>\\n")),
        QStringLiteral("        close();"),
        QStringLiteral("    }"),
        QStringLiteral("}"),
        QStringLiteral("//-->"),
        QString(),
        QStringLiteral("</SCRIPT>"),
        QString(),
    };
    QString script;
    for (const QString &line : lines)
        script += line + u"\r\n";
    return script;
}

} // namespace sorvane
