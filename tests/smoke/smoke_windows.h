#pragma once
// The module windows the smoke walk opens: each window with each login that works in it,
// and the window's rules (controls left alone, its normal answers, its known faults).

#include <ostream>
#include <vector>

#include "smoke_walk.h"

namespace smoke {

struct SmokeWindow {
    const char* name;  // the test's name: <module>_<login>
    const char* login;
    const char* package;
    const char* className;
    // Whether its controls post money (pay lists, payments, documents): the books are checked
    // once the session is rolled back.
    bool movesMoney;
    testsupport::SmokeRules rules;
};

const std::vector<SmokeWindow>& smokeWindows();

// A window is named in the test's listing by its test name.
inline void PrintTo(const SmokeWindow& window, std::ostream* out) { *out << window.name; }

}  // namespace smoke
