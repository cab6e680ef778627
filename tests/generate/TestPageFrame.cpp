/*
 * Checks the HTML that a generated page puts around its images: the page start, the table and row
 * tags, the cells and the page end. Qt Test calls a slot ending in _data first to fill a table of
 * rows, then runs its namesake once per row, which reads the columns by name and compares whole
 * strings, so line breaks and indents count too. The table test needs a fixed order: the table's
 * open tag, then cell start, image line and cell end for each index, and last the page end with
 * the image count.
 */
#include "common/Lines.h"

#include "generate/PageFrame.h"

#include <QtTest>

using namespace sorvane;

// Lets a TableLayout be stored in a test data column. The macro specializes a Qt template, so it
// has to stand at global scope with the qualified type name.
Q_DECLARE_METATYPE(sorvane::TableLayout)

class TestPageFrame : public QObject
{
    Q_OBJECT

private slots:
    void pageStart_data();
    void pageStart();
    void tags_data();
    void tags();
    void tableLayout_data();
    void tableLayout();
    void pageEndWithoutTable();
};

void TestPageFrame::pageStart_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("expected");

    // Empty texts keep their places: the title still takes a line of its own, while BODY loses its
    // BACKGROUND attribute altogether.
    QTest::newRow("everything empty") << QString() << QString() << QString() << QString()
                                      << crlfLines({u"<HTML>", u"<HEAD>", u"<TITLE>", u"", u"</TITLE>", u"",
                                                    u"</HEAD>", u"", u"<BODY>", u"", u"", u"", u""});
    // The header goes in as given, so the CRLF inside it shows up here as two list items, <H1> and
    // <HR>.
    QTest::newRow("title, background, header with its own lines")
        << QStringLiteral("旅の写真") << QString() << QStringLiteral("bg.gif") << QStringLiteral("<H1>旅</H1>\r\n<HR>")
        << crlfLines({u"<HTML>", u"<HEAD>", u"<TITLE>", u"旅の写真", u"</TITLE>", u"", u"</HEAD>", u"",
                      u"<BODY BACKGROUND=\"bg.gif\">", u"", u"<H1>旅</H1>", u"<HR>", u"", u""});
    // The script is inserted directly before </HEAD> with nothing added around it. Its leading
    // CRLF makes the second blank line after </TITLE>, and its closing pair makes the blank line
    // before </HEAD>.
    QTest::newRow("script goes between title and head end")
        << QStringLiteral("T") << QStringLiteral("\r\n<SCRIPT>\r\n</SCRIPT>\r\n\r\n") << QString() << QString()
        << crlfLines({u"<HTML>", u"<HEAD>", u"<TITLE>", u"T", u"</TITLE>", u"", u"", u"<SCRIPT>", u"</SCRIPT>", u"",
                      u"</HEAD>", u"", u"<BODY>", u"", u"", u"", u""});
}

void TestPageFrame::pageStart()
{
    QFETCH(QString, title);
    QFETCH(QString, script);
    QFETCH(QString, background);
    QFETCH(QString, header);
    QFETCH(QString, expected);
    QCOMPARE(PageStart(title, script, background, header), expected);
}

void TestPageFrame::tags_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // An empty text still gives an attribute with an empty value, and "1.5" is not turned into a
    // whole number. This tag brings its own CRLF; the row tags below don't, because the first <TD>
    // follows on the same line.
    QTest::newRow("table tag takes the texts as typed")
        << TableOpenTag(QStringLiteral("5"), QStringLiteral(""), QStringLiteral("1.5"))
        << QStringLiteral("<TABLE BORDER=\"5\" CELLPADDING=\"\" CELLSPACING=\"1.5\">\r\n");
    QTest::newRow("row left") << RowOpenTag(true, 0) << QStringLiteral("<TR ALIGN=\"LEFT\">");
    QTest::newRow("row center") << RowOpenTag(true, 1) << QStringLiteral("<TR ALIGN=\"CENTER\">");
    QTest::newRow("row right") << RowOpenTag(true, 2) << QStringLiteral("<TR ALIGN=\"RIGHT\">");
    // An index of -1 falls back to CENTER, the same result as index 1.
    QTest::newRow("row with no button chosen") << RowOpenTag(true, -1) << QStringLiteral("<TR ALIGN=\"CENTER\">");
    // With the flag off the index is ignored: 2 would otherwise give RIGHT.
    QTest::newRow("row without align") << RowOpenTag(false, 2) << QStringLiteral("<TR>");
}

