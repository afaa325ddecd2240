#pragma once

#include <QImage>
#include <QList>
#include <QScrollArea>

class ImageItem;

// A horizontally scrolling strip of thumbnails, one per image, of which the user selects one
// with a left click. It knows nothing of what the images show: it keeps the selection by
// position, and loses it whenever it is given a list of images.
class ImageListView : public QScrollArea
{
    Q_OBJECT

public:
    ImageListView();

    // The position of the selected thumbnail, -1 for none.
    int selectedIndex() const;

signals:
    void clicked(int ID);

public slots:
    // Shows `newImageList` as new, unselected thumbnails.
    void setImageList(QList<QImage> newImageList);
    // Selects the thumbnail at `ID` (none when no thumbnail is there) and announces it.
    void selectIndex(int ID);

private:
    void rebuildItems();

    QWidget* content;
    QList<QImage> images;
    QList<ImageItem*> items;
};
