#pragma once
// ShapeKey: the numbers a collider's shape is made from (Collider2D::ShapeFields),
// kept to tell whether this step's shape can be last step's.
//
// The first few numbers sit in the key itself, so the usual box, circle or
// capsule costs no allocation and a few compares; longer outlines go on in a
// vector. Numbers compare as floats (0 equals -0; NaN never equals, so a NaN
// field has its shape built every step).
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace ct {

class ShapeKey {
public:
    void Clear() {
        size_ = 0;
        more_.clear();
    }
    void Add(float v) {
        if (size_ < kInline) inline_[size_] = v;
        else more_.push_back(v);
        ++size_;
    }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    size_t size() const { return size_; }

    bool operator==(const ShapeKey& o) const {
        if (size_ != o.size_) return false;
        const size_t n = size_ < kInline ? size_ : kInline;
        for (size_t i = 0; i < n; ++i)
            if (!(inline_[i] == o.inline_[i])) return false;
        return more_ == o.more_;
    }

private:
    static constexpr size_t kInline = 8;
    float inline_[kInline] = {};
    size_t size_ = 0;
    std::vector<float> more_;  // the numbers after the first kInline
};

} // namespace ct
