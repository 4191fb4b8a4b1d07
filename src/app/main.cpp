#include <iostream>

#include "app/options.h"
#include "app/runner.h"
#include "build_info.h"
#include "runtime/files.h"
#ifdef _WIN32
// SDL's WinMain calls main with the command line in UTF-8, whatever the code page.
#include <SDL_main.h>
#endif

int main(int argc, char** argv) {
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
