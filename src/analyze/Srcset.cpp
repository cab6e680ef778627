/*
 * Turns the text of a srcset into candidates, works out the size an image is laid out at from
 * them, and compares the proportions of two sizes. parseSrcset cuts off one URL at a time and lets
 * tokenizeDescriptors read on behind it, which moves the shared position to the next candidate;
 * readDescriptors then accepts or rejects the result. srcsetLayoutSize takes candidates that a
 * caller has paired with file sizes. Nothing is kept between calls.
 */
#include "Srcset.h"

#include <cmath>

namespace sorvane {

namespace {

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// QChar::isDigit would also take digits of other scripts, for which subtracting '0' gives no digit
// value.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// WHATWG HTML, "valid non-negative integer": one or more ASCII digits and nothing else.
std::optional<int> nonNegativeInteger(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        // Capped at every step, so a long run of digits cannot overflow while the loop still looks
        // for a bad character. "4294967296" stops at 2147483648 and is returned as 2147483647.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), qint64(1) << 31);
    }
    return int(std::min<qint64>(value, 0x7fffffff));
}

// WHATWG HTML, "valid floating-point number": an optional "-", digits and/or "." with digits,
// then an optional exponent "e" or "E", an optional sign and digits.
std::optional<double> floatingPointNumber(QStringView text)
{
    qsizetype at = 0;
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        return at > from;
    };
    if (at < text.size() && text[at] == u'-')
        ++at;
    const bool whole = digits();
    bool fraction = false;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        fraction = digits();
        // A point needs a digit after it: "1." is refused, while ".5" passes without a whole part.
        if (!fraction)
            return std::nullopt;
    }
    if (!whole && !fraction)
        return std::nullopt;
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
            ++at;
        if (!digits())
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    bool ok = false;
    const double value = text.toString().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The descriptor tokenizer's three states: in a descriptor, in parentheses, after one.
QList<QStringView> tokenizeDescriptors(QStringView input, qsizetype &at)
{
    enum class State { InDescriptor, InParens, AfterDescriptor };
    QList<QStringView> descriptors;
    while (at < input.size() && isAsciiSpace(input[at]))
        ++at;
    qsizetype current = at; // where the current descriptor began
    // Drops empty pieces, so readDescriptors can rely on at least one character in each
    // descriptor.
    const auto take = [&](qsizetype end) {
        if (end > current)
            descriptors.append(input.sliced(current, end - current));
    };
    State state = State::InDescriptor;
    for (;; ++at) {
        if (at >= input.size()) {
            // An unclosed parenthesis runs to the end of the input and is kept as one descriptor,
            // commas included.
            if (state != State::AfterDescriptor)
                take(at);
            return descriptors;
        }
        const QChar c = input[at];
        switch (state) {
        case State::InDescriptor:
            if (isAsciiSpace(c)) {
                take(at);
                state = State::AfterDescriptor;
            } else if (c == u',') {
                take(at);
                ++at;
                return descriptors;
            } else if (c == u'(') {
                state = State::InParens;
            }
            break;
        case State::InParens:
            if (c == u')')
                state = State::InDescriptor;
            break;
        case State::AfterDescriptor:
            if (!isAsciiSpace(c)) {
                state = State::InDescriptor;
                current = at;
                // The loop's ++at returns to this same character in InDescriptor, so a comma after
                // blanks still ends the candidate and "(" still opens a group.
                --at; // the character begins the next descriptor
            }
            break;
        }
    }
}

