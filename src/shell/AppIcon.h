#pragma once

#include <QIcon>

// The program's own icon: a lamp with a green flame, drawn at every size it is asked for.
QIcon builtInIcon();
