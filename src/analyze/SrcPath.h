#pragma once

#include <QString>
#include <QStringView>

#include <variant>

namespace sorvane {

// Where the image a SRC value names is looked up: the folder part (relative to the page's
// folder, possibly empty) and the file name. Character references and %XX escapes are decoded;
// a query or fragment is no part of the file.
struct SrcPath {
    enum class Problem { Absolute, Unusable };

    QString folder;
    QString fileName; // a control character in it stays escaped as %XX
    // False when the decoded path holds a control character: no file is looked up by such a name
    // (a NUL would cut it short), and none of it goes into the page raw.
    bool findable = true;

    static std::variant<SrcPath, Problem> fromSrc(QStringView src);
};

// The text an attribute value stands for: the named references of the five markup characters
// and numeric references are decoded, anything else is left as written.
QString decodeCharacterReferences(QStringView value);

} // namespace sorvane
