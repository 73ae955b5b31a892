#pragma once

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace torvel {

// One entry of a menu as a plain value: builders return a tree of these, tests read it without a
// display, and `MenuRenderer` turns it into a native menu at the moment it opens.
struct MenuItem {
    enum class Kind { command, submenu, separator, line };

    Kind kind = Kind::command;
    std::string title;        // as the user reads it; the renderer keeps "&" literal
    std::string spokenLabel;  // empty: the title
    bool enabled = true;
    bool checked = false;
    // Shown beside the title; null for none.
    QImage image;
    std::function<void()> run;  // commands only
    std::vector<MenuItem> children;

    static MenuItem command(std::string title, std::function<void()> run) {
        MenuItem item;
        item.title = std::move(title);
        item.run = std::move(run);
        return item;
    }
    // A line that informs and takes no clicks.
    static MenuItem line(std::string title) {
        MenuItem item;
        item.kind = Kind::line;
        item.title = std::move(title);
        item.enabled = false;
        return item;
    }
    static MenuItem submenu(std::string title, std::vector<MenuItem> children) {
        MenuItem item;
        item.kind = Kind::submenu;
        item.title = std::move(title);
        item.children = std::move(children);
        return item;
    }
    static MenuItem separator() {
        MenuItem item;
        item.kind = Kind::separator;
        return item;
    }
};

} // namespace torvel
