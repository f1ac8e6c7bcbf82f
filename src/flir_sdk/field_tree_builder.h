#pragma once
// A FieldVisitor that builds a tree of nested objects and arrays, for any
// kind of node: `Tree` says how to make a node and how to put a child into
// one (static functions object(), array(), null(), boolean(bool),
// integer(int64_t), number(double), text(string_view), and
// put(Node& parent, string_view name, Node child), which appends to an
// array and sets a member of an object).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flir_sdk/state_fields.h"

namespace flir_sdk {

template <typename Node, typename Tree>
class FieldTreeBuilder : public FieldVisitor {
 public:
  void begin_object(std::string_view name) override { open(name, Tree::object()); }
  void begin_array(std::string_view name) override { open(name, Tree::array()); }
  void end_object() override { close(); }
  void end_array() override { close(); }
  void null(std::string_view name) override { put(name, Tree::null()); }
  void boolean(std::string_view name, bool value) override { put(name, Tree::boolean(value)); }
  void integer(std::string_view name, int64_t value) override { put(name, Tree::integer(value)); }
  void number(std::string_view name, double value) override { put(name, Tree::number(value)); }
  void text(std::string_view name, std::string_view value) override { put(name, Tree::text(value)); }

  // The outermost node, once it is closed.
  Node take() { return std::move(result_); }

 private:
  struct Open {
    std::string name;
    Node value;
  };

  void open(std::string_view name, Node empty) { stack_.push_back({std::string(name), std::move(empty)}); }
  void close() {
    Open done = std::move(stack_.back());
    stack_.pop_back();
    if (stack_.empty())
      result_ = std::move(done.value);
    else
      put(done.name, std::move(done.value));
  }
  void put(std::string_view name, Node value) { Tree::put(stack_.back().value, name, std::move(value)); }

  std::vector<Open> stack_;
  Node result_ = Tree::null();
};

}  // namespace flir_sdk
