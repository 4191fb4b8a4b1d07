/*
 * Turns the running game into text or into one 64-bit number by walking the same variables with
 * two different visitors. The room, the step count, the globals and then each instance are handed
 * over in a fixed order; JsonVars writes them through a JsonWriter, while HashVars folds them into
 * a running value. visitBuiltins() covers the engine's own fields for both walks, and visitVars()
 * the rest. The dump also carries run statistics and bounding boxes, which the checksum leaves
 * out.
 */
#include "game/state.h"

#include <cstdio>
#include <cstring>

#include "core/globals.h"
#include "core/run_stats.h"
#include "runtime/assets.h"
#include "runtime/json.h"
#include "runtime/runtime.h"

namespace game {
namespace {

// Each override writes one key and then one value, so a visit must happen between beginObject()
// and endObject() of the writer.
class JsonVars final : public rt::VarVisitor {
  public:
    explicit JsonVars(rt::JsonWriter& w) : w_(w) {}
    void real(const char* n, double v) override {
        w_.key(n);
        w_.value(v);
    }
    void text(const char* n, const std::string& v) override {
        w_.key(n);
        w_.value(v);
    }
    void reals(const char* n, const double* v, std::size_t count) override {
        w_.key(n);
        w_.beginArray();
        for (std::size_t i = 0; i < count; ++i) w_.value(v[i]);
        w_.endArray();
    }
    void reals2(const char* n, const std::vector<std::vector<double>>& v) override {
        w_.key(n);
        w_.beginArray();
        for (const auto& row : v) {
            w_.beginArray();
            for (double d : row) w_.value(d);
            w_.endArray();
        }
        w_.endArray();
    }
    void texts(const char* n, const std::vector<std::string>& v) override {
        w_.key(n);
        w_.beginArray();
        for (const auto& s : v) w_.value(s);
        w_.endArray();
    }
    void texts2(const char* n, const std::vector<std::vector<std::string>>& v) override {
        w_.key(n);
        w_.beginArray();
        for (const auto& row : v) {
            w_.beginArray();
            for (const auto& s : row) w_.value(s);
            w_.endArray();
        }
        w_.endArray();
    }
    // A sprite appears by name; a negative index is written as the bare number.
    void sprite(const char* n, int s) override {
        w_.key(n);
        if (s < 0)
            w_.value(double(s));
        else
            w_.value(rt::sprite_get_name(s));
    }
    void object(const char* n, rt::ObjectIndex o) override {
        w_.key(n);
        if (o < 0)
            w_.value(double(o));
        else
            w_.value(rt::object_get_name(o));
    }
    // An empty script is written as the number rt::noone, so the key is still present.
    void script(const char* n, rt::Script s) override {
        w_.key(n);
        if (!s)
            w_.value(double(rt::noone));
        else
            w_.value(rt::script_name(s));
    }

