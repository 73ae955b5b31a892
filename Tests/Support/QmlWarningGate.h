#pragma once

class QString;

namespace torvel::testing {

// From now on a warning of the QML engine (a binding loop, an unknown property, a failed type
// check) fails the test that is running when it is printed. Other messages pass through as they
// were. A test may install a handler of its own for a while; it then sees those messages itself.
void failTestsOnQmlWarnings();

// Whether `text`, printed under `category`, comes from the QML engine.
bool isQmlWarning(const char* category, const QString& text);

}
