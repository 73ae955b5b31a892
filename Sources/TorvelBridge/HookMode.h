#pragma once

namespace torvel {

// The bridge's hook run: reads one hook payload from standard input, folds and extends it, hands
// it to the app over the hook socket and, for a permission or a question, prints the app's reply.
// Whatever goes wrong, it prints nothing else, writes nothing to standard error and gives 0 (the
// alarm that bounds the run ends the process with status 0 too).
int runHookMode(int argc, char** argv);

} // namespace torvel
