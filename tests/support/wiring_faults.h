#pragma once
// Counts wiring faults instead of stopping at them, while in scope, so a test
// can check both that a fault is reported and that it stays harmless.
#include <string>
#include <vector>

#include "runtime/wiring.h"

class RecordWiringFaults {
  public:
    RecordWiringFaults() : previous_(rt::set_wiring_fault_handler(&record)) { faults().clear(); }
    ~RecordWiringFaults() { rt::set_wiring_fault_handler(previous_); }
    RecordWiringFaults(const RecordWiringFaults&) = delete;
    RecordWiringFaults& operator=(const RecordWiringFaults&) = delete;

    static std::vector<std::string>& faults() {
        static std::vector<std::string> f;
        return f;
    }

  private:
    static void record(const char* what) { faults().emplace_back(what); }
    rt::WiringFaultHandler previous_;
};
