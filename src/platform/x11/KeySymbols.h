// Qt keys and modifiers translated to X11 keysyms and modifier masks.
#pragma once

#include <QKeyCombination>

#include <cstdint>

// Qt's keys and modifiers as X11 keysyms and modifier masks, for global key grabs.
namespace x11_keys {

inline constexpr uint16_t kShiftMask = 1, kLockMask = 2, kControlMask = 4, kMod1Mask = 8,
                          kMod2Mask = 16, kMod4Mask = 64;
// The modifiers a grab cares about; Caps Lock and Num Lock are not among them.
inline constexpr uint16_t kRelevantMask = kShiftMask | kControlMask | kMod1Mask | kMod4Mask;

// The keysym of a key without its modifiers; 0 for a key X has no keysym for here.
uint32_t keysymOf(Qt::Key key);
uint16_t maskOf(Qt::KeyboardModifiers modifiers);

} // namespace x11_keys
