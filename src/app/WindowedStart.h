#pragma once

class TAppDM;

// The terminal's windows, in order: the login dialog, then (when it was accepted)
// the main window and the event loop until the main window closes or the server
// ends the login. Returns the process exit code.
int RunWindowed(TAppDM &dm);
