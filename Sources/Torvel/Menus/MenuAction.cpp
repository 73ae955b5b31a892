/*
 * Holds one callback and runs it when fired; an empty callback does nothing.
 */
#include "Torvel/Menus/MenuAction.h"

namespace torvel {

MenuAction::MenuAction(std::function<void()> run, QObject* parent) : QObject(parent), run(std::move(run)) {}

void MenuAction::fire() {
    if (run) run();
}

} // namespace torvel
