#pragma once

#include <QFrame>
#include <QLabel>

class QImage;

// One thumbnail of an ImageListView: a picture in a frame that sinks when unselected and rises
// when selected. A left click announces the thumbnail's position; other buttons do nothing.
class ImageItem : public QFrame
{
    Q_OBJECT

public:
    // The thumbnail at `position` in its strip, unselected, without a picture.
    explicit ImageItem(int position);

    // Shows `image` at its own size, the frame fitted around it.
    void setImage(const QImage& image);
    bool isSelected() const { return selected; }

    const int index;

signals:
    void clicked(int ID);

public slots:
    void select();
    void unselect();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel picture;
    bool selected = false;
};
