#pragma once

// Keeps freed memory in the program for the next large array instead of giving it back to the
// system. Each fresh page costs a fault and a zero-fill on its first touch (more so on virtual
// machines), so a model read into the memory of the one before it loads up to twice as fast as
// one read into fresh memory. The program's memory then stays at the most it has used until it
// ends. Both programs call this first.
void reuseFreedMemory();
