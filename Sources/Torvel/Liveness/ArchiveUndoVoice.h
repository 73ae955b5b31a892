#pragma once

#include <QString>

#include <functional>

// How the archive undo is spoken; tests replace `post` to hear it.
namespace torvel::ArchiveUndoVoice {

// By default the text goes to assistive technologies through the shared announcer, interrupting
// what is being read.
extern std::function<void(const QString& text)> post;

} // namespace torvel::ArchiveUndoVoice
