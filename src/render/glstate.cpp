/*
 * Looks up the GL 2.1 functions of the current context and brings that context into a known state.
 * GL state belongs to a context, so the functions passed in must be those of the one that is
 * current. applyViewportState first undoes leftovers, then sets the drawing defaults and ends with
 * resetTextureState, which works on the selected texture unit.
 */
#include "glstate.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

QOpenGLFunctions_2_1* glFunctions()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context);
    if (!gl || !gl->initializeOpenGLFunctions())
        return nullptr;
    return gl;
}

void resetTextureState(QOpenGLFunctions_2_1* gl, bool resetMatrix)
{
    gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl->glDisable(GL_TEXTURE_GEN_S);
    gl->glDisable(GL_TEXTURE_GEN_T);
    if (resetMatrix) {
        gl->glMatrixMode(GL_TEXTURE);
        gl->glLoadIdentity();
        gl->glMatrixMode(GL_MODELVIEW);
    }
}

void applyViewportState(QOpenGLFunctions_2_1* gl)
{
    gl->glUseProgram(0);
    // With a buffer still bound, pointers to client arrays would be taken as offsets into it.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GLint attributes = 0;
    gl->glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint i = 0; i < attributes; ++i)
        gl->glDisableVertexAttribArray(i);
    // Unit 0 is selected first because the binding, the texture switch and the final reset act on
    // the active unit.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glClientActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_ALPHA_TEST);
    gl->glDisable(GL_TEXTURE_2D);
    // Clearing obeys the write masks too, so one left off would keep old colour or depth in the
    // frame.
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glDepthMask(GL_TRUE);
    gl->glFrontFace(GL_CCW);
    gl->glBlendFunc(GL_ONE, GL_ZERO);

    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glShadeModel(GL_SMOOTH);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glDepthFunc(GL_LESS);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glCullFace(GL_BACK);
    gl->glEnable(GL_CULL_FACE);
    for (GLenum hint : {GL_FOG_HINT, GL_LINE_SMOOTH_HINT, GL_PERSPECTIVE_CORRECTION_HINT,
                        GL_POINT_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT})
        gl->glHint(hint, GL_NICEST);
    gl->glFogi(GL_FOG_COORDINATE_SOURCE, GL_FOG_COORDINATE);
    gl->glDisable(GL_BLEND);
    gl->glEnable(GL_LIGHTING);
    gl->glEnable(GL_NORMALIZE);
    resetTextureState(gl, true);
}
