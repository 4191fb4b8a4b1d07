#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/instance.h"

namespace rt {

// Live instance ids to instances: open addressing with linear probing, so a
// lookup is usually one cache line even with thousands alive (the draw order
// looks every drawn instance up by id, every frame).
class IdTable {
  public:
    Instance* find(InstanceId id) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = home(id);; i = (i + 1) & mask_) {
            if (slots_[i].id == id) return slots_[i].inst;
            if (slots_[i].id == kEmpty) return nullptr;
        }
    }
    void insert(InstanceId id, Instance* p) {
        if ((count_ + 1) * 10 > slots_.size() * 7) rehash(slots_.empty() ? 64 : slots_.size() * 2);
        place(id, p);
        ++count_;
    }
    void erase(InstanceId id) {
        if (slots_.empty()) return;
        std::size_t i = home(id);
        while (slots_[i].id != id) {
            if (slots_[i].id == kEmpty) return;
            i = (i + 1) & mask_;
        }
        // Backward shift: pull later entries of the probe run into the hole.
        for (std::size_t j = (i + 1) & mask_; slots_[j].id != kEmpty; j = (j + 1) & mask_) {
            if (((j - home(slots_[j].id)) & mask_) >= ((j - i) & mask_)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot{};
        --count_;
    }
    void clear() {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }

  private:
    struct Slot {
        InstanceId id = kEmpty;
        Instance* inst = nullptr;
    };
    static constexpr InstanceId kEmpty = 0;  // ids start at kFirstInstanceId

    std::size_t home(InstanceId id) const {
        return static_cast<std::size_t>(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 0x9E3779B97F4A7C15ull) >>
            shift_);
    }
    void place(InstanceId id, Instance* p) {
        std::size_t i = home(id);
        while (slots_[i].id != kEmpty) i = (i + 1) & mask_;
        slots_[i] = Slot{id, p};
    }
    void rehash(std::size_t capacity) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        for (const Slot& s : old)
            if (s.id != kEmpty) place(s.id, s.inst);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0, count_ = 0;
    int shift_ = 64;
};

}  // namespace rt
