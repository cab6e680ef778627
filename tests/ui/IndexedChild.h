#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Finds a control by the name tests write for it: "CmdSelDir(1)" is the member of the array
// CmdSelDir with the index 1, "TextEditor" a control of that name.
template<typename T>
T *indexedChild(const QObject *root, const QString &spec)
{
    const qsizetype open = spec.indexOf(u'(');
    if (open < 0 || !spec.endsWith(u')'))
        return root->findChild<T *>(spec);
    const QString name = spec.left(open);
    const int index = spec.mid(open + 1).chopped(1).toInt();
    for (T *child : root->findChildren<T *>(name)) {
        const QVariant property = child->property("index");
        if (property.isValid() && property.toInt() == index)
            return child;
    }
    return nullptr;
}
