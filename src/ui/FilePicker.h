#pragma once

#include "core/Paths.h"

#include <QList>
#include <QString>

class QWidget;

namespace sorvane {

// What a file or folder chooser is asked for. The filter is in the program's own form,
// "description|pattern|description|pattern", and its first pair is the one chosen.
struct PickRequest {
    enum class Kind { OpenFile, SaveFile, Folder };
    Kind kind = Kind::OpenFile;
    QString caption;
    QString filter;
    QString startFolder;
};

// Every chooser goes through this, so tests can answer them; an empty answer means cancelled.
class FilePicker
{
public:
    virtual ~FilePicker() = default;
    virtual QString pick(QWidget *parent, const PickRequest &request) = 0;
};

// The platform's choosers (QFileDialog). The save chooser never asks about an existing file:
// the writer asks. A name typed without an extension gets the chosen filter's.
class DialogFilePicker : public FilePicker
{
public:
    QString pick(QWidget *parent, const PickRequest &request) override;
};

// "desc|pattern|desc|pattern" as Qt's "desc (pattern);;desc (pattern)". Patterns that mean
// "any file" or "a program" on Windows become "*" elsewhere, where names need no extension.
QString qtFileFilter(const QString &filter);

// The name chosen in a save dialog with the extension of the chosen filter entry (in Qt's form,
// "description (*.htm)") added when the typed name has none; a filter for any name adds nothing.
QString withFilterExtension(const QString &path, const QString &filterEntry);

} // namespace sorvane

