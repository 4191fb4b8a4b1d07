#pragma once
// Faults in how the game is put together rather than in play: a script run
// with the wrong self, an unknown object or script name. Debug and sanitizer
// builds stop at them (NA_CHECK_WIRING); release builds go on harmlessly.
namespace rt {

using WiringFaultHandler = void (*)(const char* what);

void wiring_fault(const char* what);
// Tests that check the harmless path install a handler that only records;
// returns the previous one.
WiringFaultHandler set_wiring_fault_handler(WiringFaultHandler h);

}  // namespace rt
