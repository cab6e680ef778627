/*
 * Builds one HTML page from the images selected in a job host, shows it there and, when an output
 * name is set, writes it to disk. The run settles the questions about the output file first, then
 * gathers the candidate names, fixes the link, table and tag choices in members, and only then
 * loops over the images. Both page styles share that loop: a block is either appended to the page
 * text or kept as a figure in m_items, from which the gallery page is made at the end. A step that
 * ends the run early returns false, and m_cancelled tells a stop asked for by the host from the
 * other early ends.
 */
#include "OutputRun.h"

#include "LinkViewer.h"
#include "OutputMessages.h"

#include "core/FileWriter.h"
#include "core/HtmlText.h"
#include "core/NumberBox.h"
#include "core/Paths.h"
#include "core/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace sorvane {

namespace {

// The extension may stand anywhere in the name, but only in all small or all capital letters:
// "a.jpg.bak" matches, "a.Jpg" does not.
bool hasImageExtension(const QString &name)
{
    for (const char16_t *extension : {u".gif", u".GIF", u".jpg", u".JPG", u".jpeg", u".JPEG"}) {
        if (name.contains(QStringView(extension)))
            return true;
    }
    return false;
}

// With the option for all formats, a name ending in the extension of any image a browser shows,
// in any letter case, is a candidate too.
bool hasAnyImageExtension(const QString &name)
{
    for (const char16_t *extension : {u".gif", u".jpg", u".jpeg", u".png", u".apng", u".webp", u".avif", u".heic",
                                      u".heif", u".jxl", u".svg", u".svgz", u".bmp", u".ico"}) {
        if (name.endsWith(QStringView(extension), Qt::CaseInsensitive))
            return true;
    }
    // Falls back on the narrower rule, so turning the option on only adds candidates: "a.jpg.bak"
    // fails the test for the ending but still counts here.
    return hasImageExtension(name);
}

// The same file on disk, however it is reached (another spelling, a symlink, a hard link).
bool sameFile(const QString &a, const QString &b)
{
    // With an error code the comparison does not throw for a path that cannot be looked up; such a
    // pair counts as two different files.
    std::error_code error;
    // UTF-16 becomes the system's own form of a name: UTF-8 on Unix, as Qt encodes names there.
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                       std::filesystem::path(b.toStdU16String()), error)
        && !error;
}

} // namespace

OutputRun::OutputRun(OptionSet &options, JobHost &host)
    : m_options(options)
    , m_host(host)
{
}

JobResult OutputRun::run()
{
    // runToEnd() sets m_cancelled, so it has to finish before the end is chosen. A false result
    // without that flag means a message, a declined question or a failed write ended the run.
    const bool toEnd = runToEnd();
    return {toEnd ? JobResult::End::Finished : m_cancelled ? JobResult::End::Cancelled : JobResult::End::Stopped, 0};
}

bool OutputRun::runToEnd()
{
    // The results of the last run are cleared before the first early return, so a refused run
    // reports no images and no file.
    m_imagesWritten = m_imagesSkipped = 0;
    m_writtenFile.clear();
    m_cancelled = false;
    // Must be set before outputSparesInputs(), which asks isCandidateName() and so depends on this
    // choice.
    m_allFormats = m_options.isChecked(Option::ChkAllFormats);
    const QString outputName = m_options.outHtmlName();
    const QString outputPath = outputName.isEmpty() ? QString() : JoinPath(outputName, m_host.folder());
    // The refusal comes before the overwrite question, so the user is never asked about a file
    // that would be refused anyway. Both come before the log is cleared: a run that ends here
    // leaves the previous log standing.
    if (!outputPath.isEmpty() && (!outputSparesInputs(outputPath) || !mayReplace(outputPath)))
        return false;

    m_host.clearLog();
    const QStringList candidates = collectCandidates();
    if (candidates.isEmpty())
        return endWith(OutputMessages::noCandidates());

    // Has to come before viewerScript() and the image loop, which read the link and viewer flags
    // set here.
    fixLinks();
    m_gallery = m_options.value(Option::OptPageStyle) == 1;
    if (m_gallery)
        return runGallery(outputPath, candidates);
    QString page = PageStart(m_options.text(Option::TextTagTitle), viewerScript(), m_options.text(Option::TxtBGImage),
                             m_options.text(Option::TxtHeader));
    if (!fixTable() || !fixTagSettings())
        return false;
    // Opens the first table here, since CellStart() leaves out the opening tag for image 0.
    // PageEnd() relies on it too when it closes a table that got no images.
    if (m_table)
        page += m_table->tableOpenTag;

    const int written = appendImages(page, candidates);
    if (m_cancelled)
        return false;
    // Takes the number of written images, not of candidates, because the rows and tables left open
    // depend on the cells really put out.
    page += PageEnd(written, m_table, m_options.text(Option::TxtFooter));
    return showPage(outputPath, page, written, int(candidates.size()));
}

