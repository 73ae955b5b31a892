#pragma once

#include "TorvelCore/List/DocumentRemarkFuse.h"

#include <functional>

class QObject;
class QQuickWindow;

namespace torvel {

// One view's requests to be laid out again, through the process-wide fuse on the main event
// loop. A request the fuse refuses is replayed once, in a later turn, past the fuse; refusals
// while one replay waits fold into it, and a replay for a view that is gone does nothing.
class DocumentRemark {
public:
    struct Target {
        // The requesting view: its identity in the fuse and the guard of a replay.
        QObject* view = nullptr;
        // The window whose budget applies as well; none while the view stands in no window.
        std::function<QQuickWindow*()> window;
        // Whether the view already waits for its new layout.
        std::function<bool()> marked;
        // Marks the view for a new layout.
        std::function<void()> mark;
    };

    explicit DocumentRemark(Target target);
    // The replay refers to this object: it stays where its view made it.
    DocumentRemark(const DocumentRemark&) = delete;
    DocumentRemark& operator=(const DocumentRemark&) = delete;

    // A request: nothing is counted while the view already waits for its layout; otherwise the
    // fuse decides whether it marks the view now or a replay does later.
    void request();
    bool remarkParked() const { return parked; }

    // The process-wide fuse: a turn ends whenever the main thread's event dispatcher wakes or is
    // about to wait.
    static DocumentRemarkFuse& fuse();
    // The items of the window's item tree, from the outermost ancestor of its content item.
    static int viewCount(const QQuickWindow* window);

private:
    void parkRemark();

    Target target;
    bool parked = false;
};

} // namespace torvel
