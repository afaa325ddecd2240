/*
 * Lays thumbnails in a row inside a scrolled content widget and keeps at most one selected. A
 * thumbnail's click reaches `selectIndex`, which updates them all and passes the click on; the
 * selection itself lives in the items.
 */
#include "imagelistview.h"

#include "imageitem.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {

// The room between two thumbnails that the content widget is given.
constexpr int gap = 10;

} // namespace

ImageListView::ImageListView() : content(new QWidget)
{
    content->setLayout(new QHBoxLayout);
    setWidget(content);
    rebuildItems();
}

int ImageListView::selectedIndex() const
{
    const auto found = std::find_if(items.cbegin(), items.cend(),
                                    [](const ImageItem* item) { return item->isSelected(); });
    return found == items.cend() ? -1 : (*found)->index;
}

void ImageListView::setImageList(QList<QImage> newImageList)
{
    images = newImageList;
    rebuildItems();
}

void ImageListView::selectIndex(int ID)
{
    // An ID that matches no thumbnail, such as -1, clears the selection and is still announced.
    for (ImageItem* item : std::as_const(items)) {
        if (item->index == ID)
            item->select();
        else
            item->unselect();
    }
    emit clicked(ID);
}

void ImageListView::rebuildItems()
{
    // The selection goes with the old items, so `selectedIndex` gives -1 after a rebuild.
    qDeleteAll(items);
    items.clear();
    int width = 0, height = 0;
    for (int i = 0; i < images.size(); ++i) {
        auto* item = new ImageItem(i);
        items.append(item);
        item->setImage(images[i]);
        connect(item, &ImageItem::clicked, this, &ImageListView::selectIndex);
        content->layout()->addWidget(item);
        width += item->width();
        height = std::max(height, item->height());
    }
    // Three thumbnails 50 wide need 150 + 10 * 2 = 170; with none the formula would give -10.
    content->resize(items.isEmpty() ? QSize(0, 0)
                                    : QSize(width + gap * (int(items.size()) - 1), height));
    update();
}
