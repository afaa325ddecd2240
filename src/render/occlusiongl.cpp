/*
 * Prepares GL for a bake: makes the depth textures that views are compared against, loads the
 * camera and sets the drawing state. Nothing is kept here between calls; the changes stay in the
 * current context, and the textures made are the caller's to delete.
 */
#include "occlusiongl.h"

#include "mesh/matrix4.h"

namespace Occlusion {

std::vector<GLuint> createShadowMaps(QOpenGLFunctions_2_1* gl)
{
    std::vector<GLuint> maps(batchSize);
    gl->glGenTextures(batchSize, maps.data());
    for (GLuint map : maps) {
        gl->glBindTexture(GL_TEXTURE_2D, map);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, frameSize, frameSize, 0,
                         GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, nullptr);
        // With comparison switched on below, linear filtering typically blends the neighbours'
        // pass or fail results rather than their depths.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    }
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return maps;
}

void loadMatrices(QOpenGLFunctions_2_1* gl, const Matrix4& projection)
{
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadMatrixf(projection.m);
    // The mode is left at modelview, so later matrix calls do not touch the projection.
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
}

void setDrawingState(QOpenGLFunctions_2_1* gl)
{
    // Counting down leaves unit 0 active for the calls that follow.
    for (int unit = batchSize - 1; unit >= 0; --unit) {
        gl->glActiveTexture(GL_TEXTURE0 + unit);
        gl->glDisable(GL_TEXTURE_2D);
        gl->glDisable(GL_TEXTURE_GEN_S);
        gl->glDisable(GL_TEXTURE_GEN_T);
    }
    gl->glDisable(GL_LIGHTING);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_ALPHA_TEST);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_STENCIL_TEST);
    // Dithering could alter colours that stand for exact texel codes.
    gl->glDisable(GL_DITHER);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LESS);
    gl->glDepthMask(GL_TRUE);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glShadeModel(GL_SMOOTH);
    gl->glFrontFace(GL_CCW);
    // Only picks the side that culling drops; whether culling is on stays as it was.
    gl->glCullFace(GL_BACK);
    // Zero blue is what TexelCounter skips as an empty pixel.
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClearDepth(1.0);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glViewport(0, 0, frameSize, frameSize);
}

} // namespace Occlusion
