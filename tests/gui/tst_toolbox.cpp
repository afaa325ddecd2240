/*
 * Checks the flow layout on its own against computed sizes and positions, then the toolbox dock
 * through a real main window. The test slots run in the order they are declared and share that
 * window, which is created once and never shown. The menu test must find no dock before it
 * triggers the command that creates one, and the last test works on the dock left behind, so their
 * order matters.
 */
#include "support/guitestmain.h"

#include "app/mainwindow.h"
#include "panels/flowlayout.h"
#include "panels/toolbox.h"

#include <QAction>
#include <QProxyStyle>
#include <QSpacerItem>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

#include <set>

namespace {

// A style that puts `spacing` pixels between two push buttons (-1: names none, as most do).
class SpacingStyle : public QProxyStyle
{
public:
    explicit SpacingStyle(int spacing) : spacing(spacing) {}

    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                      Qt::Orientation orientation, const QStyleOption* option = nullptr,
                      const QWidget* widget = nullptr) const override
    {
        // Tool buttons have a control type of their own, so the spacing reaches the layout only if
        // it asks for the push button pair by name.
        if (control1 == QSizePolicy::PushButton && control2 == QSizePolicy::PushButton)
            return spacing;
        return QProxyStyle::layoutSpacing(control1, control2, orientation, option, widget);
    }

private:
    int spacing;
};

// An item that counts its destruction.
class CountedItem : public QSpacerItem
{
public:
    // The counter belongs to the test and must outlive the item, whose destructor writes to it.
    explicit CountedItem(int* deleted) : QSpacerItem(10, 10), deleted(deleted) {}
    ~CountedItem() override { ++*deleted; }

private:
    int* deleted;
};

// Counts distinct top edges, so it holds only where the buttons of a row share one y; an empty
// list gives 0.
int rowsOf(const QList<QToolButton*>& buttons)
{
    std::set<int> tops;
    for (const QToolButton* button : buttons)
        tops.insert(button->y());
    return int(tops.size());
}

} // namespace

// The toolbox dock and the flow layout of its buttons.
class TestToolBox : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;

