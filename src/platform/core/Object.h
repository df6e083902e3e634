#pragma once
// Base of everything a scene owns (objects and components), and Ref<T>, the
// non-owning reference that turns null when its target is freed.
#include <cstdint>
#include <memory>

namespace ct {

class Object;

/// Shared between an object and every Ref to it; cleared when the object is freed.
struct Lifeline {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the whole run; the console and clones use it to name objects.
    uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

private:
    std::shared_ptr<Lifeline> life_;
    uint64_t id_;
};

/// A checked pointer: `get()` is null once the target has been freed (at the
/// end of the frame in which it was destroyed). Copying is cheap.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? static_cast<const Object*>(p)->lifeline() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { life_.reset(); }

private:
    std::shared_ptr<Lifeline> life_;
};

} // namespace ct
