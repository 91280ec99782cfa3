#pragma once
// The application as game code sees it: a Quit button asks it to stop, and the play loop ends the
// run at the end of that frame. Game code never reaches the window or SDL to leave.
namespace engine {

class Application {
public:
    // Asks the play loop to stop once the current frame is done; asking twice is asking once.
    static void Quit();
    static bool QuitRequested();
    // Forgets a request, for a new run in the same process (tests, the next scenario).
    static void ClearQuit();
};

}  // namespace engine
