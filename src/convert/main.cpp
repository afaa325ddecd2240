/*
 * Turns on memory reuse before Qt allocates, then returns the converter's status.
 */
#include "converter.h"

#include "mesh/memoryreuse.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    reuseFreedMemory();
    QCoreApplication application(argc, argv);
    return runConverter(QCoreApplication::arguments());
}
