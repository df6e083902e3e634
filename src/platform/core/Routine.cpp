#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"

namespace ct {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws is a programming error; end the game loudly rather than run on half-done.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine threw: ") + e.what());
    } catch (...) {
        Log::Error("routine threw");
    }
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

} // namespace ct
