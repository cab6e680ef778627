#pragma once

namespace sorvane::cli {

enum class DocumentKind { Manual, Completion };

// Prints a manual page ("sorvane-cli", "sorvane": troff) or a shell's completion ("bash", "zsh",
// "fish"), made from the flag table; 2 for a name it does not know. The build makes the installed
// files with it.
int printDocument(DocumentKind kind, const char *name);

} // namespace sorvane::cli
