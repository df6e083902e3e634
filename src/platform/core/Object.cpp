/*
 * Numbers objects from 1 and ties each to a Lifeline that its destructor clears.
 */
#include "platform/core/Object.h"

namespace ct {

namespace {
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

Object::Object() : life_(std::make_shared<Lifeline>()), id_(NextId()) { life_->target = this; }

Object::~Object() { life_->target = nullptr; }

} // namespace ct
