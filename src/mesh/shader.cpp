/*
 * Builds GLSL programs from two source texts and passes binding and uniform calls on to the
 * current Gpu. Both loads take the same path: release the old objects, create a program, compile
 * the vertex and then the fragment stage into one report, and give that report to link(). link()
 * sets `loaded`, the flag that binding and uniform calls test before they reach the Gpu.
 */
#include "shader.h"

#include "gpu.h"
#include "programfile.h"

#include <QDebug>

#include <utility>

namespace {

using Stage = Gpu::ShaderStage;

// Compiles one stage and adds what the compiler said about it to `report`: a line naming the
// stage and its outcome, then the compiler's log (whose lines name the source line of each
// message). `origin` names the file the text came from, empty for text in memory.
uint32_t compileStage(Stage stage, const QByteArray& bytes, const QString& origin, QString& report)
{
    // An empty source is not compiled and adds nothing to the report; its stage reaches link() as
    // handle 0.
    if (bytes.isEmpty())
        return 0;
    const Gpu::CompiledShader shader = Gpu::current()->compileShader(stage, bytes);
    const bool vertex = stage == Stage::Vertex;
    if (origin.isEmpty()) {
        qDebug() << (shader.compiled
                         ? (vertex ? "Vertex shader compiled" : "Fragment shader compiled")
                         : (vertex ? "Vertex sharder failed to compile"
                                   : "Fragment shader failed to compile"));
    } else if (shader.compiled) {
        qDebug() << (vertex ? "Vertex shader: `" : "Fragment shader:` ") << origin << "` compiled";
    } else {
        qDebug() << (vertex ? "Vertex sharder: `" : "Fragment shader: `") << origin
                 << "` failed to compile";
    }
    if (!shader.compiled)
        qDebug() << shader.log.constData();
    report += (vertex ? QStringLiteral("Vertex shader: ") : QStringLiteral("Fragment shader: "))
        + (shader.compiled ? QStringLiteral("compiled") : QStringLiteral("failed to compile"))
        + QLatin1Char('\n');
    // Trimming keeps a log of nothing but white space from adding a blank line to the report.
    const QString log = QString::fromLatin1(shader.log).trimmed();
    if (!log.isEmpty())
        report += log + QLatin1Char('\n');
    // The handle is returned even after a failed compile, so that the caller stores it and
    // destroy() can release it.
    return shader.handle;
}

// A missing or unreadable file is an empty source.
QByteArray programBytes(const QString& fileName)
{
    // The result of the read can be ignored: on failure `text` stays empty, and compileStage()
    // then skips the stage.
    QString text;
    readProgramFile(fileName, text);
    return text.toLatin1();
}

} // namespace

// Zeroing the source's handles matters: a later destroy() on it then finds nothing to delete, and
// the program lives on here.
Shader::Shader(Shader&& other) noexcept
    : active(std::exchange(other.active, false)), loaded(std::exchange(other.loaded, false)),
      program(std::exchange(other.program, 0)),
      fragmentShader(std::exchange(other.fragmentShader, 0)),
      vertexShader(std::exchange(other.vertexShader, 0))
{}

Shader& Shader::operator=(Shader&& other) noexcept
{
    // Without this test a self-move would delete the program it is meant to keep.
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
    // This must come before the handles are overwritten, or the old objects could no longer be
    // released. It also clears `active`, so a reloaded shader has to be bound again.
    destroy();
    program = Gpu::current()->createProgram();
    QString report;
    vertexShader = compileStage(Stage::Vertex, vertexSource.toLatin1(), QString(), report);
    fragmentShader = compileStage(Stage::Fragment, fragmentSource.toLatin1(), QString(), report);
    return link(QStringLiteral("Failed to load shader from memory"), report);
}

QString Shader::loadFiles(const QString& baseName)
{
    destroy();
    program = Gpu::current()->createProgram();
    QString report;
    const QString vertexFile = baseName + QStringLiteral(".vert");
    const QString fragmentFile = baseName + QStringLiteral(".frag");
    vertexShader = compileStage(Stage::Vertex, programBytes(vertexFile), vertexFile, report);
    fragmentShader =
        compileStage(Stage::Fragment, programBytes(fragmentFile), fragmentFile, report);
    return link(QStringLiteral("Failed to load shader: `") + baseName + QLatin1Char('`'), report);
}

QString Shader::link(const QString& failureText, const QString& stageReport)
{
    QByteArray programLog;
    loaded = Gpu::current()->linkProgram(program, vertexShader, fragmentShader, &programLog);
    // On success the stage report is dropped, so compiler warnings of a program that linked appear
    // only in the debug output.
    if (loaded)
        return {};
    qDebug() << failureText.toLatin1().constData();
    qDebug() << programLog.constData();
    // The objects stay allocated so that the next load or destroy() releases them.
    loaded = false;
    const QString linkLog = QString::fromLatin1(programLog).trimmed();
    // The text runs in the order of the work: the failure line, the vertex and fragment reports,
    // then the linker's log under "Link:" if it said anything.
    return failureText + QLatin1Char('\n') + stageReport
        + (linkLog.isEmpty() ? QString() : QStringLiteral("Link:\n") + linkLog + QLatin1Char('\n'));
}

void Shader::destroy()
{
    // The handles are tested, not `loaded`, because a failed link leaves objects behind too. Once
    // they are zeroed, a second call deletes nothing.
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
    // This selects program 0, not the program in use before bind(), so nested binds are not
    // restored.
    Gpu::current()->useProgram(0);
    active = false;
}

void Shader::setUniform1i(const char* name, int value)
{
    // Only `loaded` is checked, not `active`; the program's handle goes along with the name.
    if (loaded)
        Gpu::current()->setUniform1i(program, name, value);
}

void Shader::setUniformMatrix4fv(const char* name, const float* matrix)
{
    if (loaded)
        Gpu::current()->setUniformMatrix4fv(program, name, matrix);
}

void Shader::setUniform3f(const char* name, float x, float y, float z)
{
    if (loaded)
        Gpu::current()->setUniform3f(program, name, x, y, z);
}
