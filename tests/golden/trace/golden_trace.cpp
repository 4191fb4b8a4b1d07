// golden_trace REPLAY OUT: plays a replay headless in this fresh process and
// writes its trace to OUT, as test_golden and tools/update-golden read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "golden/golden.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: golden_trace REPLAY OUT\n";
        return 2;
    }
    std::string err;
    const auto replay = app::loadReplay(argv[1], err);
    if (!replay) {
        std::cerr << "golden_trace: " << err << "\n";
        return 2;
    }
    const golden::Trace t = golden::play(*replay);
    // The harness reports a failed set-up (assets, rooms) as a test failure.
    if (::testing::UnitTest::GetInstance()->Failed()) return 1;
    std::ofstream out(argv[2], std::ios::binary);
    out << golden::formatTrace(t, std::filesystem::path(argv[1]).filename().string());
    if (!out) {
        std::cerr << "golden_trace: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
