#pragma once
// The base of the tests' renderers: it keeps which atlas pages were set, as a
// real backend does (the drawing code uploads only missing pages), and does
// nothing else unless the test's renderer overrides it.
#include <cstdint>
#include <vector>

#include "runtime/renderer.h"

namespace test {

class TestRenderer : public rt::Renderer {
  public:
    void setPage(int page, int, int, const std::uint32_t*) override {
        if (page < 0) return;
        if (page >= static_cast<int>(pages_.size())) pages_.resize(page + 1);
        pages_[page] = true;
    }
    bool hasPage(int page) const override {
        return page >= 0 && page < static_cast<int>(pages_.size()) && pages_[page];
    }
    void beginFrame(std::uint32_t) override {}
    void endFrame() override {}

  private:
    std::vector<bool> pages_;
};

}  // namespace test
