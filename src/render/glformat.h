#pragma once

// Asks for a compatibility-profile OpenGL context (fixed-function drawing, client arrays) with a
// 24-bit depth buffer, shared between all GL widgets. Call before the QApplication is made.
void prepareOpenGL();