// The finished page, of either style: counted, shown, and written when a file is named.
bool OutputRun::showPage(const QString &outputPath, const QString &page, int written, int candidates)
{
    // The counts are set before the file is tried, so they also hold when writing fails. With 10
    // candidates and 7 written, 3 are skipped.
    m_imagesWritten = written;
    m_imagesSkipped = candidates - written;
    // The page is shown before it is written, so a failed write still leaves the user the result;
    // m_writtenFile then stays empty.
    m_host.setResultText(page);
    if (outputPath.isEmpty())
        return true;
    if (!writeOutputFile(outputPath, page))
        return false;
    m_writtenFile = outputPath;
    return true;
}

// The same options and checks as the other page; the figures are kept until the last image is
// read, as the grid's style and the first row depend on all of them.
bool OutputRun::runGallery(const QString &outputPath, const QStringList &candidates)
{
    if (!fixTable() || !fixTagSettings())
        return false;
    m_items.clear();
    QString unused;
    // In this style appendImageBlock() fills m_items and leaves the page text alone, so the string
    // passed here stays empty.
    const int written = appendImages(unused, candidates);
    if (m_cancelled) {
        m_items.clear();
        return false;
    }
    // The layout reads m_table, m_tags and m_viewerOn, so it is built only after the fix steps
    // have succeeded.
    const QString page = GalleryPage(galleryLayout(), m_items);
    m_items.clear();
    return showPage(outputPath, page, written, int(candidates.size()));
}

GalleryLayout OutputRun::galleryLayout() const
{
    GalleryLayout layout;
    layout.title = m_options.text(Option::TextTagTitle);
    layout.header = m_options.text(Option::TxtHeader);
    layout.footer = m_options.text(Option::TxtFooter);
    layout.backgroundImage = m_options.text(Option::TxtBGImage);
    layout.imageDirPrefix = m_tags.imageDirPrefix;
    layout.linkDirPrefix = m_options.text(Option::TextLinkDir);
    if (m_options.value(Option::OptBorder) == 1)
        layout.imageBorder = StyleLength(m_options.text(Option::TxtBorder));
    if (m_table) {
        layout.columns = m_table->rowImages;
        // An interval of 0 stands for no splitting; fixTable() lets only positive intervals
        // through, so the two cannot be confused.
        layout.splitEvery = m_table->split ? m_table->splitInterval : 0;
        layout.framed = true;
        layout.frameWidth = StyleLength(m_options.text(Option::TextBorder));
        layout.padding = StyleLength(m_options.text(Option::TextCellPad));
        layout.gap = StyleLength(m_options.text(Option::TextCellSpace));
        if (m_options.isChecked(Option::ChkTblAlign)) {
            const int align = m_options.value(Option::OptTblAlign);
            // An index outside 0 to 2 becomes 1, the centre, which is also what RowOpenTag() does
            // for the other page.
            layout.rowAlign = align >= 0 && align <= 2 ? align : 1;
        }
    }
    layout.viewer = m_viewerOn;
    layout.viewerBackground = m_options.text(Option::TxtJVBGImage);
    return layout;
}

