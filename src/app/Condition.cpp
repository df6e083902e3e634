/*
 * Parses a three-word comparison once and then tests it against as many JSON values as the caller
 * likes. The constructor splits the field name from its selector, maps the operator and reads the
 * expected value, throwing on anything malformed, so mistakes show before the first test. Holds
 * first narrows the value through Select, then compares as numbers if both sides are numbers and
 * as JSON otherwise.
 */
#include "app/Condition.h"

#include <charconv>
#include <stdexcept>

namespace ct {

Condition::Condition(const std::string& field, const std::string& op, const std::string& expected) : opText_(op) {
    field_ = field;
    // "position.x" becomes the field "position", the selector ".x" and index 0.
    if (size_t dot = field.find('.'); dot != std::string::npos) {
        field_ = field.substr(0, dot);
        selector_ = field.substr(dot);
        const std::string part = field.substr(dot + 1);
        if (part == "x") index_ = 0;
        else if (part == "y") index_ = 1;
        else if (part == "z") index_ = 2;
        else throw std::invalid_argument("unknown part \"" + part + "\" (use .x, .y, .z or [n])");
    } else if (size_t open = field.find('['); open != std::string::npos) {
        field_ = field.substr(0, open);
        selector_ = field.substr(open);
        // For "points[2]" the bracket is at 6 and the size is 9, so one character, "2", is taken.
        // With nothing after the bracket the length wraps round to a huge count, which substr
        // clips to an empty text that the next test refuses. Negative numbers are refused too,
        // since -1 means "no selector".
        const std::string digits = field.substr(open + 1, field.size() - open - 2);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index_);
        if (field.back() != ']' || digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
            index_ < 0)
            throw std::invalid_argument("bad element selector \"" + selector_ + "\" (use [n])");
    }
    if (field_.empty()) throw std::invalid_argument("missing field name before \"" + selector_ + "\"");

    if (op == "<") op_ = Op::Less;
    else if (op == "<=") op_ = Op::LessEqual;
    else if (op == ">") op_ = Op::Greater;
    else if (op == ">=") op_ = Op::GreaterEqual;
    else if (op == "==") op_ = Op::Equal;
    else if (op == "!=") op_ = Op::NotEqual;
    else throw std::invalid_argument("unknown comparison \"" + op + "\" (use < <= > >= == !=)");

    try {
        expected_ = nlohmann::json::parse(expected);
    } catch (const nlohmann::json::parse_error&) {
        expected_ = expected;  // a bare word is a text
    }
    // Ordering needs a number, so "< fast" fails here and not at the first test.
    if (op_ != Op::Equal && op_ != Op::NotEqual && !expected_.is_number())
        throw std::invalid_argument("\"" + op + "\" compares numbers, got " + expected);
}

nlohmann::json Condition::Select(const nlohmann::json& value) const {
    if (index_ < 0) return value;
    if (!value.is_array() || size_t(index_) >= value.size())
        throw std::invalid_argument(field_ + " has no part " + selector_ + " (its value is " + value.dump() + ")");
    return value[size_t(index_)];
}

bool Condition::Holds(const nlohmann::json& value) const {
    const nlohmann::json v = Select(value);
    // Comparing as doubles makes the integer 3 equal to 3.0. Each case of the switch returns, so
    // the lines after it see only pairs where at least one side is not a number.
    if (v.is_number() && expected_.is_number()) {
        const double a = v.get<double>(), b = expected_.get<double>();
        switch (op_) {
        case Op::Less: return a < b;
        case Op::LessEqual: return a <= b;
        case Op::Greater: return a > b;
        case Op::GreaterEqual: return a >= b;
        case Op::Equal: return a == b;
        case Op::NotEqual: return a != b;
        }
    }
    if (op_ == Op::Equal) return v == expected_;
    if (op_ == Op::NotEqual) return v != expected_;
    throw std::invalid_argument(field_ + selector_ + " is not a number (its value is " + v.dump() + ")");
}

// The expected value is printed as JSON, so a bare word Idle comes back in quotes.
std::string Condition::Describe() const { return field_ + selector_ + " " + opText_ + " " + expected_.dump(); }

} // namespace ct
