#pragma once
// Puts the farm's session where a test needs it. The money is given (or taken)
// as a grant, which no statistic counts; the clock is set as the debug key sets it.
#include "core/farm_session.h"

namespace test {

inline void set_money(FarmSession& s, double money) {
    s.earn(money - s.money(), Earning::grant);
}
inline void set_day(FarmSession& s, double day) {
    s.setClock(day > 0.5, s.dayNumber(), s.timeLeft());
}
inline void set_day_number(FarmSession& s, double dayNumber) {
    s.setClock(s.day(), dayNumber, s.timeLeft());
}
inline void set_time_left(FarmSession& s, double steps) {
    s.setClock(s.day(), s.dayNumber(), steps);
}

}  // namespace test
