// The tag rewriter on any page. Three properties beyond not crashing: the page outside the tags it
// reports is copied as it stands, a second run over its output changes nothing, and the page's
// UTF-8 bytes, worked on as bytes, give the same tags at the same places and the same log; so do
// its EUC-JP and Shift_JIS bytes, where it can be written in them.
#include "FuzzSupport.h"
#include "analyze/ImgTagScanner.h"
#include "analyze/PageEncoding.h"
#include "analyze/RewriteImgTags.h"
#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"

#include <QStringEncoder>

using namespace sorvane;

namespace {

QString site()
{
    const QString folder = fuzz::scratchFolder();
    fixtures::write(folder + u"/a.gif", fixtures::gif(32, 16));
    fixtures::write(folder + u"/b.jpg", fixtures::jpeg(640, 480));
    fixtures::write(folder + u"/my pic.gif", fixtures::gif(7, 8));
    fixtures::write(folder + u"/sub/c.gif", fixtures::gif(10, 20));
    fixtures::write(folder + u"/empty.gif", {});
    // Srcset candidates: one photo in two widths, and a square crop for a picture's source.
    fixtures::write(folder + u"/p400.jpg", fixtures::jpeg(400, 250));
    fixtures::write(folder + u"/p1200.jpg", fixtures::jpeg(1200, 750));
    fixtures::write(folder + u"/sq.jpg", fixtures::jpeg(300, 300));
    fixtures::write(folder + u"/sq2.gif", fixtures::gif(600, 600));
    return folder;
}

// The first byte picks the options; the rest is the page, as UTF-8.
void applyOptions(uint8_t bits, OptionSet &options)
{
    options.setValue(Option::ChkSizeForce, bits & 1);
    options.setValue(Option::ChkDQwh, (bits >> 1) & 1);
    options.setValue(Option::OptAlt, ((bits >> 2) & 3) % (optionMaximum(Option::OptAlt) + 1));
    // Bits 4 and 5 with the force bit give every ALIGN; bits 6 and 7 keep the markup and make
    // images lazy after the first zero to three (the ALT bits).
    options.setValue(Option::OptAlign, (((bits >> 4) & 3) + (bits & 1) * 2) % (optionMaximum(Option::OptAlign) + 1));
    options.setValue(Option::ChkKeepMarkup, (bits >> 6) & 1);
    options.setValue(Option::ChkLazyLoad, (bits >> 7) & 1);
    options.setText(Option::TxtEagerImages, QString::number((bits >> 2) & 3));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = site();
    if (size == 0)
        return 0;
    OptionSet options;
    applyOptions(data[0], options);
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);

    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    const QString output = rewrite(page, folder, options.alignAttr());

    QString spliced;
    qsizetype copied = 0;
    for (const TagSplice &splice : rewrite.splices()) {
        FUZZ_CHECK(splice.sourceStart >= copied && splice.sourceLength > 0);
        FUZZ_CHECK(splice.sourceStart + splice.sourceLength <= page.size());
        FUZZ_CHECK(QStringView(page).mid(splice.sourceStart, 4).compare(u"<img", Qt::CaseInsensitive) == 0
                   || QStringView(page).mid(splice.sourceStart, 7).compare(u"<source", Qt::CaseInsensitive) == 0);
        spliced += QStringView(page).mid(copied, splice.sourceStart - copied) + splice.newTag;
        copied = splice.sourceStart + splice.sourceLength;
    }
    spliced += QStringView(page).mid(copied);
    FUZZ_CHECK(spliced == output);

    const QByteArray bytes = page.toUtf8();
    if (QString::fromUtf8(bytes) == page && scansAsUtf8Bytes(bytes)) {
        RecordingJobHost bytesHost;
        RewriteImgTags inBytes(options, bytesHost);
        inBytes.rebuildTagsInBytes(bytes, folder, options.alignAttr());
        FUZZ_CHECK(inBytes.splices().size() == rewrite.splices().size());
        for (qsizetype i = 0; i < inBytes.splices().size(); ++i) {
            const TagSplice &b = inBytes.splices()[i];
            const TagSplice &t = rewrite.splices()[i];
            FUZZ_CHECK(b.newTag == t.newTag);
            FUZZ_CHECK(b.sourceStart == QStringView(page).first(t.sourceStart).toUtf8().size());
            FUZZ_CHECK(QByteArrayView(bytes).sliced(b.sourceStart, b.sourceLength)
                       == QStringView(page).sliced(t.sourceStart, t.sourceLength).toUtf8());
        }
        FUZZ_CHECK(bytesHost.log() == host.log());
    }
    for (const char *encoding : {"Shift_JIS", "EUC-JP"}) {
        QStringEncoder encoder(encoding);
        const QByteArray legacy = encoder.encode(page);
        if (encoder.hasError())
            continue;
        const PageText decoded = decodePage(legacy, 0);
        if (!decoded.inBytes || decoded.encoding != encoding || decoded.bytesOfText != legacy.size())
            continue;
        const auto encoded = [&](QStringView text) { return QByteArray(QStringEncoder(encoding).encode(text)); };
        RecordingJobHost bytesHost;
        RewriteImgTags inBytes(options, bytesHost);
        inBytes.rebuildTagsInBytes(Utf8Bytes(legacy, decoded), folder, options.alignAttr());
        FUZZ_CHECK(inBytes.splices().size() == rewrite.splices().size());
        for (qsizetype i = 0; i < inBytes.splices().size(); ++i) {
            const TagSplice &b = inBytes.splices()[i];
            const TagSplice &t = rewrite.splices()[i];
            FUZZ_CHECK(b.newTag == t.newTag);
            FUZZ_CHECK(b.sourceStart == encoded(QStringView(page).first(t.sourceStart)).size());
            FUZZ_CHECK(QByteArrayView(legacy).sliced(b.sourceStart, b.sourceLength)
                       == encoded(QStringView(page).sliced(t.sourceStart, t.sourceLength)));
        }
        FUZZ_CHECK(bytesHost.log() == host.log());
    }

    RecordingJobHost secondHost;
    RewriteImgTags second(options, secondHost);
    const QString again = second(output, folder, options.alignAttr());
    if (again != output) {
        const QByteArray report = "first run:\n" + output.toUtf8() + "\nsecond run:\n" + again.toUtf8() + '\n';
        std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
    }
    FUZZ_CHECK(again == output);
    return 0;
}
