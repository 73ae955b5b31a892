#pragma once

#include "Torvel/Codex/CodexCatalogue.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <string>

namespace torvel::CodexCatalogueTask {

// Opens the catalogue at `path` on a pool thread, runs `work` there (with a null catalogue when
// none opens) and hands the result to `done` on `context`'s thread, unless `context` is gone by
// then. A catalogue read may wait for Codex's write lock, so it never runs on the main thread;
// the catalogue lives and dies on that one pool thread.
template <typename Result>
void read(std::string path, std::function<Result(const CodexCatalogue*)> work, QObject* context,
          std::function<void(Result)> done) {
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([path = std::move(path), work = std::move(work), guard, done = std::move(done)] {
        auto result = std::make_shared<Result>([&] {
            const std::unique_ptr<CodexCatalogue> catalogue = CodexCatalogue::open(path);
            return work(catalogue.get());
        }());
        if (!guard) return;
        QMetaObject::invokeMethod(
            guard.data(), [guard, done, result] {
                if (guard) done(std::move(*result));
            },
            Qt::QueuedConnection);
    });
}

} // namespace torvel::CodexCatalogueTask
