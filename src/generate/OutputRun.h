#pragma once

#include "Gallery.h"
#include "PageFrame.h"
#include "TagLine.h"

#include "core/ImageProbe.h"
#include "core/JobHost.h"
#include "core/OptionSet.h"

#include <QStringList>

#include <optional>

namespace sorvane {

// The HTML output command over the selection of a job host.
class OutputRun
{
public:
    OutputRun(OptionSet &options, JobHost &host);

    // Finished when the run went to its end; Stopped when a message ended it early, and also
    // when the page was built and shown but the output file could not be written; Cancelled when
    // the host asked it to stop.
    JobResult run();

    // What the last run did, for the window's summary: images written into the page and
    // skipped, and the file the page went to (empty when it went to none).
    int imagesWritten() const { return m_imagesWritten; }
    int imagesSkipped() const { return m_imagesSkipped; }
    const QString &writtenFile() const { return m_writtenFile; }
    // The host asked the run to stop: no page was shown and no file written.
    bool wasCancelled() const { return m_cancelled; }

private:
    bool runToEnd();
    bool outputSparesInputs(const QString &outputPath);
    bool mayReplace(const QString &outputPath);
    bool isCandidateName(const QString &name) const;
    ProbeResult probeImage(const QString &name) const;
    QStringList collectCandidates();
    void fixLinks();
    QString viewerScript() const;
    bool fixTable();
    bool fixTagSettings();
    int appendImages(QString &page, const QStringList &candidates);
    void appendImage(QString &page, const QString &name, const ProbeResult &probe, int d);
    void appendImageBlock(QString &page, const QString &name, ImageKind kind, std::optional<ImageSize> size, int d);
    bool runGallery(const QString &outputPath, const QStringList &candidates);
    GalleryLayout galleryLayout() const;
    GalleryItem galleryItem(const QString &name, ImageKind kind, std::optional<ImageSize> size) const;
    bool showPage(const QString &outputPath, const QString &page, int written, int candidates);
    bool writeOutputFile(const QString &path, const QString &page);
    bool endWith(const QString &message);

    OptionSet &m_options;
    JobHost &m_host;

    // Fixed once per run, before the loop.
    bool m_allFormats = false;
    bool m_linksOn = false;
    bool m_viewerOn = false;
    std::optional<QString> m_linkExtension;
    std::optional<TableLayout> m_table;
    TagSettings m_tags;
    bool m_gallery = false;
    QList<GalleryItem> m_items;

    int m_imagesWritten = 0;
    int m_imagesSkipped = 0;
    QString m_writtenFile;
    bool m_cancelled = false;
};

} // namespace sorvane