  private:
    // Borrowed: the writer must outlive this visitor.
    rt::JsonWriter& w_;
};

// FNV-1a over the same listing the dump writes.
class HashVars final : public rt::VarVisitor {
  public:
    // Each byte is mixed into what came before, so the result depends on the order of the calls as
    // well as on the values.
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // The terminating zero is hashed too, so "ab" then "c" differs from "a" then "bc".
    void name(const char* n) { bytes(n, std::strlen(n) + 1); }
    // Hashes the raw bytes of the double, so a difference in the last bit counts as a different
    // state.
    void num(double v) {
        if (v == 0) v = 0;  // -0 and 0 hash alike
        bytes(&v, sizeof v);
    }
    void str(const std::string& s) { bytes(s.data(), s.size() + 1); }
    void real(const char* n, double v) override {
        name(n);
        num(v);
    }
    void text(const char* n, const std::string& v) override {
        name(n);
        str(v);
    }
    // The count goes in ahead of the values: names aside, rows {1, 2} and {3} feed 2, 1, 2, 1, 3,
    // while {1} and {2, 3} feed 1, 1, 2, 2, 3.
    void reals(const char* n, const double* v, std::size_t count) override {
        name(n);
        num(double(count));
        for (std::size_t i = 0; i < count; ++i) num(v[i]);
    }
    void reals2(const char* n, const std::vector<std::vector<double>>& v) override {
        name(n);
        for (const auto& row : v) reals("", row.data(), row.size());
    }
    void texts(const char* n, const std::vector<std::string>& v) override {
        name(n);
        for (const auto& s : v) str(s);
    }
    void texts2(const char* n, const std::vector<std::vector<std::string>>& v) override {
        name(n);
        for (const auto& row : v) texts("", row);
    }
    // Hashed by index, where the dump writes the name, so a sprite that gets another index changes
    // the checksum though its name stays the same.
    void sprite(const char* n, int s) override { real(n, s); }
    void object(const char* n, rt::ObjectIndex o) override {
        name(n);
        str(rt::object_get_name(o));
    }
    void script(const char* n, rt::Script s) override {
        name(n);
        str(rt::script_name(s));
    }
};

// Leaves out id, x and y, which both callers write themselves. Adding, removing or reordering a
// line here changes the checksum as well as the dump.
void visitBuiltins(rt::Instance& i, rt::VarVisitor& v) {
    v("xstart", i.xstart);
    v("ystart", i.ystart);
    v("speed", i.speed);
    v("direction", i.direction);
    v.sprite("sprite_index", i.sprite_index);
    v("image_index", i.image_index);
    v("image_angle", i.image_angle);
    v("image_xscale", i.image_xscale);
    v("image_yscale", i.image_yscale);
    v("image_blend", i.image_blend);
    v("image_alpha", i.image_alpha);
    v.reals("alarm", i.alarm.data(), i.alarm.size());
    v("depth", i.depth);
    v("visible", i.visible);
}

}  // namespace

std::string state_dump_json() {
    rt::JsonWriter w;
    w.beginObject();
    w.key("room");
    w.value(rt::room_get_name(rt::room));
    w.key("step");
    w.value(double(rt::world_step_count()));
    w.key("globals");
    w.beginObject();
    JsonVars jv(w);
    global.visitVars(jv);
    w.endObject();
    // Listed for the reader, left out of the checksum: see run_stats.h.
    w.key("stats");
    w.beginObject();
    run_stats().visitVars(jv);
    w.endObject();
    w.key("instances");
    w.beginArray();
    for (rt::Instance* i : rt::instances_all()) {
        w.newline();
        w.beginObject();
        w.key("object");
        w.value(rt::object_get_name(i->object_index));
        w.key("id");
        w.value(double(i->id));
        w.key("x");
        w.value(i->x);
        w.key("y");
        w.value(i->y);
        if (i->hasMask()) {
            rt::BBox b = i->bbox();
            w.key("bbox");
            w.beginArray();
            for (double d : {b.left, b.top, b.right, b.bottom}) w.value(d);
            w.endArray();
        }
        w.key("vars");
        w.beginObject();
        visitBuiltins(*i, jv);
        i->visitVars(jv);
        w.endObject();
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w.str() + "\n";
}

// Follows the order of state_dump_json(), so when two checksums differ, comparing the dumps can
// show which variable moved.
std::uint64_t state_checksum() {
    HashVars h;
    h.str(rt::room_get_name(rt::room));
    h.num(double(rt::world_step_count()));
    global.visitVars(h);
    for (rt::Instance* i : rt::instances_all()) {
        h.str(rt::object_get_name(i->object_index));
        h.num(i->id);
        h.num(i->x);
        h.num(i->y);
        visitBuiltins(*i, h);
        i->visitVars(h);
    }
    return h.h;
}

// Sixteen digits and the terminator fill the buffer exactly; leading zeros are kept, so 255 gives
// 00000000000000ff.
std::string checksum_hex(std::uint64_t c) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(c));
    return buf;
}

}  // namespace game
