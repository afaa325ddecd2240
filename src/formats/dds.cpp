// Not built yet: replaced by the implementation of this family of operations.
#include "dds.h"
QImage readDDS(const QString&) { return {}; }
