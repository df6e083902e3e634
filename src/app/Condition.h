#pragma once
// Condition: the test of the console's `until` command, "<value> <op> <expected>".
//
// The value is a field's JSON form, narrowed by an optional selector on the
// field's name: ".x", ".y", ".z" for a vector's parts, "[n]" for an element.
// Ops: < <= > >= compare numbers; == and != compare numbers by value and
// anything else (bools, texts, arrays) by its JSON form. The expected value is
// one word: a number, true/false, null, a JSON value or a bare text.
#include <string>

#include <nlohmann/json.hpp>

namespace ct {

class Condition {
public:
    /// Throws std::invalid_argument with a readable message for an unknown op or selector.
    Condition(const std::string& field, const std::string& op, const std::string& expected);

    /// The field's own name, without the selector ("position" of "position.x").
    const std::string& field() const { return field_; }
    /// The part of `value` the selector picks; throws std::invalid_argument when it has none.
    nlohmann::json Select(const nlohmann::json& value) const;
    /// Whether the selected part of `value` passes.
    bool Holds(const nlohmann::json& value) const;
    /// The test as it was written, for messages.
    std::string Describe() const;

private:
    enum class Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

    std::string field_;
    std::string selector_;
    int index_ = -1;
    Op op_ = Op::Equal;
    std::string opText_;
    nlohmann::json expected_;
};

} // namespace ct
