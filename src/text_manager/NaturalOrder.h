// Sorting file names in reading order, runs of digits by value.
#pragma once

#include <QStringView>

// File names in reading order: runs of digits compare by value (第2章 before 第10章,
// 9.txt before 10.txt), the rest without regard to letter case.
namespace natural_order {

// Negative, zero or positive as `a` sorts before, with or after `b`; zero only for equal names.
int compare(QStringView a, QStringView b);
inline bool less(QStringView a, QStringView b) {
    return compare(a, b) < 0;
}

} // namespace natural_order
