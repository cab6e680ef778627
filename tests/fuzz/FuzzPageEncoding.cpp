// Page encodings on any bytes: a page said to round-trip writes back as the bytes it came from,
// and the written page reads back in the same encoding as the same text.
#include "FuzzSupport.h"
#include "analyze/PageEncoding.h"

#include <QStringEncoder>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const PageText page = decodePage(bytes);
    FUZZ_CHECK(page.encoding == detectPageEncoding(bytes));
    if (!page.ok())
        return 0;
    FUZZ_CHECK(!page.lineBreak.isEmpty() && trailingLineBreak(page.lineBreak) == page.lineBreak);
    FUZZ_CHECK(fitToEncoding(page.text, page.encoding) == page.text);
    FUZZ_CHECK(readBackProblem(page.text, page).isEmpty());

    QStringEncoder encoder(page.encoding.constData());
    const QByteArray written = encoder.encode(page.text + page.lineBreak);
    FUZZ_CHECK(!encoder.hasError());
    const QByteArray lineBreak = QStringEncoder(page.encoding.constData()).encode(page.lineBreak);
    FUZZ_CHECK(written == bytes || written == bytes + lineBreak);

    const PageText again = decodePage(written);
    FUZZ_CHECK(again.ok() && again.encoding == page.encoding);
    FUZZ_CHECK(again.text == page.text && again.lineBreak == page.lineBreak);
    return 0;
}
