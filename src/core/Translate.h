#pragma once

#include <QCoreApplication>
#include <QString>

namespace sorvane {

// Every text a user reads goes through here with its Japanese source, which is also what the
// program shows when no translation is installed. The context is the table's name; lupdate
// collects the calls into translations/sorvane_en.ts.
inline QString translate(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

} // namespace sorvane
