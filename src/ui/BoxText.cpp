#include "BoxText.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace sorvane {

namespace {

// A document separates its blocks with these; the rest of the program knows only "\n".
QString lineBreaksAsNewlines(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace

QString boxText(const QPlainTextEdit *box)
{
    // toPlainText would turn non-breaking spaces into plain ones.
    return lineBreaksAsNewlines(box->document()->toRawText());
}

QString selectedBoxText(const QPlainTextEdit *box)
{
    return lineBreaksAsNewlines(box->textCursor().selectedText());
}

QString crLfText(const QPlainTextEdit &box)
{
    return boxText(&box).replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace sorvane
