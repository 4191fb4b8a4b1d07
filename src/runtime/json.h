#pragma once
// A small streaming JSON writer for state dumps.
#include <string>
#include <string_view>

namespace rt {

class JsonWriter {
  public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view k);
    void value(double v);
    void value(std::string_view s);
    void value(const char* s) { value(std::string_view(s)); }
    void raw(std::string_view s);
    void newline();  // a line break before the next item, for readable dumps
    const std::string& str() const { return out_; }

  private:
    void comma();
    std::string out_;
    bool needComma_ = false;
};

std::string json_escape(std::string_view s);

}  // namespace rt
