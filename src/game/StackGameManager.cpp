#include "game/StackGameManager.h"

// Everything the stack game's manager does lives in _LMR::GameManager.
