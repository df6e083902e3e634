#pragma once
// LocalReviewPanel: the rating panel LocalReview shows, on the root of its
// prefab. The star buttons call Rate with 1 to 5, the "not now" button (and
// Escape) Close. Either tells the service once; the service then removes the
// panel. Texts follow the device language, as a store's dialog does.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/services/LocalPhrase.h"

namespace ct {

template <class T> class TypeBuilder;
class Image;
class LocalReview;

class LocalReviewPanel : public Behaviour {
public:
    /// The five star images; a rating lights them up to the chosen one.
    std::vector<Ref<Image>> stars;
    Color starOn{1, 1, 1, 1};
    Color starOff{0.45f, 0.45f, 0.5f, 0.6f};
    std::vector<LocalPhrase> phrases;

    void OnCreate() override;
    void OnRemove() override;

    void Begin(LocalReview* service) { service_ = service; }
    void Detach() { service_ = nullptr; }
    /// Lights stars 1..`count`, dims the rest.
    void Light(int count);
    void Rate(int count);
    void Close();

    static void Reflect(TypeBuilder<LocalReviewPanel>& t);

private:
    void Finish(int count);
    LocalReview* service_ = nullptr;
};

} // namespace ct
