#pragma once

#include "ImageLookup.h"
#include "core/ImageProbe.h"
#include "core/JobHost.h"
#include "core/OptionSet.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace sorvane {

class ImageSizes;
struct SrcPath;
struct TagAttribute;

// One tag the rewrite replaced: where it stood in the page text, and what stands there now.
struct TagSplice {
    qsizetype sourceStart = 0;
    qsizetype sourceLength = 0;
    QString newTag;
};

// Rebuilds the IMG tags of one page with the sizes of their images. A tag is read the way a
// browser's tokenizer reads it, and only the tags are rebuilt: every other character of the page
// is copied as it stands. Logs each tag as an old/new pair and asks in query mode. One object
// serves one run: it measures each image once, or once for the whole command when the runs
// share their image sizes.
class RewriteImgTags
{
public:
    RewriteImgTags(OptionSet &options, JobHost &host, ImageSizes *sharedSizes = nullptr);
    ~RewriteImgTags();

    // Applied to each new tag before it is used, so that it fits the page's encoding.
    void setTagFitter(std::function<QString(const QString &)> fitter) { m_fitter = std::move(fitter); }

    QString operator()(const QString &pageText, const QString &pageFolder, const QString &alignAttr);

    // The tags replaced by the last call, in page order.
    const QList<TagSplice> &splices() const { return m_splices; }

private:
    class Tag;
    struct Size;
    struct Placed;

    void rewriteTag(const Tag &tag, QString &output);
    Size chooseSize(const Tag &tag, const SrcPath &image, const ImageLookup::Place &place);
    std::optional<ProbeResult> lookUp(const SrcPath &image, const ImageLookup::Place &place);
    Placed placeAltBorderAlign(const Tag &tag, const QString &fileName);
    QString assembleTag(const Tag &tag, const Size &size, const Placed &placed) const;
    bool readsAsBuilt(const Tag &tag, const TagAttribute &src, const QString &newTag, const Size &size,
                      const Placed &placed) const;
    void logPair(QStringView oldTag, const QString &newTag);
    bool askToUpdateSize(QStringView tagText);
    ProbeResult measure(const QString &fileName, const QString &path, const QString &resolved);
    QString noSizeLine(const ProbeResult &probe) const;

    OptionSet &m_options;
    JobHost &m_host;
    std::function<QString(const QString &)> m_fitter;
    QList<TagSplice> m_splices;
    std::unique_ptr<ImageSizes> m_ownSizes;
    ImageSizes *m_sizes;
    ImageLookup m_lookup;
    QString m_alignAttr;
};

} // namespace sorvane
