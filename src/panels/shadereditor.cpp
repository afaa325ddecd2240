#include "shadereditor.h"

ShaderEditor* ShaderEditor::instance()
{
    static ShaderEditor* editor = new ShaderEditor;
    return editor;
}

ShaderEditor::ShaderEditor()
{
    setWindowTitle(tr("Shader editor"));
}
