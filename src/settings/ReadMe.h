#pragma once

#include "core/Prompter.h"
#include "core/Result.h"

#include <QString>

#include <functional>

namespace sorvane {

// The read-me beside the program, as start-up and the menu's "Read Me" show it: its whole text
// goes to `show`, decoded as UTF-8, or as Shift_JIS (CP932) where the bytes are not valid UTF-8.
// Without one the user is told so and `show` is not called. A read-me that exists but cannot be
// read is a failure with the reason; nothing is shown then.
Status showReadMe(const QString &programDir, Prompter &prompter, const std::function<void(const QString &)> &show);

} // namespace sorvane
