// The three themes' colours, and applying one through the Format menu's colours.
#include "Themes.h"

#include "Format.h"

namespace themes {
namespace {

constexpr int rgb(int red, int green, int blue) {
    return red | green << 8 | blue << 16;
}

} // namespace

const std::array<Theme, 3>& all() {
    static const std::array<Theme, 3> themes = {
        Theme{QStringLiteral("夜间"), rgb(255, 255, 255), rgb(0, 0, 0)},
        Theme{QStringLiteral("羊皮纸"), rgb(74, 56, 36), rgb(242, 231, 204)},
        Theme{QStringLiteral("护眼绿"), rgb(38, 52, 38), rgb(199, 237, 204)}};
    return themes;
}

void Apply(Form1& form1, const Theme& theme) {
    format::SetBackColor(form1, theme.backColor);
    format::SetTextColor(form1, theme.textColor);
}

} // namespace themes
