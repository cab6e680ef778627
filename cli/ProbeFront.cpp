// sorvane-cli on Linux: a small program without Qt in front of the whole command line, which is
// a module beside it. Loading Qt and the libraries under it costs each start about as long as
// probing several hundred images takes, so a plain probe (files only, no flag, no English to be
// shown) runs here; anything else, and a probe from the first file that needs more (the
// standard input, a missing file, an SVG), is handed to the module within the same process, so
// argv, /proc/self/exe and the program's folder stay as they are.

#include "ProbeLines.h"
#include "core/LocaleLanguage.h"

#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sorvane::cli::ProbeLines;

// The probe's files, or nothing when the command line is not a plain probe: a flag ("--" only
// ends them, as the full command line has it) or no file at all.
bool plainProbeFiles(int argc, char *argv[], std::vector<char *> &files)
{
    if (argc < 3 || std::strcmp(argv[1], "probe") != 0 || sorvane::environmentNamesEnglish())
        return false;
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        if (!optionsEnded && std::strcmp(argv[i], "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argv[i][0] == '-' && argv[i][1] != '\0')
            return false;
        files.push_back(argv[i]);
    }
    return !files.empty();
}

// The program's own file, links resolved: without /proc (a bare chroot), the file the kernel
// was asked to run.
std::string programFile()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0)
        return std::string(self, size_t(length));
    const auto *asked = reinterpret_cast<const char *>(::getauxval(AT_EXECFN));
    if (asked && ::realpath(asked, self))
        return self;
    return {};
}

// The module from the program's own folder, never from one the environment or the working
// folder could name.
int handOver(int argc, char *argv[], int probeFrom)
{
    const std::string program = programFile();
    // Only a full path: a bare name would have dlopen search the library path.
    if (program.empty() || program[0] != '/') {
        std::fputs("sorvane-cli: プログラムの場所がわかりません\n", stderr);
        return 2;
    }
    const std::string path = program.substr(0, program.rfind('/') + 1) + "libsorvane-cli.so";
    void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = int (*)(int, char *[], int);
    const auto entry = module ? reinterpret_cast<Entry>(::dlsym(module, "sorvane_cli_main")) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "sorvane-cli: %s を読み込めません: %s\n", path.c_str(),
                     module ? "sorvane_cli_main がありません" : ::dlerror());
        return 2;
    }
    return entry(argc, argv, probeFrom);
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<char *> files;
    if (!plainProbeFiles(argc, argv, files))
        return handOver(argc, argv, 0);
    ProbeLines lines;
    const int count = int(files.size());
    const int stop = sorvane::cli::probePlainFiles(lines, 0, count, files.data(), nullptr);
    if (stop == count) {
        lines.write();
        return 0;
    }
    lines.flush();
    return handOver(argc, argv, stop);
}
