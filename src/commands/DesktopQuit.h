#pragma once

class MPApplication;

// SIGTERM and the session manager's request to save before the session ends
// run the quit of File > Quit, so nothing changed goes without the question.
// For the full program only: a test's application is ended by its runner.
void installDesktopQuitRequests(MPApplication &app);
