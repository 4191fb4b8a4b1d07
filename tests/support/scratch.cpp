/*
 * Gives each test process a temporary folder with its process id in the name, and builds paths
 * inside it. The first call that needs the folder creates it and normal exit deletes it.
 */
#include "support/scratch.h"

#include <unistd.h>

#include <system_error>

namespace test {

namespace {

struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        dir = std::filesystem::temp_directory_path() /
              ("nightacre-test-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);  // left by a crashed process that had our pid
        std::filesystem::create_directories(dir);
    }
    ~Scratch() {
        // With an error_code a failed removal is ignored instead of throwing out of the
        // destructor, which would end the process.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

const std::filesystem::path& scratch_dir() {
    static const Scratch scratch;
    return scratch.dir;
}

std::string scratch_path(const std::string& name) {
    return (scratch_dir() / name).string();
}

std::string shot_path(const std::string& name) {
    const std::filesystem::path dir = NA_TEST_SHOT_DIR;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / name).string();
}

}  // namespace test
