#pragma once
// The window game in a web page (web build): the browser runs its frames, the page being hidden is
// the game losing focus (it pauses and saves), the browser's back closes the settings pop-up, and
// the save file lives in a folder the page keeps in IndexedDB.
#include <memory>

namespace engine {
class SqliteDatabase;
}

namespace app {

class WindowGame;

#ifdef __EMSCRIPTEN__
// Opens the save file in the page's save folder, copied to IndexedDB after every committed write
// when this tab holds the save; says on screen when progress cannot be kept. The database, or null.
std::shared_ptr<engine::SqliteDatabase> OpenWebSave();

// Hands the game to the browser's frame loop and returns at once (0). The game lives on with the page.
int RunWebGame(std::unique_ptr<WindowGame> game);
#endif

}  // namespace app
