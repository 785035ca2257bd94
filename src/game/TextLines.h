// How the game's readers take one line of a text file.
#pragma once

#include <string>

#include "platform/rtl/RunTime.h"

// Tests for the end before the line and, once the file has ended, keeps the
// line read last, so a short file repeats its last line for every value
// behind it.
inline void ReadLineOrKeepLast(rtl::TTextFile& f, std::string& line) {
    const bool atEnd = rtl::TextAtEnd(f);
    rtl::CheckIoResult();
    if (!atEnd) {
        rtl::ReadTextLine(f, line);
        rtl::CheckIoResult();
    }
}