// The descriptor parser: at most one width or one density; a height ("Nh") only beside a width,
// and a future one: such a candidate is kept, for its width.
bool readDescriptors(const QList<QStringView> &descriptors, SrcsetCandidate &candidate)
{
    bool width = false;
    bool density = false;
    bool height = false;
    for (const QStringView d : descriptors) {
        const QChar last = d.back();
        const QStringView number = d.chopped(1);
        if (last == u'w' && nonNegativeInteger(number)) {
            // An earlier height is no obstacle: "600h 800w" is accepted like "800w 600h".
            if (width || density || *nonNegativeInteger(number) == 0)
                return false;
            width = true;
            candidate.descriptor = SrcsetCandidate::Descriptor::Width;
            candidate.width = *nonNegativeInteger(number);
        } else if (last == u'x' && floatingPointNumber(number)) {
            if (width || density || height || *floatingPointNumber(number) < 0)
                return false;
            density = true;
            candidate.descriptor = SrcsetCandidate::Descriptor::Density;
            candidate.density = *floatingPointNumber(number);
        } else if (last == u'h' && nonNegativeInteger(number)) {
            if (height || density || *nonNegativeInteger(number) == 0)
                return false;
            height = true;
        } else {
            return false;
        }
    }
    // A lone "600h" fails only here, as a width might have followed it.
    return !height || width;
}

} // namespace

QList<SrcsetCandidate> parseSrcset(QStringView input, qsizetype offset)
{
    QList<SrcsetCandidate> candidates;
    qsizetype at = 0;
    while (true) {
        while (at < input.size() && (isAsciiSpace(input[at]) || input[at] == u','))
            ++at;
        if (at >= input.size())
            return candidates;
        const qsizetype urlStart = at;
        // Only a blank ends the URL: "a.jpg,b.jpg 2x" is one candidate, "a.jpg, b.jpg 2x" is two.
        while (at < input.size() && !isAsciiSpace(input[at]))
            ++at;
        QStringView url = input.sliced(urlStart, at - urlStart);
        SrcsetCandidate candidate;
        QList<QStringView> descriptors;
        // A URL that ends in commas ends the candidate there, without descriptors.
        if (url.endsWith(u',')) {
            while (url.endsWith(u','))
                url.chop(1);
        } else {
            descriptors = tokenizeDescriptors(input, at);
        }
        // The position is already past the descriptors, so dropping a candidate, even a
        // half-filled one, leaves the next to be read normally.
        if (url.isEmpty() || !readDescriptors(descriptors, candidate))
            continue;
        candidate.url = url.toString();
        candidate.urlStart = offset + urlStart;
        candidates.append(std::move(candidate));
    }
}

std::optional<PixelSize> srcsetLayoutSize(const QList<SizedCandidate> &candidates, std::optional<PixelSize> src)
{
    using D = SrcsetCandidate::Descriptor;
    const SizedCandidate *widest = nullptr;
    for (const SizedCandidate &c : candidates) {
        if (c.candidate.descriptor != D::Width || !c.size)
            continue;
        // Ranked by the declared width; the file's own width only settles a tie.
        if (!widest || c.candidate.width > widest->candidate.width
            || (c.candidate.width == widest->candidate.width && c.size->width > widest->size->width))
            widest = &c;
    }
    if (widest)
        return widest->size;
    const SizedCandidate *first = nullptr;
    for (const SizedCandidate &c : candidates) {
        if (c.candidate.descriptor == D::Width || !c.size)
            continue;
        if (c.candidate.density == 1.0)
            return c.size;
        // "0x" parses as a density, and it must not become the divisor below.
        if (!first && c.candidate.density > 0)
            first = &c;
    }
    if (src)
        return src;
    if (!first)
        return std::nullopt;
    // A first candidate of 801x600 at 2x gives 401x300, as lround takes 400.5 away from zero.
    const double density = first->candidate.density;
    const int width = int(std::lround(first->size->width / density));
    const int height = int(std::lround(first->size->height / density));
    // A tiny file can round to nothing: 1x1 at 4x gives 0x0.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return PixelSize{width, height};
}

bool sameAspectRatio(PixelSize size, PixelSize ratio)
{
    if (size.width <= 0 || size.height <= 0 || ratio.width <= 0 || ratio.height <= 0)
        return false;
    // The pixel of tolerance is in the height of size, so the order of arguments matters: 400x301
    // matches 800x600 (expected 300), but 800x600 does not match 400x301 (expected 602).
    const double expected = double(size.width) * ratio.height / ratio.width;
    return std::abs(size.height - expected) <= 1.0;
}

} // namespace sorvane
