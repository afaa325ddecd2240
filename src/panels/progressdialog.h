#pragma once

#include "render/ambientocclusion.h"

#include <QDialog>

class QProgressBar;
class Mesh;

// The small window that shows how far the ambient-occlusion bake has gone, with
// a "Cancel" button. One window for the whole program, made on its first use;
// closing it (its button, Escape, the window's close box) asks the running bake
// to stop.
class ProgressDialog : public QDialog
{
    Q_OBJECT

public:
    // The window, made hidden on the first call.
    static ProgressDialog* instance();
    // Shows the window with the bar at `percent`; hides it at exactly 100.
    // Processes no events.
    static void setProgress(int percent);

    // Bakes the part's ambient occlusion (see bakeAmbientOcclusion) with the
    // window showing the progress. While it runs, the window is modal: the rest
    // of the program repaints but takes no input, and "Cancel" stops the bake
    // after the current direction.
    static BakeOutcome bake(Mesh& part, int width, int height, int precision);
    // What the status bar says after a bake.
    static QString outcomeMessage(BakeStatus status);

    int progress() const;

protected:
    void reject() override;

private:
    ProgressDialog();

    QProgressBar* bar;
    bool cancelRequested = false;
};
