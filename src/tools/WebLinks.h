// The novel sites of the Tools menu, opened in the browser.
#pragma once

#include <QString>

class Form1;

// The novel sites of the Tools menu's "找小说(&S)", opened in the default web browser.
namespace web_links {

QString address(int index); // Manufindx(0) .. Manufindx(6)
void Open(Form1& form1, int index);

} // namespace web_links
