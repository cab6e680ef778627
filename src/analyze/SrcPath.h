#pragma once

#include <QString>
#include <QStringView>

#include <variant>

namespace sorvane {

// Where the image a SRC value names is looked up: the folder part (relative to the page's
// folder, possibly empty) and the file name, read as a browser reads the attribute and the URL
// in it: character references decoded, blanks at either end and tabs and line breaks within
// dropped, %XX escapes decoded (a "%" without two hex digits stays one); a query or fragment is
// no part of the file.
struct SrcPath {
    enum class Problem { Absolute, Unusable };
    // Where the path leads: below the page's folder, below the site's root ("/img/a.gif"), or to
    // another place altogether ("http:", "data:", "file:" and any other scheme, or "//host").
    enum class Reach { Relative, FromRoot, Scheme, OtherHost };
    // A path from the root is Problem::Absolute unless a site root says where it leads.
    enum class RootPaths { Absolute, Kept };

    QString folder;
    QString fileName; // a control character in it stays escaped as %XX
    // False when the decoded path holds a control character: no file is looked up by such a name
    // (a NUL would cut it short), and none of it goes into the page raw.
    bool findable = true;
    // For FromRoot the folder is relative to the site root. For Scheme and OtherHost, folder and
    // name are read from the whole value as for a relative path (the name serves ALT), and no
    // file is ever looked up by them.
    Reach reach = Reach::Relative;
    QString scheme; // Scheme: the scheme as written, without its colon

    // A path that ends in "/", "." or "..": it names a folder, never an image.
    bool namesFolder() const;

    static std::variant<SrcPath, Problem> fromSrc(QStringView src, RootPaths rootPaths = RootPaths::Absolute);
};

// The text an attribute value stands for, as a browser's tokenizer reads it: every named
// reference of HTML (a legacy one without ";" unless "=" or a letter or digit follows it) and
// numeric references, with or without ";".
QString decodeCharacterReferences(QStringView value);

} // namespace sorvane
