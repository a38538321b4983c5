#pragma once
// The start-up of the program.
namespace MduStartUp {

// Prepares the card-storage folder (the settings dialog when it is not set, its databases when
// they are missing) and Code.ini, loads the main window, upgrades the card-storage masters and
// the shipped comparison tables, and shows the main window with the card browser. Returns when
// the main window shows, or earlier when the program is to end: then no main window exists.
void Main();

} // namespace MduStartUp
