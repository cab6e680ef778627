#pragma once

// isatty and the standard descriptors, which Windows spells its own way, and what the program
// does first on Windows so that the standard streams and the words of the command line behave as
// they do on Unix.
#ifdef _WIN32
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>
#include <shellapi.h>
#define isatty _isatty
#define STDIN_FILENO 0
#define STDOUT_FILENO 1
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

namespace sorvane::cli {

#ifdef _WIN32
// argv arrives in the ANSI code page, which has no room for most Japanese names: the words are
// taken from the wide command line instead, in UTF-8 like every other text of the program (Qt
// reads the wide command line itself, as long as it is given argv untouched). The streams carry
// bytes as they are (a page written to stdout keeps its own line ends), and a console shows the
// UTF-8 it is given.
inline char **commandWords(int argc, char **argv)
{
    static std::vector<std::string> words;
    static std::vector<char *> pointers;
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return argv;
    for (int i = 0; i < count; ++i)
        words.push_back(QString::fromWCharArray(wide[i]).toStdString());
    LocalFree(wide);
    if (count != argc)
        return argv;
    for (std::string &word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers.data();
}
#else
// The words of the command line: on Unix, argv as it is.
inline char **commandWords(int, char **argv)
{
    return argv;
}
#endif

} // namespace sorvane::cli
