// The program's lamp icon, drawn from one SVG at every size the desktop asks for.
#pragma once

#include <QIcon>
#include <QImage>

// The program's own icon, a lamp with a green flame: one drawing (resources/icons/qingdengge.svg)
// serves the window, the notification area and the desktop's icon theme.
namespace app_icon {

// The sizes the icon theme gets as pictures; the window icon holds the same.
inline constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The drawing at size x size pixels; needs no application object.
QImage image(int size);

// The pictures of `icon` no larger than `largest` pixels a side.
QIcon upTo(const QIcon& icon, int largest);

} // namespace app_icon

QIcon builtInIcon();
