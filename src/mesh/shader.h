#pragma once

#include <QString>

#include <cstdint>

// One GLSL program of a vertex and a fragment shader, held by every part; its GL work goes
// through Gpu::current(). Every operation but the loads does nothing until a load has linked.
// Move-only: one holder names a program at a time, so no program is released twice. Its owner
// releases it with destroy().
class Shader
{
public:
    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    // The moved-from shader names no program.
    Shader(Shader&& other) noexcept;
    // Releases the program this shader held, then takes `other`'s.
    Shader& operator=(Shader&& other) noexcept;

    bool active = false; // in use: set by bind(), cleared by unbind()
    bool loaded = false; // the last load linked
    uint32_t program = 0;
    uint32_t fragmentShader = 0;
    uint32_t vertexShader = 0;

    // Builds the program from two texts; returns an empty log on success, else the failure, what
    // the compiler said about each stage and the linker's log. A new load releases the objects
    // of the previous one.
    QString loadMemory(const QString& vertexSource, const QString& fragmentSource);
    // Builds the program from baseName + ".vert" and baseName + ".frag".
    QString loadFiles(const QString& baseName);
    // Releases the GL objects of a loaded program; not loaded afterwards.
    void destroy();

    void bind();
    void unbind();
    bool isActive() const { return active; }

    void setUniform1i(const char* name, int value);
    void setUniformMatrix4fv(const char* name, const float* matrix);
    void setUniform3f(const char* name, float x, float y, float z);

private:
    QString link(const QString& failureText, const QString& stageReport);
};
