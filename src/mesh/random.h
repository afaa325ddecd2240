#pragma once

// The program's one pseudo-random generator: 0 … 32767, the same sequence in every run (it is
// never seeded).
int processRandom();
