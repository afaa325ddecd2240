/*
 * Shows one picture in a frame whose shadow marks selection; a left click only emits the position,
 * and the owner answers with `select` or `unselect`.
 */
#include "imageitem.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

ImageItem::ImageItem(int position) : index(position)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* layout = new QHBoxLayout;
    setLayout(layout);
    layout->addWidget(&picture);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void ImageItem::setImage(const QImage& image)
{
    picture.setPixmap(QPixmap::fromImage(image));
    picture.setMinimumSize(image.size());
    picture.setMaximumSize(image.size());
    picture.resize(image.size());
    // The frame takes its final size at once, because ImageListView adds up widths and heights
    // right after this call.
    resize(layout()->sizeHint());
}

void ImageItem::select()
{
    selected = true;
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
}

void ImageItem::unselect()
{
    selected = false;
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void ImageItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    emit clicked(index);
}
