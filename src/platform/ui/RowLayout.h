#pragma once
// RowLayout: lines up the shown children of its object from left to right,
// each `spacing` canvas units after the one before, so a row of badges closes
// up when one of them is hidden.
//
// It sets the x of each shown child's anchoredPosition every frame (before the
// interface is drawn) from the children's widths (sizeDelta.x), in child order;
// hidden children keep theirs. Give the children equal anchors and a left pivot
// (anchor and pivot x 0) so that x is their left edge; y is left alone.
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class RowLayout : public Behaviour {
public:
    /// Gap between two shown children, canvas units.
    float spacing = 0;

    /// Places the children now (OnFrame calls it).
    void Arrange();
    void OnFrame() override { Arrange(); }

    static void Reflect(TypeBuilder<RowLayout>& t);
};

} // namespace ct
