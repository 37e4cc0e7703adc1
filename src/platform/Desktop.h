// The desktop services the reader asks for: monitor off, session lock, opening a web page.
#pragma once

#include <QString>

// Desktop services: the monitor's power, the session lock, the web browser.
class Desktop {
  public:
    virtual ~Desktop() = default;
    virtual void monitorOff() = 0;  // nothing where the display cannot do it
    virtual void lockSession() = 0; // nothing where no lock command exists
    virtual void openUrl(const QString& url) = 0;
};
