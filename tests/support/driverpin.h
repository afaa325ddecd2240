#pragma once

// Keeps the loaded OpenGL driver (Mesa's *_dri.so) in memory until the process ends. Mesa unloads
// it at exit, before LeakSanitizer looks: its leaks would then show without a module name, and
// tests/lsan.supp could not tell them from ours. Call after a GL context has been made.
void pinGraphicsDriver();
