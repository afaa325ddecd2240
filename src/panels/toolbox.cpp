/*
 * Builds the dock's single page of tool buttons once, in the constructor; no click is connected to
 * an action.
 */
#include "toolbox.h"

#include "flowlayout.h"
#include "programicon.h"

#include <QButtonGroup>
#include <QToolBox>
#include <QToolButton>

ToolBox::ToolBox(QWidget* parent) : QDockWidget(parent)
{
    current = this;
    setObjectName(QStringLiteral("toolBoxDock"));
    setWindowTitle(QDockWidget::tr("toolbox"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto* pages = new QToolBox;
    setWidget(pages);
    auto* shapePage = new QWidget;
    auto* layout = new FlowLayout(shapePage, -1, 0);
    // A button group is exclusive by default, so checking one button releases the other. The page
    // owns the group and deletes it.
    auto* group = new QButtonGroup(shapePage);
    const QString tips[] = {tr("Scale X"),        tr("Scale Y"),        tr("Scale Z"),
                            tr("Scale radial X"), tr("Scale radial Y"), tr("Scale radial Z"),
                            tr("Scale")};
    // The buttons share one icon, so the tooltip is what tells them apart.
    for (const QString& tip : tips) {
        auto* button = new QToolButton;
        button->setIcon(programIcon("open"));
        button->setToolTip(tip);
        button->setCheckable(true);
        group->addButton(button);
        layout->addWidget(button);
    }
    pages->addItem(shapePage, QIcon(), tr("Shape"));
}
