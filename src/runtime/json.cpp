/*
 * Builds JSON text by appending to one string, with a single flag for a comma still owed. Finished
 * values and closing brackets set the flag, and the next item pays it through comma(). A key
 * leaves it clear, so its value follows the colon directly. Nesting is not tracked: callers must
 * pair begins with ends.
 */
#include "runtime/json.h"

#include <cmath>
#include <cstdio>

namespace rt {

std::string json_escape(std::string_view s) {
    std::string o = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                o += "\\\"";
                break;
            case '\\':
                o += "\\\\";
                break;
            case '\n':
                o += "\\n";
                break;
            case '\r':
                o += "\\r";
                break;
            case '\t':
                o += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    o += buf;
                } else {
                    o += static_cast<char>(c);
                }
        }
    }
    return o + "\"";
}

void JsonWriter::comma() {
    if (needComma_) out_ += ", ";
    needComma_ = false;
}
void JsonWriter::beginObject() {
    comma();
    out_ += "{";
}
void JsonWriter::endObject() {
    out_ += "}";
    needComma_ = true;
}
void JsonWriter::beginArray() {
    comma();
    out_ += "[";
}
void JsonWriter::endArray() {
    out_ += "]";
    needComma_ = true;
}
void JsonWriter::key(std::string_view k) {
    comma();
    out_ += json_escape(k);
    out_ += ": ";
}
void JsonWriter::value(double v) {
    comma();
    if (!std::isfinite(v)) {
        out_ += "null";  // JSON has no infinities; a dump must still parse
    } else if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        // Negative zero equals 0 and is replaced here, as %.0f would print it as -0.
        std::snprintf(buf, sizeof buf, "%.0f", v == 0 ? 0.0 : v);
        out_ += buf;
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        out_ += buf;
    }
    needComma_ = true;
}
void JsonWriter::value(std::string_view s) {
    comma();
    out_ += json_escape(s);
    needComma_ = true;
}
void JsonWriter::raw(std::string_view s) {
    comma();
    out_ += s;
    needComma_ = true;
}
void JsonWriter::newline() {
    if (needComma_) {
        // Pays the owed comma before the break, so the next item's comma() adds none.
        out_ += ",\n";
        needComma_ = false;
    } else {
        out_ += "\n";
    }
}

}  // namespace rt