private slots:
    void initTestCase() { window = new MainWindow; }
    void cleanupTestCase() { delete window; }

    void flowLayoutWrapsRows_data()
    {
        QTest::addColumn<int>("styleSpacing");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perRow");
        // Seven items 30 x 20; the layout's own spacing is 2.
        QTest::newRow("one row, exactly") << -1 << 7 * 30 + 6 * 2 << 7;
        // Seven items need 222 pixels and get 221, so the seventh wraps.
        QTest::newRow("a pixel short") << -1 << 7 * 30 + 6 * 2 - 1 << 6;
        QTest::newRow("three a row") << -1 << 100 << 3;
        // The gap is the layout's 2 plus the style's 3: three buttons need 90 + 10 = 100 pixels.
        QTest::newRow("style spacing added") << 3 << 3 * 30 + 2 * 5 << 3;
        QTest::newRow("style spacing, a pixel short") << 3 << 3 * 30 + 2 * 5 - 1 << 2;
        QTest::newRow("one button wide") << -1 << 30 << 1;
        // An item wider than the row still gets a row to itself.
        QTest::newRow("narrower than a button") << -1 << 1 << 1;
    }

    void flowLayoutWrapsRows()
    {
        QFETCH(int, styleSpacing);
        QFETCH(int, width);
        QFETCH(int, perRow);
        // Declared before the page so that it is destroyed after the buttons, which use the style
        // without owning it.
        SpacingStyle style(styleSpacing);
        QWidget page;
        auto* layout = new FlowLayout(&page, 0, 2);
        QList<QToolButton*> buttons;
        for (int i = 0; i < 7; ++i) {
            auto* button = new QToolButton;
            button->setStyle(&style);
            button->setFixedSize(30, 20);
            layout->addWidget(button);
            buttons.append(button);
        }
        // A style spacing of -1 must add nothing instead of taking a pixel away.
        const int space = 2 + std::max(styleSpacing, 0);
        // Rounded up, as the last row may be partly filled: three a row gives 9 / 3 = 3 rows, 3 *
        // 20 + 2 * 2 = 64 high.
        const int rows = (7 + perRow - 1) / perRow;
        QCOMPARE(layout->heightForWidth(width), rows * 20 + (rows - 1) * space);
        layout->setGeometry(QRect(0, 0, width, 500));
        for (int i = 0; i < 7; ++i) {
            // With three a row and a gap of 2, button 4 is in column 1 of row 1, at (32, 22).
            const QPoint expected((i % perRow) * (30 + space), (i / perRow) * (20 + space));
            QCOMPARE(buttons[i]->pos(), expected);
        }
    }

    void emptyFlowLayout()
    {
        QWidget page;
        // On the stack after its page, so it goes first and the page never deletes it.
        FlowLayout layout(&page, 7, 0);
        QCOMPARE(layout.minimumSize(), QSize(14, 14));
        QCOMPARE(layout.sizeHint(), QSize(14, 14));
        // Without items the height is 0, the margins of 7 not counted, unlike in the size hints
        // above.
        QCOMPARE(layout.heightForWidth(0), 0);
        QCOMPARE(layout.heightForWidth(100), 0);
        QVERIFY(!layout.itemAt(0));
        QVERIFY(!layout.takeAt(0));
    }

    void flowLayoutMinimumSizeAndItems()
    {
        int deleted = 0;
        auto* layout = new FlowLayout(3);
        QCOMPARE(layout->spacing(), 3);
        QCOMPARE(layout->expandingDirections(), Qt::Orientations());
        QVERIFY(layout->hasHeightForWidth());
        QWidget page;
        auto* wide = new QWidget(&page);
        auto* tall = new QWidget(&page);
        wide->setMinimumSize(40, 5);
        tall->setMinimumSize(8, 25);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(wide);
        layout->addWidget(tall);
        // Width and height come from different widgets: 40 + 8 margin by 25 + 8 margin.
        QCOMPARE(layout->minimumSize(), QSize(48, 33));
        layout->removeWidget(wide);
        layout->removeWidget(tall);

        for (int i = 0; i < 3; ++i)
            layout->addItem(new CountedItem(&deleted));
        QCOMPARE(layout->count(), 3);
        // Items without a widget take rows too: three of 10 x 10 in a width of 15.
        QVERIFY(layout->heightForWidth(15) >= 30);
        QVERIFY(layout->itemAt(2));
        for (int outside : {-1, 3})
            QVERIFY(!layout->itemAt(outside) && !layout->takeAt(outside));
        QCOMPARE(layout->count(), 3);
        // Taking an item hands it to the caller, so the test deletes this one and the layout's
        // destructor the other two.
        QLayoutItem* first = layout->itemAt(0);
        QCOMPARE(layout->takeAt(0), first);
        QCOMPARE(layout->count(), 2);
        delete first;
        QCOMPARE(deleted, 1);
        delete layout;
        QCOMPARE(deleted, 3);
    }

    void toolboxOpensFromTheMenu()
    {
        QVERIFY(!ToolBox::instance());
        QAction* command = nullptr;
        for (QAction* action : window->findChildren<QAction*>())
            if (action->text() == MainWindow::tr("T&oolbox"))
                command = action;
        QVERIFY(command);
        command->trigger();
        ToolBox* dock = ToolBox::instance();
        QVERIFY(dock);
        QCOMPARE(dock->parent(), window);
        QCOMPARE(window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        QCOMPARE(dock->windowTitle(), QDockWidget::tr("toolbox"));
        // Not isVisible(), which would be false inside a main window that has not been shown.
        QVERIFY(!dock->isHidden());
        // A second trigger must bring back the same dock, not make another.
        dock->hide();
        command->trigger();
        QCOMPARE(ToolBox::instance(), dock);
        QVERIFY(!dock->isHidden());

        auto* pages = dock->findChild<QToolBox*>();
        QCOMPARE(pages->count(), 1);
        QCOMPARE(pages->itemText(0), ToolBox::tr("Shape"));
        const QList<QToolButton*> buttons = pages->widget(0)->findChildren<QToolButton*>();
        QStringList tips;
        for (const QToolButton* button : buttons) {
            QVERIFY(button->isCheckable());
            tips << button->toolTip();
        }
        QCOMPARE(
            tips,
            QStringList({ToolBox::tr("Scale X"), ToolBox::tr("Scale Y"), ToolBox::tr("Scale Z"),
                         ToolBox::tr("Scale radial X"), ToolBox::tr("Scale radial Y"),
                         ToolBox::tr("Scale radial Z"), ToolBox::tr("Scale")}));
    }

    void toolButtonsAreExclusiveAndWrap()
    {
        ToolBox* dock = ToolBox::instance();
        const QList<QToolButton*> buttons = dock->widget()->findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 7);
        // Floating makes the dock a window of its own, which can be exposed while the main window
        // stays hidden.
        dock->setFloating(true);
        dock->resize(600, 400);
        dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(dock));

        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QVERIFY(buttons[0]->isChecked());
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        QVERIFY(buttons[3]->isChecked() && !buttons[0]->isChecked());
        // Clicking the checked button again must not leave the group without a choice.
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        QVERIFY(buttons[3]->isChecked());
        int down = 0;
        for (const QToolButton* button : buttons)
            down += button->isChecked();
        QCOMPARE(down, 1);

        // Retried because the layout follows the resize through later events.
        QTRY_COMPARE(rowsOf(buttons), 1);
        // As narrow as the dock goes: more rows, and every button inside the page.
        dock->resize(1, 400);
        QTRY_VERIFY(rowsOf(buttons) > 1);
        const QWidget* page = buttons[0]->parentWidget();
        // right() is x + width - 1, so a button ending exactly at the page's edge still passes.
        for (const QToolButton* button : buttons)
            QVERIFY(button->geometry().right() < page->width());
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestToolBox)
#include "tst_toolbox.moc"
