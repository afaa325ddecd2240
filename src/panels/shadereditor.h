#pragma once

// Stand-in for the shader editor window; replaced by the real editor.

#include <QWidget>

class ShaderEditor : public QWidget
{
    Q_OBJECT

public:
    static ShaderEditor* instance();

public slots:
    void updateGUI() {}

private:
    ShaderEditor();
};
