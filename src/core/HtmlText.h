#pragma once

#include <QString>

#include <optional>

namespace sorvane {

// A file name from disk as it may stand in a page: & < > " escaped, everything else as it is.
QString htmlEscaped(const QString &text);

// The file-name ALT of an image, ` ALT="name"` with the name escaped for the page: what both jobs
// write when OptAlt asks for the file name.
QString fileNameAltAttr(const QString &fileName);

// A value as it goes between the double quotes of a new tag: a double quote in it would end it
// early, so it becomes &quot;; anything else stays as it is.
QString quoteEscaped(QStringView value);

// An attribute fragment of the options', ` NAME="value"`, as it goes into a tag: a double quote
// typed into the value would end it early, so it becomes &quot;. Anything else is as typed, and
// a fragment of another shape is returned as it is.
QString quotedAttrForTag(const QString &fragment);

// A file name as it may stand in the path of a URL (SRC, HREF), before it is HTML-escaped: the
// characters a URL gives a meaning to (% # ? \) and control characters are percent-encoded as
// UTF-8; spaces and non-ASCII letters stay as they are, as pages written by hand have them.
QString urlPathEscaped(const QString &text);

// A control text read as a whole number the way the jobs read it: a decimal number, rounded to
// the nearest whole number with halves to the even neighbour. Nothing for a text that is not a
// number or does not fit 32 bits.
std::optional<int> roundedWholeNumber(const QString &text);

} // namespace sorvane
