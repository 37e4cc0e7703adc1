// The Help menu's home-page entry, which tells the name, version and where the files live.
#pragma once

class Form1;

// Help → "访问主页-留言(&M)": this program has no home page of its own, so the entry tells
// what a visitor would look for there: the name and version, and where its files live.
namespace about_box {

void Show(Form1& form1);

} // namespace about_box