void TestPageFrame::tags()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

namespace {

// Builds a layout for the rows below. An interval of 0 turns splitting off, and the field then
// holds 1, so no layout made here carries an interval of zero.
TableLayout layout(int rowImages, int splitInterval, const QString &rowTag = QStringLiteral("<TR ALIGN=\"CENTER\">"))
{
    TableLayout table;
    table.rowImages = rowImages;
    table.split = splitInterval > 0;
    table.splitInterval = splitInterval > 0 ? splitInterval : 1;
    table.tableOpenTag = QStringLiteral("<TABLE>\r\n");
    table.rowOpenTag = rowTag;
    return table;
}

} // namespace

// The whole table part of a page: the run's table start, each image's cell around a stand-in
// line "I<d>", and the page end with a footer.
void TestPageFrame::tableLayout_data()
{
    QTest::addColumn<TableLayout>("table");
    QTest::addColumn<int>("images");
    QTest::addColumn<QString>("expected");

    // Indexes 0-2 and 3-5 fill two rows and 6 starts a third. CellEnd gets the index but not the
    // total, so it can't know that 6 is the last; PageEnd gets the count and has to close the row,
    // as 7 % 3 leaves 1.
    QTest::newRow("3 a row, 7 images: the last row is closed by the page end")
        << layout(3, 0) << 7
        << crlfLines({u"<TABLE>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I0", u"        </TD><TD>", u"        I1",
                      u"        </TD><TD>", u"        I2", u"        </TD>", u"    </TR>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I3", u"        </TD><TD>", u"        I4",
                      u"        </TD><TD>", u"        I5", u"        </TD>", u"    </TR>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I6", u"        </TD>", u"    </TR>",
                      u"</TABLE>", u"FOOT", u"", u"</BODY>", u"</HTML>"});
    // 3 % 3 is 0, so the row is already complete and the page end must add only </TABLE>, not a
    // second </TR>.
    QTest::newRow("3 a row, 3 images: a full last row")
        << layout(3, 0) << 3
        << crlfLines({u"<TABLE>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I0", u"        </TD><TD>", u"        I1",
                      u"        </TD><TD>", u"        I2", u"        </TD>", u"    </TR>",
                      u"</TABLE>", u"FOOT", u"", u"</BODY>", u"</HTML>"});
    QTest::newRow("no image written") << layout(3, 0) << 0
                                      << crlfLines({u"<TABLE>", u"</TABLE>", u"FOOT", u"", u"</BODY>", u"</HTML>"});
    // 0 is a multiple of the interval too, yet no cell has closed the table. The page end must
    // still write </TABLE> here, unlike the case of 6 images split every 3.
    QTest::newRow("no image written, split") << layout(3, 3) << 0
                                             << crlfLines({u"<TABLE>", u"</TABLE>", u"FOOT", u"", u"</BODY>", u"</HTML>"});
    // Index 5 completes the first table and index 6 opens the next. In these rows the footer gets
    // a blank line before it once the count has reached the interval, as 7 has reached 6.
    QTest::newRow("3 a row, split every 6, 7 images: a second table for the last one")
        << layout(3, 6) << 7
        << crlfLines({u"<TABLE>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I0", u"        </TD><TD>", u"        I1",
                      u"        </TD><TD>", u"        I2", u"        </TD>", u"    </TR>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I3", u"        </TD><TD>", u"        I4",
                      u"        </TD><TD>", u"        I5", u"        </TD>", u"    </TR>",
                      u"</TABLE>",
                      u"<TABLE>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I6", u"        </TD>", u"    </TR>",
                      u"</TABLE>", u"", u"FOOT", u"", u"</BODY>", u"</HTML>"});
    // 6 % 3 is 0, so the cell end of index 5 has closed the second table and the page end adds no
    // </TABLE>. No empty third table appears either, because a new table is opened by the cell
    // start of the next image.
    QTest::newRow("3 a row, split every 3, 6 images: the last cell closed the table")
        << layout(3, 3) << 6
        << crlfLines({u"<TABLE>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I0", u"        </TD><TD>", u"        I1",
                      u"        </TD><TD>", u"        I2", u"        </TD>", u"    </TR>",
                      u"</TABLE>",
                      u"<TABLE>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I3", u"        </TD><TD>", u"        I4",
                      u"        </TD><TD>", u"        I5", u"        </TD>", u"    </TR>",
                      u"</TABLE>", u"", u"FOOT", u"", u"</BODY>", u"</HTML>"});
    // The row is full but 3 is below the interval of 6, so the page end still owes </TABLE>, and
    // the footer has no blank line before it.
    QTest::newRow("3 a row, split every 6, 3 images: a full row in an open table")
        << layout(3, 6) << 3
        << crlfLines({u"<TABLE>",
                      u"    <TR ALIGN=\"CENTER\"><TD>", u"        I0", u"        </TD><TD>", u"        I1",
                      u"        </TD><TD>", u"        I2", u"        </TD>", u"    </TR>",
                      u"</TABLE>", u"FOOT", u"", u"</BODY>", u"</HTML>"});
    // Row positions count from the first image of the page, not from the start of each table.
    // Index 2 ends a table with its row half full, so </TABLE> follows </TD> directly; index 3 is
    // the second cell of that row (3 % 2 is 1) and starts the new table with a bare <TD>.
    QTest::newRow("2 a row, split every 3, 5 images: tables end inside a row")
        << layout(2, 3, QStringLiteral("<TR>")) << 5
        << crlfLines({u"<TABLE>",
                      u"    <TR><TD>", u"        I0", u"        </TD><TD>", u"        I1", u"        </TD>",
                      u"    </TR>",
                      u"    <TR><TD>", u"        I2", u"        </TD></TABLE>",
                      u"<TABLE>",
                      u"<TD>", u"        I3", u"        </TD>", u"    </TR>",
                      u"    <TR><TD>", u"        I4", u"        </TD>", u"    </TR>",
                      u"</TABLE>", u"", u"FOOT", u"", u"</BODY>", u"</HTML>"});
    // 3 % 2 is 1, but the table is already closed, so the page end must write neither </TR> nor
    // </TABLE>.
    QTest::newRow("2 a row, split every 3, 3 images: the table closed, its row not")
        << layout(2, 3, QStringLiteral("<TR>")) << 3
        << crlfLines({u"<TABLE>",
                      u"    <TR><TD>", u"        I0", u"        </TD><TD>", u"        I1", u"        </TD>",
                      u"    </TR>",
                      u"    <TR><TD>", u"        I2", u"        </TD></TABLE>",
                      u"", u"FOOT", u"", u"</BODY>", u"</HTML>"});
}

