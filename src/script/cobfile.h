#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

// A compiled unit script of the game (a COB file): its functions, piece and sound names, the
// number of static variables and the code. Every count and offset was checked while reading;
// what the code's operands name is checked as it runs.
struct CobFile
{
    struct Function
    {
        QString name;
        int32_t start = 0;  // word index into `code`
        int32_t length = 0; // in words, up to the next function's start
    };

    int32_t version = 0;
    std::vector<Function> functions;
    QStringList pieces; // lowercased, as the game looks them up
    QStringList sounds;
    int32_t staticCount = 0;
    int32_t codeWords = 0;
    // Every word from the code's start to the file's end and four zero words: a thread that
    // runs off its function meets what follows, as in the game.
    std::vector<int32_t> code;

    // The function of exactly that name (the game matches callins case-sensitively), -1 for none.
    int functionNamed(const QString& name) const;
};

// Reads a COB file from memory. False, with `error` naming the file and the check that failed,
// when the file is not one the game could have written; `cob` is then left unspecified.
bool readCob(const uint8_t* data, size_t size, const QString& fileName, CobFile& cob,
             QString& error);
