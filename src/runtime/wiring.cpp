/*
 * Routes wiring faults through one replaceable handler, which starts as a default that prints and
 * aborts under NA_CHECK_WIRING and otherwise does nothing.
 */
#include "runtime/wiring.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/objects.h"
#include "runtime/runtime.h"

namespace rt {
namespace {
void defaultHandler(const char* what) {
#ifdef NA_CHECK_WIRING
    std::fprintf(stderr, "nightacre: wiring fault: %s\n", what);
    std::abort();
#else
    (void)what;
#endif
}
WiringFaultHandler gHandler = &defaultHandler;
}  // namespace

void wiring_fault(const char* what) {
    gHandler(what);
}

WiringFaultHandler set_wiring_fault_handler(WiringFaultHandler h) {
    WiringFaultHandler previous = gHandler;
    // Null restores the default, so gHandler stays callable.
    gHandler = h ? h : &defaultHandler;
    return previous;
}

void self_mismatch(ObjectIndex expected) {
    Instance* s = self();
    std::string what = "a script for " + object_get_name(expected) + " ran with self " +
                       (s ? object_get_name(s->object_index) : std::string("none"));
    // The handler gets a pointer into a local string, so one that records must copy the text.
    wiring_fault(what.c_str());
}

}  // namespace rt
