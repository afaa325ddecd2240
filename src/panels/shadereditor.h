#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class Mesh;
class QTextEdit;

// The tool window in which the selected part's vertex and fragment programs are written, loaded
// from and saved to files, and built into the part's program, with the build's log. The editors
// follow the selection through updateGUI(); every change of their text goes straight into the
// part's program texts, but only "Build" (compileShader()) changes the part's GL program.
class ShaderEditor : public QWidget
{
    Q_OBJECT

public:
    // A window of its own even with a parent (the main window, which makes the one editor).
    explicit ShaderEditor(QWidget* parent = nullptr);

    // The editor the main window made; null before it and after the window is gone.
    static ShaderEditor* instance() { return current; }

    // The file dialogs (caption, filter) -> chosen name, empty for none; tests answer them
    // instead of a person.
    std::function<QString(const QString&, const QString&)> askOpenFileName;
    std::function<QString(const QString&, const QString&)> askSaveFileName;

public slots:
    void updateWindowTitle();
    void updateGUI();
    void readData();
    // Builds the selected part's program from the two texts, shows the log (empty on success)
    // and redraws the viewport. The one place where a part's program changes.
    void compileShader();
    void saveFragmentProgram();
    void saveVertexProgram();
    void loadFragmentProgram();
    void loadVertexProgram();
    // Shows the window in front (the surface properties' "Shader" button).
    void showEditor();

private:
    Mesh* selectedPart() const;
    void loadProgram(QTextEdit* editor, const QString& caption, const QString& filter);
    void saveProgram(const QTextEdit* editor, const QString& caption, const QString& filter);

    QTextEdit* fragmentEditor = nullptr;
    QTextEdit* vertexEditor = nullptr;
    QTextEdit* outputView = nullptr;
    bool updating = false;

    static inline QPointer<ShaderEditor> current;
};
