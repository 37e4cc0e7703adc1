// The novel sites of the Tools menu, opened in the browser.
#pragma once

#include <QString>

class Program;

// The novel sites of the Tools menu's "找小说(&S)", opened in the default web browser.
namespace web_links {

QString address(int index); // Manufindx(0) .. Manufindx(6)
void Open(Program& program, int index);

} // namespace web_links
