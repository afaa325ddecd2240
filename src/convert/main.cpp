/*
 * Creates the Qt application first, since the script options look up its folder, then exits with
 * the converter's status.
 */
#include "converter.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return runConverter(QCoreApplication::arguments());
}
