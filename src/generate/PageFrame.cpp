/*
 * Supplies the fixed HTML around the images: head and body start, table, row and cell tags, and
 * the page end. The cell functions keep no state; they work out from an image's position among the
 * written ones which tags are due, so positions must run from 0 without gaps. The caller writes
 * the first table's opening tag itself, and PageEnd() closes whatever the last cell left open.
 */
#include "PageFrame.h"

namespace sorvane {

namespace {

constexpr char16_t RowIndent[] = u"    ";

QString attribute(const char16_t *name, const QString &value)
{
    return u' ' + QString::fromUtf16(name) + u"=\"" + value + u'"';
}

QString rowAndTableClose()
{
    // Starts with a line break because CellEnd() leaves the line open after a cell in mid-row.
    return u"\r\n" + QString::fromUtf16(RowIndent) + u"</TR>\r\n</TABLE>\r\n";
}

} // namespace

QString PageStart(const QString &title, const QString &viewerScript, const QString &backgroundImage,
                  const QString &header)
{
    QString body = QStringLiteral("<BODY");
    if (!backgroundImage.isEmpty())
        body += attribute(u"BACKGROUND", backgroundImage);
    return u"<HTML>\r\n<HEAD>\r\n<TITLE>\r\n" + title + u"\r\n</TITLE>\r\n\r\n" + viewerScript
        + u"</HEAD>\r\n\r\n" + body + u">\r\n\r\n" + header + u"\r\n\r\n";
}

QString TableOpenTag(const QString &border, const QString &cellPadding, const QString &cellSpacing)
{
    return u"<TABLE" + attribute(u"BORDER", border) + attribute(u"CELLPADDING", cellPadding)
        + attribute(u"CELLSPACING", cellSpacing) + u">\r\n";
}

QString RowOpenTag(bool withAlign, int alignIndex)
{
    if (!withAlign)
        return QStringLiteral("<TR>");
    const char16_t *word = alignIndex == 0 ? u"LEFT" : alignIndex == 2 ? u"RIGHT" : u"CENTER";
    return u"<TR" + attribute(u"ALIGN", QString::fromUtf16(word)) + u'>';
}

QString CellStart(int d, const TableLayout &table)
{
    QString text;
    // With 3 per row and a split at 6, image 6 opens a new table and a new row, image 3 only a
    // row. Image 0 is left out, as its table is already open.
    if (table.split && d != 0 && d % table.splitInterval == 0)
        text += table.tableOpenTag;
    if (d % table.rowImages == 0)
        text += RowIndent + table.rowOpenTag;
    return text + u"<TD>\r\n" + CellIndent;
}

QString CellEnd(int d, const TableLayout &table)
{
    QString text = CellIndent + QStringLiteral("</TD>");
    if ((d + 1) % table.rowImages == 0)
        text += u"\r\n" + QString::fromUtf16(RowIndent) + u"</TR>\r\n";
    // Counts the image just ended: at a split of 6, image 5 gives 6 % 6 = 0 and closes the table,
    // after its row.
    if (table.split && (d + 1) % table.splitInterval == 0)
        text += u"</TABLE>\r\n";
    return text;
}

QString PageEnd(int m, const std::optional<TableLayout> &table, const QString &footer)
{
    QString text;
    if (!table) {
        text = u"\r\n" + footer;
    } else {
        const bool rowOpen = m % table->rowImages != 0;
        // With 3 per row and a split at 6, 6 images leave nothing open, 4 leave row and table
        // open, and 3 only the table. For 0 images the remainder is 0 too, but the table opened at
        // the start still needs closing, hence the test for m > 0.
        const bool tableClosed = table->split && m > 0 && m % table->splitInterval == 0;
        if (tableClosed)
            text = u"\r\n" + footer;
        else if (rowOpen && table->split)
            text = rowAndTableClose() + u"\r\n" + footer;
        else if (rowOpen)
            text = rowAndTableClose() + footer;
        else
            text = u"</TABLE>\r\n" + footer;
    }
    return text + u"\r\n\r\n</BODY>\r\n</HTML>";
}

} // namespace sorvane
