#include "animation.h"

Animation* Animation::instance()
{
    static Animation* panel = new Animation;
    return panel;
}

Animation::Animation() : StandInDock(tr("Animation")) {}
