#include "animation.h"

Animation::Animation(QWidget* parent) : StandInDock(tr("Animation"), parent)
{
    current = this;
}
