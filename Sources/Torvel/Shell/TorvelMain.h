#pragma once

// The process entry of the Torvel app.
namespace torvel::TorvelMain {

// Brings the settings up to date, installs the host inputs, then runs the app until it quits.
// Gives the process's exit status.
int main(int argc, char** argv);

} // namespace torvel::TorvelMain
