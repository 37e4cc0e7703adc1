// Building a file dialog's filter line without showing its pattern twice.
#include "FileFilter.h"

QString fileDialogFilter(const QString& description, const QString& pattern) {
    const QString shown = u'(' + pattern + u')';
    QString name = description;
    if (name.endsWith(shown))
        name.chop(shown.size());
    name = name.trimmed();
    return name.isEmpty() ? shown : name + u' ' + shown;
}
