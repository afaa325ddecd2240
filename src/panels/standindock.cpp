/*
 * Makes a titled dock for the left or right side, hidden at first.
 */
#include "standindock.h"

StandInDock::StandInDock(const QString& title, QWidget* parent) : QDockWidget(parent)
{
    setWindowTitle(title);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    hide();
}
