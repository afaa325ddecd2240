#pragma once

#include "script/cobfile.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <vector>

// Builds COB files for tests, laid out as the game's compiler lays them out: the header, the
// code, the code, name and piece indexes (and the sound index), then the strings.
namespace Cob {

using namespace CobOpcode;

struct Function
{
    QByteArray name;
    std::vector<int32_t> code;
};

// The functions' code follows one another; jump targets count from the first function's start.
QByteArray file(const std::vector<Function>& functions, const QStringList& pieces,
                int32_t statics = 0, const QStringList& sounds = {});

// 65536 per elmo, and per full turn.
constexpr int32_t length(double elmos)
{
    return int32_t(elmos * 65536.0);
}
constexpr int32_t angle(double degrees)
{
    return int32_t(degrees * 65536.0 / 360.0);
}

} // namespace Cob
