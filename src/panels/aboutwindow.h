#pragma once

#include <QDialog>

// The about box; its text lives in the translation files under the key "ABOUT_TEXT".
class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    static AboutWindow* instance();

private:
    AboutWindow();
};
