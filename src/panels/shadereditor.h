#pragma once

// Stand-in for the shader editor window; replaced by the real editor.

#include <QPointer>
#include <QWidget>

class ShaderEditor : public QWidget
{
    Q_OBJECT

public:
    // A tool window of its own, kept (and deleted) by `parent`.
    explicit ShaderEditor(QWidget* parent);
    // The editor the main window made; null before it and after the window is gone.
    static ShaderEditor* instance() { return current; }

public slots:
    void updateGUI() {}

private:
    static inline QPointer<ShaderEditor> current;
};
