#pragma once
// Marks the slot row's object. Its transform is the parent of matched characters and of the
// puff effects they leave behind.
#include "engine/core/Component.h"

class DockContainer : public engine::Component {};
