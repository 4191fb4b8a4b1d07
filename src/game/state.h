#pragma once
// The state of the running game as JSON, and as a checksum over the same listing.
#include <cstdint>
#include <string>

namespace game {

std::string state_dump_json();
std::uint64_t state_checksum();
std::string checksum_hex(std::uint64_t c);

}  // namespace game
