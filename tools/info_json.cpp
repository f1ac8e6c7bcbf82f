#include "info_json.h"

#include <string>
#include <utility>
#include <vector>

#include "flir_sdk/state_fields.h"

namespace quarn_tool {
namespace {

// Builds a JSON document from the fields, keeping their order.
class JsonBuilder : public flir_sdk::FieldVisitor {
 public:
  void begin_object(std::string_view name) override { open(name, Json::object()); }
  void begin_array(std::string_view name) override { open(name, Json::array()); }
  void end_object() override { close(); }
  void end_array() override { close(); }
  void null(std::string_view name) override { put(name, nullptr); }
  void boolean(std::string_view name, bool value) override { put(name, value); }
  void integer(std::string_view name, int64_t value) override { put(name, value); }
  void number(std::string_view name, double value) override { put(name, value); }
  void text(std::string_view name, std::string_view value) override { put(name, std::string(value)); }

  Json take() { return std::move(result_); }

 private:
  struct Open {
    std::string name;
    Json value;
  };

  void open(std::string_view name, Json empty) { stack_.push_back({std::string(name), std::move(empty)}); }
  void close() {
    Open done = std::move(stack_.back());
    stack_.pop_back();
    if (stack_.empty())
      result_ = std::move(done.value);
    else
      put(done.name, std::move(done.value));
  }
  void put(std::string_view name, Json value) {
    Json& into = stack_.back().value;
    if (into.is_array())
      into.push_back(std::move(value));
    else
      into[std::string(name)] = std::move(value);
  }

  std::vector<Open> stack_;
  Json result_;
};

}  // namespace

Json state_json(const flir_sdk::ImageState& state) {
  JsonBuilder builder;
  flir_sdk::visit_image_state(state, builder);
  return builder.take();
}

Json image_info(const std::string& file, flir_sdk::ThermalImage& image, std::vector<std::string>& failures,
                const flir_sdk::RecordingFacts* recording) {
  flir_sdk::ImageState state = flir_sdk::read_image_state(file, image, recording);
  failures.insert(failures.end(), state.failures.begin(), state.failures.end());
  return state_json(state);
}

}  // namespace quarn_tool
