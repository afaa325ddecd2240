#pragma once

// Keeps the loaded OpenGL driver (Mesa's *_dri.so) in memory until the process ends. Mesa unloads
// it at exit, before LeakSanitizer looks: its leaks would then show without a module name, and
// tests/lsan.supp could not tell them from ours. Call after a GL context has been made.
void pinGraphicsDriver();

// Looks for leaks now, with the tests done and the GL driver's threads idle, instead of at exit
// (in AddressSanitizer builds): LeakSanitizer stops every thread to look, and at exit, while the
// driver's threads end, that can fail under load, failing a suite that passed.
void checkForLeaksNow();
