#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Finds a control by the name tests write for it: "CmdSelDir(1)" is the member of the array
// CmdSelDir with the index 1, "TextEditor" a control of that name.
template<typename T>
T *indexedChild(const QObject *root, const QString &written)
{
    const qsizetype open = written.indexOf(u'(');
    if (open < 0 || !written.endsWith(u')'))
        return root->findChild<T *>(written);
    const QString name = written.left(open);
    const int index = written.mid(open + 1).chopped(1).toInt();
    for (T *child : root->findChildren<T *>(name)) {
        const QVariant property = child->property("index");
        if (property.isValid() && property.toInt() == index)
            return child;
    }
    return nullptr;
}
