// Not built yet: replaced by the implementation of this family of operations.
#include "tga.h"
QImage loadTGA(const QString&) { return QImage(1, 1, QImage::Format_ARGB32); }
