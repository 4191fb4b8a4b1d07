#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/options.h"
#include "app/runner.h"
#include "build_info.h"
#include "runtime/files.h"
#ifdef _WIN32
// SDL's WinMain calls main with the command line in UTF-8, whatever the code page.
#include <SDL_main.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A fixed threshold for blocks of their own: glibc raises it past each large
    // block freed (an hour's recording read in), and then keeps the images decoded
    // after it in a heap it never gives back, 14 MB more at the peak.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    app::Options o;
    std::string error;
    if (!app::parseOptions(argc, argv, o, error)) {
        std::cerr << "nightacre: " << error << "\n" << app::usage();
        return 2;
    }
    if (o.help || o.version) {
        // A full disk or a closed pipe on the other end is a failure, not silence.
        if (!rt::write_stdout(o.help ? app::usage() : "nightacre " NA_VERSION "\n", error)) {
            std::cerr << "nightacre: " << error << "\n";
            return 1;
        }
        return 0;
    }
    return app::run(o, argc > 0 ? argv[0] : "nightacre");
}