// The ALT and the after-tag text of the other page, in the shape of a figure: the line breaks
// among the after-tag choices have no place in it, a typed text and the file name go into the
// caption.
GalleryItem OutputRun::galleryItem(const QString &name, ImageKind kind, std::optional<ImageSize> size) const
{
    GalleryItem item;
    item.fileName = name;
    item.sized = size.has_value();
    if (size) {
        item.width = size->width;
        item.height = size->height;
    }
    // The ALT option holds a whole attribute, while a figure needs the bare text. The prefix has 6
    // characters, so from the 10 of ALT="cat" with its leading space, 10 - 6 - 1 = 3 are taken:
    // cat. The length test keeps the opening quote from being taken for the closing one. Text of
    // another shape leaves the figure's alt at its default.
    const QString alt = quotedAttrForTag(m_options.altAttr());
    const QString altStart = QStringLiteral(" ALT=\"");
    if (alt.startsWith(altStart) && alt.endsWith(u'"') && alt.size() > altStart.size())
        item.alt = alt.mid(altStart.size(), alt.size() - altStart.size() - 1);
    QStringList caption;
    if (m_options.value(Option::OptAfterImgTag) == 4 && !m_options.afterTagText().isEmpty())
        caption << m_options.afterTagText();
    // appendImage() sets this flag before it hands over the block, so the value is the current
    // one.
    if (m_tags.nameAfterTag)
        caption << htmlEscaped(name);
    item.caption = caption.join(u' ');
    if (m_linksOn)
        item.linkTarget = LinkTarget(name, kind, m_linkExtension);
    return item;
}

QString OutputRun::viewerScript() const
{
    // Without the viewer the result is empty, and PageStart() then puts nothing in the script's
    // place.
    if (!m_viewerOn)
        return {};
    return ViewerScript(m_options.text(Option::TxtJVBGImage), m_options.text(Option::TextBorder),
                        m_options.text(Option::TextCellPad), m_options.text(Option::TextCellSpace),
                        m_options.text(Option::TextLinkDir));
}

// Two progress steps per candidate, skipped or not. Returns how many images were written.
int OutputRun::appendImages(QString &page, const QStringList &candidates)
{
    const int count = int(candidates.size());
    int step = 0;
    m_host.setProgressMaximum(2 * count);
    m_host.setProgressValue(step);
    m_host.setProgressCaption(OutputMessages::processing());
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        // The host is asked only before an image is begun, so each image is handled whole or not
        // at all. A request that comes during the last image is no longer seen, and the run
        // finishes.
        if ((m_cancelled = m_host.cancelRequested())) {
            m_host.appendLog(OutputMessages::cancelled(i, count));
            m_host.setProgressCaption(OutputMessages::stopped());
            // Of the i images handled so far, the skipped ones do not count as written.
            return i - skipped;
        }
        m_host.setProgressValue(++step);
        const QString &name = candidates.at(i);
        const ProbeResult probe = probeImage(name);
        if (probe.kind == ImageKind::EmptyFile) {
            m_host.appendLog(OutputMessages::skippedEmptyFile(name));
            ++skipped;
        } else if (probe.kind == ImageKind::Unknown) {
            m_host.appendLog(OutputMessages::skippedUnknownFile(name));
            ++skipped;
        } else {
            // Passes the position among the written images, so a skipped file leaves no hole in
            // the table. If the second of three candidates is skipped, the third has i = 2 and
            // gets position 1.
            appendImage(page, name, probe, i - skipped);
        }
        m_host.setProgressValue(++step);
    }
    m_host.setProgressCaption(OutputMessages::processingDone());
    return count - skipped;
}

// The page must never take the place of a file it is made from, nor of an image it may be made
// from next time: such an output name is refused whatever the answer to the overwrite question.
bool OutputRun::outputSparesInputs(const QString &outputPath)
{
    // A file that does not exist yet cannot be one of the entries, so the comparisons on disk are
    // spared.
    if (!QFileInfo::exists(outputPath))
        return true;
    for (int i = 0; i < m_host.entryCount(); ++i) {
        const QString name = m_host.entryName(i);
        // Unselected entries are compared as well when their name makes them a candidate; selected
        // ones are compared whatever their name.
        if ((m_host.isSelected(i) || isCandidateName(name)) && sameFile(outputPath, JoinPath(name, m_host.folder()))) {
            m_host.prompter().ask({OutputMessages::outputIsAnInput(outputPath), {}, Buttons::Ok, Icon::Exclamation,
                                   Answer::Ok});
            return false;
        }
    }
    return true;
}

bool OutputRun::mayReplace(const QString &outputPath)
{
    if (!QFileInfo::exists(outputPath))
        return true;
    // Only Yes lets the run go on; No and Cancel both end it.
    const Answer answer = m_host.prompter().ask({OutputMessages::overwriteQuestion(), OutputMessages::overwriteCaption(),
                                                 Buttons::YesNoCancel, Icon::Question, Answer::Yes});
    return answer == Answer::Yes;
}

bool OutputRun::isCandidateName(const QString &name) const
{
    return m_allFormats ? hasAnyImageExtension(name) : hasImageExtension(name);
}