void TestPageFrame::tableLayout()
{
    QFETCH(TableLayout, table);
    QFETCH(int, images);
    QFETCH(QString, expected);

    // The first open tag is added here, before the loop, so it is present even with no images; the
    // open tags of later tables come from the cell calls.
    QString page = table.tableOpenTag;
    for (int d = 0; d < images; ++d)
        page += CellStart(d, table) + u'I' + QString::number(d) + u"\r\n" + CellEnd(d, table);
    // Takes the number of images, not the last index: after d has run from 0 to 6 this passes 7.
    page += PageEnd(images, table, QStringLiteral("FOOT"));
    QCOMPARE(page, expected);
}

void TestPageFrame::pageEndWithoutTable()
{
    // Without a layout no table or row is closed, and the count of 0 or 4 makes no difference. The
    // footer stands between one CRLF and two, so an empty one leaves three in a row.
    QCOMPARE(PageEnd(0, std::nullopt, QString()), QStringLiteral("\r\n\r\n\r\n</BODY>\r\n</HTML>"));
    QCOMPARE(PageEnd(4, std::nullopt, QStringLiteral("<HR>\r\nend")),
             QStringLiteral("\r\n<HR>\r\nend\r\n\r\n</BODY>\r\n</HTML>"));
}

// Runs the tests without creating an application object, so they can't rely on an event loop. The
// moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestPageFrame)
#include "TestPageFrame.moc"
