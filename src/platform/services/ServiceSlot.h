#pragma once
// ServiceSlot<I>: the engine service that holds the current implementation
// of one platform-service interface I, so a test or a phone build can put
// its own in place of the local one at any time. The slot passes the
// engine's frame start on to the implementation (where queued answers are
// delivered).
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/SceneSystem.h"

namespace ct {

template <class I> class ServiceSlot : public EngineService {
public:
    std::unique_ptr<I> impl;

    void BeginFrame(Engine& engine) override {
        if (impl) impl->BeginFrame(engine);
    }

    /// The implementation in `engine`'s slot, made with `makeDefault` when empty.
    template <class Make> static I& Get(Engine& engine, Make makeDefault) {
        ServiceSlot* slot = SlotOf(engine);
        if (!slot->impl) slot->impl = makeDefault();
        return *slot->impl;
    }

    static I& Put(Engine& engine, std::unique_ptr<I> service) {
        ServiceSlot* slot = SlotOf(engine);
        slot->impl = std::move(service);
        return *slot->impl;
    }

private:
    static ServiceSlot* SlotOf(Engine& engine) {
        if (auto* s = engine.Service<ServiceSlot>()) return s;
        auto made = std::make_unique<ServiceSlot>();
        ServiceSlot* raw = made.get();
        engine.AddService(std::move(made));
        return raw;
    }
};

} // namespace ct
