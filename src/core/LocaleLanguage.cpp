/*
 * Works out from four locale variables whether messages should be English. environmentNamesEnglish
 * reads them from the process and passes them to localeNamesEnglish, which picks one locale, lets
 * a language list override it and tests the winner's prefix.
 */
#include "LocaleLanguage.h"

#include <cstdlib>

namespace sorvane {

namespace {

bool namesCLocale(std::string_view name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// "en", "en_US", "en_GB.UTF-8", "en@boldquot"; not "eo" nor "english-ish" words like "enx".
bool namesEnglish(std::string_view name)
{
    if (!name.starts_with("en"))
        return false;
    return name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@' || name[2] == '-';
}

std::string_view variable(const char *name)
{
    // An unset variable gives a null pointer, which a string_view must not be built from; unset
    // and empty thus count alike.
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

bool localeNamesEnglish(std::string_view lcAll, std::string_view lcMessages, std::string_view lang,
                        std::string_view language)
{
    std::string_view locale = lcAll;
    if (locale.empty())
        locale = lcMessages;
    if (locale.empty())
        locale = lang;
    if (!namesCLocale(locale)) {
        // With no colon, find returns npos and substr keeps the whole text; "de:en" gives "de", so
        // the answer is false even under en_US.
        const std::string_view first = language.substr(0, language.find(':'));
        if (!first.empty())
            return namesEnglish(first);
    }
    return namesEnglish(locale);
}

bool environmentNamesEnglish()
{
    return localeNamesEnglish(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"), variable("LANGUAGE"));
}

} // namespace sorvane
