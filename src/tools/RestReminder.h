// The reminder to rest after a period of reading.
#pragma once

class Program;

namespace rest_reminder {

// Timer4, every minute: counts down the minutes outside safe reading and reminds the user
// to rest when the period is over.
void Tick(Program& program);

} // namespace rest_reminder
