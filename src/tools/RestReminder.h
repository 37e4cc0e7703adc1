// The reminder to rest after a period of reading.
#pragma once

class Form1;

namespace rest_reminder {

// Timer4, every minute: counts down the minutes outside safe reading and reminds the user
// to rest when the period is over.
void Tick(Form1& form1);

} // namespace rest_reminder
