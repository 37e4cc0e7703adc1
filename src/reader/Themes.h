// The ready-made reading themes, each a text and a background colour.
#pragma once

#include <QString>

#include <array>

class Form1;

// Reading colours one click away; they set the text and background colours the Format menu
// sets, so Options.ini keeps them as ever.
namespace themes {

struct Theme {
    QString name;
    int textColor; // 0x00BBGGRR
    int backColor;
};

const std::array<Theme, 3>& all();
void Apply(Form1& form1, const Theme& theme);

} // namespace themes
