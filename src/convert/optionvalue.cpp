/*
 * Steps the caller's index onto the value, so its loop continues after it.
 */
#include "optionvalue.h"

bool takeOptionValue(const QStringList& arguments, int& i, QString& value, QString& error)
{
    if (i + 1 >= arguments.size()) {
        error = QStringLiteral("%1 needs a value").arg(arguments[i]);
        return false;
    }
    value = arguments[++i];
    return true;
}
