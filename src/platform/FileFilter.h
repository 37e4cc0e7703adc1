// The filter line shown in a file dialog, made from a description and a pattern.
#pragma once

#include <QString>

// The filter line of a file dialog: "文本文件 (*.txt)". A description that already shows its
// pattern ("文本文件(*.txt)") shows it once, not twice.
QString fileDialogFilter(const QString& description, const QString& pattern);
