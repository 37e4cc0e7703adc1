// The keysym table for Qt's keys, and the X11 masks of Qt's modifiers.
#include "KeySymbols.h"

#include <utility>

namespace x11_keys {

// Letters are tested before the general ASCII range because Qt's letter keys carry the upper-case
// codes. For example, Key_A (0x41) gives 'a' (0x61).
uint32_t keysymOf(Qt::Key key) {
    const int k = int(key);
    // Printable ASCII: the keysym is the character, letters in lower case.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return uint32_t(k - Qt::Key_A + 'a');
    if (k >= 0x20 && k <= 0x7e)
        return uint32_t(k);
    // F1 to F35 run in the same order on both sides. For example, F3 gives 0xffbe + 2 = 0xffc0.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        return uint32_t(0xffbe + (k - Qt::Key_F1));
    static constexpr std::pair<Qt::Key, uint32_t> kSpecial[] = {
        {Qt::Key_Left, 0xff51},      {Qt::Key_Up, 0xff52},     {Qt::Key_Right, 0xff53},
        {Qt::Key_Down, 0xff54},      {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56},
        {Qt::Key_Home, 0xff50},      {Qt::Key_End, 0xff57},    {Qt::Key_Insert, 0xff63},
        {Qt::Key_Delete, 0xffff},    {Qt::Key_Escape, 0xff1b}, {Qt::Key_Tab, 0xff09},
        {Qt::Key_Backspace, 0xff08}, {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff8d},
        {Qt::Key_Pause, 0xff13},     {Qt::Key_Print, 0xff61},
    };
    // This is a linear search over the few remaining keys. Every other key falls through to 0.
    for (const auto& [qt, sym] : kSpecial)
        if (qt == key)
            return sym;
    return 0;
}

// Alt becomes Mod1 and Meta becomes Mod4. Lock and Mod2 are never set here, so the result always
// stays within kRelevantMask.
uint16_t maskOf(Qt::KeyboardModifiers modifiers) {
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= kShiftMask;
    if (modifiers & Qt::ControlModifier)
        mask |= kControlMask;
    if (modifiers & Qt::AltModifier)
        mask |= kMod1Mask;
    if (modifiers & Qt::MetaModifier)
        mask |= kMod4Mask;
    return mask;
}

} // namespace x11_keys
