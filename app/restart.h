// Restarts Windows. The shutdown right is switched on first: without it the restart the
// user asked for fails silently on the NT family.
#pragma once

void RestartWindows();
