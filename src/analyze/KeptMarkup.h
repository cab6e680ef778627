#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace sorvane {

struct ScannedTag;

// What the analysis changes in a tag it keeps as the author wrote it.
struct KeptMarkupEdit {
    struct Size {
        int width = 0;
        int height = 0;
    };
    std::optional<Size> size; // written in place, or added when the tag has none
    bool lazy = false;        // loading="lazy" decoding="async" added
};

// The tag with only `edit` made: the size in place where the tag has one, else right after SRC
// (after SRCSET when there is no SRC), the loading attributes after the size, each new attribute
// in the letter case of the tag's own names (lower case when they are mixed or there are none)
// and with the quotes of its first value. Every other character stays.
QString keptMarkupTag(QStringView page, const ScannedTag &tag, const KeptMarkupEdit &edit);

// Whether `newTag`, read again, is one whole tag with the original attributes and values in the
// same order but for the edit: markup odd enough to be read another way is left as it is.
bool keptMarkupReadsAsBuilt(QStringView page, const ScannedTag &tag, const KeptMarkupEdit &edit,
                            const QString &newTag);

} // namespace sorvane
