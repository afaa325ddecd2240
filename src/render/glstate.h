#pragma once

// The GL entry points and the state every frame of the viewport starts from.

class QOpenGLFunctions_2_1;

// The GL 2.1 functions (fixed-function drawing, client arrays, programs) of the current
// context; null when no context is current or it cannot give them.
QOpenGLFunctions_2_1* glFunctions();

// Texture environment GL_MODULATE, no texture coordinate generation and, with `resetMatrix`,
// the identity texture matrix (the matrix mode is left at modelview).
void resetTextureState(QOpenGLFunctions_2_1* gl, bool resetMatrix);

// The viewport's own state: black clear colour, smooth shading, filled polygons, depth test
// (less), back faces culled, lighting with normalised normals, no blending, plain textures.
// Also clears what other GL users (QPainter's text drawing) may leave behind: programs,
// buffer objects, vertex attribute arrays, scissor and stencil tests, write masks, texture unit.
void applyViewportState(QOpenGLFunctions_2_1* gl);
