/*
 * Checks the thumbnail strip from outside: images go in through setImageList(), and the results
 * are read from the child ImageItem widgets, their frame styles, selectedIndex() and the clicked
 * signals. A raised frame marks the selected thumbnail and a sunken frame the others, so the list
 * of frame styles shows the whole selection at once. Every test builds its own view, so no
 * selection carries over from one to the next.
 */
#include "support/guitestmain.h"

#include "panels/imageitem.h"
#include "panels/imagelistview.h"

#include <QSignalSpy>

namespace {

// Shape and shadow together, as frameStyle() returns them, and held as int because QCOMPARE needs
// the same type on both sides.
constexpr int sunken = QFrame::StyledPanel | QFrame::Sunken;
constexpr int raised = QFrame::StyledPanel | QFrame::Raised;

// The images differ in their red value: three of them get 0, 40 and 80. Seven is the most that
// stay within a colour byte, as the seventh has 240.
QList<QImage> squares(int count)
{
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        QImage image(128, 128, QImage::Format_ARGB32);
        image.fill(qRgb(40 * i, 0, 0));
        images.append(image);
    }
    return images;
}

// The strip's thumbnails by position.
QList<ImageItem*> thumbnails(const ImageListView& view)
{
    QList<ImageItem*> items = view.widget()->findChildren<ImageItem*>();
    // findChildren() follows the order of the child widgets, which need not be their position, so
    // the index decides.
    std::sort(items.begin(), items.end(),
              [](const ImageItem* a, const ImageItem* b) { return a->index < b->index; });
    return items;
}

// Comparing the whole list shows that the right thumbnail is raised and also that no other one is.
QList<int> frameStyles(const ImageListView& view)
{
    QList<int> styles;
    for (const ImageItem* item : thumbnails(view))
        styles.append(item->frameStyle());
    return styles;
}

} // namespace

class TestImageListView : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        // The counts cover no thumbnail, one without a gap, and three with two gaps.
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }

    // The content widget holds the thumbnails side by side with 10 pixels between them.
    void layout()
    {
        QFETCH(int, count);
        ImageListView view;
        view.setImageList(squares(count));
        const QList<ImageItem*> items = thumbnails(view);
        QCOMPARE(items.size(), count);
        QCOMPARE(view.selectedIndex(), -1);
        // Without thumbnails there is no items[0] to measure against, so the empty strip is
        // checked and left here.
        if (count == 0) {
            QCOMPARE(view.widget()->size(), QSize(0, 0));
            return;
        }
        for (const ImageItem* item : items) {
            // The frame lies around the 128 pixel image, so an item must be larger than its image
            // both ways.
            QVERIFY(item->width() > 128 && item->height() > 128);
            QCOMPARE(item->size(), items[0]->size());
            QCOMPARE(item->frameStyle(), sunken);
        }
        // Three items of width w need 3 * w + 20 pixels, a single one just w: there is no gap
        // after the last.
        QCOMPARE(view.widget()->size(),
                 QSize(count * items[0]->width() + 10 * (count - 1), items[0]->height()));
    }

    void clicks_data()
    {
        // A selected value of -1 also means that no signal is expected from the click.
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("selected");
        QTest::newRow("left click selects") << Qt::LeftButton << 1;
        QTest::newRow("right click does nothing") << Qt::RightButton << -1;
        QTest::newRow("middle click does nothing") << Qt::MiddleButton << -1;
    }

    // A left click on the second thumbnail raises it alone; the thumbnail announces it, and
    // the strip passes it on.
    void clicks()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, selected);
        ImageListView view;
        view.setImageList(squares(3));
        view.show();
        // The click goes to the middle of a real widget, so the strip has to be on screen and laid
        // out first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        ImageItem* second = thumbnails(view)[1];
        QSignalSpy fromItem(second, &ImageItem::clicked);
        QSignalSpy fromStrip(&view, &ImageListView::clicked);
        QTest::mouseClick(second, button, {}, second->rect().center());
        QCOMPARE(view.selectedIndex(), selected);
        if (selected < 0) {
            // Counts cannot be negative, so a sum of 0 means that neither the thumbnail nor the
            // strip sent anything.
            QCOMPARE(fromItem.count() + fromStrip.count(), 0);
            QCOMPARE(frameStyles(view), QList<int>({sunken, sunken, sunken}));
        } else {
            QCOMPARE(fromItem.count(), 1);
            QCOMPARE(fromItem[0][0].toInt(), 1);
            QCOMPARE(fromStrip.count(), 1);
            QCOMPARE(fromStrip[0][0].toInt(), 1);
            QCOMPARE(frameStyles(view), QList<int>({sunken, raised, sunken}));
        }
    }

    void selectIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("styles");
        // With three images the valid positions are 0 to 2; -1 and 3 lie just outside on either
        // side.
        QTest::newRow("first") << 0 << QList<int>({raised, sunken, sunken});
        QTest::newRow("last") << 2 << QList<int>({sunken, sunken, raised});
        QTest::newRow("none") << -1 << QList<int>({sunken, sunken, sunken});
        QTest::newRow("past the end") << 3 << QList<int>({sunken, sunken, sunken});
    }

    // Any position is announced, also one that names no thumbnail (which unselects them all).
    void selectIndex()
    {
        QFETCH(int, index);
        QFETCH(QList<int>, styles);
        ImageListView view;
        view.setImageList(squares(3));
        // The second thumbnail starts out selected, so each row also has to lower it again. The
        // spy comes later and does not count this selection.
        view.selectIndex(1);
        QSignalSpy clicked(&view, &ImageListView::clicked);
        view.selectIndex(index);
        QCOMPARE(frameStyles(view), styles);
        // Position 3 reads back as -1, while the signal still carries the 3 that was asked for.
        QCOMPARE(view.selectedIndex(), index >= 0 && index < 3 ? index : -1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toInt(), index);
    }

    void newListLosesTheSelection()
    {
        ImageListView view;
        const QList<QImage> images = squares(2);
        view.setImageList(images);
        view.selectIndex(1);
        // The same images again: setting a list drops the selection even if nothing in it differs.
        view.setImageList(images);
        QCOMPARE(view.selectedIndex(), -1);
        QCOMPARE(frameStyles(view), QList<int>({sunken, sunken}));
        view.setImageList({});
        QCOMPARE(view.selectedIndex(), -1);
        QCOMPARE(view.widget()->size(), QSize(0, 0));
    }

    // The thumbnail shows the image itself, at its own size.
    void thumbnailShowsItsImage()
    {
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(qRgb(0, 0, 255));
        // One red corner in an oblong image would give away a picture that was scaled, mirrored or
        // turned.
        image.setPixel(0, 0, qRgb(255, 0, 0));
        ImageListView view;
        view.setImageList({image});
        const QLabel* picture = thumbnails(view)[0]->findChild<QLabel*>();
        QCOMPARE(picture->size(), QSize(20, 10));
        // A pixmap may hold its pixels in another format, and images of different formats can
        // compare unequal, hence the conversion.
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), image);
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestImageListView)
#include "tst_imagelistview.moc"
