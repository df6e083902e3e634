#pragma once
// ServiceAnswers: the answers a local service owes its callers, delivered on
// the main loop at the start of the next frame (never inside the call that
// asked). An answer for a listener that is a scene object or component is
// dropped once that target has been freed, and Forget drops a listener's
// answers at once.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace ct {

class ServiceAnswers {
public:
    /// Who an answer is for; taken while the listener is surely alive (when
    /// it asks), so a later answer can tell whether it still is.
    struct Ticket {
        const void* listener = nullptr;
        std::shared_ptr<Lifeline> life;
        bool watched = false;
        bool alive() const { return !watched || (life && life->target); }
    };

    template <class L> static Ticket Watch(L* listener) {
        Ticket t;
        t.listener = listener;
        if (const Object* o = dynamic_cast<const Object*>(listener)) {
            t.life = o->lifeline();
            t.watched = true;
        }
        return t;
    }

    /// Queues `answer` for the ticket's listener.
    void Queue(const Ticket& ticket, std::function<void()> answer) {
        pending_.push_back(Entry{ticket, false, std::move(answer)});
    }
    template <class L> void Queue(L* listener, std::function<void()> answer) { Queue(Watch(listener), std::move(answer)); }

    /// Runs every answer queued before this call; answers queued while they
    /// run wait for the next Deliver.
    void Deliver() {
        delivering_.clear();
        delivering_.swap(pending_);
        for (size_t i = 0; i < delivering_.size(); ++i) {
            Entry& e = delivering_[i];
            if (e.forgotten || !e.ticket.alive()) continue;
            std::function<void()> answer = std::move(e.answer);
            answer();
        }
        delivering_.clear();
    }

    /// Drops `listener`'s answers, also those of a delivery under way.
    void Forget(const void* listener) {
        std::erase_if(pending_, [listener](const Entry& e) { return e.ticket.listener == listener; });
        for (Entry& e : delivering_)
            if (e.ticket.listener == listener) e.forgotten = true;
    }

    bool empty() const { return pending_.empty(); }

private:
    struct Entry {
        Ticket ticket;
        bool forgotten = false;
        std::function<void()> answer;
    };
    std::vector<Entry> pending_;
    std::vector<Entry> delivering_;
};

} // namespace ct
