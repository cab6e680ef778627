/*
 * Builds a gallery page as one HTML string from the layout and the image list. GalleryPage writes
 * the head with a style sheet made for these images, then one or more grids of figures, and last
 * the optional dialog with its script. The style sheet and the choice of which images load lazily
 * both rest on the same track width, so the two must change together. Title, header, footer,
 * captions and ALT values go in as they are given, while file names, directory prefixes and
 * background URLs are escaped here. Nothing is kept between calls.
 */
#include "Gallery.h"

#include "core/HtmlText.h"

#include <QStringList>

#include <algorithm>

namespace sorvane {

namespace {

constexpr int AssumedWindowWidth = 1280;

QString px(int value)
{
    return QString::number(value) + u"px";
}

// A URL as it may stand in a CSS string inside a style element: quotes, backslashes, line
// breaks and angle brackets as CSS escapes, so that no text ends the string or the element.
QString cssUrl(const QString &url)
{
    QString out = QStringLiteral("url(\"");
    for (QChar c : url) {
        // The space after the hex digits ends the escape: a quote followed by "a" becomes \22 a,
        // whereas \22a would be read as one different character.
        if (c == u'"' || c == u'\\' || c == u'<' || c == u'>' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += u'\\' + QString::number(c.unicode(), 16) + u' ';
        else
            out += c;
    }
    return out + u"\")";
}

// The outer width of the widest figure: the image, its border on both sides and, when framed, the
// padding and frame on both sides. An image of 200 with border 1, padding 4 and frame 2 gives 200
// + 2 * (1 + 6) = 214. Starting at 1 keeps the track above zero for an empty list or images
// without a width, which the division in GalleryFirstRow needs when the gap is 0.
int trackWidth(const GalleryLayout &layout, const QList<GalleryItem> &items)
{
    int widest = 1;
    for (const GalleryItem &item : items)
        widest = std::max(widest, item.width);
    return widest + 2 * (layout.imageBorder + (layout.framed ? layout.padding + layout.frameWidth : 0));
}

QString styleSheet(const GalleryLayout &layout, const QList<GalleryItem> &items)
{
    // A fixed number of columns can size itself to its content, but CSS allows auto-fill only with
    // a definite length, so that case needs the computed track width.
    const QString columns = layout.columns
        ? QString(u"repeat(" + QString::number(*layout.columns) + u", max-content)")
        : QString(u"repeat(auto-fill, " + px(trackWidth(layout, items)) + u')');
    static const char16_t *const Margins[] = {u"0 auto 0 0", u"0 auto", u"0 0 0 auto"};
    static const char16_t *const Aligns[] = {u"left", u"center", u"right"};
    // One index serves both tables, so it must stay within 0 to 2; a value outside, -1 included,
    // selects the center entries.
    const int align = layout.rowAlign >= 0 && layout.rowAlign <= 2 ? layout.rowAlign : 1;
    QStringList rules;
    if (!layout.backgroundImage.isEmpty())
        rules << u"body { background-image: " + cssUrl(layout.backgroundImage) + u"; }";
    rules << u".gallery { display: grid; grid-template-columns: " + columns + u"; gap: " + px(layout.gap)
            + u"; align-items: start; margin: 0 0 " + px(layout.gap) + u"; }";
    QString figure = u".gallery figure { margin: 0; text-align: " + QString::fromUtf16(Aligns[align]) + u";";
    if (layout.framed)
        figure += u" padding: " + px(layout.padding) + u"; border: " + px(layout.frameWidth) + u" outset #ccc;";
    rules << figure + u" }";
    // text-align does not move a block image, so the auto margins align it. content-box puts the
    // border outside the written width, which is how trackWidth counts it.
    rules << u".gallery img { display: block; margin: " + QString::fromUtf16(Margins[align]) + u"; border: "
            + px(layout.imageBorder) + u" solid; box-sizing: content-box; max-width: none; }";
    // With a width of 0 a long caption adds nothing to the column's width; min-width then
    // stretches it to the figure, where it wraps.
    rules << QStringLiteral(".gallery figcaption { width: 0; min-width: 100%; overflow-wrap: anywhere; }");
    if (layout.viewer) {
        QString dialog = QStringLiteral("#viewer { padding: 8px; text-align: center;");
        if (!layout.viewerBackground.isEmpty())
            dialog += u" background-image: " + cssUrl(layout.viewerBackground) + u';';
        rules << dialog + u" }";
        rules << QStringLiteral("#viewer img { display: block; margin: 8px auto; max-width: 90vw; max-height: 80vh; }");
        rules << QStringLiteral("#viewer::backdrop { background: rgb(0 0 0 / 60%); }");
    }
    return rules.join(QStringLiteral("\r\n"));
}

QString figure(const GalleryLayout &layout, const GalleryItem &item, bool lazy)
{
    // The name is escaped for the URL first and for HTML second; the other way round, the URL step
    // would work on the characters of the HTML entities.
    QString img = u"<img src=\"" + htmlEscaped(layout.imageDirPrefix) + htmlEscaped(urlPathEscaped(item.fileName)) + u'"';
    // The attributes let the browser reserve the space before the image arrives, which matters
    // most for the lazy ones.
    if (item.sized)
        img += u" width=\"" + QString::number(item.width) + u"\" height=\"" + QString::number(item.height) + u'"';
    img += u" alt=\"" + item.alt.value_or(QString()) + u'"';
    if (lazy)
        img += QStringLiteral(" loading=\"lazy\"");
    img += u'>';
    QString text = QStringLiteral("<figure>\r\n");
    if (item.linkTarget)
        text += u"<a href=\"" + htmlEscaped(layout.linkDirPrefix) + htmlEscaped(urlPathEscaped(*item.linkTarget))
            + u"\">" + img + u"</a>\r\n";
    else
        text += img + u"\r\n";
    if (!item.caption.isEmpty())
        text += u"<figcaption>" + item.caption + u"</figcaption>\r\n";
    return text + u"</figure>\r\n";
}

// Without scripts the links stay links; with them a link opens the dialog, the arrow keys step
// through the images and Esc closes it, as a modal dialog does by itself.
QString viewer()
{
    // The script steps through the links, so an image without one is not part of the round. Adding
    // the length before the remainder wraps both ends: with 5 links, back from 0 gives (-1 + 5) %
    // 5 = 4, and on from 4 gives 10 % 5 = 0. Clicks with a modifier key are left to the browser,
    // so opening a link in a new tab still works.
    const QStringList lines{
        QStringLiteral("<dialog id=\"viewer\">"),
        QStringLiteral("<form method=\"dialog\">"),
        QStringLiteral("<button type=\"button\" data-step=\"-1\">← 前へ</button>"),
        QStringLiteral("<button type=\"submit\">閉じる</button>"),
        QStringLiteral("<button type=\"button\" data-step=\"1\">次へ →</button>"),
        QStringLiteral("</form>"),
        QStringLiteral("</dialog>"),
        QStringLiteral("<script>"),
        QStringLiteral("(() => {"),
        QStringLiteral("  const links = Array.from(document.querySelectorAll('.gallery a'));"),
        QStringLiteral("  const dialog = document.getElementById('viewer');"),
        QStringLiteral("  if (!links.length || typeof dialog.showModal !== 'function') return;"),
        QStringLiteral("  const shown = document.createElement('img');"),
        QStringLiteral("  dialog.append(shown);"),
        QStringLiteral("  let at = 0;"),
        QStringLiteral("  const show = (i) => {"),
        QStringLiteral("    at = (i + links.length) % links.length;"),
        QStringLiteral("    shown.src = links[at].href;"),
        QStringLiteral("    shown.alt = links[at].querySelector('img').alt;"),
        QStringLiteral("    if (!dialog.open) dialog.showModal();"),
        QStringLiteral("  };"),
        QStringLiteral("  links.forEach((link, i) => link.addEventListener('click', (event) => {"),
        QStringLiteral("    if (event.button || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;"),
        QStringLiteral("    event.preventDefault();"),
        QStringLiteral("    show(i);"),
        QStringLiteral("  }));"),
        QStringLiteral("  dialog.addEventListener('keydown', (event) => {"),
        QStringLiteral("    if (event.key === 'ArrowRight') show(at + 1);"),
        QStringLiteral("    else if (event.key === 'ArrowLeft') show(at - 1);"),
        QStringLiteral("  });"),
        QStringLiteral("  dialog.querySelectorAll('[data-step]').forEach((button) => button.addEventListener('click', () => {"),
        QStringLiteral("    show(at + Number(button.dataset.step));"),
        QStringLiteral("  }));"),
        QStringLiteral("  dialog.addEventListener('click', (event) => { if (event.target === dialog) dialog.close(); });"),
        QStringLiteral("})();"),
        QStringLiteral("</script>"),
    };
    return lines.join(QStringLiteral("\r\n")) + u"\r\n";
}

} // namespace

int StyleLength(const QString &text)
{
    // An unreadable text and a number of 0 or less both give 0; larger numbers stop at 10000, so
    // 25000 gives 10000.
    const std::optional<int> number = roundedWholeNumber(text);
    return number && *number > 0 ? std::min(*number, 10000) : 0;
}

int GalleryFirstRow(const GalleryLayout &layout, const QList<GalleryItem> &items)
{
    if (layout.columns)
        return *layout.columns;
    const int track = trackWidth(layout, items);
    // n tracks take n * track + (n - 1) * gap, hence the gap added on both sides of the division.
    // With track 214 and gap 10, 1290 / 224 gives 5. An image wider than the window still counts
    // as a row of one.
    return std::max(1, (AssumedWindowWidth + layout.gap) / (track + layout.gap));
}

QString GalleryPage(const GalleryLayout &layout, const QList<GalleryItem> &items)
{
    QString page = u"<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                   u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n<title>"
        + layout.title + u"</title>\r\n<style>\r\n" + styleSheet(layout, items) + u"\r\n</style>\r\n</head>\r\n<body>\r\n";
    if (!layout.header.isEmpty())
        page += layout.header + u"\r\n";
    const int eager = GalleryFirstRow(layout, items);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A new grid opens at the first image and at each multiple of splitEvery: 10 images split
        // every 4 give grids of 4, 4 and 2. The test for more than 0 must come first, since it
        // keeps the remainder from dividing by zero.
        if (i == 0 || (layout.splitEvery > 0 && i % layout.splitEvery == 0)) {
            if (i != 0)
                page += QStringLiteral("</div>\r\n");
            page += QStringLiteral("<div class=\"gallery\">\r\n");
        }
        // The index runs over the whole page, so images in later grids do not start a new eager
        // row.
        page += figure(layout, items.at(i), i >= eager);
    }
    // Closes the last grid; without images none was opened.
    if (!items.isEmpty())
        page += QStringLiteral("</div>\r\n");
    if (!layout.footer.isEmpty())
        page += layout.footer + u"\r\n";
    // The script collects the links as soon as it is parsed, so it has to follow the grids.
    if (layout.viewer)
        page += viewer();
    return page + u"</body>\r\n</html>";
}

} // namespace sorvane
