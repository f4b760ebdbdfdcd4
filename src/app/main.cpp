// Stack Parade: the game in a window, or headless for level designers, QA and the tests.
#include "app/App.h"

int main(int argc, char** argv) { return app::RunGame(argc, argv); }
