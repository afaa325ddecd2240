#pragma once

#include "triangledrawer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QTimer>

#include <cstdint>
#include <functional>

// A small GL view of the first texture one part draws with (the model's, when it shares them),
// stretched over the whole view with t = 0 at the top, and the part's texture-coordinate layout
// drawn over it as a wireframe whose grey level pulses. Its context is in the viewport's share
// group, so the parts' texture ids are valid here. It redraws 10 times a second (showing the
// model's changes too) only while it can be seen: on screen (not hidden, nor behind another tab) in
// the active program. Otherwise it draws only when asked, and an idle editor in the background
// costs nothing.
class TextureView : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit TextureView(QWidget* parent = nullptr);

    // The ID of the part shown, -1 for none.
    int part() const { return shown; }
    // Shows part `id` (-1: none, the view stays black) and redraws.
    void showPart(int id);
    // Whether the wireframe pulses now (redraws on its timer).
    bool isPulsing() const { return timer.isActive(); }

    // The wireframe's grey level `ms` milliseconds into the pulse: from 255 down to 1 and back,
    // a period of about 2.1 s.
    static uint8_t pulseGrey(qint64 ms);
    // Replaces the clock of the pulse (milliseconds it has run): tests set their own.
    void setPulseTime(std::function<qint64()> milliseconds) { pulseTime = std::move(milliseconds); }

public slots:
    void updateGL();
    // Starts or stops the pulse as the conditions above say: called on every change of them
    // that the view does not see itself (its dock switched to another tab).
    void updatePulse();

protected:
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int shown = -1;
    bool programActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    QTimer timer;
    QElapsedTimer pulseClock;
    std::function<qint64()> pulseTime = [this] { return pulseClock.elapsed(); };
    TriangleDrawer triangles;
};
