#include "shader.h"

#include "gpu.h"

#include <QDebug>
#include <QFile>

#include <utility>

namespace {

using Stage = Gpu::ShaderStage;

uint32_t compileText(Stage stage, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty())
        return 0;
    const Gpu::CompiledShader shader = Gpu::current()->compileShader(stage, bytes);
    const bool vertex = stage == Stage::Vertex;
    if (shader.compiled) {
        qDebug() << (vertex ? "Vertex shader compiled" : "Fragment shader compiled");
    } else {
        qDebug() << (vertex ? "Vertex sharder failed to compile"
                            : "Fragment shader failed to compile");
        qDebug() << shader.log.constData();
    }
    return shader.handle;
}

uint32_t compileFile(Stage stage, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return 0;
    const Gpu::CompiledShader shader = Gpu::current()->compileShader(stage, bytes);
    const bool vertex = stage == Stage::Vertex;
    if (shader.compiled) {
        qDebug() << (vertex ? "Vertex shader: `" : "Fragment shader:` ") << fileName
                 << "` compiled";
    } else {
        qDebug() << (vertex ? "Vertex sharder: `" : "Fragment shader: `") << fileName
                 << "` failed to compile";
        qDebug() << shader.log.constData();
    }
    return shader.handle;
}

} // namespace

Shader::Shader(Shader&& other) noexcept
    : active(std::exchange(other.active, false)), loaded(std::exchange(other.loaded, false)),
      program(std::exchange(other.program, 0)),
      fragmentShader(std::exchange(other.fragmentShader, 0)),
      vertexShader(std::exchange(other.vertexShader, 0))
{}

Shader& Shader::operator=(Shader&& other) noexcept
{
    if (this != &other) {
        destroy();
        active = std::exchange(other.active, false);
        loaded = std::exchange(other.loaded, false);
        program = std::exchange(other.program, 0);
        fragmentShader = std::exchange(other.fragmentShader, 0);
        vertexShader = std::exchange(other.vertexShader, 0);
    }
    return *this;
}

QString Shader::loadMemory(const QString& vertexSource, const QString& fragmentSource)
{
    destroy();
    program = Gpu::current()->createProgram();
    vertexShader = compileText(Stage::Vertex, vertexSource);
    fragmentShader = compileText(Stage::Fragment, fragmentSource);
    return link(QStringLiteral("Failed to load shader from memory"));
}

QString Shader::loadFiles(const QString& baseName)
{
    destroy();
    program = Gpu::current()->createProgram();
    vertexShader = compileFile(Stage::Vertex, baseName + QStringLiteral(".vert"));
    fragmentShader = compileFile(Stage::Fragment, baseName + QStringLiteral(".frag"));
    return link(QStringLiteral("Failed to load shader: `") + baseName + QLatin1Char('`'));
}

QString Shader::link(const QString& failureText)
{
    QByteArray programLog;
    loaded = Gpu::current()->linkProgram(program, vertexShader, fragmentShader, &programLog);
    if (loaded)
        return {};
    qDebug() << failureText.toLatin1().constData();
    qDebug() << programLog.constData();
    // The objects stay allocated so that the next load or destroy() releases them.
    loaded = false;
    return failureText + QString::fromLatin1(programLog);
}

void Shader::destroy()
{
    if (program || vertexShader || fragmentShader)
        Gpu::current()->deleteProgram(program, vertexShader, fragmentShader);
    program = vertexShader = fragmentShader = 0;
    active = false;
    loaded = false;
}

void Shader::bind()
{
    if (!loaded)
        return;
    Gpu::current()->useProgram(program);
    active = true;
}

void Shader::unbind()
{
    if (!loaded)
        return;
    Gpu::current()->useProgram(0);
    active = false;
}

void Shader::setUniform1i(const char* name, int value)
{
    if (loaded)
        Gpu::current()->setUniform1i(program, name, value);
}

void Shader::setUniform3f(const char* name, float x, float y, float z)
{
    if (loaded)
        Gpu::current()->setUniform3f(program, name, x, y, z);
}

void Shader::setUniformMatrix4fv(const char* name, const float* matrix)
{
    if (loaded)
        Gpu::current()->setUniformMatrix4fv(program, name, matrix);
}
