#pragma once
// How the program ends when its session ends around it, outside its own
// "Kilépés":
//
// - SIGTERM, SIGHUP, SIGINT (logout, shutdown, a closed terminal, Ctrl+C):
//   the program closes as closing the main window does: every open dialog
//   and loop ends as if cancelled, the forms and data modules are freed and
//   the database connections closed (an open transaction rolls back).
//   The exit status is 128 + the signal's number. A second signal, or a
//   close that does not finish within a few seconds, ends the process at
//   once.
// - The display goes away (the X connection breaks): the windowing layer
//   ends the process with exit(1) from wherever it is. Before the database
//   client's own exit handlers shut the embedded engine down, the program's
//   exit handler rolls back and closes every database connection, so the
//   engine is shut down in order and nothing touches it afterwards.
//
// The database client installs its own SIGTERM/SIGINT handlers (they shut
// the engine down under a running program) when the first connection is
// made, so Install() is called again after connecting.

namespace leallitas {

// Installs the signal handlers (again) and, once, the exit handler. Call
// before the forms are made and again once the database is connected.
void Install();

// The signal that asked the program to end, or 0.
int RequestedBy();

// Rolls back and closes every database connection of the process. Safe to
// call more than once.
void CloseDatabases();

}  // namespace leallitas
