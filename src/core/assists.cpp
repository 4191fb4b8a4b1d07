#include "core/assists.h"

#include "core/run_stats.h"

namespace core {

void assists_apply(int option, double value) {
    const bool on = value > 0.5;
    switch (static_cast<AssistOption>(option)) {
        case AssistOption::hearts:
            assists.extraHearts = on;
            break;
        case AssistOption::invincible:
            assists.invincible = on;
            break;
        default:
            return;  // an option this game does not know changes nothing
    }
    stats_assists_seen(assists);
}

}  // namespace core