// By name, GIF or JPEG, as always; with the option for all formats, by content, any format.
ProbeResult OutputRun::probeImage(const QString &name) const
{
    if (m_allFormats)
        return ProbeImageContent(JoinPath(name, m_host.folder()));
    return ProbeImage(name, m_host.folder());
}

// Keeps the order of the host's entries, which becomes the order on the page. It must run after
// the log is cleared, or its lines about passed-over names would be lost.
QStringList OutputRun::collectCandidates()
{
    QStringList candidates;
    for (int i = 0; i < m_host.entryCount(); ++i) {
        if (!m_host.isSelected(i))
            continue;
        const QString name = m_host.entryName(i);
        if (isCandidateName(name))
            candidates.append(name);
        else
            m_host.appendLog(OutputMessages::skippedUnknownFormat(name));
    }
    return candidates;
}

void OutputRun::fixLinks()
{
    m_linksOn = m_options.isChecked(Option::ChkLink);
    // The viewer depends on links: with links off it stays off, even if its own box is checked.
    m_viewerOn = m_linksOn && m_options.isChecked(Option::ChkJavaView);
    m_linkExtension = m_linksOn ? LinkExtension(SelectedLinkFileMode(m_options), m_options.text(Option::TextLinkExt))
                                : std::nullopt;
}

// The table options are checked before any image is read, so a wrong value costs nothing.
bool OutputRun::fixTable()
{
    // Dropped first, so that a table from an earlier run does not survive an unchecked option or a
    // failed check.
    m_table.reset();
    if (!m_options.isChecked(Option::ChkTable))
        return true;
    TableLayout table;
    switch (readWholeNumber(m_options.text(Option::TextRowImages), table.rowImages)) {
    case NumberText::NotANumber:
        return endWith(OutputMessages::rowImagesNotANumber());
    case NumberText::TooLarge:
        return endWith(OutputMessages::rowImagesTooLarge());
    case NumberText::Empty:
        return endWith(OutputMessages::rowImagesInvalid());
    case NumberText::Whole:
        // Zero must be refused here, as the check of the split interval and the cell functions
        // take remainders by this number.
        if (table.rowImages == 0)
            return endWith(OutputMessages::rowImagesInvalid());
        if (table.rowImages < 0)
            return endWith(OutputMessages::rowImagesNotPositive());
        break;
    }
    table.split = m_options.isChecked(Option::ChkTblApart);
    if (table.split) {
        switch (readWholeNumber(m_options.text(Option::TextTblApart), table.splitInterval)) {
        case NumberText::NotANumber:
            return endWith(OutputMessages::splitIntervalNotANumber());
        case NumberText::TooLarge:
            return endWith(OutputMessages::splitIntervalTooLarge());
        case NumberText::Empty:
            return endWith(OutputMessages::splitIntervalInvalid());
        case NumberText::Whole:
            if (table.splitInterval <= 0)
                return endWith(OutputMessages::splitIntervalInvalid());
            break;
        }
        // With 3 images per row an interval of 6 passes without a question, while 7 leaves 7 % 3 =
        // 1 and is asked about. Any answer but Yes ends the run with no further message.
        if (table.splitInterval % table.rowImages != 0) {
            const Answer answer = m_host.prompter().ask({OutputMessages::splitNotMultipleOfRow(), {}, Buttons::YesNo,
                                                         Icon::Question, Answer::No});
            if (answer != Answer::Yes)
                return false;
        }
    }
    table.tableOpenTag = TableOpenTag(m_options.text(Option::TextBorder), m_options.text(Option::TextCellPad),
                                      m_options.text(Option::TextCellSpace));
    table.rowOpenTag = RowOpenTag(m_options.isChecked(Option::ChkTblAlign), m_options.value(Option::OptTblAlign));
    // Stored only once every check has passed, so m_table holds either a fully checked layout or
    // nothing.
    m_table = table;
    return true;
}

