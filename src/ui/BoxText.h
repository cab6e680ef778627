#pragma once

#include <QString>

class QPlainTextEdit;

namespace sorvane {

// The text of a box as it stands, line breaks as "\n" and every character kept.
QString boxText(const QPlainTextEdit *box);
QString selectedBoxText(const QPlainTextEdit *box);
// The same with CR LF line breaks, the way options, pages and saved files hold them.
QString crLfText(const QPlainTextEdit &box);

} // namespace sorvane
