#pragma once

#include <string_view>

namespace sorvane {

// True when the messages' locale names English: LC_ALL, else LC_MESSAGES, else LANG; LANGUAGE's
// first entry comes before them unless that locale is C or POSIX (or unset). Without Qt, for the
// probe that decides before Qt is loaded; localeWantsEnglish is the same for Qt's types.
bool localeNamesEnglish(std::string_view lcAll, std::string_view lcMessages, std::string_view lang,
                        std::string_view language);
// The same for this process's environment.
bool environmentNamesEnglish();

} // namespace sorvane