bool OutputRun::fixTagSettings()
{
    m_tags = TagSettings{};
    m_tags.imageDirPrefix = m_options.text(Option::TextImgDir);
    m_tags.quotedSizes = m_options.isChecked(Option::ChkDQwh);
    m_tags.alignAttr = quotedAttrForTag(m_options.alignAttr());
    m_tags.absoluteSize = m_options.isChecked(Option::ChkAbsSize);
    // Without absolute size the two box fields are not read, so a wrong text in them does not stop
    // the run.
    if (!m_tags.absoluteSize)
        return true;
    switch (readWholeNumber(m_options.text(Option::TxtAbsWidth), m_tags.boxWidth)) {
    case NumberText::Whole:
        break;
    case NumberText::TooLarge:
        return endWith(OutputMessages::absoluteWidthTooLarge());
    // Empty and non-numeric text share one message. Zero and negative numbers are not refused
    // here.
    default:
        return endWith(OutputMessages::absoluteWidthInvalid());
    }
    switch (readWholeNumber(m_options.text(Option::TxtAbsHeight), m_tags.boxHeight)) {
    case NumberText::Whole:
        break;
    case NumberText::TooLarge:
        return endWith(OutputMessages::absoluteHeightTooLarge());
    default:
        return endWith(OutputMessages::absoluteHeightInvalid());
    }
    const int aspect = m_options.value(Option::OptAspect);
    // An unexpected choice falls back to 0, where every image gets the box as it is.
    m_tags.aspectMode = aspect >= 0 && aspect <= 3 ? aspect : 0;
    return true;
}

void OutputRun::appendImage(QString &page, const QString &name, const ProbeResult &probe, int d)
{
    // Writes this file's name into the options, from where appendImageBlock() and galleryItem()
    // read it back, so it has to come before the block is built. The text of the last image stays
    // in the options after the run.
    if (m_options.value(Option::OptAlt) == 1)
        m_options.setAltAttr(fileNameAltAttr(name));
    m_tags.nameAfterTag = m_options.isChecked(Option::ChkAftTagName);
    if (probe.noIntrinsicSize) {
        // Can be empty, in which case the tag goes out without a size and the log line says so.
        const std::optional<ImageSize> box = SizeWithoutIntrinsicSize(m_tags);
        appendImageBlock(page, name, probe.kind, box, d);
        m_host.appendLog(box ? OutputMessages::imageWritten(name, kindWord(probe.kind), box->width, box->height)
                             : OutputMessages::imageWrittenWithoutSize(name, kindWord(probe.kind)));
        return;
    }
    const ImageSize size = AdjustImageSize(probe.width, probe.height, m_tags);
    appendImageBlock(page, name, probe.kind, size, d);
    m_host.appendLog(OutputMessages::imageWritten(name, kindWord(probe.kind), size.width, size.height));
}

void OutputRun::appendImageBlock(QString &page, const QString &name, ImageKind kind, std::optional<ImageSize> size,
                                 int d)
{
    if (m_gallery) {
        m_items.append(galleryItem(name, kind, size));
        return;
    }
    // A plain link wraps the image, while the viewer puts a button after it instead, so at most
    // one of the two is written.
    const bool plainLink = m_linksOn && !m_viewerOn;
    const QStringView indent = m_table ? QStringView(CellIndent) : QStringView();
    if (m_table)
        page += CellStart(d, *m_table);
    // CellStart() already ends with the indent for the first line in the cell. Each later line
    // needs its own, so the indent after the link line belongs to the IMG tag.
    if (plainLink)
        page += LinkOpenLine(m_options.text(Option::TextLinkDir), LinkTarget(name, kind, m_linkExtension)) + indent;
    page += ImgTagLine(name, size, m_tags, quotedAttrForTag(m_options.altAttr()),
                       quotedAttrForTag(m_options.borderAttr()), m_options.afterTagText());
    if (m_viewerOn)
        page += indent + ViewerButton(LinkTarget(name, kind, m_linkExtension), m_options.text(Option::TxtJavaButton));
    if (plainLink)
        page += indent + LinkCloseLine();
    if (m_table)
        page += CellEnd(d, *m_table);
}

bool OutputRun::writeOutputFile(const QString &path, const QString &page)
{
    // The file gets a closing line break that the shown page does not have, and its text is
    // encoded as UTF-8.
    const Status written = writeFileWhole({path, (page + u"\r\n").toUtf8(), std::nullopt, false});
    if (written.ok())
        return true;
    m_host.prompter().ask({OutputMessages::outputFileNotWritten(path, written.fileError()->reason()), {}, Buttons::Ok,
                           Icon::Exclamation, Answer::Ok});
    return false;
}

// The result is always false, so a check can show its message and end the run in one return
// statement.
bool OutputRun::endWith(const QString &message)
{
    m_host.prompter().ask({message, {}, Buttons::Ok, Icon::None, Answer::Ok});
    return false;
}

} // namespace sorvane
