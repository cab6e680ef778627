#pragma once

#include "OptionSet.h"
#include "Result.h"

#include <QString>

namespace sorvane {

// How a control text reads as a whole number, so that a message can say what is wrong with it.
enum class NumberText { Whole, Empty, NotANumber, TooLarge };

// The number goes into `number` only when the text reads as a whole number.
NumberText readWholeNumber(const QString &text, int &number);

// How many of a page's first images keep loading at once: a whole number, 0 or more. Fails
// with the message box text the job shows, worded as for the other number boxes.
Result<int> eagerImageCount(const OptionSet &options);

namespace NumberBoxMessages {
QString eagerImagesNotANumber();
QString eagerImagesTooLarge();
} // namespace NumberBoxMessages

} // namespace sorvane
