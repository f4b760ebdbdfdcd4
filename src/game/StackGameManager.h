#pragma once
// The stack game's game manager. The framework's state machine covers everything the stack game
// needs, so it adds nothing; it exists so the scene names the game's own manager.
#include "framework/core/SingletonBehaviour.h"
#include "framework/level/GameManager.h"

class StackGameManager : public _LMR::SingletonSubclass<StackGameManager, _LMR::GameManager> {};
