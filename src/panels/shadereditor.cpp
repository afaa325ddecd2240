#include "shadereditor.h"

ShaderEditor::ShaderEditor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    current = this;
    setWindowTitle(tr("Shader editor"));
}
